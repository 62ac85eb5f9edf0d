// The kill test: the game plays races headless (`ballspire autoplay`) on one save folder and is
// killed (SIGKILL) at random moments, from its start-up to the middle of a save, again and again.
// After each kill the save must open, pass SQLite's full integrity check, and hold everything the
// game had flushed: no key vanishes, the play count never goes back and is at least the number of
// races the game reported finished, the terms stay agreed and owned skins stay owned.
//
//   stress_kill [--binary PATH] [--kills N] [--seed S] [--max-delay-ms MS]
//
// Prints one line per fault and a summary; exits 1 when there was a fault.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using Rows = std::map<std::string, std::string>;  // key -> value as text

struct Options {
  std::string binary = BALLSPIRE_BINARY;
  long kills = 20;
  unsigned seed = 1;
  int maxDelayMs = 400;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--binary") {
      o.binary = value;
    } else if (name == "--kills") {
      o.kills = std::stol(value);
    } else if (name == "--seed") {
      o.seed = static_cast<unsigned>(std::stoul(value));
    } else if (name == "--max-delay-ms") {
      o.maxDelayMs = std::stoi(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

// Opens the save as any SQLite reader would (which also recovers its log after a kill) and
// reads every row; "" on success, else what was wrong.
std::string ReadSave(const std::string& path, Rows& rows) {
  sqlite3* db = nullptr;
  std::string problem;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = std::string("does not open: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const std::string check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (check != "ok") problem = "integrity check: " + check;
    } else {
      problem = std::string("integrity check did not run: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    if (problem.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(st, 1);
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? reinterpret_cast<const char*>(v) : "";
      }
      sqlite3_finalize(st);
    }
  }
  sqlite3_close_v2(db);
  return problem;
}

long long IntOf(const Rows& rows, const std::string& key) {
  auto it = rows.find(key);
  return it == rows.end() ? 0 : std::atoll(it->second.c_str());
}

struct Run {
  int racesReported = 0;  // "race N:" lines: each is printed after its play count was flushed
  bool exitedByItself = false;
  int status = 0;
};

// Starts the game, kills it after `delayMs` and collects what it printed.
Run PlayAndKill(const Options& o, const std::string& dir, unsigned runSeed, int delayMs) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    close(out[0]);
    const std::string seed = std::to_string(runSeed);
    execl(o.binary.c_str(), o.binary.c_str(), "autoplay", "--races", "100000", "--bot", "4", "--seed", seed.c_str(),
          "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
  char buf[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // it ended on its own
    text.append(buf, static_cast<size_t>(n));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // What it printed before it died was printed after the flushes it reports.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  run.exitedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (size_t at = text.find("race "); at != std::string::npos; at = text.find("race ", at + 1))
    if (at == 0 || text[at - 1] == '\n') ++run.racesReported;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: stress_kill [--binary PATH] [--kills N] [--seed S] [--max-delay-ms MS]\n");
    return 2;
  }
  std::string dir = (fs::temp_directory_path() / "ballspire-kill-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 2;
  const std::string save = dir + "/save.sqlite3";
  std::mt19937 rng(o.seed);
  Rows last;
  long long playCount = 0;
  int faults = 0, duringStartUp = 0, racesTotal = 0;
  auto fault = [&](long k, const std::string& what) {
    ++faults;
    std::printf("kill %ld: %s\n", k + 1, what.c_str());
  };
  for (long k = 0; k < o.kills; ++k) {
    // A quarter of the kills land in the first tenth of the time: the start-up and its first save.
    const int delay = (rng() % 4 == 0) ? static_cast<int>(rng() % (o.maxDelayMs / 10 + 1))
                                       : static_cast<int>(rng() % (o.maxDelayMs + 1));
    const Run run = PlayAndKill(o, dir, static_cast<unsigned>(rng() % 2147483647u), delay);
    if (run.exitedByItself) {
      fault(k, "the game ended by itself, status " + std::to_string(run.status));
      continue;
    }
    racesTotal += run.racesReported;
    if (run.racesReported == 0) ++duringStartUp;
    if (!fs::exists(save)) {
      if (!last.empty()) fault(k, "the save file is gone");
      continue;
    }
    Rows now;
    if (std::string problem = ReadSave(save, now); !problem.empty()) {
      fault(k, "the save " + problem);
      continue;
    }
    for (const auto& [key, value] : last)
      if (!now.count(key)) fault(k, "key " + key + " vanished");
    const long long count = IntOf(now, "g07PlayCount");
    if (count < playCount + run.racesReported)
      fault(k, "play count " + std::to_string(count) + ", but " + std::to_string(playCount + run.racesReported) +
                   " races were saved");
    if (count > playCount + run.racesReported + 1)
      fault(k, "play count " + std::to_string(count) + " is ahead of the races played");
    if (IntOf(last, "tuppAgreeFlag") == 1 && IntOf(now, "tuppAgreeFlag") != 1)
      fault(k, "the terms are no longer agreed");
    for (const char* word : {"g07SkinItem0", "g07SkinItem1"}) {
      const long long before = IntOf(last, word), after = IntOf(now, word);
      if ((before & after) != before) fault(k, std::string(word) + " lost an owned skin");
    }
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".unreadable-") != std::string::npos)
        fault(k, "the game moved the save aside as " + e.path().filename().string());
    playCount = count;
    last = std::move(now);
  }
  std::printf("kill test: %ld kills (%d before the first race), %d races saved, play count %lld, %d fault(s)\n",
              o.kills, duringStartUp, racesTotal, playCount, faults);
  fs::remove_all(dir);
  return faults == 0 ? 0 : 1;
}
