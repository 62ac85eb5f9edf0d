/*
 * Forwards the static notification calls to one service held in a process-wide slot. Service()
 * fills an empty slot with the build's default, so whichever forwarded call comes first creates
 * it, while Install() puts another in its place. Shutdown() drains and then destroys whatever the
 * slot holds.
 */
#include "platform/notify/LocalNotifications.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebNotificationService.h"
#else
#include "platform/backend/linux/DesktopNotificationService.h"
#endif
#include "platform/core/Log.h"

namespace platform {
namespace {

std::unique_ptr<NotificationService>& Slot() {
  static auto* slot = new std::unique_ptr<NotificationService>();  // closed by Shutdown, never freed
  return *slot;
}

constexpr std::chrono::milliseconds SHUTDOWN_WAIT{4000};

}  // namespace

NotificationService& LocalNotifications::Service() {
  auto& s = Slot();
#ifdef __EMSCRIPTEN__
  if (!s) s = std::make_unique<web::WebNotificationService>();
#else
  if (!s) s = std::make_unique<DesktopNotificationService>(DesktopNotificationOptions{});
#endif
  return *s;
}

// A service already in the slot is destroyed here without a Flush().
void LocalNotifications::Install(std::unique_ptr<NotificationService> service) { Slot() = std::move(service); }

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  Service().RegisterChannel(channel);
}

int LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  return Service().Send(notification, channelId);
}

std::shared_future<NotificationStatus> LocalNotifications::CheckScheduledNotificationStatus(int id) {
  return Service().Status(id);
}

void LocalNotifications::CancelNotification(int id) { Service().Cancel(id); }

void LocalNotifications::CancelAllNotifications() { Service().CancelAll(); }

void LocalNotifications::Shutdown() {
  auto& s = Slot();
  // Looks at the slot directly, as Service() would create a service only to close it.
  if (!s) return;
  if (!s->Flush(SHUTDOWN_WAIT))
    Log::Warning("notifications: the service did not finish in time; a reminder may be lost");
  // Reached after a timed-out flush too; a later call through Service() would start a fresh one.
  s.reset();
}

}  // namespace platform
