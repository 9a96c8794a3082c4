// A blank font, used only until the font converter is part of the build.
#include "platform/font8x8.h"

const std::uint8_t BuiltInFont8x8[2048] = {};
