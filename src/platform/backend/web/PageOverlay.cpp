/*
 * Keeps one iframe per owner in a table on the page's Module object, keyed by the owner's address
 * turned into a number. Show creates the frame and points it at an address, Place gives it a
 * position and makes it visible, and Remove takes it out of the page. Place before the first Show
 * finds no entry and does nothing.
 */
#include "platform/backend/web/PageOverlay.h"

#include <emscripten.h>

#include <cstdint>

namespace platform::web {
namespace {

// JavaScript below, kept as written.
// clang-format off
EM_JS(void, ballspire_overlay_show, (double owner, const char* url), {
  const pages = Module.ballspirePages || (Module.ballspirePages = {});
  let page = pages[owner];
  if (!page) {
    page = pages[owner] = {frame : document.createElement("iframe"), blob : null};
    page.frame.className = "ballspire-page";
    // Stays hidden until Place gives it a position and asks for it to be visible.
    page.frame.style.display = "none";
    document.body.appendChild(page.frame);
  }
  let address = UTF8ToString(url);
  if (page.url == address) return;  // shown already (laid out again for a new size)
  page.url = address;
  if (page.blob) URL.revokeObjectURL(page.blob);
  page.blob = null;
  if (address.startsWith("file://")) {
    let path = address.substring(7);
    if (path.startsWith("localhost")) path = path.substring(9);
    path = decodeURIComponent(path);
    try {
      // The blob's address is kept so that the next Show or Remove can revoke it; until then the
      // browser holds the page's bytes.
      page.blob = URL.createObjectURL(new Blob([FS.readFile(path)], {type : "text/html"}));
      address = page.blob;
    } catch (e) {
      address = "about:blank";
    }
  }
  page.frame.src = address;
});

// A canvas 1600 drawable pixels wide shown 800 CSS pixels wide gives sx 0.5, so left and right
// margins of 100 put the frame 50px in and make it 700px wide.
EM_JS(void, ballspire_overlay_place, (double owner, int left, int top, int right, int bottom, int visible), {
  const page = (Module.ballspirePages || {})[owner];
  if (!page) return;
  // Drawable pixels -> the canvas's CSS pixels.
  const canvas = Module.canvas;
  const box = canvas.getBoundingClientRect();
  const sx = box.width / Math.max(1, canvas.width), sy = box.height / Math.max(1, canvas.height);
  const s = page.frame.style;
  s.left = (box.left + left * sx) + "px";
  s.top = (box.top + top * sy) + "px";
  s.width = Math.max(0, box.width - (left + right) * sx) + "px";
  s.height = Math.max(0, box.height - (top + bottom) * sy) + "px";
  s.display = visible ? "block" : "none";
});

EM_JS(void, ballspire_overlay_remove, (double owner), {
  const pages = Module.ballspirePages || {};
  const page = pages[owner];
  if (!page) return;
  if (page.blob) URL.revokeObjectURL(page.blob);
  page.frame.remove();
  delete pages[owner];
});
// clang-format on

double Key(const void* owner) { return static_cast<double>(reinterpret_cast<uintptr_t>(owner)); }

}  // namespace

void PageOverlay::Show(const void* owner, const std::string& url) { ballspire_overlay_show(Key(owner), url.c_str()); }

void PageOverlay::Place(const void* owner, int left, int top, int right, int bottom, bool visible) {
  ballspire_overlay_place(Key(owner), left, top, right, bottom, visible ? 1 : 0);
}

void PageOverlay::Remove(const void* owner) { ballspire_overlay_remove(Key(owner)); }

}  // namespace platform::web
