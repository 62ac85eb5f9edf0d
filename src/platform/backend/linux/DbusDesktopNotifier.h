#pragma once
// The freedesktop notification interface (org.freedesktop.Notifications) on the session D-Bus,
// through sd-bus. Each call opens its own connection, so one notifier may serve one thread at a
// time and no connection is held between reminders.
#include "platform/backend/linux/DesktopNotifier.h"

namespace platform {

class DbusDesktopNotifier : public DesktopNotifier {
 public:
  static constexpr int CALL_TIMEOUT_MS = 5000;

  bool Available() override;
  std::optional<uint32_t> Show(const DesktopNote& note, std::string* error) override;
  void Close(uint32_t id) override;
};

}  // namespace platform
