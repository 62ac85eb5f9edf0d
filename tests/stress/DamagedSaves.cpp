// The damaged-save corpus: a save as the game writes it (once cleanly closed, once with its log
// left behind by a kill) is damaged in many ways (bits flipped anywhere or in the header, pages
// zeroed, swapped or cut off, garbage appended, the log broken, schemas the game cannot write to),
// and the game opens each. It must never fail to start, log an error or crash: it either uses
// the file or keeps it aside unchanged and starts fresh; what it loads lies in range; a save
// made then reads back, once, from a file that passes the full integrity check.
//
//   stress_saves [--files N] [--seed S] [--keep DIR]   (--keep copies each faulty file there)
//
// The corpus is made anew on every run (nothing is committed). Exits 1 on any fault.
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SaveChecks.h"
#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"

namespace fs = std::filesystem;
using LocalUserDataGroup::LocalUserData;
using platform::Prefs;

namespace {

constexpr size_t PAGE = 4096;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
int Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}
std::string Text(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  std::string out = "?";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
      sqlite3_column_text(st, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

// A player some way into the game, every key written through the game's own operations.
void PlaySomeGame() {
  LocalUserData::LoadAll();
  LocalUserData::_tuppAgreeFlag = true;
  LocalUserData::_playerName = "Stressed \xC3\xA9";
  LocalUserData::_g07Rank = 7;
  LocalUserData::_g07Exp = 1234;
  LocalUserData::_g07Coin = 98765;
  LocalUserData::_g07ScratchItem = 2;
  LocalUserData::_g07PlayCount = 321;
  LocalUserData::_g07SkinUsePoints[3] = 5;
  LocalUserData::_g07LastRank = 1;
  LocalUserData::_g07ConVic = 4;
  LocalUserData::SaveTuppAgreeFlag();
  LocalUserData::SavePlayerName();
  LocalUserData::SaveG07Rank();
  LocalUserData::SaveG07Exp();
  LocalUserData::SaveG07Coin();
  LocalUserData::SaveG07ScratchItem();
  LocalUserData::SaveG07PlayCount();
  LocalUserData::SaveG07SkinUsePoint();
  LocalUserData::SaveG07LastRankConVic();
  for (int skin : {0, 5, 27, 31, 40}) LocalUserData::SaveG07SkinItem(skin);
  for (int k = 0; k < LocalUserData::G07_COOL_TIME_MAX; ++k)
    LocalUserData::SaveG07CoolTime(k, platform::DateTime::Now());
  LocalUserData::ExecSave();
}

struct Original {
  std::string main, wal;  // the file, and its log when the game was killed after saving
};

Original MakeOriginal(const std::string& dir, bool killed) {
  fs::create_directories(dir);
  if (!killed) {
    Prefs::Open(dir);
    PlaySomeGame();
    Prefs::Close();
  } else {
    const pid_t pid = fork();
    if (pid == 0) {
      Prefs::Open(dir);
      PlaySomeGame();
      LocalUserData::_g07Coin = 55;  // a second, later save that lives only in the log
      LocalUserData::SaveG07Coin();
      LocalUserData::ExecSave();
      _exit(0);  // no close: the log stays as a kill leaves it
    }
    waitpid(pid, nullptr, 0);
  }
  return {ReadAll(dir + "/save.sqlite3"),
          fs::exists(dir + "/save.sqlite3-wal") ? ReadAll(dir + "/save.sqlite3-wal") : ""};
}

// Schemas a save can be read under but never written to.
const char* const FOREIGN_SCHEMAS[] = {
    "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
    "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
    "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
    "ALTER TABLE prefs ADD COLUMN extra NOT NULL DEFAULT 'x'; UPDATE prefs SET extra = 'y'",
    "ALTER TABLE prefs RENAME TO kept; CREATE VIEW prefs AS SELECT * FROM kept",
    "DROP TABLE prefs; CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)",
    "CREATE TABLE prefs2 AS SELECT * FROM prefs; DROP TABLE prefs; ALTER TABLE prefs2 RENAME TO prefs",
};

struct Damage {
  std::string name;
  std::string main, wal;
};

Damage MakeDamage(const Original& clean, const Original& killed, std::mt19937& rng, const std::string& scratch) {
  const bool useKilled = !killed.wal.empty() && rng() % 3 == 0;
  Damage d{"", useKilled ? killed.main : clean.main, useKilled ? killed.wal : ""};
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  std::string& target = (!d.wal.empty() && rng() % 2 == 0) ? d.wal : d.main;
  const char* which = &target == &d.wal ? "log" : "file";
  switch (rng() % 9) {
    case 0: {
      const int n = 1 + static_cast<int>(rng() % 8);
      for (int i = 0; i < n && !target.empty(); ++i) target[pick(target.size())] ^= static_cast<char>(1 << (rng() % 8));
      d.name = std::to_string(n) + " bits flipped in the " + which;
      break;
    }
    case 1:
      target[pick(std::min<size_t>(100, target.size()))] = static_cast<char>(rng());
      d.name = std::string("a header byte of the ") + which + " changed";
      break;
    case 2: {
      const size_t page = pick(target.size() / PAGE);
      std::fill(target.begin() + static_cast<long>(page * PAGE),
                target.begin() + static_cast<long>(std::min(target.size(), (page + 1) * PAGE)), '\0');
      d.name = std::string("a page of the ") + which + " zeroed";
      break;
    }
    case 3:
      target.resize(pick(target.size()));
      d.name = std::string("the ") + which + " cut short";
      break;
    case 4:
      for (size_t i = 0, n = 1 + pick(3 * PAGE); i < n; ++i) target += static_cast<char>(rng());
      d.name = std::string("garbage after the ") + which;
      break;
    case 5: {
      const size_t pages = target.size() / PAGE;
      if (pages >= 2) {
        const size_t a = pick(pages), b = pick(pages);
        std::copy(target.begin() + static_cast<long>(a * PAGE), target.begin() + static_cast<long>((a + 1) * PAGE),
                  target.begin() + static_cast<long>(b * PAGE));
      }
      d.name = std::string("a page of the ") + which + " copied over another";
      break;
    }
    case 6: {
      const size_t at = pick(target.size()), n = std::min(target.size() - at, 16 + pick(240));
      for (size_t i = 0; i < n; ++i) target[at + i] = static_cast<char>(rng());
      d.name = std::string("a run of random bytes in the ") + which;
      break;
    }
    case 7: {
      const char* schema = FOREIGN_SCHEMAS[pick(std::size(FOREIGN_SCHEMAS))];
      fs::remove_all(scratch);
      fs::create_directories(scratch);
      WriteAll(scratch + "/save.sqlite3", clean.main);
      Exec(scratch + "/save.sqlite3", schema);
      d = {std::string("schema: ") + schema, ReadAll(scratch + "/save.sqlite3"), ""};
      break;
    }
    default:
      d.main.assign(pick(2 * PAGE), '\0');
      for (char& c : d.main) c = static_cast<char>(rng());
      d.wal.clear();
      d.name = "random bytes";
      break;
  }
  return d;
}

// The file the game kept aside in `dir` (not its log), or "".
std::string KeptAside(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".unreadable-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
      return e.path().string();
  }
  return {};
}

int g_errors = 0;
std::string g_case;

// One damaged save through the game; "" when all went as it must.
std::string Check(const Damage& d, const std::string& dir, int mark) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteAll(dir + "/save.sqlite3", d.main);
  if (!d.wal.empty()) WriteAll(dir + "/save.sqlite3-wal", d.wal);
  g_errors = 0;
  if (!Prefs::Open(dir)) return "the game found no save it could use: " + Prefs::WhyNotSaving();
  LocalUserData::LoadAll();
  if (std::string p = stress::SaveFieldsProblem(); !p.empty()) return "loaded " + p;
  const std::string aside = KeptAside(dir);
  if (!aside.empty() && ReadAll(aside) != d.main) return "the file kept aside is not the file found";
  LocalUserData::_g07Coin = mark;
  LocalUserData::SaveG07Coin();
  Prefs::SetString("stress.mark", std::to_string(mark));
  if (!LocalUserData::ExecSave()) return "a save failed";
  if (!Prefs::Close()) return "the last save failed";
  if (!Prefs::Open(dir)) return "the saved file does not open again";
  if (Prefs::GetInt(LocalUserData::PPK_G07_COIN, -1) != mark || Prefs::GetString("stress.mark") != std::to_string(mark))
    return "the save did not read back";
  Prefs::Close();
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/save.sqlite3").c_str(), &db);
  const std::string check = Text(db, "PRAGMA integrity_check");
  const std::string twice = Text(db, "SELECT count(*) - count(DISTINCT key) FROM prefs");
  sqlite3_close(db);
  if (check != "ok") return "the saved file fails the integrity check: " + check;
  if (twice != "0") return "a key is in the file " + twice + " extra time(s)";
  if (g_errors > 0) return std::to_string(g_errors) + " error(s) logged";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  long files = 150;
  unsigned seed = 1;
  std::string keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--files") {
      files = std::stol(argv[i + 1]);
    } else if (name == "--seed") {
      seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
    } else if (name == "--keep") {
      keep = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: stress_saves [--files N] [--seed S] [--keep DIR]\n");
      return 2;
    }
  }
  std::string root = (fs::temp_directory_path() / "ballspire-saves-XXXXXX").string();
  if (!mkdtemp(root.data())) return 2;
  platform::Log::SetEcho(false);
  platform::Log::AddListener([](const std::string& m, const std::string&, platform::LogType t) {
    if (t == platform::LogType::Error || t == platform::LogType::Assert || t == platform::LogType::Exception) {
      ++g_errors;
      std::printf("  error logged: %s\n", m.c_str());
    }
  });
  // A case that hangs is a fault too.
  signal(SIGALRM, [](int) {
    std::printf("damaged save hangs: %s\n", g_case.c_str());
    std::fflush(stdout);
    _exit(1);
  });
  const Original clean = MakeOriginal(root + "/clean", false);
  const Original killed = MakeOriginal(root + "/killed", true);
  if (clean.main.empty()) {
    std::printf("damaged saves: could not make the original save\n");
    return 1;
  }
  std::mt19937 rng(seed);
  int faults = 0, movedAside = 0;
  for (long i = 0; i < files; ++i) {
    const Damage d = MakeDamage(clean, killed, rng, root + "/scratch");
    g_case = "file " + std::to_string(i + 1) + " (" + d.name + ")";
    alarm(30);
    const std::string problem = Check(d, root + "/case", static_cast<int>(i % 1000));
    alarm(0);
    movedAside += !KeptAside(root + "/case").empty();
    if (problem.empty()) continue;
    ++faults;
    std::printf("%s: %s\n", g_case.c_str(), problem.c_str());
    if (!keep.empty()) {
      fs::create_directories(keep);
      WriteAll(keep + "/damaged-" + std::to_string(i + 1) + ".sqlite3", d.main);
      if (!d.wal.empty()) WriteAll(keep + "/damaged-" + std::to_string(i + 1) + ".sqlite3-wal", d.wal);
    }
  }
  std::printf("damaged saves: %ld files, %d kept aside, %ld used as found, %d fault(s)\n", files, movedAside,
              files - movedAside, faults);
  fs::remove_all(root);
  return faults == 0 ? 0 : 1;
}
