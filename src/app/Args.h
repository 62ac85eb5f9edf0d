#pragma once
// The command line: `ballspire [COMMAND] [--option value | --flag]...`.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace app {

class Args {
 public:
  // `flags` are options that take no value; every other --name takes the next word (unless that
  // is an option too, or "--name=value" gives it).
  Args(int argc, char** argv, const std::set<std::string>& flags);

  const std::string& command() const { return _command; }
  const std::string& error() const { return _error; }
  bool ok() const { return _error.empty(); }
  bool Has(const std::string& name) const;
  std::optional<std::string> Get(const std::string& name) const;
  std::string Get(const std::string& name, const std::string& fallback) const;

  // Reads --name as an integer within [lo, hi]. Missing: `fallback`. Malformed or out of range:
  // sets error() and returns nullopt.
  std::optional<int64_t> GetInt(const std::string& name, int64_t lo, int64_t hi, std::optional<int64_t> fallback);
  // The first option given that is not in `known` (names without "--"), as "--name"; "" if none.
  std::string FirstUnknown(const std::set<std::string>& known) const;

  // The options a usage text lists for each command: a line "  NAME ..." starts command NAME, the
  // lines indented further are its own, and a line "  --..." lists options every command takes
  // (under the key ""). Names come without "--".
  static std::map<std::string, std::set<std::string>> OptionsInUsage(const std::string& usage);

 private:
  std::string _command;
  std::string _error;
  std::map<std::string, std::string> _values;
};

}  // namespace app
