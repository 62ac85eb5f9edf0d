#pragma once
// Reads a fuzz input as a stream of small values, so that a target can turn bytes into calls.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace stress {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  bool more() const { return _at < _size; }
  uint8_t Byte() { return more() ? _data[_at++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
  float Float() {
    const uint32_t bits = static_cast<uint32_t>(Int());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // Up to `max` bytes, the length first.
  std::string Text(size_t max = 64) {
    const size_t wanted = Byte() % (max + 1);  // read before the room left is taken
    const size_t n = std::min(wanted, _size - _at);
    std::string s(reinterpret_cast<const char*>(_data + _at), n);
    _at += n;
    return s;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(_data + _at), _size - _at);
    _at = _size;
    return s;
  }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};

}  // namespace stress
