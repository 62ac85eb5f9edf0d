#pragma once
// The persistent key-value store (SQLite file save.sqlite3 in the data directory, table
// prefs(key, type, value) readable with the sqlite3 tool).
// Writes are buffered in memory and visible to reads at once; Save() commits them durably in one
// transaction (also across power loss). Every operation is safe before Open() (it then works on
// memory only). Main thread only.
// Two running copies of the game may share the file: a flush writes the keys this copy changed
// since its last flush, so where both changed a key the last flush wins. No call waits longer
// than a short busy time-out for the other copy.
#include <string>

namespace platform {

class Prefs {
 public:
  // Opens (or creates) dataDir/save.sqlite3. A corrupt file, or one that is not a database, is
  // moved aside (kept under a new name) with a warning and the store starts empty. Returns false
  // only when no file could be used at all; the store then keeps values in memory. The values
  // in memory are replaced by the file's.
  static bool Open(const std::string& dataDir);
  static void Close();  // flushes first
  static bool IsOpen();
  static std::string path();

  static bool HasKey(const std::string& key);
  // A missing key, or one stored with another type, gives `defaultValue`.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);  // NaN is refused with a warning
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits buffered writes; durable when it returns. Returns false when it could not (logged
  // unless the store was never opened); the writes then stay buffered for the next Save().
  static bool Save();
};

// $XDG_DATA_HOME/ballspire, or ~/.local/share/ballspire; `override` wins when not empty.
// The folder is created if missing.
std::string ResolveDataDirectory(const std::string& override = "");

}  // namespace platform
