#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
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
  Statement upsert, remove, clear;
};
Store g;

enum class OpenResult { Ok, Unusable, Failed };

bool IsUnusableCode(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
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

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-row PRAGMA and returns its first column as text.
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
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

OpenResult TryOpen(const std::string& path, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = ErrorText(db, code);
    sqlite3_close_v2(db);
    return IsUnusableCode(code) ? OpenResult::Unusable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  // Look before changing anything, so that a file moved aside is kept exactly as it was found.
  std::string check;
  if ((rc = PragmaText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    // The check lists every damaged page; the first lines say enough for the log.
    for (char& c : check)
      if (c == '\n') c = ' ';
    if (check.size() > 160) {
      check.resize(160);
      check += "...";
    }
    why = "integrity check failed: " + check;
    sqlite3_close_v2(db);
    return OpenResult::Unusable;
  }
  std::string tables;
  if ((rc = PragmaText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", tables)) !=
      SQLITE_OK)
    return fail(rc);
  const bool hasTable = tables != "0";

  std::map<std::string, Value> values;
  Store fresh;
  auto prepare = [&]() {
    const char* upsertSql =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    int code = sqlite3_prepare_v2(db, upsertSql, -1, &fresh.upsert.stmt, nullptr);
    if (code == SQLITE_OK)
      code = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &fresh.remove.stmt, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &fresh.clear.stmt, nullptr);
    if (code != SQLITE_OK) {
      why = ErrorText(db, code);
      fresh.upsert.Finalize();
      fresh.remove.Finalize();
      fresh.clear.Finalize();
    }
    return code;
  };
  if (hasTable) {
    if ((rc = LoadRows(db, values, why)) == SQLITE_OK) rc = prepare();
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      // A table of another shape under our name means the file is not our save.
      return (IsUnusableCode(rc) || (rc & 0xff) == SQLITE_ERROR) ? OpenResult::Unusable : OpenResult::Failed;
    }
  }

  // WAL with a synced log: a commit is on disk when it returns, and a second copy of the game
  // reading the file does not block this one's writes.
  std::string mode;
  auto cleanup = [&](int code) {
    fresh.upsert.Finalize();
    fresh.remove.Finalize();
    fresh.clear.Finalize();
    return fail(code);
  };
  // Switching a new file to WAL needs a lock that SQLite does not wait for, so wait here,
  // as long as the busy time-out, while another copy is opening the same file.
  for (int waited = 0;
       (rc = PragmaText(db, "PRAGMA journal_mode=WAL", mode)) == SQLITE_BUSY && waited < BUSY_TIMEOUT_MS; waited += 5)
    usleep(5000);
  if (rc != SQLITE_OK) return cleanup(rc);
  if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return cleanup(rc);
  if (!hasTable) {
    if ((rc = Exec(db, CREATE_TABLE)) != SQLITE_OK) return cleanup(rc);
    if ((rc = prepare()) != SQLITE_OK) return fail(rc);
  }
  g.db = db;
  g.values = std::move(values);
  g.upsert = fresh.upsert;
  g.remove = fresh.remove;
  g.clear = fresh.clear;
  return OpenResult::Ok;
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

int WritePending() {
  int rc = SQLITE_OK;
  if (g.pendingClear && (rc = Run(g.clear.stmt)) != SQLITE_OK) return rc;
  for (const auto& [key, value] : g.pending) {
    sqlite3_stmt* stmt = value ? g.upsert.stmt : g.remove.stmt;
    if (sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        (value && !BindValue(stmt, *value))) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return SQLITE_TOOBIG;
    }
    if ((rc = Run(stmt)) != SQLITE_OK) return rc;
  }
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
  g.path = (fs::path(dataDir) / FILE_NAME).string();

  std::string why;
  OpenResult result = TryOpen(g.path, why);
  if (result == OpenResult::Unusable) {
    std::string aside = MoveAside(g.path);
    if (aside.empty()) {
      Log::Warning("save data: " + g.path + " cannot be read (" + why +
                   ") nor moved aside; playing from defaults without saving");
      return false;
    }
    Log::Warning("save data: " + g.path + " cannot be read (" + why + "); kept it as " + aside +
                 " and starting from defaults");
    result = TryOpen(g.path, why);
  }
  if (result != OpenResult::Ok) {
    Log::Warning("save data: cannot open " + g.path + " (" + why + "); playing without saving");
    return false;
  }
  return true;
}

void Prefs::Close() {
  if (!g.db) return;
  if (!Save()) Log::Warning("save data: changes since the last save are lost");
  g.upsert.Finalize();
  g.remove.Finalize();
  g.clear.Finalize();
  sqlite3_close_v2(g.db);
  g.db = nullptr;
  g.pending.clear();
  g.pendingClear = false;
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

bool Prefs::Save() {
  if (!g.db) return false;
  if (g.pending.empty() && !g.pendingClear) return true;
  // IMMEDIATE takes the write lock up front, waiting at most the busy time-out for another copy.
  int rc = Exec(g.db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WritePending();
  if (rc == SQLITE_OK) rc = Exec(g.db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string why = ErrorText(g.db, rc);
    if (!sqlite3_get_autocommit(g.db)) Exec(g.db, "ROLLBACK");
    // The changes stay buffered; the next flush tries again.
    Log::Warning("save data: could not save to " + g.path + " (" + why + ")");
    return false;
  }
  g.pending.clear();
  g.pendingClear = false;
  if (!g.dirSynced) {
    SyncDirectory(fs::path(g.path).parent_path());
    g.dirSynced = true;
  }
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
