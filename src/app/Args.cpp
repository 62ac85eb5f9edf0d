/*
 * Splits the command line into an optional leading command and a map from option name to text,
 * which the lookups then read. Parsing and GetInt report failure through the same error string, so
 * it has to be checked after construction and again after numbers are read. OptionsInUsage stands
 * apart from any parsed line: it turns help text into sets of names in the form FirstUnknown
 * accepts.
 */
#include "app/Args.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace app {

Args::Args(int argc, char** argv, const std::set<std::string>& flags) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') _command = argv[i++];
  for (; i < argc; ++i) {
    std::string word = argv[i];
    // The length test rejects a bare "--". A stray word ends parsing, so the options after it are
    // not stored.
    if (word.rfind("--", 0) != 0 || word.size() < 3) {
      _error = "unexpected argument '" + word + "'";
      return;
    }
    std::string name = word.substr(2);
    if (auto eq = name.find('='); eq != std::string::npos) {
      _values[name.substr(0, eq)] = name.substr(eq + 1);
    } else if (flags.count(name)) {
      _values[name] = "";
    } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
      // A value may start with a single dash: "--seed -5" stores "-5".
      _values[name] = argv[++i];
    } else {
      // Noted, so that a mistyped flag is reported as unknown rather than as wanting a value.
      _values[name] = "";
      if (_error.empty()) _error = "--" + name + " needs a value";
    }
  }
}

bool Args::Has(const std::string& name) const { return _values.count(name) > 0; }

std::optional<std::string> Args::Get(const std::string& name) const {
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
    // The fallback is returned as it is, without a check against lo and hi.
    if (!fallback) _error = "--" + name + " is required";
    return fallback;
  }
  const char* s = v->c_str();
  char* end = nullptr;
  // strtoll clamps on overflow and tells so only through errno, which it never clears itself.
  errno = 0;
  long long n = std::strtoll(s, &end, 10);
  // The first-character test refuses what strtoll would let through, such as " 5" or "+5".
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

std::string Args::FirstUnknown(const std::set<std::string>& known) const {
  // The map is sorted, so with several unknown names the alphabetically first is returned.
  for (const auto& [name, value] : _values)
    if (!known.count(name)) return "--" + name;
  return {};
}

std::map<std::string, std::set<std::string>> Args::OptionsInUsage(const std::string& usage) {
  std::map<std::string, std::set<std::string>> out;
  std::string command;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    // Tested before the command case, which would otherwise take "--help" for a command.
    if (line.rfind("  --", 0) == 0) {
      command.clear();
    } else if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ') {
      command = line.substr(2, line.find(' ', 2) - 2);
    } else if (line.rfind("    ", 0) != 0) {
      continue;  // the heading
    }
    // A command's own line is scanned too: "  play [--frames N]" puts "frames" under "play".
    for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      size_t end = at + 2;
      while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || line[end] == '-')) ++end;
      if (end > at + 2) out[command].insert(line.substr(at + 2, end - at - 2));
    }
  }
  return out;
}

}  // namespace app
