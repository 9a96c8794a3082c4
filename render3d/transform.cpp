#include "render3d/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/data_segment.h"
#include "assets/shared_state.h"
#include "platform/word_math.h"
#include "render3d/band.h"
#include "render3d/object_model.h"

namespace {

alignas(16) std::uint8_t polygonBufferBytes[Buffer64K::SIZE];

// Working state of one TransformObject call, shared with the two steps it
// runs for each part and each face. It is a local of the call, so that the
// positions stay in registers: were they globals, every byte stored to
// PolygonBuffer could alias them and force a reload and a store.
struct TransformState {
  Buffer64K model = ObjectModel;
  Buffer64K polygons = PolygonBuffer;
  std::uint16_t modelReadPosition = 0;     // in ObjectModel
  std::uint16_t polygonWritePosition = 0;  // in PolygonBuffer
  std::int16_t partVertexCount = 0;
  std::int16_t partTx = 0, partTy = 0, partTz = 0;
  std::uint16_t partVertexBase = 0;  // PolygonBuffer offset of the part's first ProjectedVertex
  float sinX = 0.0f, cosX = 0.0f, sinY = 0.0f, cosY = 0.0f, sinZ = 0.0f, cosZ = 0.0f;

  std::int16_t NextModelWord() {
    const std::int16_t word = model.SignedWord(modelReadPosition);
    modelReadPosition = static_cast<std::uint16_t>(modelReadPosition + 2);
    return word;
  }

  void PutPolygonWord(std::int16_t word) {
    polygons.SetWord(polygonWritePosition, static_cast<std::uint16_t>(word));
    polygonWritePosition = static_cast<std::uint16_t>(polygonWritePosition + 2);
  }
};

// sin and cos of a whole number of degrees, taken in double precision and
// rounded to single.
void SineAndCosine(std::int16_t degrees, float& sine, float& cosine) {
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  sine = static_cast<float>(std::sin(radians));
  cosine = static_cast<float>(std::cos(radians));
}

// A single-precision product of a factor and a word.
float Product(float factor, std::int16_t word) { return factor * static_cast<float>(word); }

// The sum or difference of two single-precision products, formed in double
// and rounded once.
std::int16_t RoundedSum(float p, float q) { return RoundToWord(static_cast<double>(p) + static_cast<double>(q)); }
std::int16_t RoundedDifference(float p, float q) {
  return RoundToWord(static_cast<double>(p) - static_cast<double>(q));
}

std::int16_t VertexShade(std::int16_t depth) {
  const int shade = Wrap16(depth + SHADE_OFFSET) >> SHADE_SHIFT;
  if (shade > MAX_VERTEX_SHADE) return MAX_VERTEX_SHADE;
  if (shade < 0) return 0;
  return static_cast<std::int16_t>(shade);
}

// Perspective projection of one screen coordinate about its centre.
std::int16_t Project(std::int16_t coordinate, std::int16_t depth, int centre) {
  const std::int32_t offset = static_cast<std::int32_t>(coordinate) - centre;
  const std::int32_t divisor = static_cast<std::int32_t>(depth) + DEPTH_OFFSET;
  return Wrap16(ShiftLeft32(offset, PERSPECTIVE_SHIFT) / divisor + centre);
}

// One part's vertices, from the model's read position into the polygon
// buffer's write position.
void TransformVertices(TransformState& t) {
  for (int i = 0; i < t.partVertexCount; ++i) {
    const std::int16_t x = t.NextModelWord();
    const std::int16_t y = t.NextModelWord();
    const std::int16_t z = t.NextModelWord();
    // About z, then y, then x.
    const std::int16_t x1 = RoundedDifference(Product(t.cosZ, x), Product(t.sinZ, y));
    const std::int16_t y1 = RoundedSum(Product(t.sinZ, x), Product(t.cosZ, y));
    const std::int16_t x2 = RoundedDifference(Product(t.cosY, x1), Product(t.sinY, z));
    const std::int16_t z2 = RoundedSum(Product(t.sinY, x1), Product(t.cosY, z));
    const std::int16_t y3 = RoundedDifference(Product(t.cosX, y1), Product(t.sinX, z2));
    const std::int16_t z3 = RoundedSum(Product(t.sinX, y1), Product(t.cosX, z2));

    const std::int16_t cameraX = Wrap16(x2 + SCREEN_CENTRE_X + t.partTx);
    const std::int16_t cameraY = Wrap16(y3 + SCREEN_CENTRE_Y + t.partTy);
    const std::int16_t depth = Wrap16(z3 + t.partTz);

    t.PutPolygonWord(Project(cameraX, depth, SCREEN_CENTRE_X));
    t.PutPolygonWord(Project(cameraY, depth, SCREEN_CENTRE_Y));
    t.PutPolygonWord(depth);
    t.PutPolygonWord(VertexShade(depth));
  }
}

// One face, from its entry count at the model's read position; returns its
// depth key.
std::uint32_t BuildPolygon(TransformState& t) {
  const std::int16_t entryCount = t.NextModelWord();
  t.PutPolygonWord(FACE_KIND);
  t.PutPolygonWord(entryCount);

  std::uint32_t keySum = 0;
  // The band is widened once by the face's highest and lowest rows, which
  // widens it as far as every row one by one would.
  std::int16_t highestRow = INT16_MAX;
  std::int16_t lowestRow = INT16_MIN;
  for (int k = 0; k < entryCount; ++k) {
    const std::int16_t vertexIndex = t.NextModelWord();
    const auto vertex =
        static_cast<std::uint16_t>(t.partVertexBase + (vertexIndex - 1) * ProjectedVertex::SIZE);
    const std::int16_t screenY = t.polygons.SignedWord(static_cast<std::uint16_t>(vertex + ProjectedVertex::SCREEN_Y));
    const std::int16_t depth = t.polygons.SignedWord(static_cast<std::uint16_t>(vertex + ProjectedVertex::DEPTH));
    highestRow = std::min(highestRow, screenY);
    lowestRow = std::max(lowestRow, screenY);
    keySum += static_cast<std::uint32_t>(depth + DEPTH_KEY_OFFSET);

    const std::int16_t u = t.NextModelWord();
    const std::int16_t v = t.NextModelWord();
    t.PutPolygonWord(t.polygons.SignedWord(static_cast<std::uint16_t>(vertex + ProjectedVertex::SCREEN_X)));
    t.PutPolygonWord(screenY);
    t.PutPolygonWord(Wrap16(u + TEXTURE_U_BIAS));
    t.PutPolygonWord(v);
    t.PutPolygonWord(static_cast<std::int16_t>(
        t.polygons.SignedWord(static_cast<std::uint16_t>(vertex + ProjectedVertex::SHADE)) / RECORD_SHADE_DIVISOR));
  }
  if (entryCount > 0) {
    WidenBand(highestRow);
    WidenBand(lowestRow);
  }
  return keySum / static_cast<std::uint16_t>(entryCount);
}

}  // namespace

const Buffer64K PolygonBuffer{polygonBufferBytes};
FaceTableEntries FaceTable{};
std::uint16_t faceTableStart = 0;
std::uint16_t faceCount = 0;

void TransformObject() {
  TransformState t;
  faceCount = 0;
  std::uint16_t nextFaceEntry = faceTableStart;  // in FaceTable
  RestartBand();

  t.modelReadPosition = MODEL_PART_COUNT;
  const std::int16_t partCount = t.NextModelWord();
  for (int part = 0; part < partCount; ++part) {
    t.partVertexCount = t.NextModelWord();
    const std::int16_t partFaceCount = t.NextModelWord();
    t.partTx = t.NextModelWord();
    t.partTy = t.NextModelWord();
    t.partTz = t.NextModelWord();
    SineAndCosine(t.NextModelWord(), t.sinX, t.cosX);
    SineAndCosine(t.NextModelWord(), t.sinY, t.cosY);
    SineAndCosine(t.NextModelWord(), t.sinZ, t.cosZ);

    t.partVertexBase = t.polygonWritePosition;
    TransformVertices(t);

    for (int face = 0; face < partFaceCount; ++face) {
      const std::uint16_t recordStart = t.polygonWritePosition;
      t.NextModelWord();  // the kind word, never interpreted
      const std::uint32_t depthKey = BuildPolygon(t);
      // Faces past the table's capacity are built but get no entry.
      if (nextFaceEntry < FACE_TABLE_CAPACITY) {
        FaceTable.recordOffset[nextFaceEntry] = recordStart;
        FaceTable.depthKey[nextFaceEntry] = depthKey;
        ++nextFaceEntry;
        ++faceCount;
      }
    }
  }
}
