#pragma once
// A test-only hook of the video BIOS font query.
#include <cstdint>

// Makes VideoBiosGetFont8x8 hand out `font` (2,048 bytes in its layout, kept
// alive by the caller) in place of the built-in font; nullptr restores the
// built-in one.
void VideoBiosUseFont8x8(const std::uint8_t* font);
