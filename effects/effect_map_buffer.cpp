/*
 * Gives the effects' common 64 KB buffer its 16-byte-aligned static storage.
 */
#include "effects/effect_map_buffer.h"

namespace {

alignas(16) std::uint8_t effectMapBytes[Buffer64K::SIZE];

}  // namespace

const Buffer64K EffectMapBuffer{effectMapBytes};
