#pragma once
// Whether a shared library is loaded into this test's process: the libraries the game opens only
// when it needs them (libcurl, SDL2_mixer) are checked with it.
#include <fstream>
#include <string>

namespace testsupport {

// `file` as it ends a path in /proc/self/maps, e.g. "/libcurl.so".
inline bool LibraryLoaded(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(file) != std::string::npos) return true;
  return false;
}

}  // namespace testsupport
