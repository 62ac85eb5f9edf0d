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
  const auto at = [](const uint8_t* r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r)); };
  const __m128i m = at(row + 1 + x0);
  const __m128i hi = _mm_max_epu8(
      _mm_max_epu8(_mm_max_epu8(at(below + 1 + x0), at(above + 1 + x0)), _mm_max_epu8(at(row + x0), at(row + 2 + x0))),
      m);
  const __m128i lo = _mm_min_epu8(
      _mm_min_epu8(_mm_min_epu8(at(below + 1 + x0), at(above + 1 + x0)), _mm_min_epu8(at(row + x0), at(row + 2 + x0))),
      m);
  const __m128i range = _mm_subs_epu8(hi, lo);
  // ceil(hi / 8): no byte shift in SSE2, so shift 16-bit lanes and drop what crossed over.
  const __m128i eighth = _mm_and_si128(_mm_srli_epi16(_mm_adds_epu8(hi, _mm_set1_epi8(7)), 3), _mm_set1_epi8(0x1f));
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

// (64 << 16) / r: the blend's division by the brightness range, as a multiplication.
struct Reciprocals {
  uint32_t of[256];
  Reciprocals() {
    of[0] = 0;
    for (int r = 1; r < 256; ++r) of[r] = (64u << 16) / static_cast<uint32_t>(r);
  }
};
const Reciprocals RECIPROCAL;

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
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &_color);
  glBindTexture(GL_TEXTURE_2D, _color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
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
    if (onCpu && (sceneIsNew || !_targetFiltered)) FilterOnCpu();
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

void EdgeFilter::FilterRows(const uint8_t* below, const uint8_t* row, const uint8_t* above, const uint8_t* greenBelow,
                            const uint8_t* green, const uint8_t* greenAbove, int width, uint8_t* out) {
  std::memcpy(out, row, static_cast<size_t>(width) * 4);
  for (int x0 = 0; x0 < width; x0 += 16) {
    unsigned bits = EdgeBits(greenBelow, green, greenAbove, x0);
    if (width - x0 < 16) bits &= (1u << (width - x0)) - 1;
    while (bits) {
      const int x = x0 + __builtin_ctz(bits);
      bits &= bits - 1;
      const int g = x + 1;
      const int m = green[g], n = greenAbove[g], s = greenBelow[g], e = green[g + 1], w = green[g - 1];
      const int range =
          std::max(std::max(std::max(n, s), std::max(e, w)), m) - std::min(std::min(std::min(n, s), std::min(e, w)), m);
      const bool level = std::abs(n + s - 2 * m) >= std::abs(e + w - 2 * m);
      const bool first = level ? std::abs(n - m) >= std::abs(s - m) : std::abs(e - m) >= std::abs(w - m);
      const uint8_t* across;
      if (level) {
        across = (first ? above : below) + 4 * x;
      } else {
        const int nx = std::clamp(first ? x + 1 : x - 1, 0, width - 1);
        across = row + 4 * nx;
      }
      // How far the pixel stands out from its neighbours' mean, 0..256, then half a smoothstep of
      // it as the blend, 0..128 (of 256).
      const uint32_t standsOut = std::min<uint32_t>(
          256, (static_cast<uint32_t>(std::abs(n + s + e + w - 4 * m)) * RECIPROCAL.of[range]) >> 16);
      const uint32_t blend = (standsOut * standsOut * (768 - 2 * standsOut)) >> 17;
      // c * (256 - blend) + across * blend, rounded, two channels at a time (each 8-bit channel
      // in a 16-bit field, which the sum cannot overflow); the alpha stays.
      uint32_t c, a;
      std::memcpy(&c, row + 4 * x, 4);
      std::memcpy(&a, across, 4);
      static_assert(std::endian::native == std::endian::little, "pixels are read as R | G << 8 | B << 16 | A << 24");
      constexpr uint32_t FIELDS = 0x00ff00ff, HALF = 0x00800080;
      const uint32_t rb = (((c & FIELDS) * (256 - blend) + (a & FIELDS) * blend + HALF) >> 8) & FIELDS;
      const uint32_t ga = ((((c >> 8) & FIELDS) * (256 - blend) + ((a >> 8) & FIELDS) * blend + HALF)) & ~FIELDS;
      const uint32_t mixed = ((rb | ga) & 0x00ffffff) | (c & 0xff000000);
      std::memcpy(out + 4 * x, &mixed, 4);
    }
  }
}

void EdgeFilter::FilterOnCpu() {
  const size_t rowBytes = static_cast<size_t>(_width) * 4;
  const size_t greenBytes = static_cast<size_t>(_width) + 2 + 16;  // room for the last 16-wide read
  // Rows y0 - 1 ... y0 + BAND_ROWS of the unfiltered scene (the first and last repeated at the
  // picture's edges), their green rows, and the band's filtered rows.
  _band.resize(rowBytes * (BAND_ROWS + 2));
  _green.assign(greenBytes * (BAND_ROWS + 2), 0);
  _out.resize(rowBytes * BAND_ROWS);
  const auto rgba = [&](int i) { return _band.data() + rowBytes * static_cast<size_t>(i); };
  const auto green = [&](int i) { return _green.data() + greenBytes * static_cast<size_t>(i); };
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _color);
  // Rows 0 .. 1 of the buffer start as rows -1 (a copy of 0) and 0.
  int have = 1;  // buffer rows filled, from y0 - 1 on
  for (int y0 = 0; y0 < _height; y0 += BAND_ROWS) {
    const int rows = std::min(BAND_ROWS, _height - y0);
    // Wanted: buffer rows 0 .. rows + 1, i.e. picture rows y0 - 1 .. y0 + rows.
    const int firstToRead = y0 - 1 + have;  // the picture row buffer row `have` holds
    const int lastToRead = std::min(y0 + rows, _height - 1);
    if (lastToRead >= firstToRead) {
      glReadPixels(0, firstToRead, _width, lastToRead - firstToRead + 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba(have));
      for (int i = have; i <= have + lastToRead - firstToRead; ++i) GreenRow(rgba(i), _width, green(i));
    }
    if (y0 == 0) {  // row -1 repeats row 0
      std::memcpy(rgba(0), rgba(1), rowBytes);
      std::memcpy(green(0), green(1), greenBytes);
    }
    if (y0 + rows == _height) {  // row height repeats the last
      std::memcpy(rgba(rows + 1), rgba(rows), rowBytes);
      std::memcpy(green(rows + 1), green(rows), greenBytes);
    }
    for (int i = 1; i <= rows; ++i)
      FilterRows(rgba(i - 1), rgba(i), rgba(i + 1), green(i - 1), green(i), green(i + 1), _width,
                 _out.data() + rowBytes * static_cast<size_t>(i - 1));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, _width, rows, GL_RGBA, GL_UNSIGNED_BYTE, _out.data());
    // The next band's rows y0 + rows - 1 and y0 + rows are already here, unfiltered.
    std::memmove(rgba(0), rgba(rows), rowBytes * 2);
    std::memmove(green(0), green(rows), greenBytes * 2);
    have = 2;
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
  _band.clear();
  _band.shrink_to_fit();
  _green.clear();
  _green.shrink_to_fit();
  _out.clear();
  _out.shrink_to_fit();
  _generation = -1;
}

void EdgeFilter::Release() {
  ReleaseTarget();
  if (gl::Available() && _programGeneration == gl::Generation()) {
    if (_program) glDeleteProgram(_program);
    if (_vao) glDeleteVertexArrays(1, &_vao);
  }
  _program = _vao = 0;
  _programGeneration = -1;
}

}  // namespace platform::detail
