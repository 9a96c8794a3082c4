#pragma once
// The off-screen frame: 320x200 palette indices, pixel (x, y) at y * 320 + x.
// All zero when the program starts.
#include "platform/buffer64k.h"

extern const Buffer64K BackBuffer;
