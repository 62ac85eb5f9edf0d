/*
 * Mounts the save folder and copies it in from the browser's storage at start and back out on
 * request. The first copy finishes later, so g_ready holds the callback until the page's script
 * calls ballspire_save_ready.
 */
#include "platform/backend/web/WebStorage.h"

#include <emscripten.h>

namespace platform::web {
namespace {

void (*g_ready)() = nullptr;

// JavaScript below, kept as written.
// clang-format off
EM_JS(void, ballspire_mount_save, (const char* dir), {
  const path = UTF8ToString(dir);
  try {
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn("save: cannot mount the browser's storage at " + path + ": " + e);
  }
  FS.syncfs(true, function(err) {
    if (err) console.warn("save: the browser's storage could not be read: " + err);
    Module.ccall("ballspire_save_ready", null, [], []);
  });
});

EM_JS(void, ballspire_sync_save, (), {
  const s = Module.ballspireSave || (Module.ballspireSave = {running : false, again : false});
  if (s.running) {
    s.again = true;
    return;
  }
  s.running = true;
  const run = function() {
    FS.syncfs(false, function(err) {
      if (err) console.warn("save: the browser's storage could not be written: " + err);
      if (s.again) {
        // Cleared before the next copy starts, so a call that arrives during that copy can ask for
        // yet another.
        s.again = false;
        run();
        return;
      }
      s.running = false;
    });
  };
  run();
});
// clang-format on

}  // namespace

void MountSaveStorage(void (*ready)()) {
  g_ready = ready;
  ballspire_mount_save(SAVE_DIR);
}

void SyncSaveStorage() { ballspire_sync_save(); }

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void ballspire_save_ready() {
  if (auto ready = platform::web::g_ready) {
    // Cleared before the call, so the callback runs once and may itself set a new one.
    platform::web::g_ready = nullptr;
    ready();
  }
}
