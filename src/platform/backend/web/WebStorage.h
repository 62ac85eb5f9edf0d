#pragma once
// The save in the browser: the save folder is the page's IndexedDB (emscripten's IDBFS) mounted
// at SAVE_DIR. It is read in once before the game opens its store, and written back after every
// flush of the store (Prefs' saved hook), so a tab closed after a flush loses nothing.
namespace platform::web {

inline constexpr const char* SAVE_DIR = "/save";

// Mounts SAVE_DIR and reads what IndexedDB holds into it; `ready` runs once that is done (a
// browser without IndexedDB, or one that refuses it, still calls `ready`: the game then plays
// without a lasting save, and the page's console says why).
void MountSaveStorage(void (*ready)());
// Copies SAVE_DIR back to IndexedDB. Calls while one copy runs are folded into one more after it.
void SyncSaveStorage();

}  // namespace platform::web
