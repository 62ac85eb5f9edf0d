#include "platform/render/EdgeFilter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"

namespace platform::detail {
namespace {

// One triangle over the whole screen, made from the vertex number (no vertex buffer).
const char* FILTER_VS = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Per pixel, from the pixel and its four neighbours (five reads): where the brightness range is
// high, the edge runs across the larger brightness change (level or upright), and the pixel is
// blended with its neighbour across the edge, the more the further it stands out from the mean
// of its neighbours (the corner of a stair step stands out most). Low-contrast pixels stay.
// Brightness is the green channel alone (it carries most of it), as in FilterRows below, which
// does the same on the CPU: the two give the same picture.
const char* FILTER_FS = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
const float CONTRAST_MIN = 11.0 / 255.0;  // brightness range below which nothing is an edge
const float CONTRAST_REL = 1.0 / 8.0;     // ...or below this part of the brightest neighbour
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec4 m = texelFetch(uScene, p, 0);
  vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lm = m.g, ln = n.g, ls = s.g, le = e.g, lw = w.g;
  float lmin = min(lm, min(min(ln, ls), min(le, lw)));
  float lmax = max(lm, max(max(ln, ls), max(le, lw)));
  float range = lmax - lmin;
  bool level = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
  float l1 = level ? ln : le, l2 = level ? ls : lw;
  vec3 across = abs(l1 - lm) >= abs(l2 - lm) ? (level ? n : e) : (level ? s : w);
  float standsOut = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(range, 1.0 / 255.0), 0.0, 1.0);
  float blend = 0.5 * smoothstep(0.0, 1.0, standsOut);
  bool edge = range >= max(CONTRAST_MIN, lmax * CONTRAST_REL);
  fragColor = vec4(edge ? mix(m.rgb, across, blend) : m.rgb, m.a);
}
)";

// The CPU filter works through the scene in bands of this many rows: a band and its two
// neighbouring rows stay in the processor's cache, and the memory it needs stays small.
constexpr int BAND_ROWS = 32;
// Bands read ahead of the one going back: enough for every thread to have one to filter while
// the frame's thread reads and writes.
constexpr int SLOTS = 6;
// Helper threads, at most (one fewer than the processor's cores). The rasteriser's own threads
// wait while the filter runs; a third thread in all cut its time by about a fifth against two.
constexpr unsigned HELPERS = 2;

#if defined(__SSE2__)
// 16 bytes from anywhere.
__m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// The green channel of `count` RGBA pixels, with the first and last repeated on either side
// (out[0] and out[count + 1]), as the shader's reads are clamped to the edge.
void GreenRow(const uint8_t* rgba, int count, uint8_t* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0xff);
  for (; x + 16 <= count; x += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(rgba + 4 * x);
    const __m128i a = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(p), 8), low);
    const __m128i b = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(p + 1), 8), low);
    const __m128i c = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(p + 2), 8), low);
    const __m128i d = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(p + 3), 8), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 1 + x),
                     _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
#endif
  for (; x < count; ++x) out[1 + x] = rgba[4 * x + 1];
  out[0] = out[1];
  out[count + 1] = out[count];
}

// Bit i set when pixel x0 + i of the middle row is on an edge (i < 16): the brightness range
// over it and its four neighbours is at least 11/255 and at least an eighth of the brightest.
// Rows are green rows as GreenRow makes them (index x + 1 is pixel x).
unsigned EdgeBits(const uint8_t* below, const uint8_t* row, const uint8_t* above, int x0) {
#if defined(__SSE2__)
  const __m128i m = Load16(row + 1 + x0);
  const __m128i hi = _mm_max_epu8(_mm_max_epu8(_mm_max_epu8(Load16(below + 1 + x0), Load16(above + 1 + x0)),
                                               _mm_max_epu8(Load16(row + x0), Load16(row + 2 + x0))),
                                  m);
  const __m128i lo = _mm_min_epu8(_mm_min_epu8(_mm_min_epu8(Load16(below + 1 + x0), Load16(above + 1 + x0)),
                                               _mm_min_epu8(Load16(row + x0), Load16(row + 2 + x0))),
                                  m);
  const __m128i range = _mm_subs_epu8(hi, lo);
  // ceil(hi / 8) as three halvings rounded up (SSE2 has no byte shift, and hi + 7 would saturate).
  const __m128i zero = _mm_setzero_si128();
  const __m128i eighth = _mm_avg_epu8(_mm_avg_epu8(_mm_avg_epu8(hi, zero), zero), zero);
  const __m128i threshold = _mm_max_epu8(eighth, _mm_set1_epi8(11));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(range, threshold), range)));
#else
  unsigned bits = 0;
  for (int i = 0; i < 16; ++i) {
    const int x = x0 + i + 1;
    const int hi = std::max({below[x], above[x], row[x - 1], row[x + 1], row[x]});
    const int lo = std::min({below[x], above[x], row[x - 1], row[x + 1], row[x]});
    if (hi - lo >= std::max(11, (hi + 7) / 8)) bits |= 1u << i;
  }
  return bits;
#endif
}

// The layout to read the bound read framebuffer in: the screen's own where it is BGRA (a window's,
// usually), so that the driver need not turn the pixels round; else RGBA. The filter takes both.
unsigned ReadFormat() {
#if defined(GL_BGRA) && defined(GL_UNSIGNED_INT_8_8_8_8_REV)
  GLint format = GL_RGBA, type = GL_UNSIGNED_BYTE;
  glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
  glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
  if (format == GL_BGRA && (type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_INT_8_8_8_8_REV)) return GL_BGRA;
#endif
  return GL_RGBA;
}

// A new RGBA8 texture of width x height (uninitialised), `format` the layout its pixels will come
// in, sampled with `filter` and clamped to its edges.
unsigned NewTexture(int width, int height, GLenum format, GLint filter) {
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// Makes `fbo` with the texture `color` and the renderbuffer `depth` (none when 0); whether it is
// complete. The framebuffer bound before stays bound.
bool NewFramebuffer(unsigned color, unsigned depth, unsigned& fbo) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  return complete;
}

// One row of the picture, its neighbours and their green rows, as EdgeFilter::FilterRows takes them.
struct Rows {
  const uint8_t *below, *row, *above, *greenBelow, *green, *greenAbove;
  int width;
};

// ceil(2^24 / r): a division by the brightness range r as a multiplication, exact for every
// dividend below 2^16 (the error, below r * 2^16, never reaches the next whole quotient).
struct Reciprocals {
  uint64_t of[256];
  Reciprocals() {
    of[0] = 0;
    for (uint64_t r = 1; r < 256; ++r) of[r] = ((uint64_t{1} << 24) + r - 1) / r;
  }
};
const Reciprocals RECIPROCAL;

// How much an edge pixel takes of its neighbour across the edge, 0..128 (of 256), from its
// brightness `m` and its neighbours': how far it stands out from their mean as a part of the
// brightness range, 0..256, and half a smoothstep of that.
uint32_t BlendOf(int m, int n, int s, int e, int w) {
  const int range =
      std::max(std::max(std::max(n, s), std::max(e, w)), m) - std::min(std::min(std::min(n, s), std::min(e, w)), m);
  // The sum of four neighbours is never further than four ranges from four times the pixel.
  const uint64_t standsOut = std::min<uint64_t>(
      256, (static_cast<uint64_t>(std::abs(n + s + e + w - 4 * m)) * 64 * RECIPROCAL.of[range]) >> 24);
  return static_cast<uint32_t>((standsOut * standsOut * (768 - 2 * standsOut)) >> 17);
}

// Blends the edge pixel x of the row with its neighbour across the edge, into `out`.
void BlendOne(const Rows& r, int x, uint8_t* out) {
  const int g = x + 1;
  const int m = r.green[g], n = r.greenAbove[g], s = r.greenBelow[g], e = r.green[g + 1], w = r.green[g - 1];
  const bool level = std::abs(n + s - 2 * m) >= std::abs(e + w - 2 * m);
  const bool first = level ? std::abs(n - m) >= std::abs(s - m) : std::abs(e - m) >= std::abs(w - m);
  const uint8_t* across;
  if (level) {
    across = (first ? r.above : r.below) + 4 * x;
  } else {
    const int nx = std::clamp(first ? x + 1 : x - 1, 0, r.width - 1);
    across = r.row + 4 * nx;
  }
  const uint32_t blend = BlendOf(m, n, s, e, w);
  // c * (256 - blend) + across * blend, rounded, two channels at a time (each 8-bit channel in a
  // 16-bit field, which the sum cannot overflow); the alpha stays.
  uint32_t c, a;
  std::memcpy(&c, r.row + 4 * x, 4);
  std::memcpy(&a, across, 4);
  static_assert(std::endian::native == std::endian::little, "pixels are read as R | G << 8 | B << 16 | A << 24");
  constexpr uint32_t FIELDS = 0x00ff00ff, HALF = 0x00800080;
  const uint32_t rb = (((c & FIELDS) * (256 - blend) + (a & FIELDS) * blend + HALF) >> 8) & FIELDS;
  const uint32_t ga = ((((c >> 8) & FIELDS) * (256 - blend) + ((a >> 8) & FIELDS) * blend + HALF)) & ~FIELDS;
  const uint32_t mixed = ((rb | ga) & 0x00ffffff) | (c & 0xff000000);
  std::memcpy(out + 4 * x, &mixed, 4);
}

#if defined(__SSE2__)
// For 16 pixels of a row at once, what BlendOne works out for each but the blend itself: per
// pixel 0xff or 0, whether the edge runs level (the neighbour across is above or below), whether
// that neighbour is the one above, and (upright) the one to the right; and what the blend is
// worked out from (BlendFour does that only for the four pixels it blends): how far the pixel's
// neighbours' sum is from four times its brightness, and the brightness range.
struct Blends {
  alignas(16) uint8_t level[16], above[16], right[16];
  alignas(16) uint16_t distance[16], range[16];
};

Blends BlendsOf(const Rows& r, int x0) {
  const auto store = [](void* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); };
  const __m128i m = Load16(r.green + 1 + x0), n = Load16(r.greenAbove + 1 + x0), s = Load16(r.greenBelow + 1 + x0);
  const __m128i e = Load16(r.green + 2 + x0), w = Load16(r.green + x0);
  const __m128i zero = _mm_setzero_si128();
  const auto apart = [](__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); };
  const auto atLeast = [](__m128i a, __m128i b) { return _mm_cmpeq_epi8(_mm_max_epu8(a, b), a); };
  Blends out;
  store(out.above, atLeast(apart(n, m), apart(s, m)));
  store(out.right, atLeast(apart(e, m), apart(w, m)));
  const __m128i range = _mm_subs_epu8(_mm_max_epu8(_mm_max_epu8(_mm_max_epu8(n, s), _mm_max_epu8(e, w)), m),
                                      _mm_min_epu8(_mm_min_epu8(_mm_min_epu8(n, s), _mm_min_epu8(e, w)), m));
  // The sums in 16-bit lanes, eight pixels at a time.
  const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  __m128i level[2];
  for (int half = 0; half < 2; ++half) {
    const auto widen = [&](__m128i v) { return half ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero); };
    const __m128i m16 = widen(m), n16 = widen(n), s16 = widen(s), e16 = widen(e), w16 = widen(w);
    const __m128i twice = _mm_add_epi16(m16, m16);
    const __m128i upright = abs16(_mm_sub_epi16(_mm_add_epi16(n16, s16), twice));
    const __m128i sideways = abs16(_mm_sub_epi16(_mm_add_epi16(e16, w16), twice));
    level[half] = _mm_xor_si128(_mm_cmpgt_epi16(sideways, upright), _mm_set1_epi16(-1));
    store(out.distance + 8 * half, abs16(_mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(n16, s16), _mm_add_epi16(e16, w16)),
                                                       _mm_add_epi16(twice, twice))));
    store(out.range + 8 * half, widen(range));
  }
  store(out.level, _mm_packs_epi16(level[0], level[1]));
  return out;
}

// BlendOne for those of the four pixels x .. x + 3 that `edges` has (bit i for pixel x + i), all
// four with both neighbours in the row; blends[i .. i + 3] are theirs. The others come out as
// they were (their blend is 0).
void BlendFour(const Rows& r, int x, const Blends& blends, int i, unsigned edges, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  // BlendOf for the four, in floats: every value on the way is a whole number below 2^24, which
  // a float holds exactly, and the truncated quotient is the exact one (a quotient of numbers
  // below 2^16 is never within a float's rounding of the next whole number).
  const auto four = [&](const uint16_t* p) {
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero));
  };
  const __m128 quotient = _mm_div_ps(_mm_mul_ps(four(blends.distance + i), _mm_set1_ps(64)),
                                     _mm_max_ps(four(blends.range + i), _mm_set1_ps(1)));
  const __m128 standsOut = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_min_ps(quotient, _mm_set1_ps(256))));
  const __m128 curve =
      _mm_mul_ps(_mm_mul_ps(standsOut, standsOut), _mm_sub_ps(_mm_set1_ps(768), _mm_add_ps(standsOut, standsOut)));
  const __m128i bit = _mm_set_epi32(8, 4, 2, 1);
  const __m128i edge = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(edges)), bit), bit);
  const __m128i blend32 = _mm_and_si128(_mm_cvttps_epi32(_mm_mul_ps(curve, _mm_set1_ps(1.0f / 131072))), edge);
  // Each pixel's blend over its colour channels in 16-bit lanes, 0 for its alpha (which so stays).
  const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(blend32, blend32), _mm_packs_epi32(blend32, blend32));
  const __m128i noAlpha = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i blendLow = _mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), noAlpha);
  const __m128i blendHigh = _mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), noAlpha);
  // Four bytes, one a pixel, each spread over its pixel's four.
  const auto perPixel = [](const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i b = _mm_cvtsi32_si128(v);
    const __m128i twice = _mm_unpacklo_epi8(b, b);
    return _mm_unpacklo_epi16(twice, twice);
  };
  const auto pick = [](__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  };
  const __m128i c = Load16(r.row + 4 * x);
  const __m128i vertical = pick(perPixel(blends.above + i), Load16(r.above + 4 * x), Load16(r.below + 4 * x));
  const __m128i sideways = pick(perPixel(blends.right + i), Load16(r.row + 4 * x + 4), Load16(r.row + 4 * x - 4));
  const __m128i across = pick(perPixel(blends.level + i), vertical, sideways);
  const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
  // c * (256 - blend) + across * blend + 128 is below 2^16: the 16-bit lanes hold it.
  const auto mix = [&](__m128i c16, __m128i a16, __m128i b16) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c16, _mm_sub_epi16(full, b16)), _mm_mullo_epi16(a16, b16)), half),
        8);
  };
  const __m128i low = mix(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(across, zero), blendLow);
  const __m128i high = mix(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(across, zero), blendHigh);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(low, high));
}
#endif

}  // namespace

bool EdgeFilter::HasTarget(int width, int height) const {
  return _fbo && _generation == gl::Generation() && _width == width && _height == height;
}

unsigned EdgeFilter::Target(int width, int height) {
  if (!gl::Available()) return 0;
  if (HasTarget(width, height)) return _fbo;
  ReleaseTarget();
  _generation = gl::Generation();
  _width = width;
  _height = height;
  _color = NewTexture(width, height, GL_RGBA, GL_LINEAR);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  const bool complete = NewFramebuffer(_color, _depth, _fbo);
  if (!complete) {
    Log::Warning("edge filter: no scene target; the 3D scene is not drawn");
    ReleaseTarget();
    return 0;
  }
  return _fbo;
}

bool EdgeFilter::EnsureProgram() {
  if (_programGeneration == gl::Generation()) return _program != 0;
  _programGeneration = gl::Generation();
  _program = gl::BuildProgram("edge filter", FILTER_VS, FILTER_FS);
  glGenVertexArrays(1, &_vao);
  return _program != 0;
}

void EdgeFilter::Apply(unsigned framebuffer, int width, int height, bool sceneIsNew) {
  if (!HasTarget(width, height)) return;
  const bool onCpu = OnCpu();
  if (onCpu || !EnsureProgram()) {
    // On the CPU the target is filtered where it is (once for each new scene), then copied.
    if (onCpu && (sceneIsNew || !_targetFiltered)) FilterBands(_fbo, width, height, GL_RGBA);
    _targetFiltered = onCpu;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(_program);
  glUniform1i(glGetUniformLocation(_program, "uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _color);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

bool EdgeFilter::OnCpu() {
  const char* env = std::getenv("BALLSPIRE_EDGE_FILTER");
  if (env && std::string(env) == "shader") return false;
  if (env && std::string(env) == "cpu") return true;
  return gl::IsSoftwareRenderer();
}

EdgeFilter::Span EdgeFilter::FilterRows(const uint8_t* below, const uint8_t* row, const uint8_t* above,
                                        const uint8_t* greenBelow, const uint8_t* green, const uint8_t* greenAbove,
                                        int width, uint8_t* out) {
  std::memcpy(out, row, static_cast<size_t>(width) * 4);
  Span span{width, -1};
  const Rows rows{below, row, above, greenBelow, green, greenAbove, width};
  for (int x0 = 0; x0 < width; x0 += 16) {
    unsigned bits = EdgeBits(greenBelow, green, greenAbove, x0);
    if (width - x0 < 16) bits &= (1u << (width - x0)) - 1;
    if (!bits) continue;
    span.first = std::min(span.first, x0 + __builtin_ctz(bits));
    span.last = x0 + 31 - __builtin_clz(bits);
#if defined(__SSE2__)
    // Four pixels at a time where all their neighbours are in the row (all but the row's ends).
    const Blends blends = BlendsOf(rows, x0);
    for (int k = 0; k < 4; ++k) {
      const unsigned group = (bits >> (4 * k)) & 0xf;
      if (!group) continue;
      const int x = x0 + 4 * k;
      if (x >= 1 && x + 5 <= width) {
        BlendFour(rows, x, blends, 4 * k, group, out);
        continue;
      }
      for (unsigned left = group; left; left &= left - 1) BlendOne(rows, x + __builtin_ctz(left), out);
    }
#else
    for (; bits; bits &= bits - 1) BlendOne(rows, x0 + __builtin_ctz(bits), out);
#endif
  }
  return span;
}

EdgeFilter::~EdgeFilter() { StopHelpers(); }

EdgeFilter::Band& EdgeFilter::Slot(int index) { return _slots[static_cast<size_t>(index) % _slots.size()]; }

bool EdgeFilter::EnsureBandTarget(int width, unsigned format) {
  if (_bandFbo && _bandGeneration == gl::Generation() && _bandTargetWidth == width && _bandFormat == format)
    return true;
  ReleaseBandTarget();
  _bandGeneration = gl::Generation();
  _bandTargetWidth = width;
  _bandFormat = format;
  // Given the pixels' own layout, the driver can keep the texture in it: the band's upload is
  // then a plain copy, and so is its blit onto a screen of that layout.
  _bandColor = NewTexture(width, BAND_ROWS, format, GL_NEAREST);
  const bool complete = NewFramebuffer(_bandColor, 0, _bandFbo);
  if (!complete) {
    Log::Warning("edge filter: no band target; the 3D scene is not filtered");
    ReleaseBandTarget();
    return false;
  }
  return true;
}

void EdgeFilter::ReleaseBandTarget() {
  if (gl::Available() && _bandGeneration == gl::Generation()) {
    if (_bandFbo) glDeleteFramebuffers(1, &_bandFbo);
    if (_bandColor) glDeleteTextures(1, &_bandColor);
  }
  _bandFbo = _bandColor = 0;
  _bandTargetWidth = 0;
  _bandFormat = 0;
  _bandGeneration = -1;
}

void EdgeFilter::ReadBand(int index, int y0, unsigned format) {
  Band& band = Slot(index);
  const size_t rowBytes = static_cast<size_t>(_bandWidth) * 4;
  band.y0 = y0;
  band.rows = std::min(BAND_ROWS, _bandHeight - y0);
  // Wanted: buffer rows 0 .. rows + 1, i.e. picture rows y0 - 1 .. y0 + rows, as far as there are.
  const int first = std::max(y0 - 1, 0), last = std::min(y0 + band.rows, _bandHeight - 1);
  uint8_t* rgba = band.rgba.data();
  glReadPixels(0, first, _bandWidth, last - first + 1, format, GL_UNSIGNED_BYTE, rgba + rowBytes * (first - (y0 - 1)));
  if (y0 == 0) std::memcpy(rgba, rgba + rowBytes, rowBytes);  // row -1 repeats row 0
  if (y0 + band.rows == _bandHeight)                          // row `height` repeats the last
    std::memcpy(rgba + rowBytes * (band.rows + 1), rgba + rowBytes * band.rows, rowBytes);
}

void EdgeFilter::FilterBand(Band& band) const {
  const size_t rowBytes = static_cast<size_t>(_bandWidth) * 4;
  const size_t greenBytes = static_cast<size_t>(_bandWidth) + 2 + 16;  // room for the last 16-wide read
  const auto rgba = [&](int i) { return band.rgba.data() + rowBytes * static_cast<size_t>(i); };
  const auto green = [&](int i) { return band.green.data() + greenBytes * static_cast<size_t>(i); };
  for (int i = 0; i <= band.rows + 1; ++i) GreenRow(rgba(i), _bandWidth, green(i));
  band.x0 = _bandWidth;
  band.x1 = band.r1 = -1;
  band.r0 = band.rows;
  for (int i = 1; i <= band.rows; ++i) {
    const Span span = FilterRows(rgba(i - 1), rgba(i), rgba(i + 1), green(i - 1), green(i), green(i + 1), _bandWidth,
                                 band.out.data() + rowBytes * static_cast<size_t>(i - 1));
    if (span.first > span.last) continue;
    band.x0 = std::min(band.x0, span.first);
    band.x1 = std::max(band.x1, span.last);
    band.r0 = std::min(band.r0, i - 1);
    band.r1 = i - 1;
  }
}

void EdgeFilter::WriteBand(int index, unsigned framebuffer, unsigned format) {
  // Only the box round what the filter changed goes back (nothing, for a band without edges).
  const Band& band = Slot(index);
  if (band.r0 > band.r1) return;
  const int w = band.x1 - band.x0 + 1, h = band.r1 - band.r0 + 1;
  const bool intoTarget = framebuffer == _fbo && _fbo;  // the target's texture takes it directly
  glBindTexture(GL_TEXTURE_2D, intoTarget ? _color : _bandColor);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, _bandWidth);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, band.x0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, band.r0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, band.x0, intoTarget ? band.y0 + band.r0 : band.r0, w, h, format, GL_UNSIGNED_BYTE,
                  band.out.data());
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  if (intoTarget) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _bandFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(band.x0, band.r0, band.x0 + w, band.r0 + h, band.x0, band.y0 + band.r0, band.x0 + w,
                    band.y0 + band.r0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

bool EdgeFilter::FiltersInPlace(unsigned framebuffer) {
  if (!gl::Available() || !OnCpu() || framebuffer == 0) return false;
  GLint previous = 0, alpha = 0, red = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                                        &red);
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                        &alpha);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
  return red == 8 && alpha == 8;
}

void EdgeFilter::FilterInPlace(unsigned framebuffer, int width, int height) {
  if (!gl::Available() || width <= 0 || height <= 0) return;
  ReleaseTarget();  // not needed here
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const unsigned format = ReadFormat();
  if (!EnsureBandTarget(width, format)) return;
  FilterBands(framebuffer, width, height, format);
}

void EdgeFilter::FilterBands(unsigned framebuffer, int width, int height, unsigned format) {
  StartHelpers();
  _bandWidth = width;
  _bandHeight = height;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t greenBytes = static_cast<size_t>(width) + 2 + 16;
  if (_slotWidth != width) {
    _slots.assign(SLOTS, Band{});
    for (Band& band : _slots) {
      band.rgba.resize(rowBytes * (BAND_ROWS + 2));
      band.green.assign(greenBytes * (BAND_ROWS + 2), 0);
      band.out.resize(rowBytes * BAND_ROWS);
    }
    _slotWidth = width;
  }
  const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
  {
    std::lock_guard<std::mutex> hold(_lock);
    _read = _taken = 0;
    _filtered.assign(static_cast<size_t>(bands), 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glDisable(GL_SCISSOR_TEST);  // it would clip the bands' blits
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glActiveTexture(GL_TEXTURE0);
  // Bands are read ahead into the slots, filtered by whichever thread takes them, and written back
  // in order. A band goes back only once the next one is read: the next one's first row is the
  // neighbour of this one's last, and must be read unfiltered.
  int read = 0, written = 0;
  while (written < bands) {
    while (read < bands && read - written < SLOTS) {
      ReadBand(read, read * BAND_ROWS, format);
      {
        std::lock_guard<std::mutex> hold(_lock);
        _read = ++read;
      }
      _bandsRead.notify_one();
    }
    bool ready;
    {
      std::lock_guard<std::mutex> hold(_lock);
      ready = _filtered[static_cast<size_t>(written)] != 0;
    }
    if (ready) {
      WriteBand(written++, framebuffer, format);
      continue;
    }
    const int mine = TakeBand();
    if (mine >= 0) {
      FilterBand(Slot(mine));
      std::lock_guard<std::mutex> hold(_lock);
      _filtered[static_cast<size_t>(mine)] = 1;
      continue;
    }
    std::unique_lock<std::mutex> hold(_lock);  // a helper has it: wait for it
    _bandFiltered.wait(hold, [&] { return _filtered[static_cast<size_t>(written)] != 0; });
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

int EdgeFilter::TakeBand() {
  std::lock_guard<std::mutex> hold(_lock);
  return _taken < _read ? _taken++ : -1;
}

void EdgeFilter::StartHelpers() {
#if !defined(__EMSCRIPTEN__)
  if (!_helpers.empty() || _helpersTried) return;
  _helpersTried = true;
  {
    std::lock_guard<std::mutex> hold(_lock);
    _stop = false;
  }
  try {
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = cores == 0 ? 1 : std::min(HELPERS, cores - 1);
    for (unsigned i = 0; i < helpers; ++i) _helpers.emplace_back([this] { HelperLoop(); });
  } catch (const std::system_error& e) {
    Log::Warning(std::string("edge filter: no helper thread (") + e.what() +
                 "); filtering on the frame's thread alone");
  }
#endif
}

void EdgeFilter::StopHelpers() {
  if (_helpers.empty()) return;
  {
    std::lock_guard<std::mutex> hold(_lock);
    _stop = true;
  }
  _bandsRead.notify_all();
  for (std::thread& helper : _helpers) helper.join();
  _helpers.clear();
  _helpersTried = false;
}

void EdgeFilter::HelperLoop() {
  std::unique_lock<std::mutex> hold(_lock);
  for (;;) {
    _bandsRead.wait(hold, [&] { return _stop || _taken < _read; });
    if (_stop) return;
    const int band = _taken++;
    hold.unlock();
    FilterBand(Slot(band));
    hold.lock();
    _filtered[static_cast<size_t>(band)] = 1;
    _bandFiltered.notify_one();
  }
}

void EdgeFilter::ReleaseTarget() {
  if (gl::Available() && _generation == gl::Generation()) {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_color) glDeleteTextures(1, &_color);
  }
  _fbo = _color = _depth = 0;
  _width = _height = 0;
  _targetFiltered = false;
  _generation = -1;
}

void EdgeFilter::Release() {
  StopHelpers();
  ReleaseTarget();
  ReleaseBandTarget();
  _slots.clear();
  _slots.shrink_to_fit();
  _slotWidth = 0;
  if (gl::Available() && _programGeneration == gl::Generation()) {
    if (_program) glDeleteProgram(_program);
    if (_vao) glDeleteVertexArrays(1, &_vao);
  }
  _program = _vao = 0;
  _programGeneration = -1;
}

}  // namespace platform::detail
