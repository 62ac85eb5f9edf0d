// The title and tower select as a player meets them, headless: the game scene with its title
// (no pictures or models), the common scene under it, a save folder of its own.
#include <cmath>
#include <memory>
#include <string>

#include "progression/Game07SceneFixture.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"
#include "shell/ConnectionErrorLayer.h"
#include "ui/KeyFocusRing.h"
#include "ui/SnapScrollRect.h"

using namespace platform;
using Game07SceneGroup::Game07HeadlessRace;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;

namespace {

TEST_F(Game07SceneTest, ANewPlayerSeesTheFourLockedTowersAndCannotPlayThem) {
  Game07Scene* s = Scene();
  EXPECT_EQ(Game07Scene::stageIdx(), 0);
  EXPECT_EQ(Game07Scene::openStageIdxMax(), 0);
  EXPECT_EQ(s->_textRank->text(), "RANK 1");
  EXPECT_FALSE(LockShown(0));
  const char* labels[5] = {"", "REACH RANK 3\nTO UNLOCK\nTHIS TOWER", "REACH RANK 5\nTO UNLOCK\nTHIS TOWER",
                           "REACH RANK 10\nTO UNLOCK\nTHIS TOWER", "REACH RANK 20\nTO UNLOCK\nTHIS TOWER"};
  for (int k = 1; k < Game07Scene::STAGE_MAX; ++k) {
    EXPECT_TRUE(LockShown(k)) << k;
    EXPECT_EQ(s->_textUnlockTowers[k]->text(), labels[k]);
  }
  Frame();
  EXPECT_TRUE(s->_btnPlay->interactable()) << "tower 0 is open";

  // Paged onto tower 1 (the arrow at the right edge) and resting there: Play stays dead, and a
  // press does nothing.
  Tap("ArrowR");
  ASSERT_TRUE(RunUntil([] { return AtRestOn(1); }));
  Frame();
  EXPECT_FALSE(s->_btnPlay->interactable());
  Tap(scenes::GAME07_BUTTON_PLAY);
  Frame(5);
  EXPECT_TRUE(s->IsTitleIdle());
  EXPECT_TRUE(Game07Manager::Get()->IsPlayEnd());
}

TEST_F(Game07SceneTest, TheTowerTheListSettlesOnIsSavedAndTheNextStartOpensOnIt) {
  // A page at a time with the keys: while the list glides nothing is saved; the page it comes to
  // rest on is (and flushed at once).
  for (int page = 1; page <= 2; ++page) {
    Key(KeyCode::Right);
    ASSERT_FALSE(List()->isSnapFit()) << "still gliding";
    bool savedWhileMoving = false;
    ASSERT_TRUE(RunUntil([&] {
      savedWhileMoving = savedWhileMoving || (!List()->isSnapFit() && LocalUserData::_g07SelStgIdx != page - 1);
      return AtRestOn(page);
    }));
    Frame(2);
    EXPECT_FALSE(savedWhileMoving);
    EXPECT_EQ(LocalUserData::_g07SelStgIdx, page);
  }

  Start();  // the next start, from the file
  EXPECT_EQ(Game07Scene::stageIdx(), 2);
  EXPECT_EQ(List()->GetScrollPrm(), 2.0f);
  EXPECT_EQ(Scene()->_cameraGame->transform().position(), Scene()->cameraPos(2));
}

TEST_F(Game07SceneTest, ARaceThatOpensATowerBringsTheTitleBackOnIt) {
  StartWith(4, 6990, 1);
  Game07Scene* s = Scene();
  ASSERT_EQ(Game07Scene::openStageIdxMax(), 1);
  ASSERT_TRUE(LockShown(2));
  Tap(scenes::GAME07_BUTTON_PLAY);
  ASSERT_TRUE(s->IsPlaying());
  EXPECT_FALSE(Shown(s->_gobjTitleLayer));
  for (int k = 0; k < Game07Scene::STAGE_MAX; ++k) EXPECT_EQ(Shown(&s->_trTowers[k]->gameObject()), k == 1) << k;
  Game07Manager* m = Game07Manager::Get();
  const Vec3 base = m->transform().position(), tower = s->_trTowers[1]->position();
  EXPECT_EQ(base, Vec3(tower.x, 0.0f, tower.z)) << "the race is run on tower 1";

  // The race's experience lifts the rank to 5, which opens tower 2.
  ASSERT_TRUE(RunUntil([&] { return m->IsRaceStarted(); }));
  Frame();
  EXPECT_FALSE(Shown(&s->_trTowers[1]->gameObject())) << "inside the race's own core from the start";
  EXPECT_TRUE(s->AddExp(10));
  EXPECT_EQ(s->GetRankExp_rank(), 5);
  EXPECT_EQ(Game07Scene::openStageIdxMax(), 2);
  ASSERT_TRUE(RunUntil(
      [&] {
        Game07HeadlessRace::AnswerResult(m);  // the result screens, declined
        return s->IsTitleIdle();
      },
      60 * 120))
      << "the player's ball falls in the end";

  EXPECT_EQ(Game07Scene::stageIdx(), 2);
  EXPECT_EQ(List()->GetScrollPrm(), 2.0f);
  EXPECT_FALSE(LockShown(2));
  EXPECT_TRUE(LockShown(3));
  for (int k = 0; k < Game07Scene::STAGE_MAX; ++k) EXPECT_TRUE(Shown(&s->_trTowers[k]->gameObject())) << k;
  EXPECT_EQ(s->_textRank->text(), "RANK 5");
  EXPECT_EQ(LocalUserData::_g07SelStgIdx, 1) << "saved once the list is moved, or with the next race";
  EXPECT_EQ(LocalUserData::_g07Rank, 5);
  Frame();
  EXPECT_TRUE(s->_btnPlay->interactable());
}

TEST_F(Game07SceneTest, TheButtonsDoNothingWhileTheListMoves) {
  StartWith(20, 0);
  struct Case {
    const char* button;
    bool (*opened)(Game07Scene*);
  };
  const Case cases[] = {
      {scenes::GAME07_BUTTON_PLAY, [](Game07Scene* s) { return s->IsPlaying(); }},
      {scenes::GAME07_BUTTON_SKIN, [](Game07Scene* s) { return Shown(s->_gobjSkinLayer); }},
      {scenes::GAME07_BUTTON_OPTION, [](Game07Scene* s) { return Shown(s->_gobjOptionLayer); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Start();
    Key(Game07Scene::stageIdx() < 2 ? KeyCode::Right : KeyCode::Left);
    ASSERT_FALSE(List()->isSnapFit());
    ButtonNamed(c.button)->onClick.Invoke();
    Frame(2);
    EXPECT_FALSE(c.opened(Scene()));
    EXPECT_TRUE(Scene()->IsTitleIdle());
    ASSERT_TRUE(RunUntil([] { return List()->isSnapFit(); }));
    Frame();
    ButtonNamed(c.button)->onClick.Invoke();
    Frame(2);
    EXPECT_TRUE(c.opened(Scene())) << "at rest it acts";
  }
  // The skin and option layers lead back to the title (their back buttons, or the back key).
  Start();
  Tap(scenes::GAME07_BUTTON_SKIN);
  ASSERT_TRUE(Shown(Scene()->_gobjSkinLayer));
  EXPECT_FALSE(Shown(Scene()->_gobjTitleLayer));
  Key(KeyCode::Escape);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsTitleIdle(); }));
  EXPECT_FALSE(Shown(Scene()->_gobjSkinLayer));
  EXPECT_TRUE(Shown(Scene()->_gobjTitleLayer));
}

TEST_F(Game07SceneTest, OfflinePlayShowsTheConnectionErrorAndTheTitleStays) {
  AppSettings offline = settings;
  offline.probeUrl = "file:///nonexistent/probe.html";
  AppSettings::SetCurrent(offline);
  Tap(scenes::GAME07_BUTTON_PLAY);
  Frame(3);
  using CommonSceneGroup::ConnectionErrorLayer;
  ASSERT_TRUE(ConnectionErrorLayer::IsExist());
  EXPECT_TRUE(ConnectionErrorLayer::Instance()->gameObject().activeSelf());
  EXPECT_TRUE(Scene()->IsTitleIdle());
  EXPECT_TRUE(Game07Manager::Get()->IsPlayEnd());
  Key(KeyCode::Escape);
  EXPECT_TRUE(Scene()->IsTitleIdle()) << "nothing behind the modal layer answers the back key";
}

TEST_F(Game07SceneTest, TheBackKeyOpensTheQuitDialogWhoseFirstButtonEndsTheGame) {
  Game07Scene* s = Scene();
  Key(KeyCode::Escape);
  ASSERT_TRUE(s->IsQuitDlgOpen());
  Frame();
  EXPECT_TRUE(Shown(s->_gobjQuitDlgLayer));
  Tap(scenes::GAME07_BUTTON_QUIT_NO);
  Frame();
  EXPECT_TRUE(s->IsTitleIdle());
  EXPECT_FALSE(Shown(s->_gobjQuitDlgLayer));

  // The pad's B opens it as well, and a second back closes it again.
  Key(KeyCode::GamepadEast);
  ASSERT_TRUE(s->IsQuitDlgOpen());
  Frame();
  Key(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(s->IsTitleIdle());
  EXPECT_FALSE(Engine::Get().quitRequested());

  // Enter presses the dialog's safe answer; the title's buttons under it take no keys.
  Key(KeyCode::Tab);  // the title's ring is up, on Play
  Key(KeyCode::Escape);
  ASSERT_TRUE(s->IsQuitDlgOpen());
  Frame();
  auto* titleFocus =
      Engine::Get().FindObject(scenes::GAME07_TITLE_LAYER)->GetComponent<KeyFocusRingGroup::KeyFocusRing>();
  Key(KeyCode::Down);
  EXPECT_EQ(titleFocus->focusIdx(), 0);
  Key(KeyCode::Enter);
  Frame();
  EXPECT_TRUE(s->IsTitleIdle());
  EXPECT_FALSE(Shown(s->_gobjQuitDlgLayer));

  Key(KeyCode::Escape);
  ASSERT_TRUE(s->IsQuitDlgOpen());
  Frame();
  Key(KeyCode::Right);  // Left/Right move the dialog's focus, not the towers
  Frame();
  EXPECT_EQ(List()->GetScrollPrm(), 0.0f);
  Tap(scenes::GAME07_BUTTON_QUIT_YES);
  EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(Game07SceneTest, TabAndEnterPressTheTitlesButtonsWithAVisibleFocusRing) {
  Game07Scene* s = Scene();
  GameObject* ring = Engine::Get().FindObject(scenes::GAME07_FOCUS_RING);
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->activeSelf()) << "no ring for pointer players";
  Key(KeyCode::Tab);
  EXPECT_TRUE(ring->activeSelf()) << "the first key shows the focus, on Play";
  const UiRect play = ButtonNamed(scenes::GAME07_BUTTON_PLAY)->gameObject().GetComponent<RectTransform>()->screenRect();
  const UiRect r = ring->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.center().x, play.center().x, 1.0f);
  EXPECT_NEAR(r.center().y, play.center().y, 1.0f);
  EXPECT_GT(r.width, play.width);
  Key(KeyCode::Down);
  Key(KeyCode::Enter);  // Skin
  Frame();
  EXPECT_TRUE(Shown(s->_gobjSkinLayer));
  Key(KeyCode::Escape);
  ASSERT_TRUE(RunUntil([&] { return s->IsTitleIdle(); }));
  Key(KeyCode::GamepadSouth);  // the focus starts on Play again
  EXPECT_TRUE(s->IsPlaying());
}

// Where the list stands decides Play, the camera, the sky, the arrows and the edges.
TEST_F(Game07SceneTest, TheListPositionDrivesPlayTheCameraAndTheEdges) {
  struct Case {
    float p;
    int rank;
    bool play;
    bool arrowL, arrowR;
    float frameL, frameR;
  };
  const Case cases[] = {
      // p      rank  Play   arrow L  arrow R  frame L  frame R
      {0.0f, 1, true, false, true, 0.0f, 1.0f},     // on tower 0: nothing to the left
      {0.05f, 1, true, false, true, 0.05f, 1.0f},   // within 0.1 of a page
      {0.5f, 20, false, false, true, 0.5f, 1.0f},   // a half goes to the even page (0)
      {0.95f, 1, false, true, true, 0.95f, 1.0f},   // nearly on tower 1, which is locked
      {0.95f, 3, true, true, true, 0.95f, 1.0f},    // ... and open
      {1.5f, 20, false, true, true, 1.0f, 1.0f},    // half-way
      {2.12f, 20, false, true, true, 1.0f, 1.0f},   // just past the 0.1 either side
      {2.88f, 20, false, true, true, 1.0f, 1.0f},   //
      {3.5f, 20, false, true, false, 1.0f, 0.5f},   // a half to the even page (4): no right arrow
      {3.92f, 20, true, true, false, 1.0f, 0.08f},  // the right frame fades out
      {4.0f, 20, true, true, false, 1.0f, 0.0f},    // on tower 4: nothing to the right
  };
  int rank = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE("p = " + std::to_string(c.p) + ", rank " + std::to_string(c.rank));
    if (rank != c.rank) StartWith(c.rank, 0);
    rank = c.rank;
    Game07Scene* s = Scene();
    List()->SetScrollPrm(c.p);
    Frame();
    EXPECT_EQ(s->_btnPlay->interactable(), c.play);
    EXPECT_EQ(Shown(s->_gobjStageSelArrowL), c.arrowL);
    EXPECT_EQ(Shown(s->_gobjStageSelArrowR), c.arrowR);
    EXPECT_NEAR(s->_imageStageSelSideFrameL->color().a, c.frameL, 1e-4f);
    EXPECT_NEAR(s->_imageStageSelSideFrameR->color().a, c.frameR, 1e-4f);
    EXPECT_EQ(Game07Scene::stageIdx(), static_cast<int>(std::floor(c.p)));
    const Color sky = s->_gradBG.Evaluate(c.p * 0.25f);
    EXPECT_EQ(s->_cameraGame->backgroundColor(), sky);
  }

  // Half-way between towers 1 and 2 the camera stands midway between their poses, and each edge
  // shows its two neighbours at half opacity.
  Game07Scene* s = Scene();
  for (auto& spr : s->_sprStageSelSideTowers) spr = std::make_shared<Sprite>();  // a picture apiece
  List()->SetScrollPrm(1.5f);
  Frame();
  const Transform& cam = s->_cameraGame->transform();
  const Vec3 mid = (s->cameraPos(1) + s->cameraPos(2)) * 0.5f;
  EXPECT_NEAR(glm::length(cam.position() - mid), 0.0f, 1e-4f);
  const Vec3 look = (s->cameraLook(1) + s->cameraLook(2)) * 0.5f;
  EXPECT_GT(glm::dot(glm::normalize(look - cam.position()), cam.forward()), 0.99999f);
  struct Side {
    Image* image;
    int tower;
  };
  for (Side e : {Side{s->_imageStageSelSideTowerL0, 1}, Side{s->_imageStageSelSideTowerL1, 0},
                 Side{s->_imageStageSelSideTowerR0, 2}, Side{s->_imageStageSelSideTowerR1, 3}}) {
    EXPECT_EQ(e.image->sprite(), s->GetSprStageSelSideTowers(e.tower));
    EXPECT_EQ(e.image->color(), Color(1, 1, 1, 0.5f));
  }
}

TEST_F(Game07SceneTest, TheCameraPosesLookLevelAtEachTowerFromTheSameHeight) {
  Game07Scene* s = Scene();
  for (int k = 0; k < Game07Scene::STAGE_MAX; ++k) {
    const Transform* t = s->_trTowers[k];
    const float floors = static_cast<float>(Game07Manager::GetFloorMax(k));
    EXPECT_FLOAT_EQ(t->localPosition().y, floors * 0.5f);
    EXPECT_FLOAT_EQ(t->localScale().y, floors / 4.09f);
    const Vec3 at = t->position();
    EXPECT_EQ(s->cameraPos(k), Vec3(at.x, 37.5f, at.z - 14.546479f));
    EXPECT_EQ(s->cameraLook(k), Vec3(at.x, 37.5f, at.z));
  }
}

TEST_F(Game07SceneTest, TheRankCardShowsTheSavedRankAndRankUpsOpenTowers) {
  StartWith(4, 3500);
  Game07Scene* s = Scene();
  EXPECT_EQ(s->_textRank->text(), "RANK 4");
  EXPECT_FLOAT_EQ(s->_rtExp->transform().localScale().x, 0.5f);
  // A saved experience past the need is resolved on load (not written back until asked).
  StartWith(1, 5000);
  s = Scene();
  EXPECT_EQ(s->GetRankExp_rank(), 3);
  EXPECT_EQ(s->GetRankExp_exp(), 1500);
  EXPECT_EQ(Game07Scene::openStageIdxMax(), 1);
  EXPECT_EQ(LocalUserData::_g07Rank, 1);
  // Several rank-ups in one gain; the open towers follow; SaveRankExp writes without flushing.
  EXPECT_TRUE(s->AddExp(13500));  // 1500 + 13500 = 15000 over rank 3: 4500 to 4, 7000 to 5
  EXPECT_EQ(s->GetRankExp_rank(), 5);
  EXPECT_EQ(s->GetRankExp_exp(), 3500);
  EXPECT_EQ(Game07Scene::openStageIdxMax(), 2);
  EXPECT_EQ(s->_textRank->text(), "RANK 5");
  EXPECT_FALSE(s->AddExp(1));
  s->SaveRankExp();
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_RANK), 5);
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_EXP), 3501);
}

}  // namespace
