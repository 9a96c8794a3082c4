/*
 * Backs both buffers with one zeroed array, so writes through either change both.
 */
#include "text/texture_buffer.h"

#include "text/font.h"

namespace {

alignas(16) std::uint8_t textureBytes[Buffer64K::SIZE] = {};

}  // namespace

const Buffer64K TextureBuffer{textureBytes};
const Buffer64K GlyphBuffer{textureBytes};
