#pragma once
// The phone's settings store as the desktop offers it. The one secure setting there is,
// "android_id", is this machine's identifier: /etc/machine-id, else /var/lib/dbus/machine-id
// (32 lower-case hexadecimal digits, fixed for the installation).
#include <string>
#include <vector>

namespace platform {

class ContentResolver {
 public:
  static constexpr const char* ANDROID_ID = "android_id";

  // Files the machine identifier is read from, first that holds one wins. Tests point it elsewhere;
  // an empty list restores the two system files.
  void SetMachineIdFiles(std::vector<std::string> files);
  const std::vector<std::string>& machineIdFiles() const;

 private:
  std::vector<std::string> _files;
};

class SecureSettings {
 public:
  // The setting's text, or "" when the device has none (unknown names, no machine identifier:
  // the latter is said once as a warning).
  static std::string GetString(const ContentResolver& resolver, const std::string& name);
};

}  // namespace platform
