/*
 * Checks that one component of a singleton type stays live, using a small service that calls
 * KeepUnique on creation. The tests follow the instance from a failed lookup, through creation and
 * destruction, to a duplicate and a scene change, each on a fresh engine.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {
// A unique service as the shell's layers are made.
class TestService : public SingletonBehaviour<TestService> {
 public:
  bool kept = false;

 protected:
  void OnCreate() override { kept = KeepUnique(); }
};
// Fills the instance slot of TestService, as it has none of its own.
class TestDerived : public TestService {};
}  // namespace CommonSceneGroup

using namespace platform;
using CommonSceneGroup::TestService;

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Log::ResetErrorCount();
  }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(SingletonTest, MissingInstanceLogsTheFullTypeName) {
  std::string seen;
  int id = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Error) seen = m;
  });
  EXPECT_EQ(TestService::Instance(), nullptr);
  // The listener holds a reference to the local string, so it must go before the test returns.
  Log::RemoveListener(id);
  EXPECT_EQ(seen, "CommonSceneGroup.TestServiceis nothing");
  EXPECT_FALSE(TestService::IsExist());
}

TEST_F(SingletonTest, InstanceIsCachedFoundAmongActiveAndDerivedAndClearedOnDestruction) {
  GameObject::Create("off", nullptr, false)->AddComponent<TestService>();
  EXPECT_FALSE(TestService::IsExist()) << "IsExist never searches";
  auto* d = GameObject::Create("on")->AddComponent<CommonSceneGroup::TestDerived>();
  EXPECT_TRUE(TestService::IsExist()) << "its own creation asked for Instance";
  EXPECT_EQ(TestService::Instance(), d);
  Destroy(&d->gameObject());
  Engine::Get().Frame(0.016f);
  EXPECT_FALSE(TestService::IsExist());
}

TEST_F(SingletonTest, DuplicateRemovesOnlyItsComponent) {
  auto* first = GameObject::Create("first")->AddComponent<TestService>();
  auto* dupObj = GameObject::Create("dup");
  auto* dup = dupObj->AddComponent<TestService>();
  // The plain pointer cannot be used once the next scene has replaced the object, so the Ref is
  // what gets asked afterwards.
  Ref<GameObject> dupRef(dupObj);
  EXPECT_TRUE(first->kept);
  EXPECT_FALSE(dup->kept);
  // The duplicate could still be read above; its component is gone after this frame.
  Engine::Get().Frame(0.016f);
  EXPECT_TRUE(dupObj->IsAlive());
  EXPECT_EQ(dupObj->GetComponent<TestService>(), nullptr);
  EXPECT_EQ(TestService::Instance(), first);
  // The instance survives a single scene load.
  SceneManager::Register("Next", [] {});
  SceneManager::LoadScene("Next");
  Engine::Get().Frame(0.016f);
  EXPECT_EQ(TestService::Instance(), first);
  EXPECT_FALSE(dupRef) << "the duplicate's object was not kept";
  EXPECT_EQ(Log::ErrorCount(), 0);
}
