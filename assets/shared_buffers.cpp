/*
 * Gives the two shared 64 KB buffers their zero-initialised, 16-byte-aligned static storage.
 */
#include "assets/shared_buffers.h"

namespace {

alignas(16) std::uint8_t backBufferBytes[Buffer64K::SIZE];
alignas(16) std::uint8_t textureBytes[Buffer64K::SIZE];

}  // namespace

const Buffer64K BackBuffer{backBufferBytes};
const Buffer64K TextureBuffer{textureBytes};
