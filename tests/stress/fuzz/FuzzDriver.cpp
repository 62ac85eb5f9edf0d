// The fuzz targets without libFuzzer (the gcc builds, for `make test`): each target's seeds, then
// random inputs and mutations of the seeds, from a fixed seed, for a number of runs or seconds.
// It finds less than libFuzzer does (no coverage guidance) but runs every target under the
// sanitizer build on every test run.
//
//   fuzz_NAME [--runs N] [--seconds S] [--seed S] [FILE...]   (files: replay just those)
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace {

// The input being tried, written out when a run aborts, so that the fault can be replayed
// (`fuzz_NAME FILE`).
std::string g_current;
std::string g_faultFile;

void SaveFaultyInput(int) {
  if (FILE* f = std::fopen(g_faultFile.c_str(), "wb")) {
    std::fwrite(g_current.data(), 1, g_current.size(), f);
    std::fclose(f);
    std::fprintf(stderr, "the input is in %s\n", g_faultFile.c_str());
  }
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  g_faultFile = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + std::filesystem::path(argv[0]).filename().string() +
                "-fault-" + std::to_string(getpid());
  std::signal(SIGABRT, SaveFaultyInput);
  long long runs = -1;
  double seconds = 3;
  unsigned seed = 1;
  std::vector<std::string> inputs = stress::FuzzSeeds(), files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::stoll(argv[++i]);
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::stoul(argv[++i]));
    } else {
      std::ifstream in(a, std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  // Given files, it replays just those (unless told to go on).
  if (!files.empty()) {
    inputs = files;
    if (runs < 0) runs = 0;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  auto run = [](const std::string& input) {
    g_current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  };
  for (const std::string& input : inputs) run(input);
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long long done = static_cast<long long>(inputs.size());
  for (; runs < 0 ? std::chrono::steady_clock::now() < end : done < runs; ++done) {
    std::string input = inputs.empty() || rng() % 4 == 0 ? std::string() : inputs[rng() % inputs.size()];
    if (input.empty()) input.assign(rng() % 512, '\0');
    // A few edits: flip, replace, insert, delete, or splice in a piece of another input.
    for (int edits = 1 + static_cast<int>(rng() % 8); edits > 0; --edits) {
      const size_t at = input.empty() ? 0 : rng() % input.size();
      switch (rng() % 5) {
        case 0:
          if (!input.empty()) input[at] ^= static_cast<char>(1 << (rng() % 8));
          break;
        case 1:
          if (!input.empty()) input[at] = static_cast<char>(rng());
          break;
        case 2: input.insert(at, 1 + rng() % 8, static_cast<char>(rng())); break;
        case 3:
          if (!input.empty()) input.erase(at, 1 + rng() % 16);
          break;
        default:
          if (!inputs.empty()) {
            const std::string& other = inputs[rng() % inputs.size()];
            if (!other.empty()) {
              const size_t from = rng() % other.size();
              input.insert(at, other, from, 1 + rng() % 64);
            }
          }
          break;
      }
    }
    run(input);
  }
  std::printf("%s: %lld runs, no fault\n", argv[0], done);
  return 0;
}
