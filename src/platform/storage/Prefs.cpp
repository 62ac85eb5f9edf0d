#include "platform/storage/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <variant>

namespace platform {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value> g_values;
}  // namespace

bool Prefs::Open(const std::string&) { return false; }
void Prefs::Close() {}
bool Prefs::IsOpen() { return false; }
std::string Prefs::path() { return {}; }
bool Prefs::HasKey(const std::string& k) { return g_values.count(k) > 0; }
int Prefs::GetInt(const std::string& k, int d) {
  auto it = g_values.find(k);
  return it != g_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float Prefs::GetFloat(const std::string& k, float d) {
  auto it = g_values.find(k);
  return it != g_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string Prefs::GetString(const std::string& k, const std::string& d) {
  auto it = g_values.find(k);
  return it != g_values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : d;
}
void Prefs::SetInt(const std::string& k, int v) { g_values[k] = v; }
void Prefs::SetFloat(const std::string& k, float v) { g_values[k] = v; }
void Prefs::SetString(const std::string& k, const std::string& v) { g_values[k] = v; }
void Prefs::DeleteKey(const std::string& k) { g_values.erase(k); }
void Prefs::DeleteAll() { g_values.clear(); }
bool Prefs::Save() { return true; }

std::string ResolveDataDirectory(const std::string& override) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!override.empty()) {
    dir = override;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = fs::path(xdg) / "ballspire";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "ballspire";
  } else {
    dir = "ballspire-data";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace platform
