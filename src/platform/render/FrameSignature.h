#pragma once
// Between the renderer and the UI list drawer (not for game code): the bytes that describe
// everything a frame puts on screen, in drawing order. Two frames with equal signatures draw the
// same picture, so the second need not be drawn at all (a static menu costs nothing on the GPU).
//
// Only plain values go in (numbers, vectors, matrices, serials and versions of textures and
// meshes), field by field, so no padding byte ever decides an equality.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform::detail {

class FrameSignature {
 public:
  void Clear() { _bytes.clear(); }
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");
    AddBytes(&value, sizeof value);
  }
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), p, p + size);
  }
  bool operator==(const FrameSignature& other) const { return _bytes == other._bytes; }
  void Swap(FrameSignature& other) { _bytes.swap(other._bytes); }

 private:
  std::vector<uint8_t> _bytes;
};

}  // namespace platform::detail
