/*
 * Defines the stage counter, which starts at 0.
 */
#include "framework/init_stage.h"

int InitStage = 0;
