#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

constexpr const char* FILE_NAME = "save.sqlite3";
// Longest a store call waits for another running copy of the game to finish its write.
constexpr int BUSY_TIMEOUT_MS = 1000;
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)";

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  void Finalize() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
};

struct Store {
  sqlite3* db = nullptr;
  std::string path;
  std::map<std::string, Value> values;
  // Changes since the last flush: a value to write, or nullopt to delete the key.
  std::map<std::string, std::optional<Value>> pending;
  bool pendingClear = false;
  bool dirSynced = false;
  std::string whyNotSaving;  // set by an Open that found no file it can save to
  Statement upsert, remove, clear;
};
Store g;

// Failures that say nothing against the file itself: another copy of the game holds it, the disk
// is full, memory ran out. The file is never moved aside for these.
bool IsPassingCode(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM || rc == SQLITE_FULL || rc == SQLITE_INTERRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* msg = sqlite3_errmsg(db);
    if (msg && text != msg) text += std::string(": ") + msg;
  }
  return text;
}

// Makes a rename or a newly created file survive power loss.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Why no file can be made in `dir`, in the player's words, or "" when one can. It tries, rather
// than asking for permissions, so that read-only disks and full ones answer too.
std::string FolderProblem(const fs::path& dir) {
  const std::string d = dir.empty() ? "." : dir.string();
  int fd = ::open(d.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);  // unnamed: nothing is left behind
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string probe = (fs::path(d) / ".save-write-check-XXXXXX").string();
    fd = mkstemp(probe.data());
    if (fd >= 0) ::unlink(probe.c_str());
  }
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  switch (errno) {
    case EACCES:
    case EPERM: return "there is no permission to write there";
    case EROFS: return "the disk is read-only";
    case ENOTDIR: return "it is not a folder";
    case ENOENT: return "the folder does not exist";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: return std::strerror(errno);
  }
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-row statement and returns its first column as text ("" when there is no row).
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  out.clear();
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Reads every row; rows that do not hold what their type says are skipped with a warning (they
// stay in the file untouched unless the game writes that key again).
int LoadRows(sqlite3* db, std::map<std::string, Value>& values, std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    why = ErrorText(db, rc);
    sqlite3_finalize(stmt);
    return rc;
  }
  int skipped = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    std::string type(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    int storage = sqlite3_column_type(stmt, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        values[key] = static_cast<int>(v);
        continue;
      }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      values[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
      continue;
    } else if (type == "string" && storage == SQLITE_TEXT) {
      const unsigned char* text = sqlite3_column_text(stmt, 2);
      values[key] =
          std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
      continue;
    }
    ++skipped;
  }
  if (rc != SQLITE_DONE) why = ErrorText(db, rc);
  sqlite3_finalize(stmt);
  if (skipped > 0) {
    Log::Warning("save data: " + std::to_string(skipped) + " entr" + (skipped == 1 ? "y does" : "ies do") +
                 " not hold a value of its type; left out");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool BindValue(sqlite3_stmt* stmt, const Value& value) {
  int rc = SQLITE_OK;
  if (const int* i = std::get_if<int>(&value)) {
    rc = sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    rc = sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    rc = sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return rc == SQLITE_OK;
}

// Steps a prepared statement once and resets it for the next use.
int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes one key (or deletes it, for nullopt) through the store's statements.
int WriteKey(Store& s, const std::string& key, const std::optional<Value>& value) {
  sqlite3_stmt* stmt = value ? s.upsert.stmt : s.remove.stmt;
  if (sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
      (value && !BindValue(stmt, *value))) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return SQLITE_TOOBIG;
  }
  return Run(stmt);
}

// Every kind of write a flush makes, inside a transaction that is rolled back: a file that can be
// read but not written (a foreign schema, a trigger, a read-only format version, a journal the
// game cannot create) shows itself here rather than at the first save, when the player's progress
// would be at stake. Another copy of the game writing just now is no fault of the file.
int TryWrites(sqlite3* db, Store& s, std::string& why) {
  int rc = Exec(db, "BEGIN IMMEDIATE");
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return SQLITE_OK;
  const std::string key = "ballspire.write-check";
  for (const Value& v : {Value(1), Value(1.5f), Value(std::string("x"))})
    if (rc == SQLITE_OK) rc = WriteKey(s, key, v);
  if (rc == SQLITE_OK) rc = WriteKey(s, key, std::nullopt);
  if (rc == SQLITE_OK) rc = Run(s.clear.stmt);
  if (rc != SQLITE_OK) why = ErrorText(db, rc);
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}

// One try at the file: read it, then get it ready for writing.
struct Attempt {
  int rc = SQLITE_OK;  // the first failure; SQLITE_OK when the store is open on the file
  std::string why;
  bool read = false;  // the values were read before the failure came
  std::map<std::string, Value> values;
};

Attempt TryOpen(const std::string& path) {
  Attempt a;
  sqlite3* db = nullptr;
  Store fresh;
  auto fail = [&](int code, std::string why = {}) {
    a.rc = code == SQLITE_OK ? SQLITE_ERROR : code;
    a.why = why.empty() ? ErrorText(db, a.rc) : why;
    fresh.upsert.Finalize();
    fresh.remove.Finalize();
    fresh.clear.Finalize();
    sqlite3_close_v2(db);
    return a;
  };
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  // Look before changing anything, so that a file moved aside is kept exactly as it was found.
  // The full check, not quick_check: only it compares the key index with the rows, and a broken
  // index would let a save write a key twice. The file is small, so it stays cheap (bench_prefs).
  std::string check;
  if ((rc = PragmaText(db, "PRAGMA integrity_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    // The check lists every fault; the first lines say enough for the log.
    for (char& c : check)
      if (c == '\n') c = ' ';
    if (check.size() > 160) {
      check.resize(160);
      check += "...";
    }
    return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
  }
  std::string kind;
  if ((rc = PragmaText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", kind)) != SQLITE_OK)
    return fail(rc);
  if (!kind.empty() && kind != "table") return fail(SQLITE_ERROR, "'prefs' is a " + kind + ", not a table");
  const bool hasTable = !kind.empty();
  std::string why;
  if (hasTable && (rc = LoadRows(db, a.values, why)) != SQLITE_OK) return fail(rc, why);
  a.read = true;

  // WAL with a synced log: a commit is on disk when it returns, and a second copy of the game
  // reading the file does not block this one's writes. A file found in another mode is switched
  // only once the writes have been tried, so that one moved aside is still as it was found.
  auto useWal = [&] {
    // Switching a new file to WAL needs a lock that SQLite does not wait for, so wait here,
    // as long as the busy time-out, while another copy is opening the same file.
    std::string mode;
    int code;
    for (int waited = 0;
         (code = PragmaText(db, "PRAGMA journal_mode=WAL", mode)) == SQLITE_BUSY && waited < BUSY_TIMEOUT_MS;
         waited += 5)
      usleep(5000);
    return code;
  };
  if (!hasTable) {
    if ((rc = useWal()) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(db, CREATE_TABLE)) != SQLITE_OK) return fail(rc);
  }
  const char* upsertSql =
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
  rc = sqlite3_prepare_v2(db, upsertSql, -1, &fresh.upsert.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &fresh.remove.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &fresh.clear.stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if ((rc = TryWrites(db, fresh, why)) != SQLITE_OK) return fail(rc, why);
  if (hasTable && (rc = useWal()) != SQLITE_OK) return fail(rc);
  if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);

  g.db = db;
  g.upsert = fresh.upsert;
  g.remove = fresh.remove;
  g.clear = fresh.clear;
  return a;
}

// The values of a file in a folder the game cannot write, read without changing anything, so that
// the player's progress shows even where it cannot be saved. A file left in WAL mode needs its
// shared-memory file, which cannot be made there; then the main file alone is read (it holds
// everything up to the last clean exit).
bool ReadValuesOnly(const std::string& path, std::map<std::string, Value>& values) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    std::string check, kind, why;
    std::map<std::string, Value> read;
    const bool ok =
        sqlite3_open_v2((uri + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        PragmaText(db, "PRAGMA integrity_check", check) == SQLITE_OK && check == "ok" &&
        PragmaText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind) == SQLITE_OK && kind == "table" &&
        LoadRows(db, read, why) == SQLITE_OK;
    sqlite3_close_v2(db);
    if (ok) {
      values = std::move(read);
      return true;
    }
  }
  return false;
}

// Moves the file (and the journal files that belong to it) to a new name beside it, so nothing
// the player had is ever deleted. Returns the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = path + ".unreadable-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(base, ec) && n < 1000; ++n) base = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  fs::rename(path, base, ec);
  if (ec) return {};
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + companion, ignored)) fs::rename(path + companion, base + companion, ignored);
  }
  SyncDirectory(fs::path(path).parent_path());
  return base;
}

int WritePending() {
  int rc = SQLITE_OK;
  if (g.pendingClear && (rc = Run(g.clear.stmt)) != SQLITE_OK) return rc;
  for (const auto& [key, value] : g.pending)
    if ((rc = WriteKey(g, key, value)) != SQLITE_OK) return rc;
  return SQLITE_OK;
}

template <class T>
T GetAs(const std::string& key, const T& defaultValue) {
  auto it = g.values.find(key);
  if (it == g.values.end()) return defaultValue;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : defaultValue;
}

void Set(const std::string& key, Value value) {
  g.values[key] = value;
  g.pending[key] = std::move(value);
}

}  // namespace

bool Prefs::Open(const std::string& dataDir) {
  Close();
  g.values.clear();
  g.pending.clear();
  g.pendingClear = false;
  g.dirSynced = false;
  g.whyNotSaving.clear();
  g.path = (fs::path(dataDir) / FILE_NAME).string();
  const fs::path folder = fs::path(g.path).parent_path();

  Attempt a = TryOpen(g.path);
  std::string folderProblem;
  if (a.rc != SQLITE_OK && !IsPassingCode(a.rc)) folderProblem = FolderProblem(folder);
  // The file is at fault only where a new one could be made in its place.
  if (a.rc != SQLITE_OK && !IsPassingCode(a.rc) && folderProblem.empty()) {
    std::string aside = MoveAside(g.path);
    if (aside.empty()) {
      a.why += "; it could not be moved aside either";
    } else {
      Log::Warning("save data: " + g.path + " cannot be used (" + a.why + "); kept it as " + aside +
                   " and starting from defaults");
      a = TryOpen(g.path);
      if (a.rc != SQLITE_OK && !IsPassingCode(a.rc)) folderProblem = FolderProblem(folder);
    }
  }
  if (a.rc != SQLITE_OK) {
    // The player's progress still shows if it can be read; only saving is off.
    if (a.read) {
      g.values = std::move(a.values);
    } else if (!folderProblem.empty()) {
      ReadValuesOnly(g.path, g.values);
    }
    const int code = a.rc & 0xff;
    const std::string reason = !folderProblem.empty()                         ? folderProblem
                               : code == SQLITE_BUSY || code == SQLITE_LOCKED ? "another copy of the game holds it"
                               : code == SQLITE_FULL                          ? "the disk is full"
                                                                              : a.why;
    g.whyNotSaving = "cannot write to " + (folderProblem.empty() ? g.path : folder.string()) + " (" + reason + ")";
    Log::Warning("save data: " + g.whyNotSaving + (a.why != reason ? "; " + a.why : "") + "; playing without saving");
    return false;
  }
  g.values = std::move(a.values);
  return true;
}

bool Prefs::Close() {
  g.whyNotSaving.clear();
  if (!g.db) return true;
  const bool saved = Save(true);
  g.upsert.Finalize();
  g.remove.Finalize();
  g.clear.Finalize();
  sqlite3_close_v2(g.db);
  g.db = nullptr;
  g.pending.clear();
  g.pendingClear = false;
  return saved;
}

bool Prefs::IsOpen() { return g.db != nullptr; }
std::string Prefs::path() { return g.path; }

bool Prefs::HasKey(const std::string& key) { return g.values.count(key) > 0; }
int Prefs::GetInt(const std::string& key, int defaultValue) { return GetAs<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return GetAs<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetAs<std::string>(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) {
  // SQLite would store NaN as NULL, which the table refuses, and every later flush would fail.
  if (std::isnan(value)) {
    Log::Warning("save data: refused to store NaN under '" + key + "'");
    return;
  }
  Set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
  g.values.erase(key);
  g.pending[key] = std::nullopt;
}

void Prefs::DeleteAll() {
  g.values.clear();
  g.pending.clear();
  g.pendingClear = true;
}

namespace {
void (*g_savedHook)() = nullptr;
}  // namespace

bool Prefs::Save() { return Save(false); }

void Prefs::SetSavedHook(void (*hook)()) { g_savedHook = hook; }

std::string Prefs::WhyNotSaving() { return g.whyNotSaving; }

bool Prefs::Save(bool last) {
  if (!g.db) return false;
  if (g.pending.empty() && !g.pendingClear) return true;
  // IMMEDIATE takes the write lock up front, waiting at most the busy time-out for another copy.
  int rc = Exec(g.db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WritePending();
  if (rc == SQLITE_OK) rc = Exec(g.db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string why = ErrorText(g.db, rc);
    if (!sqlite3_get_autocommit(g.db)) Exec(g.db, "ROLLBACK");
    // The changes stay buffered; the next flush tries again. Only another copy of the game
    // holding the file for a moment is worth waiting for quietly; anything else, or a last try
    // that fails, is an error the player sees.
    const int code = rc & 0xff;
    if (!last && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) {
      Log::Warning("save data: " + g.path + " is busy (" + why + "); saving again with the next change");
    } else {
      Log::Error("Your progress could not be saved to " + g.path + " (" + why + ")." +
                 (last ? " The changes since the last save are lost." : ""));
    }
    return false;
  }
  g.pending.clear();
  g.pendingClear = false;
  if (!g.dirSynced) {
    SyncDirectory(fs::path(g.path).parent_path());
    g.dirSynced = true;
  }
  if (g_savedHook) g_savedHook();
  return true;
}

std::string ResolveDataDirectory(const std::string& override) {
  fs::path dir;
  if (!override.empty()) {
    dir = override;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = fs::path(xdg) / "ballspire";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "ballspire";
  } else {
    dir = "ballspire-data";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace platform
