#pragma once
// Reminders in the browser: the page's Notification API where the player granted it, shown by a
// timer of the page (so only while the tab is open: a page cannot wake itself once closed).
// Where notifications are not granted (or not offered) every status is "unavailable", as on a
// desktop without a notification service. The game never prompts for the permission: a player
// grants it in the browser's site settings.
#include <map>

#include "platform/notify/LocalNotifications.h"

namespace platform::web {

class WebNotificationService final : public NotificationService {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  int Send(const LocalNotification& notification, const std::string& channelId) override;
  std::shared_future<NotificationStatus> Status(int id) override;
  void Cancel(int id) override;
  void CancelAll() override;
  bool Flush(std::chrono::milliseconds) override { return true; }

 private:
  std::map<int, bool> _sent;  // identifier -> whether the page scheduled it
  int _nextId = 0;
};

}  // namespace platform::web
