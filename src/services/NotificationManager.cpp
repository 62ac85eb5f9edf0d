// Home of FullTypeName<NotificationManager>, with GCC 12's false -Wrestrict alarm (bug 105329)
// silenced for this file only.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "services/NotificationManager.h"

#include "content/AssetCatalogue.h"
#include "platform/storage/Prefs.h"

namespace NotificationManagerGroup {

using platform::LocalNotifications;
using platform::NotificationStatus;
using platform::Prefs;

platform::NotificationChannel NotificationManager::Channel() const {
  platform::NotificationChannel c;
  c.id = _channelId;
  c.name = "Name";
  c.description = "Description";
  c.importance = 4;  // high
  c.canBypassDnd = c.canShowBadge = c.enableLights = c.enableVibration = false;
  c.lockScreenVisibility = 0;
  return c;
}

// The fire time counts from the `now` passed in, so the caller decides the moment of departure.
platform::LocalNotification NotificationManager::Reminder(platform::DateTime now) const {
  platform::LocalNotification n;
  n.title = _title;
  n.text = _text;
  n.smallIcon = catalogue::NOTIFY_SMALL_ICON;
  n.largeIcon = catalogue::NOTIFY_LARGE_ICON;
  n.fireTime = now.AddSeconds(platform::IsDebugBuild() ? FIRE_SECONDS_DEBUG : FIRE_SECONDS);
  return n;
}

// An instance that KeepUnique turns down stops here, before it registers the channel.
void NotificationManager::OnCreate() {
  if (!KeepUnique()) return;
  LocalNotifications::RegisterNotificationChannel(Channel());
}

// Without a saved key there is no earlier reminder to ask about, and _startStatus stays empty,
// which keeps OnTick idle.
void NotificationManager::OnStart() {
  if (!Prefs::HasKey(PPK_SEND_ID)) return;
  // The key goes now, whatever the answer; the status only decides whether that one is cancelled.
  _startId = Prefs::GetInt(PPK_SEND_ID, 0);
  _startStatus = LocalNotifications::CheckScheduledNotificationStatus(_startId);
  Prefs::DeleteKey(PPK_SEND_ID);
  Prefs::Save();
}

// A wait of zero seconds only polls, so a slow answer never holds up a frame. The status is
// dropped once read, so each start acts on it at most once.
void NotificationManager::OnTick() {
  if (!_startStatus || _startStatus->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  if (_startStatus->get() == NotificationStatus::Unavailable) LocalNotifications::CancelNotification(_startId);
  _startStatus.reset();
}

// SendNotification returns the identifier that OnStart looks up in the next run, so it is saved
// straight away: the game may not come back from the background.
void NotificationManager::OnAppPause(bool paused) {
  if (!paused) {
    LocalNotifications::CancelAllNotifications();
    return;
  }
  const int id = LocalNotifications::SendNotification(Reminder(platform::DateTime::Now()), _channelId);
  Prefs::SetInt(PPK_SEND_ID, id);
  Prefs::Save();
}

}  // namespace NotificationManagerGroup

// The header declares this instantiation extern, so other files that include it rely on this
// definition; without it they would fail to link.
template std::string CommonSceneGroup::FullTypeName<NotificationManagerGroup::NotificationManager>();
