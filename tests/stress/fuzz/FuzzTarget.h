#pragma once
// What every fuzz target defines: libFuzzer's entry points, and seed inputs for the plain driver.
// A target reports a fault by aborting (FUZZ_CHECK); the sanitizers report the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace stress {
// Inputs the plain driver starts from (the libFuzzer runs start from nothing or a corpus folder).
std::vector<std::string> FuzzSeeds();
}  // namespace stress

#define FUZZ_CHECK(condition, what)                                               \
  do {                                                                            \
    if (!(condition)) {                                                           \
      std::fprintf(stderr, "fuzz fault: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)
