#pragma once
// The MD5 digest. For identifiers and checksums only, never for secrets.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

using Md5Digest = std::array<uint8_t, 16>;

// The digest of the bytes as given (pass UTF-8 text as it is).
Md5Digest Md5(std::string_view bytes);

}  // namespace platform
