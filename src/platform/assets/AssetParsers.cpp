// The file formats of packaged assets: Wavefront OBJ/MTL, PNG, sprite lists (JSON) and WAV.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/assets/Assets.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A face corner: vertex, texture coordinate and normal indices (-1: none).
struct CornerKey {
  long v, t, n;
  bool operator==(const CornerKey&) const = default;
};
struct CornerKeyHash {
  size_t operator()(const CornerKey& k) const {
    size_t h = std::hash<long>()(k.v);
    h = h * 1000003u ^ std::hash<long>()(k.t);
    return h * 1000003u ^ std::hash<long>()(k.n);
  }
};

// The lines of a text, as views into it ('\n' ends a line; Trim drops a '\r').
class Lines {
 public:
  explicit Lines(std::string_view text) : _text(text) {}
  bool Next(std::string_view& line) {
    if (_pos >= _text.size()) return false;
    size_t end = _text.find('\n', _pos);
    if (end == std::string_view::npos) end = _text.size();
    line = _text.substr(_pos, end - _pos);
    _pos = end + 1;
    return true;
  }

 private:
  std::string_view _text;
  size_t _pos = 0;
};

// Splits at blanks into `out` (emptied first, so one vector serves a whole file).
void Words(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
}

// strtof rather than std::from_chars, which the browser build's C++ library has for integers
// only. What from_chars would refuse is refused here too: a '+' sign, hexadecimal, out of range.
// (The game never sets a locale, so the decimal point is always '.'.)
bool ToFloat(std::string_view w, float& out) {
  char text[64];
  if (w.empty() || w.size() >= sizeof text || w[0] == '+' || w.find_first_of("xX") != std::string_view::npos)
    return false;
  std::memcpy(text, w.data(), w.size());
  text[w.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  out = std::strtof(text, &end);
  return end == text + w.size() && errno != ERANGE && std::isfinite(out);
}

bool ToInt(std::string_view w, long& out) {
  if (w.empty()) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}

// Reads up to `n` floats after the keyword; at least `min` must be there.
bool Floats(const std::vector<std::string_view>& w, size_t min, size_t n, float* out) {
  if (w.size() < 1 + min) return false;
  for (size_t i = 0; i < n && i + 1 < w.size(); ++i)
    if (!ToFloat(w[i + 1], out[i])) return false;
  return true;
}

struct MtlInfo {
  MaterialData material;
};

bool ParseMtl(const std::string& text, const std::function<std::string(const std::string&)>& texturePath,
              std::map<std::string, MaterialData>& out, std::string& error) {
  Lines lines(text);
  std::string_view line;
  std::vector<std::string_view> w;
  MaterialData* cur = nullptr;
  int lineNo = 0;
  while (lines.Next(line)) {
    ++lineNo;
    std::string_view l = Trim(line);
    if (l.empty() || l[0] == '#') continue;
    Words(l, w);
    auto bad = [&](const char* what) {
      error = "material library line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (w[0] == "newmtl") {
      if (w.size() < 2) return bad("newmtl without a name");
      std::string name(w[1]);
      cur = &out[name];
      *cur = MaterialData{};
      cur->name = name;
      continue;
    }
    if (!cur) continue;  // statements before the first material describe nothing
    float f[3] = {0, 0, 0};
    if (w[0] == "Kd") {
      if (!Floats(w, 3, 3, f)) return bad("Kd needs three numbers");
      cur->color.r = f[0], cur->color.g = f[1], cur->color.b = f[2];
    } else if (w[0] == "d") {
      if (!Floats(w, 1, 1, f)) return bad("d needs a number");
      cur->color.a = f[0];
      cur->transparent = f[0] < 1.0f;
    } else if (w[0] == "Tr") {
      if (!Floats(w, 1, 1, f)) return bad("Tr needs a number");
      cur->color.a = 1.0f - f[0];
      cur->transparent = f[0] > 0.0f;
    } else if (w[0] == "Ns") {
      if (!Floats(w, 1, 1, f)) return bad("Ns needs a number");
      cur->glossiness = std::fmin(std::fmax(f[0] / 1000.0f, 0.0f), 1.0f);
    } else if (w[0] == "illum") {
      long v = 0;
      if (w.size() < 2 || !ToInt(w[1], v)) return bad("illum needs a number");
      cur->lit = v != 0;
    } else if (w[0] == "map_Kd") {
      if (w.size() < 2) return bad("map_Kd without a file");
      cur->texturePath = texturePath(std::string(w.back()));  // options before the name are ignored
    }
  }
  return true;
}

}  // namespace

bool ParseObj(const std::string& text, const std::function<std::string(const std::string&)>& readMtl,
              const std::function<std::string(const std::string&)>& texturePath, ModelData& out, std::string& error) {
  std::vector<Vec3> pos;
  std::vector<Color> col;
  std::vector<Vec2> uv;
  std::vector<Vec3> nrm;
  std::map<std::string, MaterialData> materials;
  bool anyColor = false;
  struct Part {
    MaterialData material;
    std::unordered_map<CornerKey, uint32_t, CornerKeyHash> index;
    MeshData mesh;
    bool hasUv = false, hasNormal = false;
  };
  std::vector<Part> parts;
  std::map<std::string, size_t> partOf;
  size_t curPart = SIZE_MAX;
  auto usePart = [&](const std::string& name) {
    auto it = partOf.find(name);
    if (it != partOf.end()) return curPart = it->second;
    Part p;
    auto m = materials.find(name);
    if (m != materials.end()) p.material = m->second;
    p.material.name = name;
    parts.push_back(std::move(p));
    partOf[name] = parts.size() - 1;
    return curPart = parts.size() - 1;
  };

  Lines lines(text);
  std::string_view line;
  std::vector<std::string_view> w;
  std::vector<uint32_t> corners;
  int lineNo = 0;
  while (lines.Next(line)) {
    ++lineNo;
    std::string_view l = Trim(line);
    if (l.empty() || l[0] == '#') continue;
    Words(l, w);
    auto bad = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    float f[6] = {0, 0, 0, 1, 1, 1};
    if (w[0] == "v") {
      if (w.size() != 4 && w.size() != 7) return bad("a vertex needs 3 (or 6 with colour) numbers");
      if (!Floats(w, w.size() - 1, w.size() - 1, f)) return bad("a vertex has a malformed number");
      pos.push_back(Vec3(f[0], f[1], -f[2]));
      col.push_back(Color(f[3], f[4], f[5], 1.0f));
      anyColor = anyColor || w.size() == 7;
    } else if (w[0] == "vt") {
      if (!Floats(w, 2, 2, f)) return bad("a texture coordinate needs 2 numbers");
      uv.push_back(Vec2(f[0], 1.0f - f[1]));
    } else if (w[0] == "vn") {
      if (!Floats(w, 3, 3, f)) return bad("a normal needs 3 numbers");
      nrm.push_back(Vec3(f[0], f[1], -f[2]));
    } else if (w[0] == "mtllib") {
      if (w.size() < 2) return bad("mtllib without a file");
      std::string mtl = readMtl(std::string(w[1]));
      std::string mtlError;
      if (!ParseMtl(mtl, texturePath, materials, mtlError)) return bad(std::string(w[1]) + ": " + mtlError);
    } else if (w[0] == "usemtl") {
      usePart(w.size() > 1 ? std::string(w[1]) : std::string());
    } else if (w[0] == "f") {
      if (w.size() < 4) return bad("a face needs at least 3 corners");
      if (curPart == SIZE_MAX) usePart(std::string());
      Part& p = parts[curPart];
      corners.clear();
      for (size_t i = 1; i < w.size(); ++i) {
        long idx[3] = {0, 0, 0};
        std::string_view c = w[i];
        for (int k = 0; k < 3; ++k) {
          size_t slash = c.find('/');
          std::string_view part = c.substr(0, slash);
          if (!part.empty() && !ToInt(part, idx[k])) return bad("a face corner is malformed");
          if (k == 0 && part.empty()) return bad("a face corner has no vertex");
          if (slash == std::string_view::npos) break;
          c.remove_prefix(slash + 1);
        }
        auto resolve = [](long i, size_t n) -> long { return i < 0 ? long(n) + i : i - 1; };
        long vi = resolve(idx[0], pos.size());
        long ti = idx[1] ? resolve(idx[1], uv.size()) : -1;
        long ni = idx[2] ? resolve(idx[2], nrm.size()) : -1;
        if (vi < 0 || vi >= long(pos.size())) return bad("a face uses a vertex that does not exist");
        if (idx[1] && (ti < 0 || ti >= long(uv.size())))
          return bad("a face uses a texture coordinate that does not exist");
        if (idx[2] && (ni < 0 || ni >= long(nrm.size()))) return bad("a face uses a normal that does not exist");
        const CornerKey key{vi, ti, ni};
        auto it = p.index.find(key);
        if (it == p.index.end()) {
          uint32_t n = uint32_t(p.mesh.positions.size());
          p.mesh.positions.push_back(pos[size_t(vi)]);
          p.mesh.colors.push_back(col[size_t(vi)]);
          p.mesh.uvs.push_back(ti >= 0 ? uv[size_t(ti)] : Vec2(0, 0));
          p.mesh.normals.push_back(ni >= 0 ? nrm[size_t(ni)] : Vec3(0, 0, 0));
          p.hasUv = p.hasUv || ti >= 0;
          p.hasNormal = p.hasNormal || ni >= 0;
          it = p.index.emplace(key, n).first;
        }
        corners.push_back(it->second);
      }
      // Fan, with the winding reversed for the left-handed frame.
      for (size_t i = 1; i + 1 < corners.size(); ++i) {
        p.mesh.indices.push_back(corners[0]);
        p.mesh.indices.push_back(corners[i + 1]);
        p.mesh.indices.push_back(corners[i]);
      }
    }
    // o, g, s and anything else: grouping and smoothing hints we do not need.
  }
  out = ModelData{};
  for (Part& p : parts) {
    if (p.mesh.indices.empty()) continue;
    if (!p.hasUv) p.mesh.uvs.clear();
    if (!anyColor) p.mesh.colors.clear();
    if (!p.hasNormal) {
      // Face normals, accumulated per vertex, for files that carry none.
      auto& m = p.mesh;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);  // clockwise front in a left-handed frame
        for (int k = 0; k < 3; ++k) m.normals[m.indices[i + k]] += n;
      }
      for (Vec3& n : m.normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    }
    out.parts.push_back(ModelPart{std::move(p.mesh), std::move(p.material)});
  }
  if (out.parts.empty()) {
    error = "no faces";
    return false;
  }
  return true;
}

namespace {

constexpr png_uint_32 PNG_MAX_SIDE = 16384;  // pixels; bigger is a broken or hostile file

struct PngReader {
  const std::vector<unsigned char>* bytes = nullptr;
  size_t at = 0;
  char message[200] = {};
};

void PngRead(png_structp png, png_bytep out, size_t size) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (size > r->bytes->size() - r->at) png_error(png, "file ends early");
  std::memcpy(out, r->bytes->data() + r->at, size);
  r->at += size;
}

void PngFail(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

// Row y of the picture (a row of RGBA pixels) copied where `r` puts it, if `r` covers that row.
void CopyRegionRow(const PngRegion& r, int y, const uint8_t* pictureRow, ImageData& into) {
  std::memcpy(into.rgba.data() + (static_cast<size_t>(r.toY + y - r.y) * into.width + r.toX) * 4,
              pictureRow + static_cast<size_t>(r.x) * 4, static_cast<size_t>(r.width) * 4);
}

// What a decode does with the rows, one at a time, top to bottom: Begin learns the size (false
// refuses it), Row gets each row as RGBA and answers false once it needs no more. Kept apart from
// the decoder so that only plain values live in its frame across the jump libpng makes on an error.
struct RowSink {
  virtual ~RowSink() = default;
  virtual bool Begin(int width, int height) = 0;
  virtual uint8_t* RowBuffer(int y) = 0;  // where row y goes (the sink keeps it)
  virtual bool Row(int y) = 0;
};

// libpng's own buffers are a row or two, so a picture takes what the sink keeps of it, not two or
// three times its size. Interlaced files need the whole picture for their passes: the sink's
// buffers must then be every row's own (see WholeImage).
bool DecodePngRows(PngReader& reader, RowSink& sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, PngFail, PngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, PngRead);
  png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
  png_read_info(png, info);
  // Everything as 8-bit RGBA: palettes and small greys expanded, transparency keys made alpha,
  // 16-bit channels cut to their high byte; colours as stored (no gamma conversion).
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
    png_error(png, "unexpected layout");
  if (!sink.Begin(static_cast<int>(w), static_cast<int>(h))) png_error(png, "refused");
  bool more = true;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h && more; ++y) {
      png_read_row(png, sink.RowBuffer(static_cast<int>(y)), nullptr);
      if (pass == passes - 1) more = sink.Row(static_cast<int>(y));
    }
  // A sink that has what it needs stops there: the rest of the file is never inflated.
  if (more) png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The whole picture, each row decoded in its place.
struct WholeImage final : RowSink {
  ImageData image;
  bool Begin(int width, int height) override {
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
  }
  uint8_t* RowBuffer(int y) override { return image.rgba.data() + static_cast<size_t>(y) * image.width * 4; }
  bool Row(int) override { return true; }
};

// Only the rectangles (inside the picture, not interlaced), each copied to its place in `into`:
// each row passes through one buffer and the parts of it they cover are kept.
struct Regions final : RowSink {
  const std::vector<PngRegion>* regions = nullptr;
  ImageData* into = nullptr;
  std::vector<uint8_t> row;
  int lastRow = -1;
  bool Begin(int width, int height) override {
    row.assign(static_cast<size_t>(width) * 4, 0);
    for (const PngRegion& r : *regions) {
      // Checked against the header before; the decoder's size is the same unless the file lies.
      if (r.x > width - r.width || r.y > height - r.height) return false;
      lastRow = std::max(lastRow, r.y + r.height - 1);
    }
    return true;
  }
  uint8_t* RowBuffer(int) override { return row.data(); }
  bool Row(int y) override {
    for (const PngRegion& r : *regions)
      if (y >= r.y && y < r.y + r.height) CopyRegionRow(r, y, row.data(), *into);
    return y < lastRow;
  }
};

bool IsPng(const std::vector<unsigned char>& bytes, std::string& error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  return true;
}

std::string DecodeProblem(const PngReader& reader) {
  return std::string("PNG does not decode: ") + (reader.message[0] ? reader.message : "out of memory");
}

}  // namespace

bool DecodePng(const std::vector<unsigned char>& bytes, ImageData& out, std::string& error) {
  if (!IsPng(bytes, error)) return false;
  PngReader reader;
  reader.bytes = &bytes;
  WholeImage whole;
  if (!DecodePngRows(reader, whole)) {
    error = DecodeProblem(reader);
    return false;
  }
  out = std::move(whole.image);
  return true;
}

bool DecodePngRegions(const std::vector<unsigned char>& bytes, const std::vector<PngRegion>& regions, ImageData& into,
                      std::string& error) {
  if (!IsPng(bytes, error)) return false;
  int width = 0, height = 0;
  if (!ReadPngSize(bytes, width, height, error)) return false;
  for (const PngRegion& r : regions)
    if (!RegionFits(r, width, height) || !RegionFits({r.toX, r.toY, r.width, r.height}, into.width, into.height)) {
      error = "a region lies outside the " + std::to_string(width) + "x" + std::to_string(height) +
              " image or the picture it goes to";
      return false;
    }
  if (bytes[28] != 0) {
    // Interlaced: the passes need every row kept, so decode it whole and copy from that.
    ImageData whole;
    if (!DecodePng(bytes, whole, error)) return false;
    CopyRegions(whole, regions, into);
    return true;
  }
  PngReader reader;
  reader.bytes = &bytes;
  Regions sink;
  sink.regions = &regions;
  sink.into = &into;
  if (!DecodePngRows(reader, sink)) {
    error = DecodeProblem(reader);
    return false;
  }
  return true;
}

bool RegionFits(const PngRegion& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x <= width - r.width && r.y <= height - r.height;
}

void CopyRegions(const ImageData& from, const std::vector<PngRegion>& regions, ImageData& into) {
  for (const PngRegion& r : regions)
    for (int y = r.y; y < r.y + r.height; ++y)
      CopyRegionRow(r, y, from.rgba.data() + static_cast<size_t>(y) * from.width * 4, into);
}

bool ReadPngSize(const std::vector<unsigned char>& bytes, int& width, int& height, std::string& error) {
  if (!IsPng(bytes, error)) return false;
  // The header chunk comes first: length 13, "IHDR", width and height (big-endian), depth, colour
  // type, compression, filter and interlace method.
  auto be32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  if (bytes.size() < 29 || be32(8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    error = "PNG does not decode: no header";
    return false;
  }
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > PNG_MAX_SIDE || h > PNG_MAX_SIDE) {
    error = "PNG does not decode: a size of " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParseSpriteList(const std::string& text, int imageWidth, int imageHeight, std::vector<SpriteRect>& out,
                     std::string& error) {
  using nlohmann::json;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "sprite list is not a JSON object";
    return false;
  }
  auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_array()) {
    error = "sprite list has no \"sprites\" array";
    return false;
  }
  out.clear();
  for (const json& s : *sprites) {
    auto num = [&](const char* key, int& v) {
      auto it = s.find(key);
      if (it == s.end() || !it->is_number_integer()) return false;
      v = it->get<int>();
      return true;
    };
    SpriteRect r;
    auto name = s.is_object() ? s.find("name") : s.end();
    if (!s.is_object() || name == s.end() || !name->is_string() || !num("x", r.x) || !num("y", r.y) ||
        !num("w", r.width) || !num("h", r.height)) {
      error = "sprite " + std::to_string(out.size()) + " needs a name and integer x, y, w, h";
      return false;
    }
    r.name = name->get<std::string>();
    if (auto b = s.find("border"); b != s.end()) {
      if (!b->is_array() || b->size() != 4 ||
          !std::all_of(b->begin(), b->end(), [](const json& v) { return v.is_number_integer(); })) {
        error = "sprite " + r.name + ": border must be four integers (left, bottom, right, top)";
        return false;
      }
      r.borderLeft = (*b)[0].get<int>(), r.borderBottom = (*b)[1].get<int>();
      r.borderRight = (*b)[2].get<int>(), r.borderTop = (*b)[3].get<int>();
    }
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x > imageWidth - r.width ||
        r.y > imageHeight - r.height) {
      error = "sprite " + r.name + " lies outside the " + std::to_string(imageWidth) + "x" +
              std::to_string(imageHeight) + " image";
      return false;
    }
    if (r.borderLeft < 0 || r.borderRight < 0 || r.borderTop < 0 || r.borderBottom < 0 ||
        r.borderLeft + r.borderRight > r.width || r.borderTop + r.borderBottom > r.height) {
      error = "sprite " + r.name + ": borders do not fit the sprite";
      return false;
    }
    out.push_back(std::move(r));
  }
  return true;
}

bool ParseWav(const std::vector<unsigned char>& b, WavData& out, std::string& error) {
  auto u32 = [&](size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
  };
  auto u16 = [&](size_t o) { return uint16_t(b[o] | b[o + 1] << 8); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  int bits = 0;
  size_t o = 12;
  while (o + 8 <= b.size()) {
    uint32_t size = u32(o + 4);
    size_t body = o + 8;
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(b.data() + o, "fmt ", 4) == 0) {
      if (size < 16 || u16(body) != 1) {
        error = "only 16-bit PCM is read";
        return false;
      }
      out.channels = u16(body + 2);
      out.frequency = int(u32(body + 4));
      bits = u16(body + 14);
      haveFormat = bits == 16 && out.channels > 0 && out.frequency > 0;
      if (!haveFormat) {
        error = "only 16-bit PCM is read";
        return false;
      }
    } else if (std::memcmp(b.data() + o, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      out.samples.resize(size / 2);
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(u16(body + 2 * i));
      return true;
    }
    o = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool ReadFileBytes(const std::string& file, std::vector<unsigned char>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff n = in.tellg();
  if (n < 0) return false;
  in.seekg(0);
  out.resize(size_t(n));
  if (n > 0 && !in.read(reinterpret_cast<char*>(out.data()), n)) return false;
  return true;
}

}  // namespace platform
