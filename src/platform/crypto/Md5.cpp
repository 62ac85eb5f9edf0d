/*
 * Computes an MD5 digest through OpenSSL's EVP interface; if a step fails, it logs a warning and
 * returns an all-zero digest.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/core/Log.h"

namespace platform {

Md5Digest Md5(std::string_view bytes) {
  Md5Digest out{};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned int length = 0;
  // Short-circuits, so a null context is never used by the later steps.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size()) {
    Log::Warning("MD5: the crypto library refused the digest");
    return Md5Digest{};
  }
  return out;
}

}  // namespace platform
