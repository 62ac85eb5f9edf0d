// Time from process start to the first presented frame, measured from outside: the clock starts
// just before the process is spawned and stops when it reports its first frame on stdout
// (`ballspire play --frames 1 --timing`). SDL's offscreen video driver stands in for a display,
// so the figure includes SDL, the GL context (Mesa llvmpipe, LP_NUM_THREADS=2), opening the
// sound output, loading the first scene (the splash) with its fonts, shader compiles, the first
// frame and the swap. On a machine without a sound server SDL's search for one alone takes about
// 0.1 s; SDL_AUDIODRIVER=dummy leaves it out.
// Set BALLSPIRE_BINARY to time another build; by default the ballspire this build made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string BinaryPath() {
  if (const char* env = std::getenv("BALLSPIRE_BINARY")) return env;
  return BALLSPIRE_BINARY_PATH;
}

// Runs one start-up; milliseconds until the first-frame line arrives, or -1.
double TimeOneStart(const std::string& bin, const std::string& size) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string dataDir = std::filesystem::temp_directory_path() / "ballspire_bench_startup";
  std::vector<std::string> args = {bin, "play", "--frames", "1", "--timing", "--size", size, "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double ms = -1;
  if (rc == 0) {
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      text.append(buf, static_cast<size_t>(n));
      if (ms < 0 && text.find("first frame presented") != std::string::npos)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ms = -1;
  }
  close(out[0]);
  return ms;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  const std::string bin = BinaryPath();
  std::vector<double> ms;
  for (auto _ : state) {
    double t = TimeOneStart(bin, size);
    if (t < 0) {
      state.SkipWithError(("could not start " + bin).c_str());
      return;
    }
    ms.push_back(t);
    state.SetIterationTime(t / 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  state.counters["mean_ms"] = sum / ms.size();
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["min_ms"] = ms.front();
  state.counters["max_ms"] = ms.back();
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
