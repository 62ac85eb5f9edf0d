// The come-back reminder's manager against a service that records what it is asked.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/storage/Prefs.h"
#include "services/NotificationManager.h"

namespace {

using NotificationManagerGroup::NotificationManager;
using platform::LocalNotification;
using platform::NotificationStatus;
using platform::Prefs;

// Each call is answered on the spot, without a thread, so the lists can be checked straight after
// the engine call that filled them.
class RecordingService : public platform::NotificationService {
 public:
  std::vector<platform::NotificationChannel> channels;
  std::vector<std::pair<LocalNotification, std::string>> sent;
  std::vector<int> cancelled, statusAsked;
  int cancelAll = 0;
  NotificationStatus answer = NotificationStatus::Unknown;
  // Send gives this out and then raises it, so the first reminder is 41 and the second 42.
  int nextId = 41;

  void RegisterChannel(const platform::NotificationChannel& c) override { channels.push_back(c); }
  int Send(const LocalNotification& n, const std::string& channel) override {
    sent.emplace_back(n, channel);
    return nextId++;
  }
  std::shared_future<NotificationStatus> Status(int id) override {
    statusAsked.push_back(id);
    std::promise<NotificationStatus> p;
    // Fulfilled before the future is handed out, so whoever asks finds the answer ready and get()
    // does not block; the shared state outlives this promise.
    p.set_value(answer);
    return p.get_future().share();
  }
  void Cancel(int id) override { cancelled.push_back(id); }
  void CancelAll() override { ++cancelAll; }
  bool Flush(std::chrono::milliseconds) override { return true; }
};

class NotificationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    Prefs::DeleteAll();
    auto s = std::make_unique<RecordingService>();
    // Taken before the move, since s is empty afterwards; the tests read the recordings through
    // this pointer.
    service = s.get();
    platform::LocalNotifications::Install(std::move(s));
  }
  void TearDown() override {
    platform::Engine::Reset();
    platform::LocalNotifications::Install(nullptr);
    Prefs::DeleteAll();
  }
  NotificationManager* Make() {
    auto* m = platform::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    Frame();
    return m;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(1.0f / 60.0f);
  }
  RecordingService* service = nullptr;
};

TEST_F(NotificationManagerTest, RegistersItsChannelOnceAndADuplicateGoes) {
  NotificationManager* first = Make();
  // Held as a Ref because the duplicate destroys itself: the handle then tests false, where a raw
  // pointer would dangle.
  platform::Ref<NotificationManager> second(platform::GameObject::Create("Copy")->AddComponent<NotificationManager>());
  Frame();
  ASSERT_EQ(service->channels.size(), 1u);
  const platform::NotificationChannel& c = service->channels[0];
  EXPECT_EQ(c.id, "ch0");
  EXPECT_EQ(c.name, "Name");
  EXPECT_EQ(c.description, "Description");
  EXPECT_EQ(c.importance, 4);
  EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
  EXPECT_EQ(c.lockScreenVisibility, 0);
  EXPECT_TRUE(c.vibrationPattern.empty());
  EXPECT_FALSE(second) << "the second one removed itself";
  EXPECT_EQ(NotificationManager::Instance(), first);
}

TEST_F(NotificationManagerTest, LeavingSchedulesOneReminderAndReturningCancelsThemAll) {
  Make();
  const platform::DateTime before = platform::DateTime::Now();
  platform::Engine::Get().SetAppPaused(true);
  ASSERT_EQ(service->sent.size(), 1u);
  // These names refer into the sent list. The second departure below appends to that list and may
  // move its storage, so read them only before it.
  const auto& [n, channel] = service->sent[0];
  EXPECT_EQ(channel, "ch0");
  EXPECT_EQ(n.title, "Hey,You!!");
  EXPECT_EQ(n.text, "Hopping balls are waiting for you!!");
  EXPECT_EQ(n.smallIcon, "icon_0");
  EXPECT_EQ(n.largeIcon, "icon_1");
  // 15 seconds in a debug build (the sanitizer build is one), a day otherwise.
  const double expected = platform::IsDebugBuild() ? 15.0 : 86400.0;
  // The time in before was taken ahead of the pause, so the difference is the delay plus what the
  // call took. With 15 seconds expected, 13 to 17 pass.
  EXPECT_NEAR((n.fireTime - before).TotalSeconds(), expected, 2.0);
  EXPECT_EQ(Prefs::GetInt(NotificationManager::PPK_SEND_ID, 0), 41) << "the identifier is kept";
  EXPECT_EQ(service->cancelAll, 0);

  platform::Engine::Get().SetAppPaused(false);
  EXPECT_EQ(service->cancelAll, 1);
  EXPECT_TRUE(Prefs::HasKey(NotificationManager::PPK_SEND_ID)) << "left until the next start";
  platform::Engine::Get().SetAppPaused(true);
  EXPECT_EQ(Prefs::GetInt(NotificationManager::PPK_SEND_ID, 0), 42) << "overwritten by the next departure";
}

TEST_F(NotificationManagerTest, AStartRemovesTheStoredIdAndCancelsOnlyWhatCannotBeTold) {
  struct Case {
    NotificationStatus status;
    bool cancelled;
  };
  // Only Unavailable leads to Cancel(77); for the other three answers the cancelled list must stay
  // empty.
  const Case cases[] = {{NotificationStatus::Unavailable, true},
                        {NotificationStatus::Unknown, false},
                        {NotificationStatus::Scheduled, false},
                        {NotificationStatus::Delivered, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // Each case needs an empty recorder and empty prefs, so the fixture is set up and torn down by
    // hand inside the loop, on top of the round gtest makes around the whole test.
    SetUp();
    service->answer = c.status;
    // Must be stored before Make, because the manager looks for the key when it starts.
    Prefs::SetInt(NotificationManager::PPK_SEND_ID, 77);
    Make();
    EXPECT_FALSE(Prefs::HasKey(NotificationManager::PPK_SEND_ID)) << "always removed at start";
    Frame();
    EXPECT_EQ(service->statusAsked, std::vector<int>{77});
    EXPECT_EQ(service->cancelled, c.cancelled ? std::vector<int>{77} : std::vector<int>{});
    EXPECT_EQ(service->cancelAll, 0);
    TearDown();
  }
  // Without a stored identifier nothing is asked.
  SetUp();
  // The fresh SetUp emptied the prefs, so the manager finds no key; gtest's own TearDown ends this
  // last round.
  Make();
  Frame();
  EXPECT_TRUE(service->statusAsked.empty());
}

}  // namespace
