#pragma once
// The come-back reminder: whenever the game goes to the background (its window minimised or
// hidden, or the game quitting) one notification is scheduled for 24 hours later (15 seconds in
// a debug build), and whenever it returns every notification of the game is cancelled. The
// identifier of the last one scheduled is kept in the save under "AdrdNotifSendID"; the next
// start removes the key, and cancels that notification if its status cannot be told.
#include <future>
#include <optional>
#include <string>

#include "platform/notify/LocalNotifications.h"
#include "shell/SingletonBehaviour.h"

namespace NotificationManagerGroup {

class NotificationManager : public CommonSceneGroup::SingletonBehaviour<NotificationManager> {
 public:
  static constexpr const char* PPK_SEND_ID = "AdrdNotifSendID";
  static constexpr double FIRE_SECONDS = 86400;     // 24 h after leaving
  static constexpr double FIRE_SECONDS_DEBUG = 15;  // in a debug build

  // The channel the reminder goes on, and the reminder for a departure now.
  platform::NotificationChannel Channel() const;
  platform::LocalNotification Reminder(platform::DateTime now) const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTick() override;
  void OnAppPause(bool paused) override;

 private:
  std::string _title = "Hey,You!!";
  std::string _text = "Hopping balls are waiting for you!!";
  std::string _channelId = "ch0";
  // The status of the identifier found at start, answered on a later frame.
  std::optional<std::shared_future<platform::NotificationStatus>> _startStatus;
  int _startId = 0;
};

}  // namespace NotificationManagerGroup

// Made once in NotificationManager.cpp (GCC 12's false -Wrestrict alarm, see VibrationManager.h).
extern template std::string CommonSceneGroup::FullTypeName<NotificationManagerGroup::NotificationManager>();
