#include "app/Args.h"

#include <cerrno>
#include <cstdlib>

namespace app {

Args::Args(int argc, char** argv, const std::set<std::string>& flags) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') _command = argv[i++];
  for (; i < argc; ++i) {
    std::string word = argv[i];
    if (word.rfind("--", 0) != 0 || word.size() < 3) {
      _error = "unexpected argument '" + word + "'";
      return;
    }
    std::string name = word.substr(2);
    if (auto eq = name.find('='); eq != std::string::npos) {
      _values[name.substr(0, eq)] = name.substr(eq + 1);
    } else if (flags.count(name)) {
      _values[name] = "";
    } else if (i + 1 < argc) {
      _values[name] = argv[++i];
    } else {
      _error = "--" + name + " needs a value";
      return;
    }
  }
}

bool Args::Has(const std::string& name) const {
  _asked.insert(name);
  return _values.count(name) > 0;
}

std::optional<std::string> Args::Get(const std::string& name) const {
  _asked.insert(name);
  auto it = _values.find(name);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

std::string Args::Get(const std::string& name, const std::string& fallback) const {
  auto v = Get(name);
  return v ? *v : fallback;
}

std::optional<int64_t> Args::GetInt(const std::string& name, int64_t lo, int64_t hi, std::optional<int64_t> fallback) {
  auto v = Get(name);
  if (!v) {
    if (!fallback) _error = "--" + name + " is required";
    return fallback;
  }
  const char* s = v->c_str();
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(s, &end, 10);
  if (v->empty() || *end != '\0' || errno == ERANGE || (*s != '-' && !(*s >= '0' && *s <= '9'))) {
    _error = "--" + name + " must be a whole number, not '" + *v + "'";
    return std::nullopt;
  }
  if (n < lo || n > hi) {
    _error = "--" + name + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + *v;
    return std::nullopt;
  }
  return n;
}

std::vector<std::string> Args::Unused() const {
  std::vector<std::string> out;
  for (auto& [k, v] : _values)
    if (!_asked.count(k)) out.push_back("--" + k);
  return out;
}

}  // namespace app
