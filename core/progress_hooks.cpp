/*
 * Holds the one shared set of progress hooks, created empty on the first call.
 */
#include "core/progress_hooks.h"

TProgressHooks& ProgressHooks() {
    static TProgressHooks hooks;
    return hooks;
}
