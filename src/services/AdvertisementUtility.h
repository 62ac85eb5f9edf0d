#pragma once
// Identifiers for test adverts.
#include <string>

namespace ORVO::Advertisement::Utility {

class AdvertisementUtility {
 public:
  // The device's test-advert identifier: the MD5 of its secure id (on the desktop, the machine
  // identifier) in 32 upper-case hexadecimal digits. The game does not call it.
  static std::string TestDeviceIdCratetor();
  // The MD5 of the text's UTF-8 bytes in 32 lower-case hexadecimal digits.
  static std::string CreateMd5Sum(const std::string& strToEncrypt);
};

}  // namespace ORVO::Advertisement::Utility
