/*
 * Drives UI objects with pointer input and checks which of them hears which events, and in what
 * order. The raycast test asks the event system directly what lies under a point; the others
 * report presses, moves and releases, run a frame, and then read a recording component or a
 * listener's counter. Setup frames leave ticks of their own in a probe's log, so logs are cleared
 * before the input under test.
 */
#include "ui/UiFixture.h"

using namespace platform;
using L = std::vector<std::string>;

TEST_F(UiTest, RaycastFindsTheTopmostTarget) {
  Canvas* low = CreateCanvas("Low", 5);
  Canvas* high = CreateCanvas("High", 0);
  high->SetSortingOrder(10);  // made before, drawn after: sort order wins over creation
  Image* back = Box("Back", &low->transform(), {400, 400});
  Image* front = Box("Front", &low->transform(), {200, 200});
  Image* overlay = Box("Overlay", &high->transform(), {100, 100}, {-300, 0});
  const Vec2 c = high->CanvasToScreen({0, 0});

  EXPECT_EQ(EventSystem::RaycastTopmost(c), &front->gameObject()) << "later siblings are drawn on top";
  // The screen has one pixel per unit here, so 150 px right of centre is past Front's edge at 100
  // but inside Back's at 200, and 500 px is past both.
  EXPECT_EQ(EventSystem::RaycastTopmost(c + Vec2(150, 0)), &back->gameObject());
  EXPECT_EQ(EventSystem::RaycastTopmost(high->CanvasToScreen({-300, 0})), &overlay->gameObject());
  EXPECT_EQ(EventSystem::RaycastTopmost(c + Vec2(500, 0)), nullptr);

  front->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastTopmost(c), &back->gameObject()) << "non-targets let the pointer through";
  front->SetColor(Color::Clear());
  front->SetRaycastTarget(true);
  EXPECT_EQ(EventSystem::RaycastTopmost(c), &front->gameObject()) << "a transparent target still catches";
  front->gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::RaycastTopmost(c), &back->gameObject());
  high->SetSortingOrder(0);
  // Only Back is left at this point: it spans -200 to 200, Overlay ends at -250, and Front is
  // inactive.
  EXPECT_EQ(EventSystem::RaycastAll(high->CanvasToScreen({-150, 0})).size(), 1u);

  // A mask clips hits outside it.
  auto* mask = CreateUiObject("Mask", &low->transform());
  mask->Place({0.5f, 0.5f}, {100, 100}, {0, 400});
  mask->gameObject().AddComponent<RectMask>();
  // The image reaches 150 units to each side and the mask only 50, so a point at 120 is on the
  // image but clipped. Both lie above Back's top edge at 200, so nothing behind them can catch the
  // miss.
  Image* clipped = Box("Clipped", &mask->transform(), {300, 100});
  EXPECT_EQ(EventSystem::RaycastTopmost(low->CanvasToScreen({0, 400})), &clipped->gameObject());
  EXPECT_EQ(EventSystem::RaycastTopmost(low->CanvasToScreen({120, 400})), nullptr);
}

TEST_F(UiTest, PointerEventsArriveBeforeTheFrameTicksAndBubbleToParents) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* area = Box("Area", &canvas->transform(), {400, 400});
  auto* probe = area->gameObject().AddComponent<PointerProbe>();
  Image* child = Box("Label", &area->transform(), {100, 100});  // has no handler: the parent gets it
  Frame();
  probe->log.clear();

  Down(Center(child->rectTransform()));
  Frame();
  EXPECT_EQ(probe->log, (L{"down", "tick"}));
  probe->log.clear();
  Up(Center(child->rectTransform()));
  Frame();
  EXPECT_EQ(probe->log, (L{"up", "click", "tick"}));
}

TEST_F(UiTest, DragStartsAtTheThresholdAndTheSameObjectStillGetsItsClick) {
  events->SetPixelDragThreshold(50);
  Canvas* canvas = CreateCanvas("Canvas");
  Image* area = Box("Area", &canvas->transform(), {800, 800});
  auto* probe = area->gameObject().AddComponent<PointerProbe>();
  const Vec2 c = Center(area->rectTransform());
  Frame();
  probe->log.clear();

  Down(c);
  Move(c + Vec2(30, 40) - Vec2(0.5f, 0));  // 49.6 px: below
  Frame();
  EXPECT_EQ(probe->log, (L{"down", "tick"}));
  probe->log.clear();
  // The distance counts from the press: this step is only half a pixel from the last move, yet it
  // completes 50 px, and reaching the threshold is enough.
  Move(c + Vec2(30, 40));  // exactly 50 px: a drag
  Frame();
  EXPECT_EQ(probe->log, (L{"begin", "drag", "tick"}));
  probe->log.clear();
  Move(c + Vec2(60, 40));
  Up(c + Vec2(60, 40));
  Frame();
  // Area handles both the press and the drag, so dragging does not withdraw its click. The end of
  // the drag comes last, after the click.
  EXPECT_EQ(probe->log, (L{"drag", "up", "click", "end", "tick"}));
}

// However many moves a device reports in a frame (a mouse at 1000 Hz, a touch panel), the UI hears
// one drag at the last position, its delta the frame's whole movement; a second finger's moves
// stay its own.
TEST_F(UiTest, TheMovesOfAFrameReachTheUiAsOneDragWithTheWholeDelta) {
  struct DragLog : Component, DragHandler {
    std::vector<PointerEvent> drags;
    void OnDrag(PointerEvent& e) override { drags.push_back(e); }
  };
  events->SetMultiTouchEnabled(true);
  Canvas* canvas = CreateCanvas("Canvas");
  Image* area = Box("Area", &canvas->transform(), {900, 900});
  auto* log = area->gameObject().AddComponent<DragLog>();
  const Vec2 c = Center(area->rectTransform());
  Frame();
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(n) + " moves a frame");
    Down(c);
    Frame();
    Move(c + Vec2(100, 0));  // past the threshold: the drag begins
    Frame();
    log->drags.clear();
    // With n = 4 the moves land at 105, 110, 115 and 120. Whatever n is, the last is at 120, and
    // the delta runs from the previous frame's 100, giving 20.
    for (int k = 1; k <= n; ++k) Move(c + Vec2(100.0f + 20.0f * k / n, 0));
    Frame();
    ASSERT_EQ(log->drags.size(), 1u);
    EXPECT_EQ(log->drags[0].position, c + Vec2(120, 0));
    EXPECT_EQ(log->drags[0].delta, Vec2(20, 0));
    Up(c + Vec2(120, 0));
    Frame();
  }
  // Two fingers moving in one frame: one drag each.
  Down(c, 1);
  Down(c + Vec2(0, 200), 2);
  Frame();
  Move(c + Vec2(100, 0), 1);
  Move(c + Vec2(100, 200), 2);
  Frame();
  log->drags.clear();
  // The fingers' moves are interleaved. Finger 1 goes from 100 through 110 to 130 and finger 2
  // from 100 through 110 to 140, so the deltas come out as 30 and 40 only if each pointer keeps
  // its own last position.
  Move(c + Vec2(110, 0), 1);
  Move(c + Vec2(110, 200), 2);
  Move(c + Vec2(130, 0), 1);
  Move(c + Vec2(140, 200), 2);
  Frame();
  ASSERT_EQ(log->drags.size(), 2u);
  EXPECT_EQ(log->drags[0].delta, Vec2(30, 0));
  EXPECT_EQ(log->drags[1].delta, Vec2(40, 0));
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableAndNotAfterAScrollTookTheDrag) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* view = Box("View", &canvas->transform(), {600, 600});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  auto* content = CreateUiObject("Content", &view->transform());
  content->Place({0.5f, 0.5f}, {1800, 600});
  scroll->SetContent(content);
  scroll->SetVertical(false);
  Image* face = Box("Button", &content->transform(), {200, 100});
  auto* button = face->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();

  const Vec2 c = Center(face->rectTransform());
  Tap(c);
  EXPECT_EQ(clicks, 1);

  // A small wobble below the threshold is still a tap.
  Down(c);
  Move(c + Vec2(5, 0));
  Up(c + Vec2(5, 0));
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);

  // A drag past the threshold belongs to the list: the button is released without a click.
  Down(c);
  Frame();
  EXPECT_EQ(button->state(), Button::State::Pressed);
  // The drag is handled by the ScrollRect, a different object from the pressed Button, so the
  // press is withdrawn, unlike a drag on an object that handles both itself.
  Move(c - Vec2(100, 0));
  Frame();
  EXPECT_NE(button->state(), Button::State::Pressed);
  // The pointer returns to where it was pressed before it lifts, so the click is missing because
  // of the drag and not because of where the release lands.
  Move(c);
  Up(c);
  Frame();
  EXPECT_EQ(clicks, 2);

  button->SetInteractable(false);
  Frame(10);
  Tap(c);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(face->tint(), button->colors().disabled) << "disabled buttons show the disabled tint";
  button->onClick.Invoke();  // code (the back key) can still click it directly
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiTest, SingleTouchFollowsOnlyTheFirstFinger) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* left = Box("Left", &canvas->transform(), {300, 300}, {-300, 0});
  Image* right = Box("Right", &canvas->transform(), {300, 300}, {300, 0});
  auto* pl = left->gameObject().AddComponent<PointerProbe>();
  auto* pr = right->gameObject().AddComponent<PointerProbe>();

  for (bool multi : {true, false}) {
    events->SetMultiTouchEnabled(multi);
    pl->log.clear();
    pr->log.clear();
    Down(Center(left->rectTransform()), 0);
    Down(Center(right->rectTransform()), 1);
    // The second finger presses and lifts while the first is still down; with multi-touch off its
    // whole press is ignored, and the right probe logs only its tick.
    Up(Center(right->rectTransform()), 1);
    Up(Center(left->rectTransform()), 0);
    Engine::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(pl->log, (L{"down", "up", "click", "tick"})) << multi;
    EXPECT_EQ(pr->log, multi ? (L{"down", "up", "click", "tick"}) : (L{"tick"})) << multi;
  }
  // Once the first finger is up, another may take over.
  pr->log.clear();
  Down(Center(right->rectTransform()), 3);
  Up(Center(right->rectTransform()), 3);
  Frame();
  EXPECT_EQ(pr->log, (L{"down", "up", "click", "tick"}));
}

TEST_F(UiTest, HiddenOrDestroyedTargetsGetNothingMore) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* area = Box("Area", &canvas->transform(), {400, 400});
  auto* probe = area->gameObject().AddComponent<PointerProbe>();
  const Vec2 c = Center(area->rectTransform());
  Frame();
  Down(c);
  Frame();
  area->gameObject().SetActive(false);
  // An inactive object does not tick either, so the log must stay completely empty.
  probe->log.clear();
  Move(c + Vec2(100, 0));
  Up(c + Vec2(100, 0));
  Frame();
  EXPECT_TRUE(probe->log.empty());
  area->gameObject().SetActive(true);
  Down(c);
  Frame();
  Destroy(&area->gameObject());
  Move(c + Vec2(100, 0));
  Up(c);
  // The probe went with its object, so there is no log left to compare: the test passes by getting
  // through these frames.
  Frame(2);  // must not touch the freed object
  SUCCEED();
}

TEST_F(UiTest, TriggersTakeOnlyTheEventsTheyListenTo) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* view = Box("View", &canvas->transform(), {600, 600});
  auto* list = view->gameObject().AddComponent<PointerProbe>();
  Image* tapArea = Box("TapArea", &view->transform(), {600, 600});
  auto* trigger = tapArea->gameObject().AddComponent<PointerTrigger>();
  int downs = 0, clicks = 0;
  trigger->onPointerDown.AddListener([&](PointerEvent&) { ++downs; });
  trigger->onPointerClick.AddListener([&](PointerEvent&) { ++clicks; });
  const Vec2 c = Center(view->rectTransform());
  Frame();
  list->log.clear();

  Tap(c);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  // The trigger has no drag listeners: the drag goes on to the parent and cancels the click.
  Down(c);
  Move(c + Vec2(100, 0));
  Up(c + Vec2(100, 0));
  Frame();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 1);
  // The first tick comes from the frame inside Tap. There is no down, up or click in the log: the
  // trigger took the press, and only the drag went on to the parent.
  EXPECT_EQ(list->log, (L{"tick", "begin", "drag", "end", "tick"}));
}
