#include <cstring>

#include "assets/builtin_data.h"
#include "render3d/object_model.h"
#include "render3d/rasterizer.h"

namespace {

alignas(16) std::uint8_t objectTextureBytes[Buffer64K::SIZE];

// The built-in texels, laid into the texture before main.
[[maybe_unused]] const bool objectTextureLaidOut = [] {
  std::memcpy(objectTextureBytes, BuiltInObjectTexture, OBJECT_TEXTURE_SIZE);
  return true;
}();

}  // namespace

constinit const Buffer64K ObjectTexture{objectTextureBytes};
// Defined beside ObjectTexture so that it names it from the very start.
constinit Buffer64K currentTexture{objectTextureBytes};
