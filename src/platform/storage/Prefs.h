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
  // Opens (or creates) dataDir/save.sqlite3, checks it in full and tries every kind of write in a
  // transaction it rolls back. A file that fails (corrupt, not a database, or readable but not
  // writable) is moved aside (kept under a new name) with a warning and the store starts empty.
  // Returns false when no file can be saved to (the folder cannot be written, the disk is full,
  // another copy holds the file); the store then keeps values in memory, starting from the
  // file's if it could be read, and WhyNotSaving() says why. The values in memory are replaced.
  static bool Open(const std::string& dataDir);
  // Flushes and closes. False when the last flush failed (an error is logged).
  static bool Close();
  static bool IsOpen();
  static std::string path();
  // After an Open that returned false: "cannot write to PLACE (REASON)", for the player; else "".
  static std::string WhyNotSaving();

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
  // Commits buffered writes; durable when it returns. Returns false when it could not; the writes
  // then stay buffered for the next Save(). A failure is an error in the log (the error layer
  // shows it), except a file held by another copy for longer than the busy time-out (a warning).
  // Nothing is logged when the store was never opened.
  static bool Save();
  // Runs after every flush that wrote to the file (the browser build copies the file to the
  // browser's lasting storage there). Null: nothing.
  static void SetSavedHook(void (*hook)());

 private:
  static bool Save(bool last);  // `last`: from Close, so a busy file is an error too
};

// $XDG_DATA_HOME/ballspire, or ~/.local/share/ballspire; `override` wins when not empty.
// The folder is created if missing.
std::string ResolveDataDirectory(const std::string& override = "");

}  // namespace platform
