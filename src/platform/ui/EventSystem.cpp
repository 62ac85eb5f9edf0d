#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

std::vector<EventSystem*>& Live() {
  static auto* v = new std::vector<EventSystem*>();
  return *v;
}

bool Usable(const Component* c) { return c->IsAlive() && c->enabled() && c->gameObject().activeInHierarchy(); }

template <class I>
constexpr PointerEventKind KIND = PointerEventKind::Down;
template <>
constexpr PointerEventKind KIND<PointerEnterHandler> = PointerEventKind::Enter;
template <>
constexpr PointerEventKind KIND<PointerExitHandler> = PointerEventKind::Exit;
template <>
constexpr PointerEventKind KIND<PointerUpHandler> = PointerEventKind::Up;
template <>
constexpr PointerEventKind KIND<PointerClickHandler> = PointerEventKind::Click;
template <>
constexpr PointerEventKind KIND<PotentialDragHandler> = PointerEventKind::PotentialDrag;
template <>
constexpr PointerEventKind KIND<BeginDragHandler> = PointerEventKind::BeginDrag;
template <>
constexpr PointerEventKind KIND<DragHandler> = PointerEventKind::Drag;
template <>
constexpr PointerEventKind KIND<EndDragHandler> = PointerEventKind::EndDrag;
template <>
constexpr PointerEventKind KIND<ScrollHandler> = PointerEventKind::Scroll;

// The component as an I, if it wants I's events.
template <class I>
I* As(Component* c) {
  auto* h = dynamic_cast<I*>(c);
  if (!h) return nullptr;
  if (auto* s = dynamic_cast<SelectiveHandler*>(c); s && !s->Handles(KIND<I>)) return nullptr;
  return h;
}

// The first object from `obj` up through its parents with a usable component implementing I.
template <class I>
GameObject* FindHandler(GameObject* obj) {
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (!o.IsAlive() || !o.activeInHierarchy()) return nullptr;
    for (auto& c : o.components())
      if (Usable(c.get()) && As<I>(c.get())) return &o;
  }
  return nullptr;
}

// Calls `fn` on every usable component of `obj` implementing I (a copy: handlers may add components).
template <class I, class Fn>
void Execute(GameObject* obj, Fn&& fn) {
  if (!obj || !obj->IsAlive() || !obj->activeInHierarchy()) return;
  std::vector<Component*> comps;
  for (auto& c : obj->components()) comps.push_back(c.get());
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& r : refs)
    if (Component* c = r.get(); c && Usable(c))
      if (auto* h = As<I>(c)) fn(*h);
}

}  // namespace

EventSystem* EventSystem::current() { return Live().empty() ? nullptr : Live().back(); }

void EventSystem::OnEnabled() {
  Live().push_back(this);
  Engine::Get().SetFrameSlot(FrameSlot::UiEvents, DeliverFrame);
}

void EventSystem::DeliverFrame() {
  if (EventSystem* es = current()) es->Process(Input::events());
}

void EventSystem::OnDisabled() {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  _pointers.clear();
  _activeTouch = -1;
}

void EventSystem::OnTick() { CheckSelected(); }

namespace {
// Pixels -> the target's local units; false for a degenerate (zero-scale) element.
bool ToLocal(const UiAffine& a, Vec2 screen, Vec2& local) {
  float det = a.ax.x * a.ay.y - a.ax.y * a.ay.x;
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 d = screen - a.origin;
  local = {(d.x * a.ay.y - d.y * a.ay.x) / det, (a.ax.x * d.y - a.ax.y * d.x) / det};
  return true;
}

// Calls `visit` with each raycast target of the live canvases, topmost first, until it returns true.
template <class Fn>
void VisitTargetsTopmostFirst(Fn&& visit) {
  auto canvases = Canvas::SortedCanvases();
  std::vector<Canvas::Target> targets;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    targets.clear();
    (*it)->CollectTargets(targets);
    for (auto t = targets.rbegin(); t != targets.rend(); ++t)
      if (visit(*t)) return;
  }
}

// Hits, topmost first; stops after the first when `all` is false.
std::vector<GameObject*> Raycast(Vec2 screen, bool all) {
  std::vector<GameObject*> out;
  VisitTargetsTopmostFirst([&](const Canvas::Target& t) {
    if (t.clip && !t.clip->Contains(screen)) return false;
    Vec2 local;
    if (!ToLocal(t.toScreen, screen, local) || !t.graphic->HitLocal(local)) return false;
    out.push_back(&t.graphic->gameObject());
    return !all;
  });
  return out;
}
}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) { return Raycast(screen, true); }

GameObject* EventSystem::RaycastTopmost(Vec2 screen) {
  auto hits = Raycast(screen, false);
  return hits.empty() ? nullptr : hits[0];
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.ev.hit.get() != nullptr;
}

void EventSystem::SetSelected(GameObject* obj) {
  GameObject* old = _selected.get();
  if (old == obj) return;
  _selected = obj;
  if (old) Execute<KeyboardFocusHandler>(old, [](KeyboardFocusHandler& h) { h.OnFocusLost(); });
  if (obj) Execute<KeyboardFocusHandler>(obj, [](KeyboardFocusHandler& h) { h.OnFocusGained(); });
}

// An edited field that was hidden or destroyed loses the focus.
void EventSystem::CheckSelected() {
  GameObject* s = _selected.get();
  if (!s) {
    _selected.reset();
    return;
  }
  if (!FindHandler<KeyboardFocusHandler>(s) || FindHandler<KeyboardFocusHandler>(s) != s) SetSelected(nullptr);
}

namespace {
// The wheel has no gesture to follow: each turn goes to whatever handles it under the pointer.
void DeliverScroll(const InputEvent& e) {
  PointerEvent ev;
  ev.pointerId = e.pointerId;
  ev.position = e.position;
  ev.scrollDelta = e.scroll;
  ev.hit = EventSystem::RaycastTopmost(e.position);
  if (GameObject* target = FindHandler<ScrollHandler>(ev.hit.get()))
    Execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(ev); });
}

bool IsScrollKey(KeyCode k) {
  switch (k) {
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::PageUp:
    case KeyCode::PageDown:
    case KeyCode::Home:
    case KeyCode::End:
    case KeyCode::GamepadDpadUp:
    case KeyCode::GamepadDpadDown:
    case KeyCode::GamepadDpadLeft:
    case KeyCode::GamepadDpadRight: return true;
    default: return false;
  }
}

// The topmost scroll list whose own graphic is not covered at its centre (see ScrollKeyHandler).
GameObject* ScrollKeyTarget() {
  GameObject* found = nullptr;
  VisitTargetsTopmostFirst([&](const Canvas::Target& t) {
    GameObject* list = FindHandler<ScrollKeyHandler>(&t.graphic->gameObject());
    if (!list) return false;
    Vec2 centre = t.graphic->rectTransform()->screenRect().center();
    if (t.clip) centre = glm::clamp(centre, t.clip->min(), t.clip->max());
    if (FindHandler<ScrollKeyHandler>(EventSystem::RaycastTopmost(centre)) != list) return false;
    found = list;
    return true;
  });
  return found;
}

void DeliverScrollKey(KeyCode key) {
  if (GameObject* target = ScrollKeyTarget())
    Execute<ScrollKeyHandler>(target, [&](ScrollKeyHandler& h) { h.OnScrollKey(key); });
}

// Whether the pointer of events[i] (a move) moves again later in the frame before it goes down or
// up: the moves of a frame then reach the handlers as one, at the last position.
bool MovesAgain(const std::vector<InputEvent>& events, size_t i) {
  for (size_t j = i + 1; j < events.size(); ++j) {
    const InputEvent& e = events[j];
    if (e.pointerId != events[i].pointerId) continue;
    if (e.type == InputEvent::Type::PointerMove) return true;
    if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp) return false;
  }
  return false;
}
}  // namespace

bool EventSystem::KeyboardTaken() {
  EventSystem* es = current();
  return es && es->keyboardTaken();
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
  CheckSelected();
  _keysTakenThisFrame = false;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp: OnPointer(e); break;
      // However many motion events the mouse or the touch panel sends, a pointer moves once a
      // frame: one drag, its delta the whole frame's. (A drag's speed is then the same on every
      // device: a handler that divides its movement by the frame time sees the frame's movement.)
      case InputEvent::Type::PointerMove:
        if (!MovesAgain(events, i)) OnPointer(e);
        break;
      case InputEvent::Type::KeyDown:
        if (e.key == KeyCode::Control) _control = true;
        if (GameObject* s = _selected.get()) {
          _keysTakenThisFrame = true;
          if (std::find(_keysDownInField.begin(), _keysDownInField.end(), e.key) == _keysDownInField.end())
            _keysDownInField.push_back(e.key);
          Execute<KeyboardFocusHandler>(s, [&](KeyboardFocusHandler& h) { h.OnKeyDown(e.key); });
        } else if (IsScrollKey(e.key)) {
          DeliverScrollKey(e.key);
        }
        break;
      case InputEvent::Type::KeyUp:
        if (e.key == KeyCode::Control) _control = false;
        if (auto it = std::find(_keysDownInField.begin(), _keysDownInField.end(), e.key);
            it != _keysDownInField.end()) {
          _keysDownInField.erase(it);
          _keysTakenThisFrame = true;
        }
        break;
      case InputEvent::Type::Text:
        if (GameObject* s = _selected.get()) {
          _keysTakenThisFrame = true;
          Execute<KeyboardFocusHandler>(s, [&](KeyboardFocusHandler& h) { h.OnTextInput(e.text); });
        }
        break;
      case InputEvent::Type::TextEditing:
        if (GameObject* s = _selected.get()) {
          _keysTakenThisFrame = true;
          Execute<KeyboardFocusHandler>(s, [&](KeyboardFocusHandler& h) { h.OnTextEditing(e.text, e.cursor); });
        }
        break;
      case InputEvent::Type::Scroll: DeliverScroll(e); break;
    }
  }
}

void EventSystem::OnPointer(const InputEvent& e) {
  const int id = e.pointerId;
  if (!_multiTouch) {
    if (_activeTouch >= 0 && id != _activeTouch) return;  // a second finger while one is down
    if (e.type == InputEvent::Type::PointerDown) _activeTouch = id;
  }
  Pointer& p = _pointers[id];
  p.ev.pointerId = id;
  p.ev.delta = e.position - p.ev.position;
  p.ev.position = e.position;
  p.ev.hit = RaycastTopmost(e.position);
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (p.down) Up(p);  // a lost up: finish the old gesture first
      UpdateEnter(p);
      Down(p);
      break;
    case InputEvent::Type::PointerUp:
      UpdateEnter(p);
      if (p.down) Up(p);
      if (!_multiTouch && id == _activeTouch) _activeTouch = -1;
      if (id != 0) {
        // Fingers don't hover: forget a lifted one (their ids need not repeat).
        p.ev.hit.reset();
        UpdateEnter(p);
        _pointers.erase(id);
      }
      break;
    default:
      UpdateEnter(p);
      if (p.down) Move(p);
      break;
  }
}

void EventSystem::UpdateEnter(Pointer& p) {
  GameObject* now = p.ev.hit.get();
  GameObject* old = p.enter.get();
  if (now == old) return;
  // Exit the objects that are no longer under the pointer (the old one and its parents that are
  // not parents of the new one), then enter the new chain.
  auto isAncestorOrSelf = [](GameObject* a, GameObject* of) {
    for (Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == a) return true;
    return false;
  };
  for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
    if (isAncestorOrSelf(&t->gameObject(), now)) break;
    Execute<PointerExitHandler>(&t->gameObject(), [&](PointerExitHandler& h) { h.OnPointerExit(p.ev); });
  }
  for (Transform* t = now ? &now->transform() : nullptr; t; t = t->parent()) {
    if (isAncestorOrSelf(&t->gameObject(), old)) break;
    Execute<PointerEnterHandler>(&t->gameObject(), [&](PointerEnterHandler& h) { h.OnPointerEnter(p.ev); });
  }
  p.enter = now;
}

void EventSystem::Down(Pointer& p) {
  PointerEvent& ev = p.ev;
  p.down = true;
  ev.delta = {0, 0};
  ev.pressPosition = ev.position;
  ev.eligibleForClick = true;
  ev.useDragThreshold = true;
  ev.dragging = false;
  ev.pressedHit = ev.hit;
  GameObject* hit = ev.hit.get();

  // The keyboard focus follows the press: a field takes it, anything else clears it.
  SetSelected(FindHandler<KeyboardFocusHandler>(hit));

  GameObject* press = FindHandler<PointerDownHandler>(hit);
  GameObject* clicker = FindHandler<PointerClickHandler>(hit);
  if (!press) press = clicker;
  ev.press = press;
  if (press) Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(ev); });
  GameObject* drag = FindHandler<DragHandler>(hit);
  ev.drag = drag;
  if (drag) Execute<PotentialDragHandler>(drag, [&](PotentialDragHandler& h) { h.OnPotentialDrag(ev); });
}

void EventSystem::Move(Pointer& p) {
  PointerEvent& ev = p.ev;
  GameObject* drag = ev.drag.get();
  if (!drag) return;
  if (!ev.dragging) {
    Vec2 d = ev.position - ev.pressPosition;
    float t = static_cast<float>(_dragThreshold);
    if (ev.useDragThreshold && glm::dot(d, d) < t * t) return;
    ev.dragging = true;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(ev); });
  }
  if (GameObject* press = ev.press.get(); press != drag) {
    if (press) Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(ev); });
    ev.eligibleForClick = false;
    ev.press.reset();
  }
  Execute<DragHandler>(ev.drag.get(), [&](DragHandler& h) { h.OnDrag(ev); });
}

void EventSystem::Up(Pointer& p) {
  PointerEvent& ev = p.ev;
  p.down = false;
  GameObject* press = ev.press.get();
  if (press) Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(ev); });
  GameObject* clicker = FindHandler<PointerClickHandler>(ev.hit.get());
  if (press && ev.eligibleForClick && clicker == press)
    Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(ev); });
  if (ev.dragging)
    if (GameObject* drag = ev.drag.get()) Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(ev); });
  ev.dragging = false;
  ev.eligibleForClick = false;
  ev.press.reset();
  ev.drag.reset();
}

}  // namespace platform
