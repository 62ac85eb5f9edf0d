#pragma once
// Local notifications on a Linux desktop. A reminder is a transient systemd user timer
// ("ballspire-reminder-<id>.timer") that runs `ballspire notify show ...` at its moment, so it is
// shown even when the game has quit; the timer's state answers the status query (waiting:
// scheduled; elapsed or its service running: delivered; no such timer: unknown), and stopping
// the timers cancels them. Showing goes through the freedesktop notification interface on the
// session D-Bus. Where there is no user systemd or no session bus, every status is "unavailable"
// and the reminders are timers of this process, shown only if the game still runs then.
// The game has one kind of reminder, so a newly scheduled one replaces any still pending: on the
// desktop the game quits far more often than it is sent away, and each start would otherwise
// leave the last departure's reminder waiting beside the next one.
//
// All the work (running systemd's tools, talking to the bus, the in-process timers) is done on
// one worker thread; the calls only queue it. What the worker has to say goes to the log on the
// frame thread, at the engine's next frame end or the next call.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/linux/CommandRunner.h"
#include "platform/backend/linux/DesktopNotifier.h"
#include "platform/core/Log.h"
#include "platform/notify/LocalNotifications.h"

namespace platform {

struct DesktopNotificationOptions {
  std::shared_ptr<CommandRunner> runner;      // null: child processes (systemd-run, systemctl)
  std::shared_ptr<DesktopNotifier> notifier;  // null: the session D-Bus
  std::string executable;                     // the game's binary; "": this process's own
  std::string dataDir;                        // where shown reminders are noted; "": the save's folder
  std::function<int()> nextId;                // null: random positive identifiers
};

class DesktopNotificationService : public NotificationService {
 public:
  static constexpr const char* UNIT_PREFIX = "ballspire-reminder-";
  // In the data folder: the desktop's identifiers of reminders `notify show` put up, one a line,
  // so that the game can take them down again when it returns.
  static constexpr const char* SHOWN_FILE = "reminders-shown";

  explicit DesktopNotificationService(DesktopNotificationOptions options);
  ~DesktopNotificationService() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const LocalNotification& notification, const std::string& channelId) override;
  std::shared_future<NotificationStatus> Status(int id) override;
  void Cancel(int id) override;
  void CancelAll() override;
  bool Flush(std::chrono::milliseconds limit) override;

  // Whether reminders outlive the game here; known after the first call has been worked (Flush).
  enum class Mode { Unknown, Systemd, InProcess };
  Mode mode() const;
  // Reminders of this process still waiting for their moment.
  size_t inProcessPending() const;

  // The pieces, for `ballspire notify` and for tests.
  static std::string UnitName(int id);  // "ballspire-reminder-<id>"
  // A moment as a systemd calendar event in UTC: "2024-05-02 12:03:07 UTC".
  static std::string CalendarUtc(DateTime moment);
  // An argument of a command systemd runs: "$" would name a variable, so it is doubled.
  static std::string ExecArgument(const std::string& text);
  // `systemctl show` output (LoadState=, ActiveState=, SubState= lines) as a status.
  static NotificationStatus StatusFromUnit(const std::string& showOutput);
  // Whether `systemctl --user is-system-running` printed a state of a running user manager.
  static bool UserManagerRunning(const std::string& output);
  static void RecordShown(const std::string& dataDir, uint32_t desktopId);

 private:
  struct Pending {
    DesktopNote note;
    std::chrono::system_clock::time_point fire;
  };

  void Post(std::function<void()> job);
  void Run();
  void Probe();
  void Schedule(int id, const DesktopNote& note, DateTime fire, const std::vector<std::string>& command);
  void ShowNow(int id, const DesktopNote& note);
  void CloseShown(const std::string& dataDir);
  void Say(LogType type, std::string message);  // from the worker too
  std::vector<std::string> ShowCommand(int id, const DesktopNote& note, const std::string& dataDir) const;
  std::string DataDir() const;
  int NextId();

  DesktopNotificationOptions _options;
  std::map<std::string, NotificationChannel> _channels;  // frame thread only

  mutable std::mutex _m;
  std::condition_variable _wake, _idle;
  std::deque<std::function<void()>> _jobs;
  std::map<int, Pending> _timers;  // in-process reminders by identifier
  std::map<int, uint32_t> _shown;  // in-process reminders on the screen: desktop identifiers
  Mode _mode = Mode::Unknown;
  bool _busy = false, _stop = false, _finished = false;
  std::thread _worker;
};

}  // namespace platform
