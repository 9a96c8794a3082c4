// make-texture MODEL.txt TEXTURE.pgm PREVIEW.png: paints the bug's texture.
//
// Every face of the model maps a region of the texture onto a region of the
// bug; the face's texture coordinates give that map. Each texel of a face's
// region is painted with the colour of the bug at the point it lands on, so
// faces that meet show one continuous surface however the texture is laid
// out. The rim bands are painted by row. Colours are indices into the base
// palette's ramps, all at level 6 or higher, so the renderer's depth shade
// (0 to 6 for the bug) darkens them within their ramp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assets/base_palette.h"
#include "tools/common/png_image.h"
#include "tools/make-model/model_text.h"

namespace {

constexpr int SIZE = 256;
constexpr int U_BIAS = 16;

// Ramps whose colours no scene rewrites once the bug is on the screen. The
// credits mirror the bug 128 entries up: red and deep red mirror into each
// other, so the reflection stays red.
constexpr int RED = 32;       // (L, 0, 0)
constexpr int GREY = 112;     // (g, g, g), up to 50
constexpr int DEEP_RED = 160; // up to 52
constexpr int ORANGE = 224;   // (L, h, 0)

int Colour(int ramp, double level) {
  const int l = std::clamp(static_cast<int>(std::lround(level)), 6, 15);
  return ramp + l;
}

// The dark parts (seam, spots, underside): deep red three quarters of the way
// up, about as dark as a dark-red ramp's level.
int Dark(double level) { return Colour(DEEP_RED, 6 + (level - 6) * 0.75); }

struct Point {
  double x, y;
};

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Signed distance to a convex polygon: negative inside.
double PolygonDistance(Point p, const std::vector<Point>& corners) {
  double d = 1e9;
  int sign = 0;
  bool inside = true;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i], b = corners[(i + 1) % corners.size()];
    d = std::min(d, SegmentDistance(p, a, b));
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s != 0) {
      if (sign == 0) sign = s;
      if (s != sign) inside = false;
    }
  }
  return inside ? -d : d;
}

// The body's outline edges: those that only one body face uses.
std::vector<std::pair<Point, Point>> bodyOutline;

double OutlineDistance(Point p) {
  double d = 1e9;
  for (const auto& [a, b] : bodyOutline) d = std::min(d, SegmentDistance(p, a, b));
  return d;
}

// Light from the upper left, towards the viewer, on a dome over an ellipse.
double DomeLight(Point p, Point centre, double rx, double ry) {
  const double ex = (p.x - centre.x) / rx, ey = (p.y - centre.y) / ry;
  const double r2 = std::min(ex * ex + ey * ey, 0.98);
  const double nz = std::sqrt(1 - r2);
  const double nx = ex * 0.8, ny = ey * 0.8;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  return (nx * lx + ny * ly + nz * lz) / len;  // -1..1
}

double Specular(double light, double power) { return std::pow(std::max(light, 0.0), power); }

bool InSpot(Point p) {
  struct Spot {
    double x, y, r;
  };
  static const Spot spots[] = {{13, -15, 4.5}, {23, 8, 5.0}, {9, 20, 4.0}, {20, 34, 4.2}, {11, 52, 3.5}};
  for (const Spot& s : spots)
    if (std::hypot(std::abs(p.x) - s.x, p.y - s.y) < s.r) return true;
  return false;
}

int Shell(Point p) {
  const double edge = OutlineDistance(p);
  if (edge < 1.3) return Dark(6);
  if (std::abs(p.x) < 0.9) return Dark(6);  // the seam between the wing cases
  const double side = p.x < 0 ? -1 : 1;
  const double light = DomeLight(p, {side * 17, 22}, 19, 52);
  if (InSpot(p)) return Dark(6 + 3 * Specular(light, 6));
  const double level = 12.5 + 2.5 * light + 2 * Specular(light, 12) - (edge < 3 ? 1.5 : 0);
  return Colour(RED, level);
}

int Pronotum(Point p) {
  const double edge = OutlineDistance(p);
  if (edge < 1.2) return Colour(GREY, 6);
  const double light = DomeLight(p, {0, -34}, 30, 16);
  // Two pale patches at the front corners.
  if (std::hypot(std::abs(p.x) - 17, (p.y + 34) * 1.3) < 6.5) return Colour(GREY, 14 + light);
  if (p.y > -28.5) return Colour(GREY, 6);  // the rear margin over the wing cases
  return Colour(GREY, 7.5 + 1.5 * light + 5 * Specular(light, 14));
}

int Head(Point p) {
  if (OutlineDistance(p) < 1.1) return Colour(GREY, 6);
  if (std::hypot(std::abs(p.x) - 8.5, p.y + 53) < 2.6) return Colour(GREY, 15);  // eyes
  if (std::hypot(std::abs(p.x) - 8.5, p.y + 53) < 3.6) return Colour(GREY, 6);
  const double light = DomeLight(p, {0, -54}, 14, 11);
  return Colour(GREY, 7.5 + 1.5 * light + 4 * Specular(light, 10));
}

int Underside(const std::string& name, Point p) {
  const double edge = OutlineDistance(p);
  if (edge < 1.2) return Colour(GREY, 6);
  const double light = DomeLight(p, {0, 5}, 34, 70);
  if (name == "head-under") return Colour(GREY, 9 + light);
  if (name == "thorax-under") {
    // Where the legs are hinged: dark round sockets near the sides.
    if (std::abs(std::abs(p.x) - 20) < 4.5 && std::fmod(std::abs(p.y + 40), 12.0) < 4) return Colour(GREY, 6);
    return Colour(GREY, 10 + 2 * light);
  }
  // The abdomen: plates across the body with dark joints between them.
  if (p.y < 2) {
    if (std::hypot(std::abs(p.x) - 22, (p.y + 12) * 0.8) < 5) return Colour(GREY, 6);
    return Dark(12 + 2 * light);
  }
  if (std::fmod(p.y - 2, 11.0) < 1.3) return Dark(7);
  if (std::abs(p.x) < 0.8) return Dark(8);
  return Dark(12.5 + 2 * light + 2 * Specular(light, 8));
}

// A limb segment: darker along its borders and at its joints, a highlight
// along its middle. `along` runs 0..1 from joint to joint, `across` -1..1.
int Limb(double along, double across) {
  const double joint = std::min(along, 1 - along);
  if (joint < 0.06) return Colour(GREY, 6);
  const double level = 9.5 - 3.0 * across * across + 3 * std::exp(-std::pow((across + 0.25) * 3, 2));
  return Colour(GREY, level);
}

int Jaw(Point p) {
  // The jaw runs from its root on the head (y -58 to -64) to its tip at y -70.
  const double along = std::clamp((-58 - p.y) / 12.0, 0.0, 1.0);
  if (along > 0.85) return Colour(GREY, 6);
  return Dark(14 - 5 * along);
}

// A four-cornered limb face: its two short sides are its joints.
struct LimbFrame {
  Point startMid, endMid;
  double startHalf, endHalf;
};

LimbFrame FrameOf(const std::vector<Point>& c) {
  const double d01 = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
  const double d12 = std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
  // Joints on sides 0-1 and 2-3, or on 1-2 and 3-0.
  const int a = d01 < d12 ? 0 : 1;
  const Point s0 = c[a], s1 = c[a + 1], e0 = c[(a + 2) % 4], e1 = c[(a + 3) % 4];
  return {{(s0.x + s1.x) / 2, (s0.y + s1.y) / 2}, {(e0.x + e1.x) / 2, (e0.y + e1.y) / 2},
          std::hypot(s1.x - s0.x, s1.y - s0.y) / 2, std::hypot(e1.x - e0.x, e1.y - e0.y) / 2};
}

int LimbColour(const LimbFrame& f, Point p) {
  const double dx = f.endMid.x - f.startMid.x, dy = f.endMid.y - f.startMid.y;
  const double len = std::hypot(dx, dy);
  const double along = std::clamp(((p.x - f.startMid.x) * dx + (p.y - f.startMid.y) * dy) / (len * len), 0.0, 1.0);
  const double half = f.startHalf + (f.endHalf - f.startHalf) * along;
  // Signed by the side of the bug, so mirrored limbs agree.
  double across = ((p.x - f.startMid.x) * dy - (p.y - f.startMid.y) * dx) / len / std::max(half, 0.5);
  if (p.x < 0) across = -across;
  return Limb(along, std::clamp(across, -1.0, 1.0));
}

// Rim bands: the side walls, painted by row from the top's edge colour at
// the front plane to the underside's at the back. u picks the part.
void PaintRims(std::vector<int>& texture) {
  for (int v = 145; v <= 157; ++v) {
    const double t = (v - 145) / 12.0;
    for (int column = 0; column < SIZE; ++column) {
      const int u = column - U_BIAS;
      int colour;
      if (u < 100)
        colour = t < 0.5 ? Colour(RED, 10 - 2 * t) : Dark(11 - 2 * t);
      else if (u < 110)
        colour = Dark(11);
      else
        colour = Colour(GREY, 7 + (t > 0.3 && t < 0.7 ? 1 : 0));
      texture[v * SIZE + column] = colour;
    }
  }
  for (int v = 165; v <= 175; ++v)
    for (int column = 0; column < SIZE; ++column) texture[v * SIZE + column] = Colour(GREY, 6);
}

// The affine map from texel (u, v) to model (x, y) that fits a face's
// corners best (exactly, where the face was laid out by one affine map).
struct Affine {
  double a, b, c, d, e, f;  // x = a u + b v + c, y = d u + e v + f
  Point operator()(double u, double v) const { return {a * u + b * v + c, d * u + e * v + f}; }
};

bool FitAffine(const std::vector<Point>& uv, const std::vector<Point>& xy, Affine& map) {
  // Normal equations of the least-squares fit.
  double m[3][3] = {}, rx[3] = {}, ry[3] = {};
  for (std::size_t i = 0; i < uv.size(); ++i) {
    const double r[3] = {uv[i].x, uv[i].y, 1};
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) m[j][k] += r[j] * r[k];
      rx[j] += r[j] * xy[i].x;
      ry[j] += r[j] * xy[i].y;
    }
  }
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::abs(det) < 1e-9) return false;
  auto solve = [&](const double* rhs, double* out) {
    for (int col = 0; col < 3; ++col) {
      double t[3][3];
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) t[j][k] = k == col ? rhs[j] : m[j][k];
      out[col] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                  t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                 det;
    }
  };
  double px[3], py[3];
  solve(rx, px);
  solve(ry, py);
  map = {px[0], px[1], px[2], py[0], py[1], py[2]};
  return true;
}

bool IsBody(const std::string& name) { return name == "head" || name == "pronotum" || name == "shell" || name == "tail"; }

int FaceColour(const std::string& name, const std::vector<Point>& corners, Point p) {
  if (name == "shell" || name == "tail") return Shell(p);
  if (name == "pronotum") return Pronotum(p);
  if (name == "head") return Head(p);
  if (name == "jaw") return Jaw(p);
  if (name == "femur" || name == "tibia") return LimbColour(FrameOf(corners), p);
  return Underside(name, p);
}

void FindBodyOutline(const TextModel& model) {
  struct Edge {
    int a, b, uses;
  };
  std::vector<Edge> edges;
  for (const TextFace& face : model.faces) {
    if (!IsBody(face.name)) continue;
    for (std::size_t k = 0; k + 1 < face.entries.size(); ++k) {
      const int a = std::min(face.entries[k].vertex, face.entries[k + 1].vertex);
      const int b = std::max(face.entries[k].vertex, face.entries[k + 1].vertex);
      auto it = std::find_if(edges.begin(), edges.end(), [&](const Edge& e) { return e.a == a && e.b == b; });
      if (it == edges.end()) edges.push_back({a, b, 1});
      else ++it->uses;
    }
  }
  for (const Edge& e : edges) {
    if (e.uses != 1) continue;
    const TextVertex& a = model.vertices[e.a - 1];
    const TextVertex& b = model.vertices[e.b - 1];
    bodyOutline.push_back({{double(a.x), double(a.y)}, {double(b.x), double(b.y)}});
  }
}

void PaintFaces(const TextModel& model, std::vector<int>& texture) {
  // First every texel near a face, then those inside, so that a face's own
  // texels win over a neighbour's margin.
  for (const double reach : {1.6, 0.0}) {
    for (const TextFace& face : model.faces) {
      if (face.name.rfind("rim", 0) == 0 || face.name.rfind("wall", 0) == 0) continue;
      std::vector<Point> uv, xy;
      for (std::size_t k = 0; k + 1 < face.entries.size(); ++k) {
        const TextEntry& e = face.entries[k];
        const TextVertex& v = model.vertices[e.vertex - 1];
        uv.push_back({double(e.u), double(e.v)});
        xy.push_back({double(v.x), double(v.y)});
      }
      Affine map{};
      if (!FitAffine(uv, xy, map)) continue;
      double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
      for (const Point& p : uv) u0 = std::min(u0, p.x), u1 = std::max(u1, p.x), v0 = std::min(v0, p.y), v1 = std::max(v1, p.y);
      for (int v = std::max(0, int(v0) - 3); v <= std::min(SIZE - 1, int(v1) + 3); ++v) {
        for (int u = int(u0) - 3; u <= int(u1) + 3; ++u) {
          const int column = u + U_BIAS;
          if (column < 0 || column >= SIZE) continue;
          // The renderer samples the texel at the floor of u and v.
          const Point centre{u + 0.5, v + 0.5};
          if (PolygonDistance(centre, uv) > reach) continue;
          texture[v * SIZE + column] = FaceColour(face.name, xy, map(centre.x, centre.y));
        }
      }
    }
  }
}

bool WritePgm(const std::string& path, const std::vector<int>& texture) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << SIZE << " " << SIZE << "\n255\n";
  for (int texel : texture) out.put(static_cast<char>(texel));
  return static_cast<bool>(out);
}

bool WritePreview(const std::string& path, const std::vector<int>& texture, std::string& error) {
  std::vector<std::uint8_t> rgb;
  for (int texel : texture) {
    const int stored = (texel + PALETTE_ROTATION) % 256;
    for (int c = 0; c < 3; ++c) {
      const int v = BasePalette[stored * 3 + c];
      rgb.push_back(static_cast<std::uint8_t>((v << 2) | (v >> 4)));
    }
  }
  return WritePng(path, SIZE, SIZE, rgb.data(), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-texture MODEL.txt TEXTURE.pgm PREVIEW.png\n");
    return 2;
  }
  std::string text, error;
  TextModel model;
  if (!ReadTextFile(argv[1], text, error) || !ParseModelText(text, model, error)) {
    std::fprintf(stderr, "make-texture: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  FindBodyOutline(model);
  std::vector<int> texture(SIZE * SIZE, Colour(GREY, 8));
  PaintRims(texture);
  PaintFaces(model, texture);
  if (!WritePgm(argv[2], texture)) {
    std::fprintf(stderr, "make-texture: cannot write %s\n", argv[2]);
    return 1;
  }
  if (!WritePreview(argv[3], texture, error)) {
    std::fprintf(stderr, "make-texture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
