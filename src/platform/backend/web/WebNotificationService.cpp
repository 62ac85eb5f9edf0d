/*
 * Runs at most one waiting reminder as a timer of the page. Send draws an identifier, cancels what
 * came before and starts the timer if permission is granted. When the timer fires it moves the
 * identifier from the table of waiting reminders to the table of shown ones, and Status reads its
 * answer from those two tables.
 */
#include "platform/backend/web/WebNotificationService.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/Random.h"

namespace platform::web {
namespace {

// JavaScript below, kept as written.
// clang-format off
EM_JS(int, ballspire_notify_granted, (), {
  return typeof Notification != "undefined" && Notification.permission == "granted" ? 1 : 0;
});

// Both strings are copied before the timer starts, because the C++ pointers need not outlive this
// call. Browsers keep the delay in a signed 32-bit number, so it is held at 2147483647 ms, about
// 24.8 days.
EM_JS(void, ballspire_notify_schedule, (int id, const char* title, const char* text, double delayMs), {
  const timers = Module.ballspireReminders || (Module.ballspireReminders = {});
  const t = UTF8ToString(title), body = UTF8ToString(text);
  clearTimeout(timers[id]);
  timers[id] = setTimeout(function() {
    delete timers[id];
    Module.ballspireShown = Module.ballspireShown || {};
    Module.ballspireShown[id] = true;
    try {
      // The shared tag makes a new notification take the place of an earlier one instead of
      // stacking beside it.
      new Notification(t, {body : body, tag : "ballspire-reminder"});
    } catch (e) {
    }
  }, Math.max(0, Math.min(delayMs, 2147483647)));
});

// 1 scheduled, 2 shown, 0 neither.
EM_JS(int, ballspire_notify_state, (int id), {
  if ((Module.ballspireReminders || {})[id] != undefined) return 1;
  return (Module.ballspireShown || {})[id] ? 2 : 0;
});

EM_JS(void, ballspire_notify_cancel, (int id), {
  const timers = Module.ballspireReminders || {};
  clearTimeout(timers[id]);
  delete timers[id];
});
// clang-format on

std::shared_future<NotificationStatus> Ready(NotificationStatus s) {
  // The value is set before the future is handed out, so a caller's get() returns without
  // blocking.
  std::promise<NotificationStatus> p;
  p.set_value(s);
  return p.get_future().share();
}

}  // namespace

int WebNotificationService::Send(const LocalNotification& n, const std::string&) {
  if (_nextId == 0) _nextId = 1 + static_cast<int>(Random::Range(0, 1'000'000));
  const int id = _nextId++;
  // The game has one kind of reminder: a new one replaces any still waiting.
  CancelAll();
  const bool granted = ballspire_notify_granted() != 0;
  // Recorded after CancelAll, which empties the map and would otherwise drop this entry.
  _sent[id] = granted;
  if (granted) {
    // A reminder 90 seconds ahead gives 90000 ms; a time already past gives a negative number,
    // raised to 0 below so that it fires at once.
    const double delayMs =
        static_cast<double>(n.fireTime.ToUnixSeconds() - DateTime::UtcNow().ToUnixSeconds()) * 1000.0;
    ballspire_notify_schedule(id, n.title.c_str(), n.text.c_str(), std::max(0.0, delayMs));
  }
  return id;
}

std::shared_future<NotificationStatus> WebNotificationService::Status(int id) {
  // Permission is asked again here, so one withdrawn after Send hides even a waiting reminder.
  if (ballspire_notify_granted() == 0) return Ready(NotificationStatus::Unavailable);
  switch (ballspire_notify_state(id)) {
    case 1: return Ready(NotificationStatus::Scheduled);
    case 2: return Ready(NotificationStatus::Delivered);
    default: return Ready(NotificationStatus::Unknown);
  }
}

void WebNotificationService::Cancel(int id) {
  ballspire_notify_cancel(id);
  _sent.erase(id);
}

void WebNotificationService::CancelAll() {
  for (const auto& [id, scheduled] : _sent) ballspire_notify_cancel(id);
  _sent.clear();
}

}  // namespace platform::web
