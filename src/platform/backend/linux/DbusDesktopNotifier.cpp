/*
 * Shows and closes desktop notifications by calling the notification service on the user's bus.
 * Show builds a Notify message, sends it and returns the identifier from the reply, which Close
 * takes to withdraw the note. Each public call opens a connection through OpenBus and drops it on
 * return, with Bus and Message releasing the sd-bus objects on every exit path.
 */
#include "platform/backend/linux/DbusDesktopNotifier.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>

#include "platform/notify/LocalNotifications.h"

namespace platform {
namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr const char* PATH = "/org/freedesktop/Notifications";
constexpr const char* INTERFACE = "org.freedesktop.Notifications";

struct BusCloser {
  // Flushes first, so that messages still queued are sent before the connection closes.
  void operator()(sd_bus* b) const { sd_bus_flush_close_unref(b); }
};
struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

Bus OpenBus(std::string* error) {
  sd_bus* raw = nullptr;
  const int r = sd_bus_open_user(&raw);
  if (r < 0) {
    if (error) *error = std::string("no session bus: ") + std::strerror(-r);
    return nullptr;
  }
  // sd-bus counts in microseconds: 5000 ms becomes 5000000.
  sd_bus_set_method_call_timeout(raw, static_cast<uint64_t>(DbusDesktopNotifier::CALL_TIMEOUT_MS) * 1000);
  return Bus(raw);
}

// Takes the most specific text there is: the message, then the error's name, then the errno text.
// r is a negative errno.
std::string Describe(const sd_bus_error& e, int r) {
  if (e.message) return e.message;
  if (e.name) return e.name;
  return std::strerror(-r);
}

// A file path as the URI the image hints take.
std::string FileUri(const std::string& path) { return path.empty() ? path : "file://" + path; }

}  // namespace

// Tells only whether the bus can be opened, not whether a notification service answers on it.
bool DbusDesktopNotifier::Available() { return OpenBus(nullptr) != nullptr; }

std::optional<uint32_t> DbusDesktopNotifier::Show(const DesktopNote& note, std::string* error) {
  Bus bus = OpenBus(error);
  if (!bus) return std::nullopt;
  sd_bus_message* raw = nullptr;
  int r = sd_bus_message_new_method_call(bus.get(), &raw, SERVICE, PATH, INTERFACE, "Notify");
  Message call(raw);
  // From here each step runs only if the ones before it succeeded, so the single check at the end
  // reports the first failure. The 0 is the identifier to replace: none, so a new notification.
  if (r >= 0)
    r = sd_bus_message_append(call.get(), "susss", APP_NAME, 0u, FileUri(note.iconPath).c_str(), note.title.c_str(),
                              note.body.c_str());
  // An empty array: the notification offers no actions.
  if (r >= 0) r = sd_bus_message_append(call.get(), "as", 0);
  if (r >= 0) r = sd_bus_message_open_container(call.get(), 'a', "{sv}");
  // Each hint is a name with a typed variant; the specification wants urgency as a byte, hence
  // "y".
  if (r >= 0) r = sd_bus_message_append(call.get(), "{sv}", "urgency", "y", static_cast<uint8_t>(note.urgency));
  if (r >= 0) r = sd_bus_message_append(call.get(), "{sv}", "desktop-entry", "s", APP_ID);
  if (r >= 0 && !note.imagePath.empty())
    r = sd_bus_message_append(call.get(), "{sv}", "image-path", "s", FileUri(note.imagePath).c_str());
  if (r >= 0) r = sd_bus_message_close_container(call.get());
  if (r >= 0) r = sd_bus_message_append(call.get(), "i", -1);  // the desktop's own time-out
  if (r < 0) {
    if (error) *error = std::string("cannot build the notification: ") + std::strerror(-r);
    return std::nullopt;
  }
  sd_bus_error busError = SD_BUS_ERROR_NULL;
  sd_bus_message* replyRaw = nullptr;
  r = sd_bus_call(bus.get(), call.get(), 0, &busError, &replyRaw);  // 0: the bus's time-out above
  Message reply(replyRaw);
  if (r < 0) {
    // The text is copied out before the error that owns it is freed.
    if (error) *error = "the desktop did not show it: " + Describe(busError, r);
    sd_bus_error_free(&busError);
    return std::nullopt;
  }
  uint32_t id = 0;
  if (sd_bus_message_read(reply.get(), "u", &id) < 0) {
    if (error) *error = "the desktop's answer is not a notification identifier";
    return std::nullopt;
  }
  return id;
}

void DbusDesktopNotifier::Close(uint32_t id) {
  Bus bus = OpenBus(nullptr);
  if (!bus) return;
  sd_bus_error busError = SD_BUS_ERROR_NULL;
  // A notification the desktop has forgotten (closed by the player, a restarted desktop) is an
  // error we need not hear about.
  sd_bus_call_method(bus.get(), SERVICE, PATH, INTERFACE, "CloseNotification", &busError, nullptr, "u", id);
  sd_bus_error_free(&busError);
}

}  // namespace platform
