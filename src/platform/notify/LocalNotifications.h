#pragma once
// The local notification service as the game sees it: channels, notifications scheduled for a
// moment (which the desktop shows even if the game has quit by then), their status, and cancelling
// one or all. Every call returns at once; the work is done on the service's own thread.
//
// On the desktop (backend/linux): shown through the freedesktop notification interface on the
// session D-Bus, scheduled as transient systemd user timers that run `ballspire notify show`.
// Without a user systemd or a session bus the status of everything is "unavailable" and the
// service keeps its timers in the game's process, so they fire only while the game runs.
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppIdentity.h"
#include "platform/core/DateTime.h"

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;  // shown to the player
  std::string description;
  int importance = 3;  // none 0, min 1, low 2, default 3, high 4
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = 0;
  std::vector<long long> vibrationPattern;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;  // packaged images by name ("icon_0")
  std::string largeIcon;
  DateTime fireTime;  // when it is shown; one in the past is shown at once
  // Everything else (auto-cancel, style, colour, number, grouping, intent data) is the service's
  // default, and a notification never repeats.
};

enum class NotificationStatus : int { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

// The service behind the face (the desktop one unless a test or another platform installs one).
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The notification's identifier (positive, unique across runs of the game).
  virtual int Send(const LocalNotification& notification, const std::string& channelId) = 0;
  virtual std::shared_future<NotificationStatus> Status(int id) = 0;
  virtual void Cancel(int id) = 0;
  // Every notification of the game, pending and shown.
  virtual void CancelAll() = 0;
  // Waits (at most `limit`) until everything asked so far is done; true when it is.
  virtual bool Flush(std::chrono::milliseconds limit) = 0;
};

class LocalNotifications {
 public:
  static void RegisterNotificationChannel(const NotificationChannel& channel);
  static int SendNotification(const LocalNotification& notification, const std::string& channelId);
  // Answered on a later frame: poll the future with wait_for(0).
  static std::shared_future<NotificationStatus> CheckScheduledNotificationStatus(int id);
  static void CancelNotification(int id);
  static void CancelAllNotifications();

  static NotificationService& Service();
  // Replaces the service (null: the desktop one, made on first use).
  static void Install(std::unique_ptr<NotificationService> service);
  // At exit: lets what was asked finish (a reminder scheduled as the game quits), for a few seconds
  // at most, then closes the service.
  static void Shutdown();
};

}  // namespace platform
