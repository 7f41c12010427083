#pragma once
// The decoder lives with the framework so that its ini files share it.
#include "framework/text_decode.h"
