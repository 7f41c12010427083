#include "farm/caldron.h"

void TCaldron::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}
