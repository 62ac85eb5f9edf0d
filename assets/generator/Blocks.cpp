// The 18 block skins (one curved cell of the tower each), the race's three items and the title's
// five tower models.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace {


float Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Block geometry: a chamfered unit box in (t, y, d) (t along the tower, d outward), bent onto
// the tower's curve so that it spans 22.5 degrees of arc at radius 8/pi. Its origin is the
// cell's centre on the tower surface; local +x points out of the tower, +z along the row.
MeshData BlockMesh(float chamfer) {
  const float h = 0.5f, c = chamfer;
  MeshData m;
  auto P = [&](int sx, int sy, int sd, int axis) {
    int s[3] = {sx, sy, sd};
    Vec3 p;
    for (int k = 0; k < 3; ++k) p[k] = s[k] * (k == axis ? h : h - c);
    return p;
  };
  // Polygons in box space, each with its face normal (the one the texture projection uses).
  struct Poly {
    std::vector<Vec3> v;
    Vec3 n;
  };
  std::vector<Poly> polys;
  for (int axis = 0; axis < 3; ++axis)
    for (int s = -1; s <= 1; s += 2) {
      int a = (axis + 1) % 3, b = (axis + 2) % 3;
      Poly p;
      int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (auto& cc : corners) {
        int sg[3];
        sg[axis] = s, sg[a] = cc[0], sg[b] = cc[1];
        p.v.push_back(P(sg[0], sg[1], sg[2], axis));
      }
      p.n = Vec3(0);
      p.n[axis] = float(s);
      polys.push_back(p);
    }
  // Edge bevels: between faces `i` and `j` along the third axis.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      int l = 3 - i - j;
      for (int si = -1; si <= 1; si += 2)
        for (int sj = -1; sj <= 1; sj += 2) {
          Poly p;
          for (int sl : {-1, 1}) {
            int sg[3];
            sg[i] = si, sg[j] = sj, sg[l] = sl;
            p.v.push_back(P(sg[0], sg[1], sg[2], i));
          }
          for (int sl : {1, -1}) {
            int sg[3];
            sg[i] = si, sg[j] = sj, sg[l] = sl;
            p.v.push_back(P(sg[0], sg[1], sg[2], j));
          }
          p.n = Vec3(0);
          p.n[i] = float(si), p.n[j] = float(sj);
          polys.push_back(p);
        }
    }
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sd = -1; sd <= 1; sd += 2)
        polys.push_back(
            {{P(sx, sy, sd, 0), P(sx, sy, sd, 1), P(sx, sy, sd, 2)}, Vec3(float(sx), float(sy), float(sd))});

  auto uvOf = [&](Vec3 p, Vec3 n) {
    Vec3 an = glm::abs(n);
    // Sides in the left half of the texture, top and bottom in the right half.
    if (an.y >= an.x && an.y >= an.z && an.y > 0.9f) return Vec2(0.5f + (p.x + 0.5f) * 0.5f, p.z + 0.5f);
    if (an.x > an.z) return Vec2((p.z + 0.5f) * 0.5f, 0.5f - p.y);
    return Vec2((p.x + 0.5f) * 0.5f, 0.5f - p.y);
  };
  auto bend = [](Vec3 p) {
    const float R = TOWER_RADIUS;
    float th = p.x / R, r = R + p.z;
    return Vec3(r * std::cos(th) - R, p.y, r * std::sin(th));
  };
  // Box space (t, y, d) -> model (d-ish x, y, t-ish z) happens in bend(): x there is t, z is d.
  const int N = 6;  // segments along the row, enough for a smooth 22.5-degree curve
  for (const Poly& poly : polys) {
    std::vector<Vec3> v;
    for (Vec3 q : poly.v) v.push_back(Vec3(q[0], q[1], q[2]));
    Vec3 n(poly.n[0], poly.n[1], poly.n[2]);
    auto emit = [&](Vec3 a, Vec3 b, Vec3 cc) {
      uint32_t ia = AddVertex(m, bend(a), uvOf(a, n)), ib = AddVertex(m, bend(b), uvOf(b, n)),
               ic = AddVertex(m, bend(cc), uvOf(cc, n));
      Vec3 centre = (a + b + cc) / 3.0f;
      Vec3 outward = bend(centre + n * 0.01f) - bend(centre);
      AddTriangle(m, ia, ib, ic, outward);
    };
    if (v.size() == 3) {
      emit(v[0], v[1], v[2]);
      continue;
    }
    // Split the quad into strips across its longer extent in t so the bend stays smooth.
    bool along01 = std::fabs(v[1].x - v[0].x) > std::fabs(v[3].x - v[0].x);
    Vec3 a0 = v[0], a1 = along01 ? v[1] : v[3], b0 = along01 ? v[3] : v[1], b1 = v[2];
    float extent = std::fabs(a1.x - a0.x);
    int strips = extent > 0.2f ? N : 1;
    for (int k = 0; k < strips; ++k) {
      float s0 = float(k) / strips, s1 = float(k + 1) / strips;
      Vec3 p0 = a0 + (a1 - a0) * s0, p1 = a0 + (a1 - a0) * s1, q0 = b0 + (b1 - b0) * s0, q1 = b0 + (b1 - b0) * s1;
      emit(p0, p1, q1);
      emit(p0, q1, q0);
    }
  }
  FlatShade(m);
  return m;
}

struct BlockLook {
  Color color = Color::White();
  float gloss = 0.2f;
  float chamfer = 0.07f;
  std::function<Color(float u, float v, bool top)> face;  // u, v in [0, 1] on one face
};

// A bevelled panel: lighter middle, a soft rim.
std::function<Color(float, float, bool)> Panel(Color base) {
  return [base](float u, float v, bool top) {
    float e = std::min({u, v, 1 - u, 1 - v});
    Color c =
        Mix(Mix(base, Color::Black(), 0.18f), top ? Mix(base, Color::White(), 0.25f) : base, Smooth(0.04f, 0.12f, e));
    float shine = Smooth(0.2f, 0.0f, std::fabs(u - v - 0.35f)) * 0.12f;
    return Mix(c, Color::White(), shine);
  };
}

std::vector<BlockLook> Looks() {
  std::vector<BlockLook> L(18);
  auto panel = [&](int i, uint32_t hex) {
    L[i].face = Panel(Hex(hex));
    L[i].gloss = 0.35f;
  };
  panel(0, 0x3C8CFF);                           // Block_01_01
  panel(1, 0x37C459);                           // Block_01_03
  L[2].face = [](float u, float v, bool top) {  // Block_02_01: bricks
    if (top) return Mix(Hex(0xB5573B), Hex(0xC9C1B6), Smooth(0.03f, 0.01f, std::min({u, v, 1 - u, 1 - v})));
    int row = int(v * 4);
    float fu = u * 2 + (row % 2) * 0.5f;
    float mortar = std::min(std::fabs(std::fmod(v * 4, 1.0f) - 0.5f), 0.5f) > 0.42f ? 1.0f : 0.0f;
    float mu = std::fabs(std::fmod(fu, 1.0f) - 0.5f) > 0.46f ? 1.0f : 0.0f;
    Color brick = Mix(Hex(0xC8553A), Hex(0x9E3B28), Hash(int(fu), row, 3));
    return Mix(brick, Hex(0xD9D0C4), std::max(mortar, mu));
  };
  L[2].chamfer = 0.02f;
  panel(3, 0xFFD02E);                       // Block_01_02
  panel(4, 0xFF6FB0);                       // Block_01_06
  panel(5, 0xFF8A2A);                       // Block_01_04
  L[6].face = [](float u, float v, bool) {  // Block_04_02: gold with rivets
    float rivet = 1;
    for (float a : {0.12f, 0.88f})
      for (float b : {0.12f, 0.88f}) rivet = std::min(rivet, std::hypot(u - a, v - b) - 0.05f);
    Color c = Mix(Hex(0xFFD75A), Hex(0xC8921C), 0.5f + 0.5f * std::sin((u + v) * 9));
    return Mix(c, Hex(0xFFF3B0), Smooth(0.01f, -0.01f, rivet));
  };
  L[6].gloss = 0.9f;
  L[7].face = [](float u, float v, bool) {  // Block_03_01: candy stripes
    float s = std::fmod(u + v + 4, 0.34f) / 0.34f;
    return Mix(Hex(0xFF4F8B), Hex(0xFFF5F8), Smooth(0.45f, 0.5f, s) * Smooth(1.0f, 0.95f, s));
  };
  L[7].gloss = 0.6f;
  L[8].face = [](float u, float v, bool top) {  // Block_02_02: wooden planks
    float x = top ? v : u;
    int plank = int((top ? u : v) * 3);
    float grain = 0.5f + 0.5f * std::sin(x * 40 + 6 * std::sin((top ? u : v) * 9 + plank) + plank * 3);
    float gap = std::fabs(std::fmod((top ? u : v) * 3, 1.0f) - 0.5f) > 0.46f ? 1.0f : 0.0f;
    return Mix(Mix(Hex(0xC58B4E), Hex(0xA26A34), grain), Hex(0x5A3A1C), gap);
  };
  L[8].chamfer = 0.03f;
  panel(9, 0x9A5BFF);                        // Block_01_07
  L[10].face = [](float u, float v, bool) {  // Block_02_03: stone cobbles
    float best = 9, second = 9;
    int cell = 0;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        float cx = (i + 0.2f + 0.6f * Hash(i, j, 7)) / 4, cy = (j + 0.2f + 0.6f * Hash(i, j, 8)) / 4;
        float d = std::hypot(u - cx, v - cy);
        if (d < best)
          second = best, best = d, cell = i + 4 * j;
        else if (d < second)
          second = d;
      }
    Color stone = Mix(Hex(0x9DA3AA), Hex(0x767C84), Hash(cell, 1, 9));
    return Mix(stone, Hex(0x4A4E55), Smooth(0.03f, 0.0f, second - best));
  };
  L[10].chamfer = 0.05f;
  L[11].face = [](float u, float v, bool) {  // Block_04_03: copper plate
    float e = std::min({u, v, 1 - u, 1 - v});
    Color c = Mix(Hex(0xD9824B), Hex(0xB5602E), 0.5f + 0.5f * std::sin(u * 30 + v * 3));
    return Mix(Hex(0x7A3E1C), c, Smooth(0.03f, 0.06f, e));
  };
  L[11].gloss = 0.8f;
  L[12].face = [](float u, float v, bool top) {  // Block_02_04: grass on earth
    if (top) return Mix(Hex(0x58C23A), Hex(0x3E9E2A), Hash(int(u * 16), int(v * 16), 4));
    float edge = 0.22f + 0.05f * std::sin(u * 25);
    if (v < edge) return Mix(Hex(0x58C23A), Hex(0x3E9E2A), Hash(int(u * 16), int(v * 16), 5));
    return Mix(Hex(0x9A6A3C), Hex(0x7C5230), Hash(int(u * 12), int(v * 12), 6));
  };
  L[12].chamfer = 0.03f;
  L[13].face = [](float u, float v, bool) {  // Block_03_03: chocolate bar
    float gu = std::fabs(std::fmod(u * 3, 1.0f) - 0.5f), gv = std::fabs(std::fmod(v * 3, 1.0f) - 0.5f);
    float groove = Smooth(0.42f, 0.48f, std::max(gu, gv));
    return Mix(Hex(0x7B4A2A), Hex(0x4A2A16), groove);
  };
  L[13].gloss = 0.5f;
  L[14].face = [](float u, float v, bool) {  // Block_04_01: steel tread plate
    float x = std::fmod(u * 6, 1.0f) - 0.5f, y = std::fmod(v * 6, 1.0f) - 0.5f;
    bool odd = (int(u * 6) + int(v * 6)) % 2;
    float a = odd ? x + y : x - y, b = odd ? x - y : x + y;
    float ridge = Smooth(0.12f, 0.06f, std::fabs(a)) * Smooth(0.4f, 0.3f, std::fabs(b));
    return Mix(Hex(0x9BA6B2), Hex(0xD8E0E8), ridge);
  };
  L[14].gloss = 0.85f;
  L[15].face = [](float u, float v, bool) {  // Block_05_01: ice
    float crack = Smooth(0.015f, 0.0f, std::fabs(std::sin(u * 7 + 2 * v) * 0.2f - (v - 0.5f) * 0.4f));
    return Mix(Mix(Hex(0xBFEFFF), Hex(0x8ED8FF), v), Color::White(), crack);
  };
  L[15].color = Color(1, 1, 1, 0.82f);
  L[15].gloss = 1.0f;
  L[16].face = [](float u, float v, bool top) {  // Block_03_02: cake with cream
    if (top) return Mix(Hex(0xFFF7EE), Hex(0xFF5A7A), Smooth(0.08f, 0.06f, std::hypot(u - 0.5f, v - 0.5f)));
    float cream = 0.26f + 0.04f * std::sin(u * 30);
    if (v < cream) return Hex(0xFFF7EE);
    if (std::fabs(v - 0.62f) < 0.05f) return Hex(0xE8475F);
    return Mix(Hex(0xF2C27A), Hex(0xE0A85A), Hash(int(u * 20), int(v * 20), 2));
  };
  panel(17, 0xF4F0E6);  // Block_01_05
  return L;
}

// Planar disc faces and a rim band: the coin, standing in the xy plane, facing -z.
MeshData Disc(float radius, float depth, int sides, Color rim) {
  MeshData m;
  for (int side = -1; side <= 1; side += 2) {
    float z = side * depth / 2;
    uint32_t c = AddVertex(m, Vec3(0, 0, z), Vec2(0.5f, 0.5f));
    std::vector<uint32_t> ring;
    for (int i = 0; i < sides; ++i) {
      float a = i * 2 * PI / sides;
      Vec2 uv(0.5f + 0.5f * std::cos(a) * side * -1.0f, 0.5f - 0.5f * std::sin(a));
      ring.push_back(AddVertex(m, Vec3(radius * std::cos(a), radius * std::sin(a), z), uv));
    }
    for (int i = 0; i < sides; ++i) AddTriangle(m, c, ring[i], ring[(i + 1) % sides], Vec3(0, 0, float(side)));
  }
  MeshData band;
  AddSurface(
      band, sides, 1,
      [&](float u, float v) {
        float a = u * 2 * PI;
        return Vec3(radius * std::cos(a), radius * std::sin(a), (v - 0.5f) * depth);
      },
      [&](float u, float) { return Vec3(std::cos(u * 2 * PI), std::sin(u * 2 * PI), 0); },
      [&](float, float, Vec3) { return rim; });
  for (Vec2& uv : band.uvs) uv = Vec2(0.02f, 0.5f);
  SmoothNormals(m);
  for (size_t i = 0; i < m.normals.size(); ++i) m.normals[i] = Vec3(0, 0, m.positions[i].z < 0 ? -1.0f : 1.0f);
  SmoothNormals(band);
  Append(m, band);
  return m;
}


GeneratedModel Named(const std::string& path) {
  GeneratedModel g;
  g.path = path;
  g.model.name = path.substr(path.rfind('/') + 1);
  return g;
}

}  // namespace

std::vector<GeneratedModel> MakeBlockSkins() {
  std::vector<GeneratedModel> out;
  std::vector<BlockLook> looks = Looks();
  for (int i = 0; i < 18; ++i) {
    int idx = catalogue::SKIN_BALL_MAX + i;
    GeneratedModel g = Named(std::string(catalogue::SKIN_MODEL_CMN_PATH) + catalogue::SKIN_MODEL_NAMES[idx]);
    g.model.name = catalogue::SKIN_MODEL_NAMES[idx];
    std::string tex = "Prefab/Game07/Tex/" + g.model.name;
    auto face = looks[i].face;
    g.textures[tex] = PaintTexture(256, 128, 2, [&](float u, float v) {
      bool top = u >= 0.5f;
      return face(top ? (u - 0.5f) * 2 : u * 2, v, top);
    });
    g.model.parts.push_back(Part(BlockMesh(looks[i].chamfer), "Block", looks[i].color, looks[i].gloss, tex));
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<GeneratedModel> MakeItemsAndTowers() {
  namespace cat = catalogue;
  std::vector<GeneratedModel> out;
  {  // A gold coin with a star, standing and facing the tower's outside.
    GeneratedModel g = Named(cat::ITEM_COIN_MODEL);
    std::string tex = "Prefab/Game07/Tex/Game07ItemCoin";
    g.textures[tex] = PaintTexture(128, 128, 2, [](float u, float v) {
      float r = std::hypot(u - 0.5f, v - 0.5f);
      float a = std::atan2(v - 0.5f, u - 0.5f) + PI / 2;
      float star = 0.2f + 0.1f * std::cos(5 * a) / (1.0f + 0.0f);  // a soft five-point star
      Color c = Mix(Hex(0xFFD84A), Hex(0xF2B01E), r * 2);
      c = Mix(c, Hex(0xC88A12), Smooth(0.035f, 0.02f, std::fabs(r - 0.43f)));
      return Mix(c, Hex(0xFFF2A8), Smooth(0.01f, -0.01f, r - star));
    });
    g.model.parts.push_back(Part(Disc(0.3f, 0.07f, 28, Hex(0xE8A51A)), "Coin", Color::White(), 0.9f, tex));
    out.push_back(std::move(g));
  }
  {  // The jump item: a double chevron pointing up.
    GeneratedModel g = Named(cat::ITEM_JUMP_MODEL);
    MeshData m;
    for (float y0 : {-0.22f, 0.02f}) {
      Append(m, Prism({{-0.26f, y0},
                       {0.0f, y0 + 0.22f},
                       {0.26f, y0},
                       {0.26f, y0 + 0.09f},
                       {0.0f, y0 + 0.31f},
                       {-0.26f, y0 + 0.09f}},
                      0.12f, y0 < 0 ? Hex(0x2BD95A) : Hex(0x9BFF4A)));
    }
    g.model.parts.push_back(Part(std::move(m), "Arrow", Color::White(), 0.6f));
    out.push_back(std::move(g));
  }
  {  // The scratch item: a ticket with a silver scratch panel.
    GeneratedModel g = Named(cat::ITEM_SCRATCH_MODEL);
    std::string tex = "Prefab/Game07/Tex/Game07ItemScratch";
    g.textures[tex] = PaintTexture(128, 96, 2, [](float u, float v) {
      float e = std::min({u, v, 1 - u, 1 - v});
      Color c = Mix(Hex(0xFF5AA0), Hex(0xFF8A3C), u);
      float panel = std::max(std::fabs(u - 0.5f) - 0.32f, std::fabs(v - 0.55f) - 0.22f);
      Color silver = Mix(Hex(0xE6E9EF), Hex(0xAEB6C2), 0.5f + 0.5f * std::sin((u - v) * 40));
      c = Mix(c, silver, Smooth(0.01f, -0.01f, panel));
      c = Mix(c, Color::White(), Smooth(0.04f, 0.02f, e) * 0.9f);
      return c;
    });
    MeshData card = Prism({{-0.26f, -0.18f}, {0.26f, -0.18f}, {0.26f, 0.18f}, {-0.26f, 0.18f}}, 0.04f, Hex(0xFF7A6A));
    MeshData face;
    uint32_t a = AddVertex(face, Vec3(-0.26f, -0.18f, -0.021f), {0, 1}),
             b = AddVertex(face, Vec3(0.26f, -0.18f, -0.021f), {1, 1});
    uint32_t c = AddVertex(face, Vec3(0.26f, 0.18f, -0.021f), {1, 0}),
             d = AddVertex(face, Vec3(-0.26f, 0.18f, -0.021f), {0, 0});
    AddTriangle(face, a, b, c, Vec3(0, 0, -1));
    AddTriangle(face, a, c, d, Vec3(0, 0, -1));
    for (Vec3& n : face.normals) n = Vec3(0, 0, -1);
    g.model.parts.push_back(Part(std::move(card), "Card", Color::White(), 0.3f));
    g.model.parts.push_back(Part(std::move(face), "Face", Color::White(), 0.3f, tex));
    out.push_back(std::move(g));
  }
  // The title's towers: a cylinder (TITLE_TOWER_RADIUS), 4.09 high about its centre, whose texture
  // holds one row of 16 blocks per floor (4 rows; 24 for towers 1 and 3, which tile 6 times less).
  const uint32_t colors[5][2] = {
      {0x3C8CFF, 0x6FB1FF}, {0x37C459, 0x7EE08F}, {0xFF8A2A, 0xFFB46B}, {0x9A5BFF, 0xC19BFF}, {0xFF4F6E, 0xFF8FA2}};
  for (int k = 0; k < cat::STAGE_MAX; ++k) {
    GeneratedModel g = Named(cat::TitleTowerModel(k));
    std::string tex = "Prefab/Game07/Tex/Game07TitleTower_" + std::to_string(k);
    int rows = (k == 1 || k == 3) ? 24 : 4;
    Color a = Hex(colors[k][0]), b = Hex(colors[k][1]);
    g.textures[tex] = PaintTexture(256, 16 * rows, 2, [&](float u, float v) {
      float fu = u * 16, fv = v * rows;
      int col = int(fu), row = int(fv);
      float e = std::min({fu - col, col + 1 - fu, fv - row, row + 1 - fv});
      Color base = ((col + row) % 2) ? a : b;
      return Mix(Mix(base, Color::Black(), 0.25f), Mix(base, Color::White(), 0.1f * Hash(col, row, k)),
                 Smooth(0.04f, 0.14f, e));
    });
    MeshData m;
    const float R = TITLE_TOWER_RADIUS, H = 4.09f;
    AddSurface(
        m, 32, 1,
        [&](float u, float v) {
          float th = u * 2 * PI;
          return Vec3(R * std::cos(th), (v - 0.5f) * H, R * std::sin(th));
        },
        [&](float u, float) { return Vec3(std::cos(u * 2 * PI), 0, std::sin(u * 2 * PI)); });
    SmoothNormals(m);
    MeshData cap;
    uint32_t c0 = AddVertex(cap, Vec3(0, H / 2, 0), {0.01f, 0.01f});
    for (int i = 0; i < 32; ++i) {
      float t0 = i * 2 * PI / 32, t1 = (i + 1) * 2 * PI / 32;
      uint32_t p = AddVertex(cap, Vec3(R * std::cos(t0), H / 2, R * std::sin(t0)), {0.01f, 0.01f});
      uint32_t q = AddVertex(cap, Vec3(R * std::cos(t1), H / 2, R * std::sin(t1)), {0.01f, 0.01f});
      AddTriangle(cap, c0, p, q, Vec3(0, 1, 0));
    }
    for (Vec3& n : cap.normals) n = Vec3(0, 1, 0);
    // Matte: the title shows half a screen of it, where a highlight would cost the software
    // rasteriser more than a millisecond a frame for a glint the texture's shading already gives.
    g.model.parts.push_back(Part(std::move(m), "Tower", Color::White(), 0.0f, tex));
    g.model.parts.push_back(Part(std::move(cap), "Top", Mix(a, Color::White(), 0.3f), 0.2f));
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace gen
