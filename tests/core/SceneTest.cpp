/*
 * Checks how scenes are loaded and replaced. Each scene is a registered function that builds
 * marker objects, and the tests look for those by name to see what exists. LoadScene only records
 * a request; the next Frame() carries it out, so each test runs a frame before it looks for the
 * result.
 */
#include "core/EngineFixture.h"

using namespace platform;

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base reset runs first, so that it can't undo the registrations below.
    EngineTest::SetUp();
    SceneManager::Register("A", [] { GameObject::Create("a-root"); });
    SceneManager::Register("B", [] { GameObject::Create("b-root"); });
    SceneManager::Register("Extra", [] { GameObject::Create("extra-root"); });
  }
  bool Has(const char* name) { return Engine::Get().FindObject(name) != nullptr; }
};

TEST_F(SceneTest, LoadsHappenAtTheLoadingPoint) {
  SceneManager::LoadScene("A");
  EXPECT_FALSE(Has("a-root"));
  Frame();
  EXPECT_TRUE(Has("a-root"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
}

TEST_F(SceneTest, SingleReplacesEverythingButKeptObjects) {
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  Frame();
  // Both objects are made after the loads, outside a scene's builder. The single load removes
  // "runtime" and spares "kept" with its child, which was not marked itself.
  auto* kept = GameObject::Create("kept");
  GameObject::Create("kept-child", &kept->transform());
  DontDestroyOnLoad(kept);
  GameObject::Create("runtime");
  EXPECT_TRUE(Has("a-root") && Has("extra-root"));
  SceneManager::LoadScene("B");
  Frame();
  EXPECT_TRUE(Has("b-root"));
  EXPECT_FALSE(Has("a-root") || Has("extra-root") || Has("runtime"));
  EXPECT_TRUE(Has("kept") && Has("kept-child"));
  EXPECT_EQ(Engine::Get().loadedSceneNames(), std::vector<std::string>{"B"});
}

TEST_F(SceneTest, AdditiveLoadRequestedWhileBuildingCompletesInTheSameLoadingPoint) {
  SceneManager::Register("Main", [&] {
    auto* r = GameObject::Create("main")->AddComponent<Recorder>("main", &j);
    // Assigning this after AddComponent works only because creation is held back while a scene is
    // built; otherwise OnCreate would have run without it and "Extra" would not load.
    r->onCreate = [] { SceneManager::LoadScene("Extra", LoadSceneMode::Additive); };
  });
  SceneManager::LoadScene("Main");
  Frame();
  EXPECT_TRUE(Has("extra-root")) << "the extra scene must exist before the next frame's starts";
  EXPECT_TRUE(SceneManager::IsLoaded("Main"));
  EXPECT_TRUE(SceneManager::IsLoaded("Extra"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  // The error count is shared by the whole process, so earlier errors must be cleared before
  // counting.
  Log::ResetErrorCount();
  SceneManager::LoadScene("A");
  Frame();
  SceneManager::LoadScene("Nope");
  Frame();
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_TRUE(Has("a-root"));
}
