/*
 * Checks when the engine calls components and its own frame slots, and in what order. Recorder
 * components write each call into the fixture's journal j, Frame() advances the engine, and the
 * tests compare the whole journal, so an extra or missing call fails as well as a misplaced one.
 * Clearing j between steps limits a comparison to the calls made since. Creating and enabling
 * happen inside the call that causes them, starts and ticks wait for a frame, and destroy
 * callbacks wait for that frame's end.
 */
#include <algorithm>

#include "core/EngineFixture.h"


using namespace platform;
using J = std::vector<std::string>;

TEST_F(EngineTest, ComponentLifeCycleRunsInOrder) {
  auto* obj = GameObject::Create("a");
  obj->AddComponent<Recorder>("a", &j);
  // On an active object, AddComponent creates and enables the component before it returns; only
  // the start waits for a frame.
  EXPECT_EQ(j, (J{"a:create", "a:enable"}));
  Frame();
  EXPECT_EQ(j, (J{"a:create", "a:enable", "a:start", "a:tick", "a:late"}));
  j.clear();
  Destroy(obj);
  EXPECT_FALSE(obj->IsAlive());
  EXPECT_TRUE(j.empty()) << "destruction is deferred to the end of the frame";
  Frame();
  EXPECT_EQ(j, (J{"a:disable", "a:destroy"})) << "a destroyed object no longer ticks";
}

TEST_F(EngineTest, TicksFollowCreationOrderAndNewComponentsWaitForNextFrame) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a", &j);
  GameObject::Create("b")->AddComponent<Recorder>("b", &j);
  Frame();
  j.clear();
  // This runs inside a's tick, ahead of b's. The new object has no Recorder yet, so the condition
  // holds and one is added to it. Clearing onTick from within is possible because Recorder::OnTick
  // calls a copy of the function.
  a->onTick = [&] {
    if (!GameObject::Create("c")->GetComponent<Recorder>())
      Engine::Get().FindObject("c")->AddComponent<Recorder>("c", &j);
    a->onTick = nullptr;
  };
  Frame();
  // c is created and enabled in the middle of a's tick, yet gets no start, tick or late tick in
  // this frame.
  EXPECT_EQ(j, (J{"a:tick", "c:create", "c:enable", "b:tick", "a:late", "b:late"}));
  j.clear();
  Frame();
  // Starts run before the frame's first tick, so c:start comes ahead of a:tick although c was
  // created last.
  EXPECT_EQ(j, (J{"c:start", "a:tick", "b:tick", "c:tick", "a:late", "b:late", "c:late"}));
}

TEST_F(EngineTest, InactiveParentDefersCreationUntilActive) {
  auto* parent = GameObject::Create("p", nullptr, false);
  auto* child = GameObject::Create("c", &parent->transform());
  // The child's own flag stays on; only the combined state, which counts its parents, is off.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->AddComponent<Recorder>("c", &j);
  Frame();
  EXPECT_TRUE(j.empty());
  parent->SetActive(true);
  // SetActive delivers the held-back creation at once, without a frame.
  EXPECT_EQ(j, (J{"c:create", "c:enable"}));
  Frame();
  EXPECT_EQ(j, (J{"c:create", "c:enable", "c:start", "c:tick", "c:late"}));
  j.clear();
  parent->SetActive(false);
  Frame();
  EXPECT_EQ(j, (J{"c:disable"}));
  j.clear();
  Destroy(parent);
  Frame();
  // The component was disabled along with its parent, so destroying it does not report a second
  // disable.
  EXPECT_EQ(j, (J{"c:destroy"}));
}

TEST_F(EngineTest, DeactivatedInTheMiddleOfAFrameSkipsTheRestOfThatFrame) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a", &j);
  auto* b = GameObject::Create("b")->AddComponent<Recorder>("b", &j);
  Frame();
  j.clear();
  // The disable is delivered inside this call, which puts it between a:tick and a:late. b's tick
  // was still to come and is dropped, as is its late tick.
  a->onTick = [&] { b->gameObject().SetActive(false); };
  Frame();
  EXPECT_EQ(j, (J{"a:tick", "b:disable", "a:late"}));
}

TEST_F(EngineTest, DestroyedInTheMiddleOfAFrameStopsAtOnce) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a", &j);
  auto* b = GameObject::Create("b")->AddComponent<Recorder>("b", &j);
  Ref<Recorder> ref(b);
  Frame();
  j.clear();
  a->onTick = [&] {
    Destroy(&b->gameObject());
    a->onTick = nullptr;
  };
  Frame();
  // b gets no further ticks from the moment of Destroy, but its disable and destroy callbacks come
  // only after the late phase.
  EXPECT_EQ(j, (J{"a:tick", "a:late", "b:disable", "b:destroy"}));
  // The Ref can still be asked after the destruction; the raw pointer b must not be used any more.
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, ComponentsMadeInsideABuildScopeAreCreatedWhenItCloses) {
  std::string seen;
  {
    // While the scope is open, OnCreate is held back, which leaves time to assign onCreate after
    // AddComponent returns. Without it, OnCreate would already have run with an empty function.
    BuildScope scope;
    auto* r = GameObject::Create("a")->AddComponent<Recorder>("a", &j);
    r->onCreate = [&] { seen = "wired"; };
    EXPECT_TRUE(j.empty());
  }
  EXPECT_EQ(seen, "wired");
  EXPECT_EQ(j, (J{"a:create", "a:enable"}));
}

TEST_F(EngineTest, DisabledComponentStartsOnlyWhenEnabled) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>("a", &j);
  // The component was enabled on creation and is switched off before any frame, so its start is
  // still owed. It comes after the next enable, not during the two frames in between.
  r->SetEnabled(false);
  Frame(2);
  EXPECT_EQ(j, (J{"a:create", "a:enable", "a:disable"}));
  j.clear();
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(j, (J{"a:enable", "a:start", "a:tick", "a:late"}));
}

TEST_F(EngineTest, AppPauseReachesCreatedComponents) {
  GameObject::Create("a")->AddComponent<Recorder>("a", &j);
  GameObject::Create("b", nullptr, false)->AddComponent<Recorder>("b", &j);
  j.clear();
  Engine::Get().SetAppPaused(true);
  // A repeated pause changes nothing and must not be reported again. b sits on an inactive object
  // and was never created, so it hears neither call.
  Engine::Get().SetAppPaused(true);
  Engine::Get().SetAppPaused(false);
  EXPECT_EQ(j, (J{"a:pause", "a:resume"}));
}

TEST_F(EngineTest, DestroyingOnlyAComponentKeepsItsObject) {
  auto* obj = GameObject::Create("a");
  auto* r = obj->AddComponent<Recorder>("a", &j);
  Frame();
  Destroy(r);
  // A destroyed component can't be found from this moment, although its removal from the object is
  // only checked after the frame.
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
  Frame();
  EXPECT_TRUE(obj->IsAlive());
  EXPECT_TRUE(obj->components().empty());
}

struct Base : Component {};
struct Derived : Base {};

TEST_F(EngineTest, FindFirstOfTypeSeesDerivedActiveObjectsOnly) {
  GameObject::Create("hidden", nullptr, false)->AddComponent<Derived>();
  EXPECT_EQ(FindFirstObjectOfType<Base>(), nullptr);
  auto* d = GameObject::Create("shown")->AddComponent<Derived>();
  EXPECT_EQ(FindFirstObjectOfType<Base>(), d);
  Destroy(&d->gameObject());
  EXPECT_EQ(FindFirstObjectOfType<Base>(), nullptr);
}

TEST_F(EngineTest, PrefabBuildsAFreshObjectUnderAParent) {
  // The builder runs anew for each Instantiate and gets the parent to build under, or null when
  // none is given.
  Prefab prefab("ball", [&](Transform* parent) {
    auto* o = GameObject::Create("ball", parent);
    GameObject::Create("model", &o->transform());
    o->AddComponent<Recorder>("ball", &j);
    return o;
  });
  auto* root = GameObject::Create("root");
  root->transform().SetLocalPosition({5, 0, 0});
  GameObject* a = Instantiate(prefab, &root->transform());
  GameObject* b = Instantiate(prefab);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), &root->transform());
  EXPECT_EQ(a->transform().childCount(), 1);
  EXPECT_FLOAT_EQ(a->transform().position().x, 5.0f);
  // Two builds, each with one create and one enable, make four entries.
  EXPECT_EQ(j.size(), 4u);
  EXPECT_EQ(Instantiate(Prefab()), nullptr);
}

namespace {
class TickOnly : public Component {
 public:
  int ticks = 0;

 protected:
  void OnTick() override { ++ticks; }
};
}  // namespace

// The frame loop passes over a phase a component does not use; the phases it uses keep running,
// also after it was switched off and on again.
TEST_F(EngineTest, PhasesAComponentDoesNotUseAreSkippedAndTheOthersKeepRunning) {
  auto* t = GameObject::Create("t")->AddComponent<TickOnly>();
  GameObject::Create("r")->AddComponent<Recorder>("r", &j);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(t->ticks, 3);
  t->SetEnabled(false);
  Frame();
  t->SetEnabled(true);
  Frame();
  Frame();
  // Three frames before the switch-off and two after the switch-on count; the one between does
  // not. The neighbour ran through all six.
  EXPECT_EQ(t->ticks, 5);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r:late"), 6) << "the neighbour's late ticks are untouched";
}

namespace {
// The slot functions take no arguments, so they reach the test's journal through this pointer. It
// must be set before a frame runs them and is cleared once Reset has emptied the slots.
J* slotJournal = nullptr;
template <int N>
void NoteSlot() {
  static const char* const NAMES[] = {"audio", "webviews", "uievents", "cameras", "canvases", "mix", "devices"};
  slotJournal->push_back(NAMES[N]);
}
// Records its input ticks beside the Recorder's other calls.
class InputRecorder : public Recorder {
 public:
  // The base is initialised first and gets a copy of name; only then is name moved into this
  // class's own member. The base's fields are private, hence the second pair.
  InputRecorder(std::string name, J* journal) : Recorder(name, journal), _name(std::move(name)), _journal(journal) {}

 protected:
  void OnInputTick() override { _journal->push_back(_name + ":input"); }

 private:
  std::string _name;
  J* _journal;
};
}  // namespace

// One frame runs the engine's slots and the components' phases in the order Engine::Frame
// writes them out: input devices before the UI events, the components' three tick phases, then
// drawing, then the devices after the scene loads. A slot filled while it runs waits a frame;
// Reset empties every slot.
TEST_F(EngineTest, TheFrameRunsItsSlotsAndPhasesInItsWrittenOrder) {
  Engine& e = Engine::Get();
  slotJournal = &j;
  e.SetFrameSlot(FrameSlot::Audio, NoteSlot<0>);
  e.SetFrameSlot(FrameSlot::WebViews, NoteSlot<1>);
  e.SetFrameSlot(FrameSlot::UiEvents, NoteSlot<2>);
  e.SetFrameSlot(FrameSlot::Cameras, NoteSlot<3>);
  e.SetFrameSlot(FrameSlot::Canvases, NoteSlot<4>);
  e.SetFrameSlot(FrameSlot::AudioMix, NoteSlot<5>);
  e.SetFrameSlot(FrameSlot::Devices, [] {
    NoteSlot<6>();
    Engine::Get().SetFrameSlot(FrameSlot::Devices, nullptr);  // emptied while it runs: gone next frame
  });
  GameObject::Create("a")->AddComponent<InputRecorder>("a", &j);
  j.clear();
  Frame();
  EXPECT_EQ(j, (J{"audio", "webviews", "uievents", "a:start", "a:input", "a:tick", "a:late", "cameras", "canvases",
                  "mix", "devices"}));
  j.clear();
  Frame();
  // The devices slot would come last; with it emptied, the mix is the final entry.
  EXPECT_EQ(j.back(), "mix");
  EXPECT_FALSE(e.HasFrameSlot(FrameSlot::Devices));
  Engine::Reset();
  for (FrameSlot s : {FrameSlot::Audio, FrameSlot::UiEvents, FrameSlot::Cameras, FrameSlot::Canvases})
    EXPECT_FALSE(e.HasFrameSlot(s));
  slotJournal = nullptr;
}
