/*
 * Finds the machine identifier by trying a list of files in order until one holds a valid id. The
 * list is the one set on the resolver or, when that is empty, the system's. Names other than
 * ANDROID_ID give an empty string without touching a file.
 */
#include "platform/device/ContentResolver.h"

#include <cctype>
#include <fstream>

#include "platform/core/Log.h"

namespace platform {
namespace {

const std::vector<std::string>& SystemFiles() {
  static const std::vector<std::string> files = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  return files;
}

// The identifier on the file's first line, or "" when that is not 32 hexadecimal digits.
std::string ReadMachineId(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  // A missing or empty file counts as having no id, so GetString moves on to the next.
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  if (line.size() != 32) return {};
  for (char& c : line) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    // Lower-cased so that the same id written in either case compares equal.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return line;
}

}  // namespace

void ContentResolver::SetMachineIdFiles(std::vector<std::string> files) { _files = std::move(files); }

const std::vector<std::string>& ContentResolver::machineIdFiles() const {
  return _files.empty() ? SystemFiles() : _files;
}

std::string SecureSettings::GetString(const ContentResolver& resolver, const std::string& name) {
  if (name != ContentResolver::ANDROID_ID) return {};
  for (const std::string& file : resolver.machineIdFiles())
    if (std::string id = ReadMachineId(file); !id.empty()) return id;
  // Shared by all calls and resolvers, so the warning appears once per process.
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("device: no machine identifier in /etc/machine-id or /var/lib/dbus/machine-id");
  }
  return {};
}

}  // namespace platform
