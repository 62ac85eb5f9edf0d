/*
 * Turns text into the hexadecimal digits of its MD5 digest, and derives a test-advert identifier
 * by hashing the device's secure id the same way and raising the letters to upper case.
 */
#include "services/AdvertisementUtility.h"

#include <cctype>

#include "platform/crypto/Md5.h"
#include "platform/device/Vibrator.h"

namespace ORVO::Advertisement::Utility {

std::string AdvertisementUtility::TestDeviceIdCratetor() {
  platform::HostActivity* activity = platform::HostActivity::currentActivity();
  platform::ContentResolver* resolver = activity->GetContentResolver();
  const std::string androidId = platform::SecureSettings::GetString(*resolver, platform::ContentResolver::ANDROID_ID);
  std::string id = CreateMd5Sum(androidId);
  // toupper is undefined for negative values, hence the cast to unsigned char; the digits 0 to 9
  // pass through unchanged.
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

std::string AdvertisementUtility::CreateMd5Sum(const std::string& strToEncrypt) {
  static const char* HEX = "0123456789abcdef";
  std::string out;
  for (uint8_t b : platform::Md5(strToEncrypt)) {
    // High half first: the byte 175 gives 175 >> 4 = 10, "a", then 175 & 15 = 15, "f", so "af".
    out += HEX[b >> 4];
    out += HEX[b & 15];
  }
  // Two digits a byte already makes 32; the padding keeps the promise whatever the digest gave.
  if (out.size() < 32) out.insert(0, 32 - out.size(), '0');
  return out;
}

}  // namespace ORVO::Advertisement::Utility
