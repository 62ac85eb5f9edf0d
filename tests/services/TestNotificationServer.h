/*
 * Plays the desktop's side of notifications on a background thread while the test's thread looks
 * at what has arrived. Start connects, registers the method table, claims the name and only then
 * launches the thread, which from there on does all the bus work. The handlers unpack each call
 * into plain values and append them to lists; the test gets copies of those lists, so it can read
 * them while more calls come in.
 */
#pragma once
// A small desktop notification server of the tests' own: it takes the name
// org.freedesktop.Notifications on the session bus, answers Notify with increasing identifiers and
// remembers every notification and every CloseNotification it receives.
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace notifytest {

class TestNotificationServer {
 public:
  struct Received {
    std::string appName, appIcon, summary, body;
    uint32_t replacesId = 0;
    int32_t expire = 0;
    std::map<std::string, std::string> hints;  // strings as they are, bytes as decimal
    uint32_t id = 0;
  };

  // False (with the reason) when the bus or the name cannot be had.
  bool Start(std::string* error) {
    if (int r = sd_bus_open_user(&_bus); r < 0) return Fail(error, "no session bus", r);
    if (int r = sd_bus_add_object_vtable(_bus, nullptr, "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", VTABLE, this);
        r < 0)
      return Fail(error, "cannot serve the interface", r);
    // With no flags the request fails if another server already holds the name. The object is
    // registered first, so a client that sees the name finds the methods behind it.
    if (int r = sd_bus_request_name(_bus, "org.freedesktop.Notifications", 0); r < 0)
      return Fail(error, "cannot own org.freedesktop.Notifications", r);
    _thread = std::thread([this] {
      while (!_stop) {
        int r = sd_bus_process(_bus, nullptr);
        if (r > 0) continue;
        if (r < 0) break;
        // The limit is in microseconds: about 50 ms at most pass here before _stop is looked at
        // again.
        sd_bus_wait(_bus, 50'000);
      }
    });
    return true;
  }
  ~TestNotificationServer() {
    _stop = true;
    // The thread uses the connection, so it must end before the release below. After a failed
    // Start there is no thread to join, but an opened bus is still closed.
    if (_thread.joinable()) _thread.join();
    if (_bus) sd_bus_flush_close_unref(_bus);
  }

  std::vector<Received> received() const {
    std::lock_guard lock(_m);
    return _received;
  }
  std::vector<uint32_t> closed() const {
    std::lock_guard lock(_m);
    return _closed;
  }
  // Waits (real time) until `n` notifications have arrived.
  bool WaitFor(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(8)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (received().size() < n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Counted afresh, so an arrival during the last sleep still passes. The total runs from Start:
    // with one already there, WaitFor(2) waits for one more.
    return received().size() >= n;
  }

 private:
  static bool Fail(std::string* error, const char* what, int r) {
    // sd-bus reports failure as a negative errno, so the sign is turned for strerror.
    if (error) *error = std::string(what) + ": " + std::strerror(-r);
    return false;
  }

  static int Notify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<TestNotificationServer*>(userdata);
    Received n;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    int r = sd_bus_message_read(m, "susss", &app, &n.replacesId, &icon, &summary, &body);
    if (r < 0) return r;
    n.appName = app, n.appIcon = icon, n.summary = summary, n.body = body;
    // Arguments can only be read in order, so the unused actions are passed over to reach the
    // hints.
    if ((r = sd_bus_message_skip(m, "as")) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      char type = 0;
      const char* contents = nullptr;
      sd_bus_message_peek_type(m, &type, &contents);
      if (contents && std::string(contents) == "s") {
        const char* v = nullptr;
        sd_bus_message_read(m, "v", "s", &v);
        n.hints[key] = v;
      } else if (contents && std::string(contents) == "y") {
        uint8_t v = 0;
        sd_bus_message_read(m, "v", "y", &v);
        n.hints[key] = std::to_string(v);
      } else {
        // An unread value would keep the entry from being left, and the next hint could not be
        // reached.
        sd_bus_message_skip(m, "v");
      }
      sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    sd_bus_message_read(m, "i", &n.expire);
    {
      std::lock_guard lock(self->_m);
      // Raised before use, so the first identifier is 1. The entry is stored before the reply goes
      // out, so a client that has its answer can count on finding it in received().
      n.id = ++self->_next;
      self->_received.push_back(n);
    }
    return sd_bus_reply_method_return(m, "u", n.id);
  }
  static int Close(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<TestNotificationServer*>(userdata);
    uint32_t id = 0;
    if (int r = sd_bus_message_read(m, "u", &id); r < 0) return r;
    {
      std::lock_guard lock(self->_m);
      // Also stored before the reply, in order of arrival; an unknown or repeated identifier is
      // kept as it came.
      self->_closed.push_back(id);
    }
    return sd_bus_reply_method_return(m, "");
  }
  static int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "as", 2, "body", "icon-static");
  }
  static int Information(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ssss", "test-notifications", "ballspire-tests", "1", "1.2");
  }
  // The signatures must agree with what the handlers read and answer. The table is static because
  // sd-bus goes on using it after Start returns.
  static inline const sd_bus_vtable VTABLE[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetServerInformation", "", "ssss", Information, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};

  sd_bus* _bus = nullptr;
  std::thread _thread;
  std::atomic<bool> _stop{false};
  // Guards both lists and _next; mutable so that the const readers can lock it.
  mutable std::mutex _m;
  std::vector<Received> _received;
  std::vector<uint32_t> _closed;
  uint32_t _next = 0;
};

}  // namespace notifytest
