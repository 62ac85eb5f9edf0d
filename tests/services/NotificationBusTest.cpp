// Reminders on a real session bus: the test starts a bus of its own (dbus-run-session runs this
// program again inside it) with the tests' own notification server on it. Then the systemd path
// for real, where this machine has a user systemd, and the `notify` command's answers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "NotifyFakes.h"
#include "TestNotificationServer.h"
#include "platform/assets/AssetPaths.h"
#include "platform/backend/linux/DbusDesktopNotifier.h"
#include "platform/backend/linux/DesktopNotificationService.h"
#include "platform/core/Core.h"

namespace notifytest {
namespace {

namespace fs = std::filesystem;
using platform::DesktopNotificationService;
using platform::NotificationStatus;
using platform::ProcessCommandRunner;

constexpr const char* INNER = "BALLSPIRE_TEST_ON_OWN_BUS";

// The desktop service on this bus, told there is no user systemd, noting shown reminders in `dir`.
std::unique_ptr<DesktopNotificationService> WithoutSystemd(const fs::path& dir) {
  auto runner = std::make_shared<RecordingRunner>();
  runner->answers["systemctl --user is-system-running"] = RecordingRunner::Says("offline\n", 1);
  platform::DesktopNotificationOptions o;
  o.runner = runner;
  o.dataDir = dir.string();
  return std::make_unique<DesktopNotificationService>(std::move(o));
}

bool Installed(const char* program) {
  return ProcessCommandRunner().Run({"sh", "-c", std::string("command -v ") + program}).exitCode == 0;
}

TEST(NotificationBusTest, RemindersReachTheDesktopOverTheSessionBus) {
  if (getenv(INNER)) GTEST_SKIP() << "this is the inner run";
  if (!Installed("dbus-run-session")) GTEST_SKIP() << "dbus-run-session is not installed (package dbus-daemon)";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  setenv(INNER, "1", 1);
  const platform::CommandResult r =
      ProcessCommandRunner(std::chrono::seconds(60))
          .Run({"dbus-run-session", "--", self, "--gtest_filter=NotificationBusTest.OnTheTestsOwnBus"});
  unsetenv(INNER);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[       OK ] NotificationBusTest.OnTheTestsOwnBus"), std::string::npos) << r.out << r.err;
}

TEST(NotificationBusTest, OnTheTestsOwnBus) {
  if (!getenv(INNER)) GTEST_SKIP() << "runs inside the bus the test above starts";
  TestNotificationServer server;
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  const std::string icon = fs::absolute(platform::FindAssetFile("icon_0", {".png"})).lexically_normal().string();
  const std::string image = fs::absolute(platform::FindAssetFile("icon_1", {".png"})).lexically_normal().string();

  // 1. One notification as the desktop sees it.
  platform::DbusDesktopNotifier desktop;
  ASSERT_TRUE(desktop.Available());
  auto id = desktop.Show({"Hey,You!!", "Hopping balls are waiting for you!!", icon, image, 1}, &error);
  ASSERT_TRUE(id) << error;
  ASSERT_EQ(server.received().size(), 1u);
  TestNotificationServer::Received n = server.received()[0];
  EXPECT_EQ(*id, n.id);
  EXPECT_EQ(n.appName, "Ballspire");
  EXPECT_EQ(n.summary, "Hey,You!!");
  EXPECT_EQ(n.body, "Hopping balls are waiting for you!!");
  EXPECT_EQ(n.appIcon, "file://" + icon);
  EXPECT_EQ(n.hints["image-path"], "file://" + image);
  EXPECT_EQ(n.hints["urgency"], "1");
  EXPECT_EQ(n.hints["desktop-entry"], platform::APP_ID);
  EXPECT_EQ(n.expire, -1);

  // 2. No user systemd: the service keeps the reminder and shows it at its moment; one cancelled
  // before its moment never shows, and cancelling all takes down what is on the screen.
  const fs::path dir = fs::temp_directory_path() / ("ballspire-bus-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    auto owned = WithoutSystemd(dir);
    DesktopNotificationService& service = *owned;
    platform::LocalNotification reminder{"Come back!", "Your towers are waiting", "icon_0", "icon_1",
                                         platform::DateTime::Now().AddSeconds(0.5)};
    service.Send(reminder, "ch0");
    ASSERT_TRUE(server.WaitFor(2)) << "the reminder came at its moment";
    EXPECT_EQ(server.received()[1].summary, "Come back!");
    EXPECT_EQ(server.received()[1].hints["image-path"], "file://" + image);
    reminder.fireTime = platform::DateTime::Now().AddSeconds(0.5);
    service.Send(reminder, "ch0");
    service.CancelAll();
    ASSERT_TRUE(service.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(server.closed(), std::vector<uint32_t>{server.received()[1].id});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(server.received().size(), 2u) << "the cancelled one never showed";
  }

  // 3. What a timer runs: `ballspire notify show` puts it up and notes it, so that the game's
  // return takes it down.
  const platform::CommandResult shown =
      ProcessCommandRunner().Run({BALLSPIRE_BINARY, "notify", "show", "--id", "9", "--title", "Hey,You!!", "--text",
                                  "From the timer", "--icon", icon, "--image", image, "--data-dir", dir.string()});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  ASSERT_EQ(server.received().size(), 3u);
  EXPECT_EQ(server.received()[2].body, "From the timer");
  std::ifstream noted(dir / DesktopNotificationService::SHOWN_FILE);
  uint32_t notedId = 0;
  noted >> notedId;
  EXPECT_EQ(notedId, server.received()[2].id);
  {
    auto service = WithoutSystemd(dir);
    service->CancelAll();
    ASSERT_TRUE(service->Flush(std::chrono::seconds(5)));
  }
  EXPECT_EQ(server.closed().back(), server.received()[2].id);
  EXPECT_FALSE(fs::exists(dir / DesktopNotificationService::SHOWN_FILE));
  fs::remove_all(dir);
}

// The real thing where this machine has it: a user systemd runs the timer, which runs the game's
// notify command. (It stops every pending Ballspire reminder of the user when it is done.)
TEST(SystemdReminderTest, ARealUserTimerFiresAndIsCancelled) {
  ProcessCommandRunner runner;
  const platform::CommandResult state = runner.Run({"systemctl", "--user", "is-system-running"});
  if (!state.started || !DesktopNotificationService::UserManagerRunning(state.out))
    GTEST_SKIP() << "no user systemd here (is-system-running: " << state.out << state.err << ")";
  platform::DesktopNotificationOptions o;
  o.executable = BALLSPIRE_BINARY;
  auto notifier = std::make_shared<RecordingNotifier>();  // the game's own showing is not under test
  o.notifier = notifier;
  const fs::path dir = fs::temp_directory_path() / ("ballspire-systemd-" + std::to_string(getpid()));
  fs::create_directories(dir);
  o.dataDir = dir.string();
  DesktopNotificationService service(std::move(o));
  platform::LocalNotification n{"Ballspire test", "A test reminder", "icon_0", "icon_1",
                                platform::DateTime::Now().AddSeconds(4)};
  const int id = service.Send(n, "ch0");
  ASSERT_TRUE(service.Flush(std::chrono::seconds(10)));
  ASSERT_EQ(service.mode(), DesktopNotificationService::Mode::Systemd);
  auto status = [&] { return service.Status(id).get(); };
  EXPECT_EQ(status(), NotificationStatus::Scheduled);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (status() == NotificationStatus::Scheduled && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(status(), NotificationStatus::Delivered);
  service.CancelAll();
  ASSERT_TRUE(service.Flush(std::chrono::seconds(10)));
  EXPECT_EQ(status(), NotificationStatus::Unknown);
  fs::remove_all(dir);
}

TEST(NotifyCommandTest, AnswersAPlayerAtTheTerminal) {
  ProcessCommandRunner runner;
  const platform::CommandResult list = runner.Run({BALLSPIRE_BINARY, "notify", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_FALSE(list.out.empty()) << "either the pending reminders or why there are none outside the game";
  EXPECT_EQ(runner.Run({BALLSPIRE_BINARY, "notify", "cancel"}).exitCode, 2) << "needs --id N or --all";
  EXPECT_EQ(runner.Run({BALLSPIRE_BINARY, "notify", "show", "--text", "no title"}).exitCode, 2);
  EXPECT_EQ(runner.Run({BALLSPIRE_BINARY, "notify", "sing"}).exitCode, 2);
}

}  // namespace
}  // namespace notifytest
