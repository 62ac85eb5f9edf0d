// The desktop's notification service: what it asks of systemd (through a recording command
// runner), how it reads the timers' states, and the reminders it keeps itself when there is no
// user systemd.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "NotifyFakes.h"
#include "platform/assets/AssetPaths.h"
#include "platform/backend/linux/DesktopNotificationService.h"
#include "platform/core/Core.h"

namespace notifytest {
namespace {

namespace fs = std::filesystem;
using platform::DesktopNotificationService;
using platform::NotificationStatus;
using Mode = DesktopNotificationService::Mode;

// Drives the notification service against a fake command runner and a fake notifier, so that
// neither systemd nor a desktop is touched. A test sets the runner's canned answers, builds the
// service with Make, sends or cancels reminders, and then reads the recorded commands and notes.
// The service works in the background, so Flush or a status future must be waited for before the
// records are read, with this limit on the wait. Depending on the probe's answer and on the
// notifier, reminders become systemd timers or stay inside the process.
constexpr auto WAIT = std::chrono::seconds(5);

class DesktopNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the scheduled command must not depend on the test's bus
    dir = fs::temp_directory_path() / ("ballspire-notify-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Fresh fakes for each test, so recorded calls and notes start from none.
    runner = std::make_shared<RecordingRunner>();
    notifier = std::make_shared<RecordingNotifier>();
    _log = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
      if (t == platform::LogType::Warning) warnings += m + "\n";
    });
  }
  // The service goes first, while the fakes, the log listener and the folder it may still be using
  // exist.
  void TearDown() override {
    service.reset();
    platform::Log::RemoveListener(_log);
    platform::Engine::Reset();
    fs::remove_all(dir);
  }
  // The service with a user systemd (`running`) or without one.
  DesktopNotificationService& Make(bool userSystemd) {
    runner->answers["systemctl --user is-system-running"] =
        userSystemd ? RecordingRunner::Says("running\n") : RecordingRunner::Says("offline\n", 1);
    platform::DesktopNotificationOptions o;
    o.runner = runner;
    o.notifier = notifier;
    o.executable = "/opt/ballspire/ballspire";
    o.dataDir = dir.string();
    // Counting from a known number makes the ids, and so the unit names in the expected commands,
    // predictable. The count runs on when a test builds several services.
    o.nextId = [this] { return nextId++; };
    service = std::make_unique<DesktopNotificationService>(std::move(o));
    platform::NotificationChannel ch;
    ch.id = "ch0";
    // Importance 4 is expected to arrive as urgency 1, both in the systemd command and in the
    // notes the game shows itself.
    ch.importance = 4;
    service->RegisterChannel(ch);
    return *service;
  }
  // The time is relative to now, so a negative number gives a reminder that is already due.
  static platform::LocalNotification Reminder(double inSeconds, std::string title = "Hey,You!!") {
    platform::LocalNotification n;
    n.title = std::move(title);
    n.text = "Hopping balls are waiting for you!!";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = platform::DateTime::Now().AddSeconds(inSeconds);
    return n;
  }
  // Status answers through a future, because in systemd mode the answer comes from running a
  // command.
  NotificationStatus StatusOf(int id) {
    auto f = service->Status(id);
    EXPECT_EQ(f.wait_for(WAIT), std::future_status::ready);
    return f.get();
  }
  // The path is made absolute because a command started by systemd does not share the game's
  // working directory.
  static std::string Icon(const char* name) {
    return fs::absolute(platform::FindAssetFile(name, {".png"})).lexically_normal().string();
  }

  fs::path dir;
  std::shared_ptr<RecordingRunner> runner;
  std::shared_ptr<RecordingNotifier> notifier;
  std::unique_ptr<DesktopNotificationService> service;
  std::string warnings;
  int nextId = 7001;

 private:
  int _log = 0;
};

TEST_F(DesktopNotificationTest, AReminderIsATransientUserTimerRunningTheNotifyCommand) {
  auto& s = Make(true);
  const platform::LocalNotification n = Reminder(86400, "Pay $5 for 100%");
  const int id = s.Send(n, "ch0");
  // Commands are run after Send has returned, so the recorded calls are complete only once this
  // succeeds.
  ASSERT_TRUE(s.Flush(WAIT));
  EXPECT_EQ(id, 7001);
  EXPECT_EQ(s.mode(), Mode::Systemd);
  // One probe of systemd, one stop of older timers and one start of the new timer, in that order.
  ASSERT_EQ(runner->calls().size(), 3u);
  EXPECT_EQ(Join(runner->calls()[0]), "systemctl --user is-system-running");
  EXPECT_EQ(Join(runner->calls()[1]), "systemctl --user stop ballspire-reminder-*.timer")
      << "a new reminder replaces one still pending";
  // The whole argument list is compared, order included. Words before "--" are options of
  // systemd-run and those after it are the command to run later. The one-second accuracy matters
  // because systemd may otherwise delay a timer by up to a minute.
  const std::vector<std::string> expected = {"systemd-run",
                                             "--user",
                                             "--unit=ballspire-reminder-7001",
                                             "--description=Ballspire reminder",
                                             "--collect",
                                             "--quiet",
                                             "--on-calendar=" + DesktopNotificationService::CalendarUtc(n.fireTime),
                                             "--timer-property=AccuracySec=1s",
                                             "--",
                                             "/opt/ballspire/ballspire",
                                             "notify",
                                             "show",
                                             "--id",
                                             "7001",
                                             "--title",
                                             "Pay $$5 for 100%",  // "$" would name a variable
                                             "--text",
                                             "Hopping balls are waiting for you!!",
                                             "--urgency",
                                             "1",
                                             "--icon",
                                             Icon("icon_0"),
                                             "--image",
                                             Icon("icon_1"),
                                             "--data-dir",
                                             dir.string()};
  EXPECT_EQ(runner->calls()[2], expected);
  EXPECT_TRUE(notifier->shown().empty()) << "systemd shows it, not the game";
  EXPECT_EQ(s.inProcessPending(), 0u);
}

TEST_F(DesktopNotificationTest, CalendarMomentsAreWrittenInUtc) {
  EXPECT_EQ(
      DesktopNotificationService::CalendarUtc(platform::DateTime(2024, 5, 2, 12, 3, 7, platform::DateTimeKind::Utc)),
      "2024-05-02 12:03:07 UTC");
  // Close to midnight on the last day of the year the conversion can change the date and the year:
  // five hours west of UTC this moment is 2032-01-01 04:59:58.
  const platform::DateTime local(2031, 12, 31, 23, 59, 58, platform::DateTimeKind::Local);
  EXPECT_EQ(DesktopNotificationService::CalendarUtc(local),
            DesktopNotificationService::CalendarUtc(local.ToUniversalTime()));
}

TEST_F(DesktopNotificationTest, DueNowRunsOnASecondsTimer) {
  auto& s = Make(true);
  // A calendar timer for a moment a minute ago would not fire any more, so the service must switch
  // to a delay counted from now.
  s.Send(Reminder(-60), "ch0");
  ASSERT_TRUE(s.Flush(WAIT));
  ASSERT_EQ(runner->CallsStarting("systemd-run").size(), 1u);
  // The blanks on both sides make sure that the whole argument matches, not just its beginning.
  EXPECT_NE(runner->CallsStarting("systemd-run")[0].find(" --on-active=1s "), std::string::npos);
}

TEST_F(DesktopNotificationTest, StatusIsTheTimersState) {
  struct Case {
    const char* name;
    platform::CommandResult answer;
    NotificationStatus status;
  };
  // The load state separates an unknown timer from a known one, and the sub-state then separates
  // waiting from fired. "Running" already counts as delivered, since the timer has gone off. A
  // failed command says nothing about the timer, hence Unavailable and not Unknown.
  const Case cases[] = {
      {"waiting", RecordingRunner::Says("LoadState=loaded\nActiveState=active\nSubState=waiting\n"),
       NotificationStatus::Scheduled},
      {"elapsed", RecordingRunner::Says("LoadState=loaded\nActiveState=active\nSubState=elapsed\n"),
       NotificationStatus::Delivered},
      {"showing now", RecordingRunner::Says("LoadState=loaded\nActiveState=active\nSubState=running\n"),
       NotificationStatus::Delivered},
      {"no such timer", RecordingRunner::Says("LoadState=not-found\nActiveState=inactive\nSubState=dead\n"),
       NotificationStatus::Unknown},
      {"systemctl failed", RecordingRunner::Says("", 1), NotificationStatus::Unavailable},
      {"systemctl missing", platform::CommandResult{}, NotificationStatus::Unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runner for each case keeps the earlier cases' commands out of the list compared below.
    runner = std::make_shared<RecordingRunner>();
    // The key is the beginning of the command, so it answers whichever unit is asked about.
    runner->answers["systemctl --user show"] = c.answer;
    Make(true);
    // This service did not send number 5150; the id alone leads to the unit name, so reminders
    // from an earlier run of the game can be asked about too.
    EXPECT_EQ(StatusOf(5150), c.status);
    EXPECT_EQ(runner->CallsStarting("systemctl --user show"),
              std::vector<std::string>{
                  "systemctl --user show ballspire-reminder-5150.timer --property=LoadState,ActiveState,SubState"});
  }
}

TEST_F(DesktopNotificationTest, CancellingStopsTimersAndTakesShownRemindersDown) {
  auto& s = Make(true);
  // Stopping the service unit as well as the timer covers a reminder whose timer has already fired
  // and whose command is still running.
  s.Cancel(7001);
  ASSERT_TRUE(s.Flush(WAIT));
  EXPECT_EQ(
      runner->CallsStarting("systemctl --user stop"),
      std::vector<std::string>{"systemctl --user stop ballspire-reminder-7001.timer ballspire-reminder-7001.service"});
  // Two reminders the timers put on the screen while the game was away.
  DesktopNotificationService::RecordShown(dir.string(), 31);
  DesktopNotificationService::RecordShown(dir.string(), 32);
  // The ids come from the file that RecordShown wrote to the data folder, not from the service's
  // memory. The file is removed once the notes are closed, so they are not closed again next time.
  s.CancelAll();
  ASSERT_TRUE(s.Flush(WAIT));
  // The earlier Cancel also recorded a stop command, so the last one is taken.
  EXPECT_EQ(runner->CallsStarting("systemctl --user stop").back(),
            "systemctl --user stop ballspire-reminder-*.timer ballspire-reminder-*.service");
  EXPECT_EQ(notifier->closed(), (std::vector<uint32_t>{31, 32}));
  EXPECT_FALSE(fs::exists(dir / DesktopNotificationService::SHOWN_FILE));
}

TEST_F(DesktopNotificationTest, ATimerSystemdRefusesIsKeptByTheGameInstead) {
  // The command was started and ended with code 1, leaving its reason in the error text; that text
  // must reach the warning.
  runner->answers["systemd-run"] = platform::CommandResult{true, 1, "", "Failed to start transient timer unit\n"};
  auto& s = Make(true);
  const int id = s.Send(Reminder(3600), "ch0");
  ASSERT_TRUE(s.Flush(WAIT));
  EXPECT_EQ(s.inProcessPending(), 1u);
  EXPECT_NE(warnings.find("Failed to start transient timer unit"), std::string::npos) << warnings;
  // Although systemd is running, a reminder held by the game reports the same status as in the
  // mode without systemd.
  EXPECT_EQ(StatusOf(id), NotificationStatus::Unavailable);
}

TEST_F(DesktopNotificationTest, WithoutUserSystemdRemindersLiveInTheGameAndAreUnavailable) {
  struct Case {
    bool systemd, bus;
  };
  // Either lack is enough for in-process mode: no user systemd with a working bus, or a user
  // systemd without one.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.systemd ? "" : "no systemd") + (c.bus ? "" : "no bus"));
    // Both fakes are replaced before Make, so the counts of one case do not leak into the next.
    notifier = std::make_shared<RecordingNotifier>();
    notifier->available = c.bus;
    runner = std::make_shared<RecordingRunner>();
    auto& s = Make(c.systemd);
    const int soon = s.Send(Reminder(0.3), "ch0");
    EXPECT_EQ(StatusOf(soon), NotificationStatus::Unavailable);
    EXPECT_EQ(s.mode(), Mode::InProcess);
    EXPECT_TRUE(runner->CallsStarting("systemd-run").empty());
    // Polling up to a deadline ends as soon as the note appears and still tolerates a slow
    // machine.
    const auto deadline = std::chrono::steady_clock::now() + WAIT;
    while (notifier->shown().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The fake records the note even when it reports itself unavailable, so one check serves both
    // cases. It must hold before the first entry is read.
    ASSERT_EQ(notifier->shown().size(), 1u) << "shown by the game's own timer";
    const platform::DesktopNote note = notifier->shown()[0];
    EXPECT_EQ(note.title, "Hey,You!!");
    EXPECT_EQ(note.body, "Hopping balls are waiting for you!!");
    EXPECT_EQ(note.iconPath, Icon("icon_0"));
    EXPECT_EQ(note.imagePath, Icon("icon_1"));
    EXPECT_EQ(note.urgency, 1) << "a high-importance channel is normal urgency, not an alarm";
    // Away and back before the moment: nothing waits and nothing is shown; the one on the screen goes.
    s.Send(Reminder(0.5), "ch0");
    s.CancelAll();
    ASSERT_TRUE(s.Flush(WAIT));
    EXPECT_EQ(s.inProcessPending(), 0u);
    // The cancelled reminder was due after 500 milliseconds, so at 800 a surviving one would have
    // appeared as a second note.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(notifier->shown().size(), 1u);
    // Just the note that was on the screen is closed; the cancelled reminder had none.
    EXPECT_EQ(notifier->closed(), std::vector<uint32_t>{101});
    // Make builds the new service before it drops the old one, so without this two services would
    // be alive together in the second round.
    service.reset();
  }
}

}  // namespace
}  // namespace notifytest
