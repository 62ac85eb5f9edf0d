#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

using platform::Prefs;
namespace fs = std::filesystem;

namespace {

// A fresh data directory per test, and the warnings logged while it runs.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ballspire-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    file = (fs::path(dir) / "save.sqlite3").string();
    listener = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
      if (t == platform::LogType::Warning) warnings.push_back(m);
      if (t == platform::LogType::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    Prefs::Close();
    platform::Log::RemoveListener(listener);
    fs::remove_all(dir);
  }

  // Files in the data directory other than the store and its journals.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.rfind("save.sqlite3.unreadable-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(e.path());
    }
    return found;
  }

  std::string dir, file;
  std::vector<std::string> warnings, errors;
  int listener = 0;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Reads the file the way the sqlite3 tool would, behind the store's back.
struct RawDb {
  explicit RawDb(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db); }
  // "key|type|typeof(value)|value" or "" when the key is not in the file.
  std::string Row(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, typeof(value), value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW) {
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "|" +
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "|" +
            reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    return out;
  }
  // The first column of the first row of `sql`, as text ("?" when there is none).
  std::string Text(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::string out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : "?";
    sqlite3_finalize(st);
    return out;
  }
  std::string QuickCheck() { return Text("PRAGMA quick_check"); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3* db = nullptr;
};

// Runs `body` in a child process; returns its pid. The child exits with body's result.
pid_t Spawn(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}
int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefsTest, WritesAreVisibleAtOnceButReachTheFileOnlyOnSave) {
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("coins", 10);
  EXPECT_TRUE(Prefs::HasKey("coins"));
  EXPECT_EQ(Prefs::GetInt("coins", -1), 10);
  RawDb raw(file);
  EXPECT_EQ(raw.Row("coins"), "");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(raw.Row("coins"), "int|integer|10");

  Prefs::SetInt("coins", 11);
  Prefs::DeleteKey("coins");
  EXPECT_FALSE(Prefs::HasKey("coins"));
  EXPECT_EQ(raw.Row("coins"), "int|integer|10");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(raw.Row("coins"), "");
}

TEST_F(PrefsTest, EveryTypeRoundTripsThroughTheFileInItsOwnColumnType) {
  const std::string awkward = std::string("it's \"quoted\"; DROP TABLE prefs; --\n\xC3\xBC") + '\0' + "tail";
  const float tiny = std::numeric_limits<float>::denorm_min();
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("i.min", INT_MIN);
  Prefs::SetInt("i.max", INT_MAX);
  Prefs::SetInt("i.zero", 0);
  Prefs::SetFloat("f.half", 1.5f);
  Prefs::SetFloat("f.max", std::numeric_limits<float>::max());
  Prefs::SetFloat("f.tiny", tiny);
  Prefs::SetFloat("f.inf", -INFINITY);
  Prefs::SetString("s.empty", "");
  Prefs::SetString("s.awkward", awkward);
  Prefs::SetString(awkward, "key too");
  Prefs::SetInt("changes.type", 5);
  Prefs::SetString("changes.type", "five");
  Prefs::Close();

  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("i.min", 1), INT_MIN);
  EXPECT_EQ(Prefs::GetInt("i.max", 1), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("i.zero", 1), 0);
  EXPECT_EQ(Prefs::GetFloat("f.half"), 1.5f);
  EXPECT_EQ(Prefs::GetFloat("f.max"), std::numeric_limits<float>::max());
  EXPECT_EQ(Prefs::GetFloat("f.tiny"), tiny);
  EXPECT_EQ(Prefs::GetFloat("f.inf"), -INFINITY);
  EXPECT_TRUE(Prefs::HasKey("s.empty"));
  EXPECT_EQ(Prefs::GetString("s.empty", "default"), "");
  EXPECT_EQ(Prefs::GetString("s.awkward"), awkward);
  EXPECT_EQ(Prefs::GetString(awkward), "key too");
  EXPECT_EQ(Prefs::GetString("changes.type"), "five");

  // A missing key or one of another type gives the caller's default.
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_EQ(Prefs::GetInt("f.half", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("i.max", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetString("i.zero", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("changes.type", 7), 7);

  RawDb raw(file);
  EXPECT_EQ(raw.Row("i.min"), "int|integer|-2147483648");
  EXPECT_EQ(raw.Row("f.half"), "float|real|1.5");
  EXPECT_EQ(raw.Row("s.empty"), "string|text|");
  EXPECT_EQ(raw.Row("changes.type"), "string|text|five");
  EXPECT_EQ(raw.Exec("SELECT 1 FROM prefs"), SQLITE_OK);  // the injected text stayed a value
}

TEST_F(PrefsTest, NanIsRefusedSoLaterSavesStillWork) {
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetFloat("speed", 2.0f);
  Prefs::SetFloat("speed", NAN);
  EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f);
  EXPECT_FALSE(warnings.empty());
  Prefs::SetInt("after", 1);
  EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFileAtTheNextSave) {
  ASSERT_TRUE(Prefs::Open(dir));
  for (const char* k : {"a", "b", "c"}) Prefs::SetInt(k, 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::SetInt("d", 4);  // written after the clear, so it survives it
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_FALSE(Prefs::HasKey("a") || Prefs::HasKey("b") || Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("d"), 4);
}

TEST_F(PrefsTest, KilledAfterASaveKeepsExactlyWhatWasSaved) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = Spawn([&] {
    if (!Prefs::Open(dir)) return 1;
    Prefs::SetInt("saved", 1);
    Prefs::SetString("name", "before");
    if (!Prefs::Save()) return 2;
    Prefs::SetInt("unsaved", 2);
    Prefs::SetString("name", "after");
    Prefs::DeleteKey("saved");
    char c = 'x';
    if (write(ready[1], &c, 1) != 1) return 3;
    pause();  // killed here, with unsaved writes in memory
    return 4;
  });
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("saved", -1), 1);
  EXPECT_EQ(Prefs::GetString("name"), "before");
  EXPECT_FALSE(Prefs::HasKey("unsaved"));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndTheGameStartsFresh) {
  ASSERT_TRUE(Prefs::Open(dir));
  for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  Prefs::Close();
  std::string bytes = ReadAll(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (size_t i = 4096 + 16; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);  // wreck pages 2-3
  WriteAll(file, bytes);

  EXPECT_TRUE(Prefs::Open(dir));
  EXPECT_FALSE(Prefs::HasKey("key0"));
  ASSERT_EQ(warnings.size(), 1u);
  auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(warnings[0].find(aside[0].filename().string()), std::string::npos);
  EXPECT_EQ(ReadAll(aside[0]), bytes);

  Prefs::SetInt("fresh", 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
  EXPECT_EQ(AsideFiles().size(), 1u);
}

// The table the game makes, as an earlier install left it with three values.
constexpr const char* SAVE_TABLE =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)";
void MakeSave(const std::string& p, const char* more = "") {
  RawDb raw(p);
  raw.Exec(SAVE_TABLE);
  raw.Exec("INSERT INTO prefs VALUES('key1', 'int', 1), ('key3', 'int', 3), ('key5', 'int', 5)");
  EXPECT_EQ(raw.Exec(more), SQLITE_OK) << more;
}

// A save whose key index says "key4" where the table says "key3": a damage quick_check does not
// see, after which an upsert of key3 would add a second row.
void BreakTheIndex(const std::string& p) {
  MakeSave(p);
  size_t page = 0, pageSize = 0;
  {
    RawDb raw(p);
    page = std::stoul(raw.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
    pageSize = std::stoul(raw.Text("PRAGMA page_size"));
  }
  std::string bytes = ReadAll(p);
  const size_t at = bytes.find("key3", (page - 1) * pageSize);
  ASSERT_LT(at, page * pageSize);
  bytes[at + 3] = '4';
  WriteAll(p, bytes);
  RawDb raw(p);
  EXPECT_EQ(raw.QuickCheck(), "ok");
  EXPECT_NE(raw.Text("PRAGMA integrity_check"), "ok");
}

// What lies in save.sqlite3 before the game starts, and whether it must be moved aside.
struct ForeignFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool movedAside;
};

class PrefsForeignFileTest : public PrefsTest, public ::testing::WithParamInterface<ForeignFile> {};

// A file the game can read but not write counts as unreadable: kept aside, and the game starts
// fresh on a file it can save to.
TEST_P(PrefsForeignFileTest, StartsFromDefaultsAndLosesNoFile) {
  GetParam().make(file);
  const std::string before = ReadAll(file);
  EXPECT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(AsideFiles().size(), GetParam().movedAside ? 1u : 0u);
  if (GetParam().movedAside) {
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find(AsideFiles()[0].filename().string()), std::string::npos) << warnings.back();
    EXPECT_TRUE(ReadAll(AsideFiles()[0]) == before) << "the file moved aside is the file found";
  } else {
    EXPECT_TRUE(warnings.empty());
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Prefs::WhyNotSaving(), "");
  EXPECT_FALSE(Prefs::HasKey("x") || Prefs::HasKey("key3"));
  Prefs::SetInt("x", 3);
  Prefs::SetInt("key3", 4);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("x"), 3);
  EXPECT_EQ(RawDb(file).Text("SELECT count(*) FROM prefs WHERE key = 'key3'"), "1");
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsForeignFileTest,
    ::testing::Values(
        ForeignFile{"Text", [](const std::string& p) { WriteAll(p, "coins=100\nrank=3\n"); }, true},
        ForeignFile{"Binary",
                    [](const std::string& p) {
                      std::string b(8192, '\0');
                      for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 131 + 7);
                      WriteAll(p, b);
                    },
                    true},
        ForeignFile{"OtherTableShape",
                    [](const std::string& p) {
                      RawDb raw(p);
                      raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB)");
                    },
                    true},
        ForeignFile{"EmptyFile", [](const std::string& p) { WriteAll(p, ""); }, false},
        ForeignFile{"IndexDisagreesWithTable", BreakTheIndex, true},
        // Readable, but every save would fail:
        ForeignFile{"ExtraNotNullColumn",
                    [](const std::string& p) {
                      RawDb raw(p);
                      raw.Exec(
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                          "value NOT NULL, extra NOT NULL)");
                      raw.Exec("INSERT INTO prefs VALUES('key1', 'int', 1, 'x')");
                    },
                    true},
        ForeignFile{"TriggerAbortsInserts",
                    [](const std::string& p) {
                      MakeSave(p, "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
                    },
                    true},
        ForeignFile{"TriggerAbortsUpdates",
                    [](const std::string& p) {
                      MakeSave(p, "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
                    },
                    true},
        ForeignFile{"TriggerAbortsDeletes",
                    [](const std::string& p) {
                      MakeSave(p, "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
                    },
                    true},
        ForeignFile{"IntegerKeyColumn",
                    [](const std::string& p) {
                      RawDb raw(p);
                      raw.Exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
                      raw.Exec("INSERT INTO prefs VALUES(1, 'int', 5)");
                    },
                    true},
        ForeignFile{"WriteVersionFE",
                    [](const std::string& p) {
                      MakeSave(p);
                      std::string b = ReadAll(p);
                      b[18] = static_cast<char>(0xFE);
                      WriteAll(p, b);
                    },
                    true},
        ForeignFile{"ShmIsADirectory",
                    [](const std::string& p) {
                      MakeSave(p, "PRAGMA journal_mode=WAL");
                      fs::create_directory(p + "-shm");
                    },
                    true},
        ForeignFile{"PrefsIsAView",
                    [](const std::string& p) {
                      RawDb raw(p);
                      raw.Exec("CREATE TABLE kept(k, t, v)");
                      raw.Exec("INSERT INTO kept VALUES('key1', 'int', 1)");
                      raw.Exec("CREATE VIEW prefs AS SELECT k AS key, t AS type, v AS value FROM kept");
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that the file refuses after the game has started is an error (the error layer shows
// it), and nothing is dropped: the next save writes it all.
TEST_F(PrefsTest, ASaveThatFailsLaterIsAnErrorAndKeepsTheWrites) {
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("coins", 5);
  ASSERT_TRUE(Prefs::Save());
  RawDb other(file);
  ASSERT_EQ(other.Exec("CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"), SQLITE_OK);
  Prefs::SetInt("coins", 6);
  EXPECT_FALSE(Prefs::Save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
  ASSERT_EQ(other.Exec("DROP TRIGGER keep"), SQLITE_OK);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(other.Row("coins"), "int|integer|6");
}

TEST_F(PrefsTest, SaveGivesUpOnALockedFileAndKeepsTheWritesForLater) {
  ASSERT_TRUE(Prefs::Open(dir));
  RawDb other(file);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another copy holds the write lock
  Prefs::SetInt("coins", 5);
  EXPECT_FALSE(Prefs::Save());  // returns after the busy time-out instead of freezing
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(other.Row("coins"), "int|integer|5");
}

TEST_F(PrefsTest, TwoCopiesSavingAtOnceLeaveASoundFile) {
  constexpr int ROUNDS = 150;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  auto writer = [&](const std::string& who, int tag) {
    char c;
    if (read(go[0], &c, 1) != 1) return 10;
    if (!Prefs::Open(dir)) return 11;
    for (int i = 0; i < ROUNDS; ++i) {
      Prefs::SetInt(who + ".round", i);
      Prefs::SetInt("shared", i * 2 + tag);
      Prefs::SetString(who + ".text", std::string(200 + i, 'a' + tag));
      // A save that finds the other copy holding the file keeps its changes and tries again
      // with the next one, as the game does. On a heavily loaded machine a copy can wait out the
      // busy time-out several times in a row; what is checked is the file and its last values.
      int tries = 1;
      while (!Prefs::Save())
        if (++tries > 20) return 12;
    }
    Prefs::Close();
    return 0;
  };
  pid_t a = Spawn([&] { return writer("a", 0); });
  pid_t b = Spawn([&] { return writer("b", 1); });
  ASSERT_EQ(write(go[1], "ab", 2), 2);
  EXPECT_EQ(WaitExit(a), 0);
  EXPECT_EQ(WaitExit(b), 0);
  close(go[0]);
  close(go[1]);

  EXPECT_EQ(RawDb(file).QuickCheck(), "ok");
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("a.round", -1), ROUNDS - 1);
  EXPECT_EQ(Prefs::GetInt("b.round", -1), ROUNDS - 1);
  EXPECT_EQ(Prefs::GetString("b.text"), std::string(200 + ROUNDS - 1, 'b'));
  EXPECT_GE(Prefs::GetInt("shared", -1), (ROUNDS - 1) * 2);
}

TEST_F(PrefsTest, TheLastSaveWinsForTheKeysItWrites) {
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // The other copy is forked before this one opens the file, so no connection crosses the fork.
  pid_t other = Spawn([&] {
    char c;
    if (read(go[0], &c, 1) != 1 || !Prefs::Open(dir)) return 1;
    Prefs::SetInt("coins", 100);
    Prefs::SetInt("rank", 7);
    return Prefs::Save() ? 0 : 2;
  });
  ASSERT_TRUE(Prefs::Open(dir));  // this copy started first and never sees the other's values
  ASSERT_EQ(write(go[1], "g", 1), 1);
  ASSERT_EQ(WaitExit(other), 0);
  close(go[0]);
  close(go[1]);
  Prefs::SetInt("coins", 5);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
  EXPECT_EQ(Prefs::GetInt("rank"), 7);  // a key this copy never touched is not reverted
}

TEST_F(PrefsTest, WithoutAUsableFolderTheStoreWorksInMemory) {
  const std::string notADir = (fs::path(dir) / "plain-file").string();
  WriteAll(notADir, "x");
  EXPECT_FALSE(Prefs::Open(notADir));
  EXPECT_FALSE(Prefs::IsOpen());
  // What the game tells the player: that it cannot save, and where.
  EXPECT_NE(Prefs::WhyNotSaving().find(notADir), std::string::npos) << Prefs::WhyNotSaving();
  Prefs::SetString("name", "Ann");
  EXPECT_EQ(Prefs::GetString("name"), "Ann");
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(ReadAll(notADir), "x");
}

// A save in a folder the player may read but not write: the progress shows, nothing is moved, and
// the store says why it cannot save. (Root writes anywhere, so as root the check runs as nobody.)
TEST_F(PrefsTest, AReadOnlyFolderKeepsTheSaveAndItsValues) {
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("coins", 42);
  Prefs::Close();
  const std::string before = ReadAll(file);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  auto check = [&] {
    if (access(dir.c_str(), W_OK) == 0) return 1;
    if (Prefs::Open(dir)) return 2;
    if (Prefs::GetInt("coins") != 42) return 3;
    if (Prefs::WhyNotSaving().find(dir) == std::string::npos) return 4;
    return 0;
  };
  const int failed = root ? WaitExit(Spawn([&] { return setgid(65534) || setuid(65534) ? 9 : check(); })) : check();
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(failed, 0) << "1 writable anyway, 2 opened, 3 values lost, 4 reason";
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(ReadAll(file) == before);
}

}  // namespace
