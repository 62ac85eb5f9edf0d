// The skin collection on screen, rendered offscreen with the packaged pictures and checked where
// the scene puts its pieces: each of the five pages with its frames, marks and labels, the notice
// of a new skin, and a race in a ball and blocks other than the first ones.
#include <memory>
#include <string>

#include "RaceScreenFixture.h"
#include "platform/assets/Assets.h"
#include "progression/Game07SkinSelBtn.h"
#include "race/Game07StageBlock.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/SnapScrollRect.h"

using namespace platform;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;

namespace {

class SkinScreenTest : public RaceScreenGlTest {
 protected:
  // A player some way in: a few skins of every page owned, points collected on pages 2 and 4,
  // ball skin 3 and block skin 30 worn, two scratch items and 300 coins held, the
  // free coins used a quarter of an hour ago.
  void LoadCollection() {
    saveSetup = [] {
      for (int skin : {3, 7, 13, 16, 19, 25, 30, 33, 38}) LocalUserData::SaveG07SkinItem(skin);
      LocalUserData::_g07UseBallSkinIdx = 3;
      LocalUserData::_g07UseBlockSkinIdx = 30;
      LocalUserData::SaveG07UseBallSkinIdx();
      LocalUserData::SaveG07UseBlockSkinIdx();
      LocalUserData::_g07SkinUsePoints = {0, 3, 2, 1, 4, 0, 0, 1, 0, 0, 1, 3, 1, 3, 0, 0, 0, 0};
      LocalUserData::SaveG07SkinUsePoint();
      LocalUserData::_g07ScratchItem = 2;
      LocalUserData::SaveG07ScratchItem();
      LocalUserData::_g07Coin = 300;  // the page-0 draw (250) is affordable, the points (600, 400) not
      LocalUserData::SaveG07Coin();
      // The free coins were taken a quarter of an hour ago; the free points are ready.
      LocalUserData::SaveG07CoolTime(0, DateTime::UtcNow().AddMinutes(45));
    };
    LoadTitle(0, 3);
    Title()->OnClickButtonTitleSkin();
    ASSERT_TRUE(RunUntil([] { return Title()->IsSkinLayerIdle(); }, 10));
  }
  static UiRect RectOf(GameObject* o) { return o->GetComponent<RectTransform>()->screenRect(); }
  static GameObject* Child(GameObject* parent, const std::string& name) {
    for (Transform* c : parent->transform().children())
      if (c->gameObject().name() == name) return &c->gameObject();
    return nullptr;
  }
  static UiRect CellRect(int skin) { return RectOf(&Title()->skinSelBtn(skin)->gameObject()); }
  // A strip along the inside of a cell's left edge: the frame's rim.
  static UiRect Rim(int skin) {
    const UiRect r = CellRect(skin);
    return {r.x + 2, r.y + r.height * 0.3f, 4, r.height * 0.4f};
  }
};

TEST_F(SkinScreenTest, EachOfTheFivePages) {
  LoadCollection();
  struct Page {
    int page;
    int worn;         // the skin in use on it, or -1
    int owned;        // another owned skin
    int locked;       // a skin not owned
    uint32_t closed;  // its closed frames' colour
    bool points;      // its locked skins show their points
  };
  const Page pages[] = {
      {0, 3, 7, 1, 0x8C96A6, false},    {1, -1, 13, 9, 0x9A7BD6, false}, {2, -1, 19, 20, 0xE0A23C, true},
      {3, 30, 33, 28, 0x6C9E5A, false}, {4, -1, 38, 40, 0xD0647A, true},
  };
  const Color green = Color::Bytes(0x35, 0xC7, 0x59), blue = Color::Bytes(0x2E, 0x9B, 0xFF);
  for (const Page& pg : pages) {
    SCOPED_TRACE("page " + std::to_string(pg.page));
    Title()->_srSkinPageSel->SetScrollPrm(static_cast<float>(pg.page));
    Frame(10);  // the buttons' states fade in
    const ImageData img = Grab("skins_page" + std::to_string(pg.page));
    const Color closed = Color::Bytes(pg.closed >> 16, (pg.closed >> 8) & 0xFF, pg.closed & 0xFF);
    // A skin not owned sits in its page's closed frame, an owned one in the open (blue) frame.
    EXPECT_GT(CountNear(img, Rim(pg.locked), closed, 0.2f), 10);
    EXPECT_GT(CountNear(img, Rim(pg.owned), blue, 0.2f), 10);
    // The skin in use carries the green mark (rim and badge); the others do not.
    if (pg.worn >= 0) {
      EXPECT_GT(CountNear(img, CellRect(pg.worn), green, 0.2f), 400);
    }
    EXPECT_LT(CountNear(img, CellRect(pg.owned), green, 0.2f), 40);
    // The owned skin's icon is drawn at its cell's middle.
    const UiRect io = CellRect(pg.owned);
    EXPECT_GT(Diff(Pixel(img, io.center().x, io.center().y), Color::White()), 0.3f);
    // Page 0's free coins count down in the button's own white; the others are ready.
    if (pg.page == 0) {
      EXPECT_TRUE(Title()->_textSkinPage0CoolTime->gameObject().activeInHierarchy());
      EXPECT_EQ(Title()->_textSkinPage0CoolTime->text().substr(0, 2), "44");
      EXPECT_GT(CountNear(img, RectOf(&Title()->_textSkinPage0CoolTime->gameObject()), Color::White(), 0.1f), 200);
    }
    // The heading in ink on the card, the page's mark on.
    GameObject* heading = Child(&Title()->_rtSkinPages[pg.page]->gameObject(), "Heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_GT(CountNear(img, RectOf(heading), scenes::style::INK, 0.25f), 300);
    EXPECT_GT(CountNear(img, RectOf(&Title()->_imageSkinSelPageMarks[pg.page]->gameObject()), blue, 0.2f), 100);
    // Points under the locked skins of the point pages, in white on ink.
    Transform* points = Title()->skinSelBtn(pg.locked)->trPointBase();
    EXPECT_EQ(points->gameObject().activeInHierarchy(), pg.points);
    if (pg.points) {
      const UiRect pr = RectOf(&points->gameObject());
      EXPECT_GT(CountNear(img, pr, scenes::style::INK, 0.15f), 500);
      EXPECT_GT(CountNear(img, pr, Color::White(), 0.2f), 60);
    }
  }
}

// Keys show the focus ring round the focused cell, in the ring's gold.
TEST_F(SkinScreenTest, TheFocusRingGoesRoundACell) {
  LoadCollection();
  for (int i = 0; i < 4; ++i) {  // the first key shows the ring on the first cell; three more moves
    Input::QueueKey(KeyCode::Down, true);
    Frame();
    Input::QueueKey(KeyCode::Down, false);
    Frame();
  }
  const ImageData img = Grab("skins_focus");
  const UiRect cell = CellRect(3), ring = RectOf(Engine::Get().FindObject(scenes::GAME07_SKIN_FOCUS_RING));
  EXPECT_LT(ring.x, cell.x);
  EXPECT_GT(ring.max().x, cell.max().x);
  EXPECT_LT(ring.y, cell.y);
  EXPECT_GT(ring.max().y, cell.max().y);
  const UiRect left{ring.x, ring.y + ring.height * 0.3f, (cell.x - ring.x), ring.height * 0.4f};
  EXPECT_GT(CountNear(img, left, scenes::style::FOCUS, 0.25f), 20);
}

// Half-way through a page-0 draw: the gold highlight on one of the skins not owned, the coins
// already taken from the counter, nothing to press.
TEST_F(SkinScreenTest, ADrawInProgress) {
  LoadCollection();
  Frame(10);  // the buttons' states have faded in
  Title()->OnClickButtonSkinPage0RandomGet();
  ASSERT_TRUE(Title()->IsSkinDrawRunning());
  Frame(100);
  const ImageData img = Grab("skins_draw");
  const int hit = Title()->skinSelRandomSkinIdxHit();
  ASSERT_GE(hit, 0);
  EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(hit));
  const Color gold = Color::Bytes(0xFF, 0xD2, 0x1F);
  for (int skin : Title()->listRandomSkinIdxs()) {
    SCOPED_TRACE(skin);
    if (skin == hit)
      EXPECT_GT(CountNear(img, Rim(skin), gold, 0.2f), 10);
    else
      EXPECT_LT(CountNear(img, Rim(skin), gold, 0.2f), 2);
  }
  EXPECT_EQ(Title()->_textCoin->text(), "50");
  EXPECT_FALSE(Title()->_btnSkinPage0RandomGet->interactable());
  EXPECT_FALSE(Title()->_btnSkinPage0GetCoin->interactable());
  EXPECT_FALSE(Title()->_skinSelBack->interactable());
}

TEST_F(SkinScreenTest, TheNoticeOfANewSkin) {
  LoadCollection();
  Title()->OpenNewGetSkinLayer(22);
  Frame(2);
  const ImageData img = Grab("skins_new_notice");
  EXPECT_EQ(Title()->_textNewGetSkin->text(), "NEW BALL UNLOCKED!");
  EXPECT_GT(CountNear(img, RectOf(&Title()->_textNewGetSkin->gameObject()), scenes::style::INK, 0.25f), 800);
  // The skin's icon over its glow: neither the card's white nor the glow's gold at its middle.
  const UiRect icon = RectOf(&Title()->_imageNewGetSkinIcon->gameObject());
  int drawn = 0;
  for (float dy = -0.2f; dy <= 0.2f; dy += 0.1f)
    for (float dx = -0.2f; dx <= 0.2f; dx += 0.1f) {
      const Color c = Pixel(img, icon.center().x + dx * icon.width, icon.center().y + dy * icon.height);
      drawn += Diff(c, Color::White()) > 0.3f ? 1 : 0;
    }
  EXPECT_GE(drawn, 10) << "the icon shows";
  EXPECT_GT(CountNear(img, RectOf(Engine::Get().FindObject(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK)),
                      scenes::style::GREEN, 0.35f),
            1000);
}

// Ball skin 6 (the red sphere) and block skin 36 (purple blocks), from the packaged models.
TEST_F(SkinScreenTest, ARaceInAnotherBallAndOtherBlocks) {
  saveSetup = [] {
    LocalUserData::SaveG07SkinItem(6);
    LocalUserData::SaveG07SkinItem(36);
    LocalUserData::_g07UseBallSkinIdx = 6;
    LocalUserData::_g07UseBlockSkinIdx = 36;
    LocalUserData::SaveG07UseBallSkinIdx();
    LocalUserData::SaveG07UseBlockSkinIdx();
  };
  Load(0, 11);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Frame(30);
  const ImageData img = Grab("race_skins");
  Ball* p = Player();
  EXPECT_EQ(p->gobjModel()->name(), "Game07SkinModel_Ball_sphere_01");
  int blocks = 0;
  for (Transform* child : manager->trBlockBase()->children())
    if (child->gameObject().GetComponent<Game07SceneGroup::Game07StageBlock>()) {
      ++blocks;
      ASSERT_EQ(child->gameObject().name(), "Game07SkinModel_Block_01_07");
    }
  EXPECT_GT(blocks, 40);
  // The ball is drawn red where it is; the tower's blocks purple (the first blocks are blue).
  const Vec2 ball = ScreenOf(BallCentre(p));
  ASSERT_TRUE(BallAt(p, ball));
  const Color c = Pixel(img, ball.x, ball.y);
  EXPECT_GT(c.r, c.g + 0.3f) << c.r << " " << c.g << " " << c.b;
  EXPECT_GT(c.r, c.b + 0.3f);
  int purple = 0;
  for (int y = 0; y < img.height; y += 4)
    for (int x = 0; x < img.width; x += 4) {
      const Color q = Pixel(img, x + 0.5f, y + 0.5f);
      purple += q.b > q.g + 0.15f && q.r > q.g + 0.05f ? 1 : 0;
    }
  EXPECT_GT(purple, img.width * img.height / 16 / 10) << "a tenth of the view at least";

  // Released (as the title does when it comes back), nothing holds the models any more: the
  // asset cache has let them go too.
  std::weak_ptr<const Prefab> ballModel = Title()->prfbSkinModel(6), blockModel = Title()->prfbSkinModel(36);
  ASSERT_FALSE(ballModel.expired());
  Title()->UnloadSkinModels();
  EXPECT_TRUE(ballModel.expired());
  EXPECT_TRUE(blockModel.expired());
}

}  // namespace
