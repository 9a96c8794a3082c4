#pragma once
// The 64 KB buffers that several parts of the show read and write: the
// off-screen frame the renderer draws into and the effects present, and the
// texture buffer the text writer fills and the renderer and the effects read.
// Both are all zero when the program starts.
#include <cstdint>

#include "platform/buffer64k.h"

// 320x200 palette indices, pixel (x, y) at y * 320 + x.
extern const Buffer64K BackBuffer;

// Rows of TEXTURE_WIDTH bytes: the glyphs in rows 0 to 63, the text band with
// the credits line in rows 95 to 134; the banner samples it as a texture.
extern const Buffer64K TextureBuffer;
constexpr std::uint16_t TEXTURE_WIDTH = 256;
// The credits line's top row in TextureBuffer.
constexpr std::uint16_t BANNER_TEXT_ROW = 100;
