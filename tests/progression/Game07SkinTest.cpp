// The skin collection as a player meets it, headless (no pictures or models): the default skins,
// the cells and their points, choosing a skin (kept across a restart), what is live while the
// pages move, keys and pad, the new-skin notice, and the race dressed in the chosen skins.
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "balls/Game07StageBall.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "progression/Game07SceneFixture.h"
#include "progression/Game07SkinSelBtn.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "race/Game07StageBlock.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"
#include "ui/KeyFocusRing.h"

namespace {

using namespace platform;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07Scene;
using Game07SceneGroup::Game07SkinSelBtn;
using LocalUserDataGroup::LocalUserData;
namespace fs = std::filesystem;

constexpr const char* TAP_FILE = "Sound/SE/Game07/s_01";
constexpr const char* OPEN_DIALOG_FILE = "Sound/SE/Game07/s_11";

class Game07SkinTest : public Game07SceneTest {
 protected:
  // A save from an earlier session: these skins owned, these in use, these points collected.
  void StartOwning(std::vector<int> owned, int ball = 0, int block = 27,
                   std::array<int, LocalUserData::G07_SKIN_USE_POINT_MAX> points = {}) {
    Start([&] {
      for (int skin : owned) LocalUserData::SaveG07SkinItem(skin);
      LocalUserData::_g07UseBallSkinIdx = ball;
      LocalUserData::_g07UseBlockSkinIdx = block;
      LocalUserData::_g07SkinUsePoints = points;
      LocalUserData::SaveG07UseBallSkinIdx();
      LocalUserData::SaveG07UseBlockSkinIdx();
      LocalUserData::SaveG07SkinUsePoint();
      LocalUserData::ExecSave();
    });
  }
  static Game07SkinSelBtn* Cell(int idx) { return Scene()->skinSelBtn(idx); }
  static SnapScrollRectGroup::SnapScrollRect* Pages() { return Scene()->_srSkinPageSel; }
  static bool PointsShown(int idx) { return Cell(idx)->trPointBase()->gameObject().activeSelf(); }
  int Taps() const { return rec->StartCount(TAP_FILE); }
  std::string EventLog() const {
    std::ifstream in(fs::path(dir) / LocalEventLog::FILE_NAME);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Game07SkinTest, EveryPlayerOwnsTheFirstBallAndBlockAndTheSavedPointsShowUnderTheirSkins) {
  // A fresh save: skins 0 and 27 are granted at the start, in the store's one word for both.
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(0));
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(27));
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_SKIN_ITEM0), 1 | (1 << 27));
  EXPECT_FALSE(Prefs::HasKey(LocalUserData::PPK_G07_SKIN_ITEM1));
  for (int i = 0; i < Game07Scene::SKIN_MAX; ++i) {
    ASSERT_NE(Cell(i), nullptr) << i;
    EXPECT_EQ(Cell(i)->idx(), i);
    EXPECT_EQ(Cell(i)->pageIdx(), i / 9);
    EXPECT_EQ(Cell(i)->gameObject().name(), "SkinSelBtn" + std::to_string(i));
    EXPECT_EQ(Cell(i)->transform().parent(), &Scene()->_rtSkinPages[i / 9]->transform());
  }
  // The grid: three columns from x = 156 and three rows from y = 378 on every page.
  EXPECT_EQ(Cell(9)->transform().localPosition(), Vec3(156, 378, 0));
  EXPECT_EQ(Cell(13)->transform().localPosition(), Vec3(400, 70, 0));
  EXPECT_EQ(Cell(44)->transform().localPosition(), Vec3(644, -238, 0));

  // Points collected earlier: skin 21 (slot 3) has 2 of 4, skin 22 (slot 4) 5 of 6, skin 40
  // (slot 13) 2 of 5; skin 26 (slot 8) was won with its 3 points.
  std::array<int, 18> points{};
  points[3] = 2, points[4] = 5, points[8] = 3, points[13] = 2;
  StartOwning({26}, 0, 27, points);
  EXPECT_EQ(Cell(21)->usePoint(), 2);
  EXPECT_EQ(PointsText(21), "2/4");
  OpenSkins();
  struct Row {
    int skin;
    bool shown;
    const char* text;
  };
  const Row rows[] = {
      {18, true, "0/1"}, {21, true, "2/4"}, {22, true, "5/6"}, {26, false, ""},  // won: no label
      {40, true, "2/5"}, {44, true, "0/1"}, {0, false, ""},    {9, false, ""},   // not point skins
      {30, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.skin);
    EXPECT_EQ(PointsShown(r.skin), r.shown);
    if (r.shown) {
      EXPECT_EQ(PointsText(r.skin), r.text);
    }
  }
  EXPECT_TRUE(Cell(26)->isGetItem());
  EXPECT_FALSE(Cell(25)->isGetItem());
}

// The cell's own look, with stand-in pictures: the open frame once owned, its page's closed one
// before; the icon bright only when owned and live; one marker for the in-use mark and the draw.
TEST_F(Game07SkinTest, ACellShowsItsFrameIconAndMarker) {
  OpenSkins();
  Pages()->SetScrollPrm(2.0f);  // in view, so that it ticks
  Frame();
  Game07SkinSelBtn* cell = Cell(20);
  const Game07SkinSelBtn::Pictures pics{std::make_shared<Sprite>(), std::make_shared<Sprite>(),
                                        std::make_shared<Sprite>(), std::make_shared<Sprite>()};
  cell->SetPictures(pics);
  cell->UpdateDisp();
  EXPECT_EQ(cell->_imageFrame->sprite(), pics.frameClose);
  EXPECT_EQ(cell->_imageSkinIcon->color(), Game07SkinSelBtn::ICON_COLOR_DIM);
  cell->SetEnableClick(true);
  EXPECT_EQ(cell->_imageSkinIcon->color(), Game07SkinSelBtn::ICON_COLOR_DIM) << "not owned: dim even when live";
  cell->SetGetItem();
  EXPECT_EQ(cell->_imageFrame->sprite(), pics.frameOpen);
  EXPECT_EQ(cell->_imageSkinIcon->color(), Color::White());
  cell->SetEnableClick(false);
  EXPECT_EQ(cell->_imageSkinIcon->color(), Game07SkinSelBtn::ICON_COLOR_DIM);

  GameObject& marker = cell->_imageChoiceOrRoulette->gameObject();
  EXPECT_FALSE(marker.activeSelf());
  cell->SetChoice(true);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_EQ(cell->_imageChoiceOrRoulette->sprite(), pics.choice);
  cell->SetRoulette(true);
  EXPECT_EQ(cell->_imageChoiceOrRoulette->sprite(), pics.roulette);
  cell->SetRoulette(false);
  EXPECT_EQ(cell->_imageChoiceOrRoulette->sprite(), pics.choice) << "the in-use mark comes back";
  cell->SetChoice(false);
  cell->SetRoulette(true);
  cell->SetRoulette(false);
  EXPECT_FALSE(marker.activeSelf()) << "nothing comes back on a skin not in use";

  // The pops: 1.5 back to 1 in 0.2 s (the frame) and in 0.5 s (the points).
  cell->StartFrameScaleDrct();
  cell->StartPointScaleDrct();
  Frame(6);  // 0.1 s
  EXPECT_NEAR(cell->_imageFrame->transform().localScale().x, 1.25f, 1e-3f);
  EXPECT_NEAR(cell->trPointBase()->localScale().x, 1.4f, 1e-3f);
  Frame(7);
  EXPECT_EQ(cell->_imageFrame->transform().localScale(), Vec3(1.0f));
  Frame(24);
  EXPECT_EQ(cell->trPointBase()->localScale(), Vec3(1.0f));
}

TEST_F(Game07SkinTest, ChoosingAnOwnedSkinDressesTheBallOrTheBlocksAndIsKept) {
  StartOwning({5, 13, 30});
  Scene()->OnClickSkinSelBtn(5);
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 0) << "only while the layer waits for the player";
  OpenSkins();
  // The first by a tap on the cell, as a player would; then through the cells' own click.
  Tap("SkinSelBtn5");
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 5);
  EXPECT_EQ(Taps(), 1);
  EXPECT_GT(Cell(5)->_imageFrame->transform().localScale().x, 1.0f) << "the chosen cell pops";
  struct Step {
    int skin;
    int ball, block;
    bool heard;
  };
  const Step steps[] = {
      {5, 5, 27, false},   // already in use: nothing, not even the sound
      {30, 5, 30, true},   // a block skin changes only the blocks
      {6, 5, 30, false},   // not owned: nothing
      {27, 5, 27, true},   // back to the first blocks
      {13, 13, 27, true},  // a scratch-card ball
      {0, 0, 27, true},   {13, 13, 27, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.skin);
    Frame(4);  // a sound effect plays at most once in 0.05 s
    const int taps = Taps();
    Cell(st.skin)->OnClick();
    EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, st.ball);
    EXPECT_EQ(LocalUserData::_g07UseBlockSkinIdx, st.block);
    EXPECT_EQ(Taps(), taps + (st.heard ? 1 : 0));
    for (int i = 0; i < Game07Scene::SKIN_MAX; ++i)
      ASSERT_EQ(Cell(i)->isChoice(), i == st.ball || i == st.block) << "in-use mark on " << i;
  }
  Scene()->OnClickSkinSelBtn(6);  // even asked directly, a locked skin is not worn
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 13);

  // The next start, from the file: the choice was flushed with each click.
  Start();
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 13);
  EXPECT_EQ(LocalUserData::_g07UseBlockSkinIdx, 27);
  OpenSkins();
  EXPECT_TRUE(Cell(13)->isChoice());
  EXPECT_TRUE(Cell(27)->isChoice());
  EXPECT_FALSE(Cell(0)->isChoice());
}

// Where the pages stand decides what shows and what is live.
TEST_F(Game07SkinTest, WhileThePagesMoveNothingIsLive) {
  StartOwning({13, 30});
  OpenSkins();
  Game07Scene* s = Scene();
  s->_sprSkinSelPageMarkOn = std::make_shared<Sprite>();  // a picture apiece, to tell them apart
  s->_sprSkinSelPageMarkOff = std::make_shared<Sprite>();
  struct Case {
    float p;
    bool back;     // back button live
    int livePage;  // the page whose owned cells are live, or -1
    int shownFrom, shownTo;
    int mark;  // the page mark that is "on"
  };
  const Case cases[] = {
      // p     back   live  shown    mark
      {0.0f, true, 0, 0, 1, 0},     // at rest on page 0: itself and its neighbour
      {0.05f, true, 0, 0, 1, 0},    // within 0.1 of a page
      {0.5f, false, -1, 0, 1, 0},   // half-way: a half goes to the even page
      {1.0f, true, 1, 0, 2, 1},     //
      {1.5f, false, -1, 1, 3, 2},   // 1.5 rounds to 2
      {2.92f, true, 3, 2, 4, 3},    //
      {3.88f, false, -1, 3, 4, 4},  // just short of the 0.1 either side
      {4.0f, true, 4, 3, 4, 4},     // the last page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("p = " + std::to_string(c.p));
    Pages()->SetScrollPrm(c.p);
    Frame();
    EXPECT_EQ(s->_skinSelBack->interactable(), c.back);
    for (int page = 0; page < Game07Scene::SKIN_PAGE_MAX; ++page) {
      EXPECT_EQ(s->_rtSkinPages[page]->gameObject().activeSelf(), c.shownFrom <= page && page <= c.shownTo) << page;
      EXPECT_EQ(s->_imageSkinSelPageMarks[page]->sprite(),
                page == c.mark ? s->_sprSkinSelPageMarkOn : s->_sprSkinSelPageMarkOff)
          << page;
    }
    EXPECT_EQ(Shown(s->_gobjSkinPageArrowL), c.mark != 0);
    EXPECT_EQ(Shown(s->_gobjSkinPageArrowR), c.mark != 4);
    for (int skin : {0, 13, 14, 27, 30}) {
      const int page = skin / 9;
      if (page < c.shownFrom || page > c.shownTo) continue;  // hidden pages are left as they were
      const bool owned = skin != 14;
      EXPECT_EQ(Cell(skin)->isEnableClick(), owned && page == c.livePage) << skin;
    }
  }
  // Back acts only with the pages at rest.
  Pages()->SetScrollPrm(4.0f);
  Frame();
  Key(KeyCode::Left);
  ASSERT_FALSE(Pages()->isSnapFit());
  s->OnClickButtonSkinBack();
  Frame();
  EXPECT_TRUE(s->IsSkinLayerIdle());
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinPageSelAtRest(); }));
  EXPECT_EQ(Pages()->GetScrollPrm(), 3.0f);
  s->OnClickButtonSkinBack();
  ASSERT_TRUE(RunUntil([] { return Scene()->IsTitleIdle(); }));
  // The pages stay where they were left, for the next opening.
  OpenSkins();
  EXPECT_EQ(Pages()->GetScrollPrm(), 3.0f);
}

TEST_F(Game07SkinTest, KeysPageTheSkinsMoveTheFocusChooseAndClose) {
  StartOwning({2, 11});
  OpenSkins();
  Game07Scene* s = Scene();
  auto* focus = s->_skinSelFocus;
  auto focusedCell = [&] { return focus->focused() ? focus->focused()->gameObject().name() : std::string("none"); };
  // Left/Right page the skins, not the towers behind.
  Key(KeyCode::Right);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinPageSelAtRest(); }));
  EXPECT_EQ(Pages()->GetScrollPrm(), 1.0f);
  EXPECT_EQ(List()->GetScrollPrm(), 0.0f);
  Key(KeyCode::GamepadLeftShoulder);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinPageSelAtRest(); }));
  EXPECT_EQ(Pages()->GetScrollPrm(), 0.0f);

  // The first Down shows the ring on the first cell; Down moves along the page, Enter chooses.
  Key(KeyCode::Down);
  EXPECT_TRUE(focus->ringShown());
  EXPECT_EQ(focusedCell(), "SkinSelBtn0");
  Key(KeyCode::Down);
  Key(KeyCode::Enter);  // skin 1 is not owned
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 0);
  Key(KeyCode::Down);
  Key(KeyCode::GamepadSouth);
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 2);
  // The next page keeps the focus on the same place: skin 11, third of page 1.
  Key(KeyCode::Right);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinPageSelAtRest(); }));
  EXPECT_EQ(focusedCell(), "SkinSelBtn11");
  Key(KeyCode::Space);
  EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 11);
  // Up from the first cell goes round to BACK (the hidden purchase buttons are passed over).
  for (int i = 0; i < 3; ++i) Key(KeyCode::Up);
  EXPECT_EQ(focusedCell(), scenes::GAME07_BUTTON_SKIN_BACK);

  // The back key closes the layer, and only the layer: no quit dialog behind it.
  Key(KeyCode::Escape);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsTitleIdle(); }));
  Frame(10);
  EXPECT_FALSE(s->IsQuitDlgOpen());
  EXPECT_FALSE(Shown(s->_gobjSkinLayer));
  EXPECT_TRUE(Shown(s->_gobjTitleLayer));
  OpenSkins();
  Key(KeyCode::GamepadEast);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsTitleIdle(); }));
  Frame(10);
  EXPECT_FALSE(s->IsQuitDlgOpen());
}

TEST_F(Game07SkinTest, TheNewSkinNoticeNamesItsKindIsHeardAndReportedAndClosesAlone) {
  OpenSkins();
  Game07Scene* s = Scene();
  s->_sprSkinItemIcons.clear();
  for (int i = 0; i < Game07Scene::SKIN_MAX; ++i) s->_sprSkinItemIcons.push_back(std::make_shared<Sprite>());
  struct Case {
    int skin;
    const char* text;
    KeyCode close;  // None: the OK button is tapped
  };
  const Case cases[] = {
      {26, "NEW BALL UNLOCKED!", KeyCode::None},
      {27, "NEW BLOCK UNLOCKED!", KeyCode::Enter},
      {0, "NEW BALL UNLOCKED!", KeyCode::Escape},
      {44, "NEW BLOCK UNLOCKED!", KeyCode::GamepadEast},
  };
  int events = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    const int heard = rec->StartCount(OPEN_DIALOG_FILE);
    s->OpenNewGetSkinLayer(c.skin);
    EXPECT_TRUE(Shown(s->gobjNewGetSkinLayer()));
    EXPECT_EQ(s->_textNewGetSkin->text(), c.text);
    EXPECT_EQ(s->_imageNewGetSkinIcon->sprite(), s->GetSprSkinItemIcon(c.skin));
    EXPECT_EQ(rec->StartCount(OPEN_DIALOG_FILE), heard + 1);
    const std::string log = EventLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), ++events);
    EXPECT_NE(log.rfind("{\"token\":\"h5rduy\""), std::string::npos) << log;
    Frame();
    // Under the notice the skins stand still: no paging, no choosing, no way back.
    Key(KeyCode::Right);
    EXPECT_TRUE(Pages()->isSnapFit());
    EXPECT_FALSE(s->_skinSelBack->interactable());
    if (c.close == KeyCode::None)
      Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK);
    else
      Key(c.close);
    EXPECT_FALSE(Shown(s->gobjNewGetSkinLayer()));
    Frame(3);
    EXPECT_TRUE(s->IsSkinLayerIdle()) << "the skins are still up";
    EXPECT_TRUE(Shown(s->_gobjSkinLayer));
    EXPECT_EQ(Pages()->GetScrollPrm(), 0.0f);
    EXPECT_EQ(LocalUserData::_g07UseBallSkinIdx, 0);
  }
}

// The player's ball and every block of the tower wear the chosen skins; the opponents keep their
// own. Their models are held for the race and let go when the title comes back.
TEST_F(Game07SkinTest, TheRaceWearsTheChosenSkinsAndLetsTheirModelsGoAfterwards) {
  StartOwning({22, 40}, 22, 40);
  Game07Scene* s = Scene();
  EXPECT_EQ(s->SkinModelCacheCount(), 0);
  Tap(scenes::GAME07_BUTTON_PLAY);
  Game07Manager* m = Game07Manager::Get();
  ASSERT_TRUE(RunUntil([&] { return m->IsRaceStarted(); }));
  const std::map<std::string, int> opponents = {{"Blue ink", 1}, {"Angry man", 2}, {"J.B.", 11}, {"Ronald", 10}};
  for (int i = 0; i < Game07Manager::BALL_MAX; ++i) {
    SCOPED_TRACE(m->ballName(i));
    const int skin = i == m->playerBallIdx() ? 22 : opponents.at(m->ballName(i));
    ASSERT_NE(m->ball(i)->gobjModel(), nullptr);
    EXPECT_EQ(m->ball(i)->gobjModel()->name(), "SkinModel" + std::to_string(skin));
  }
  int blocks = 0;
  for (Transform* child : m->trBlockBase()->children()) {
    if (!child->gameObject().GetComponent<Game07SceneGroup::Game07StageBlock>()) continue;
    ++blocks;
    ASSERT_EQ(child->gameObject().name(), "SkinModel40");
  }
  EXPECT_GT(blocks, 40) << "the staircase of tower 0";
  EXPECT_EQ(s->SkinModelCacheCount(), 6) << "five balls' skins and the blocks'";
  std::weak_ptr<const Prefab> ball = s->prfbSkinModel(22), block = s->prfbSkinModel(40);
  ASSERT_FALSE(ball.expired());

  ASSERT_TRUE(RunUntil(
      [&] {
        Game07SceneGroup::Game07HeadlessRace::AnswerResult(m);  // the result screens, declined
        return s->IsTitleIdle() && CommonSceneGroup::Transition::IsEndClose();
      },
      60 * 120))
      << "the player's ball falls in the end";
  EXPECT_EQ(s->SkinModelCacheCount(), 0);
  EXPECT_TRUE(ball.expired()) << "nothing holds the race's models any more";
  EXPECT_TRUE(block.expired());
  // The next race asks for them anew.
  Tap(scenes::GAME07_BUTTON_PLAY);
  ASSERT_TRUE(RunUntil([&] { return m->IsRaceStarted(); }));
  EXPECT_NE(s->prfbSkinModel(22), nullptr);
  EXPECT_NE(s->prfbSkinModel(40), nullptr);
}

}  // namespace
