#include "platform/core/Engine.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// glibc raises its mmap threshold to the size of any large block freed (up to 32 MB). After the
// megabytes of a decoded sprite sheet go, every later large temporary (the GL driver's shader
// compiles, texture uploads) would then come from the heap and stay resident once freed, so a
// race's memory crept up by megabytes. A fixed threshold hands such blocks back when they go.
void FixLargeBlockThreshold() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

Engine& Engine::Get() {
  static Engine* engine = [] {
    FixLargeBlockThreshold();
    return new Engine();  // never freed: components may outlive static destruction order
  }();
  return *engine;
}

void Engine::Reset() {
  Engine& e = Get();
  e._loadQueue.clear();
  for (auto& o : e._objects)
    if (o && !o->transform().parent()) e.MarkDestroyed(o.get());
  e._destroyQueue.clear();
  for (auto& o : e._objects)
    if (o && !o->transform().parent()) e.DestroyNow(o.get());
  e._objects.clear();
  e._components.clear();
  e._inputTickers.clear();
  e._tickers.clear();
  e._lateTickers.clear();
  e._pendingStart.clear();
  e._pendingCreate.clear();
  e._destroyComponentQueue.clear();
  for (SlotFunction& fn : e._frameSlots) fn = nullptr;
  e._loaded.clear();
  e._buildDepth = 0;
  e._nextSceneId = 1;
  e._activeSceneId = 1;
  e._buildingSceneId = -1;
  e._needsCompact = false;
  e._appPaused = false;
  e._quitRequested = false;
  Time::Reset();
  Input::Reset();
}

// The whole frame, in order. The engine's subsystems run in their slots; the game's components
// run in the three tick phases, each in creation order (deterministic, so a seeded run replays).
void Engine::Frame(float unscaledSeconds) {
  // What happened since the last frame.
  Input::BeginFrame();                // the events the backend queued since the last frame
  Time::Advance(unscaledSeconds);     // frame time, time scale, the maximum frame time
  Log::DeliverQueued();               // messages logged on other threads reach the frame's listeners
  RunFrameSlot(FrameSlot::Audio);     // channels advance by the unscaled time: clips end, fades move
  RunFrameSlot(FrameSlot::WebViews);  // pages loaded on other threads reach their handlers
  RunFrameSlot(FrameSlot::UiEvents);  // pointer and key events reach the UI before any tick
  RunFrameSlot(FrameSlot::Adverts);   // advert loads answer, the advert on screen counts down

  // The game. Components made during a phase wait for the next frame; one found not to use a
  // phase leaves its list.
  StartPending();  // OnStart of everything that will tick for the first time
  auto phase = [this](std::vector<Slot>& list, bool Component::*unused, void (Component::*tick)()) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i].c;
      if (!c) continue;
      if (c->*unused) {
        list[i].c = nullptr;
        _needsCompact = true;
      } else if (c->_started && !c->_destroying && c->_enabled && c->_gameObject->_activeInHierarchy) {
        (c->*tick)();
      }
    }
  };
  // Virtual fingers (the keys' finger, a bot) touch the game as the UI's pointer events did.
  phase(_inputTickers, &Component::_inputTickUnused, &Component::OnInputTick);
  phase(_tickers, &Component::_tickUnused, &Component::OnTick);              // every component's step
  phase(_lateTickers, &Component::_lateTickUnused, &Component::OnLateTick);  // after every step

  // What the frame shows and sounds like.
  RunFrameSlot(FrameSlot::Cameras);   // the 3D view of every camera, by depth, recorded
  RunFrameSlot(FrameSlot::Canvases);  // the UI's draw lists, to go over every camera
  RunFrameSlot(FrameSlot::Screen);    // the frame drawn: the 3D, then the UI (nothing if nothing changed)
  RunFrameSlot(FrameSlot::AudioMix);  // the mix follows this frame's listener, positions and volumes

  // The frame's aftermath.
  FlushDestroyed();     // what was destroyed during the frame goes now
  ProcessSceneLoads();  // the loading point: scenes asked for replace or join the world
  FlushDestroyed();     // (a single load has destroyed the old scene's objects)
  if (_needsCompact) Compact();
  RunFrameSlot(FrameSlot::Devices);  // the gamepad's rumble, on real time
}

void Engine::SetAppPaused(bool paused) {
  if (_appPaused == paused) return;
  _appPaused = paused;
  const size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i].c;
    if (c && c->_created && !c->_destroying) c->OnAppPause(paused);
  }
}

GameObject* Engine::CreateObject(std::string name, Transform* parent, bool active) {
  int scene = _buildingSceneId >= 0 ? _buildingSceneId : _activeSceneId;
  if (parent) scene = parent->gameObject().sceneId();
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, active));
  GameObject* raw = obj.get();
  _objects.push_back(std::move(obj));
  if (parent) {
    raw->_transform._parent = parent;
    parent->_children.push_back(&raw->_transform);
    raw->_activeInHierarchy = active && parent->gameObject().activeInHierarchy();
  }
  return raw;
}

void Engine::RegisterComponent(Component* c) {
  c->_order = _nextOrder++;
  _components.push_back({c->_order, c});
  _inputTickers.push_back({c->_order, c});
  _tickers.push_back({c->_order, c});
  _lateTickers.push_back({c->_order, c});
  if (_buildDepth > 0) {
    _pendingCreate.push_back(c);
  } else {
    RefreshComponent(c);
  }
}

void Engine::BeginBuild() { ++_buildDepth; }

void Engine::EndBuild() {
  if (_buildDepth == 0) return;
  if (--_buildDepth > 0) return;
  // Components made by OnCreate calls below are created right away (depth is 0 again).
  std::vector<Component*> pending;
  pending.swap(_pendingCreate);
  for (Component* c : pending)
    if (c->IsAlive()) RefreshComponent(c);
}

// Brings a component's life cycle in line with its object's state: creation on first activation,
// then enable/disable transitions.
void Engine::RefreshComponent(Component* c) {
  if (c->_destroying || !c->IsAlive()) return;
  if (_buildDepth > 0 && !c->_created &&
      std::find(_pendingCreate.begin(), _pendingCreate.end(), c) != _pendingCreate.end())
    return;  // still waiting for its build scope
  GameObject* o = c->_gameObject;
  if (!o->_activeInHierarchy) {
    if (c->_liveEnabled) {
      c->_liveEnabled = false;
      c->OnDisabled();
    }
    return;
  }
  if (!c->_created) {
    CreateComponent(c);
    if (c->_destroying || !o->_activeInHierarchy) return;
  }
  bool want = c->_enabled;
  if (want && !c->_liveEnabled) {
    c->_liveEnabled = true;
    c->OnEnabled();
  } else if (!want && c->_liveEnabled) {
    c->_liveEnabled = false;
    c->OnDisabled();
  }
}

void Engine::CreateComponent(Component* c) {
  c->_created = true;
  _pendingStart.push_back(c);
  c->OnCreate();
}

void Engine::StartPending() {
  // A component starts before the first tick in which it is active and enabled. Starts made by
  // other starts run in the same pass.
  // Most waiting components are on inactive objects: that test comes first and touches least.
  // (A destroyed one leaves the list when its memory goes, at the end of the frame.)
  for (size_t i = 0; i < _pendingStart.size();) {
    Component* c = _pendingStart[i];
    if (!c->_enabled || !c->_gameObject->_activeInHierarchy) {
      ++i;
      continue;
    }
    _pendingStart.erase(_pendingStart.begin() + static_cast<long>(i));
    if (!c->IsAlive() || c->_destroying) continue;
    c->_started = true;
    c->OnStart();
  }
}

void Engine::MarkDestroyed(GameObject* obj) {
  if (obj->_destroying) return;
  obj->_destroying = true;
  obj->MarkDead();
  for (auto& c : obj->_components) {
    c->_destroying = true;
    c->MarkDead();
  }
  for (Transform* child : obj->_transform._children) MarkDestroyed(&child->gameObject());
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->_destroying) return;
  MarkDestroyed(obj);
  _destroyQueue.push_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->_destroying) return;
  c->_destroying = true;
  c->MarkDead();
  _destroyComponentQueue.push_back(c);
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->_liveEnabled) {
    c->_liveEnabled = false;
    c->OnDisabled();
  }
  if (c->_created) c->OnDestroyed();
  for (std::vector<Slot>* list : {&_components, &_inputTickers, &_tickers, &_lateTickers}) {
    auto it = std::lower_bound(list->begin(), list->end(), c->_order,
                               [](const Slot& s, long long order) { return s.order < order; });
    if (it != list->end() && it->c == c) it->c = nullptr;
  }
  _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), c), _pendingStart.end());
  _pendingCreate.erase(std::remove(_pendingCreate.begin(), _pendingCreate.end(), c), _pendingCreate.end());
  _needsCompact = true;
}

// Children first, then the object's components in reverse order of addition.
void Engine::DestroyNow(GameObject* obj) {
  for (Transform* child : std::vector<Transform*>(obj->_transform._children)) DestroyNow(&child->gameObject());
  for (auto it = obj->_components.rbegin(); it != obj->_components.rend(); ++it) DestroyComponentNow(it->get());
  obj->_components.clear();
  if (obj->_transform._parent) obj->_transform._parent->DetachChild(&obj->_transform);
  obj->_transform._parent = nullptr;
  for (auto& o : _objects)
    if (o.get() == obj) {
      o.reset();
      break;
    }
  _needsCompact = true;
}

void Engine::FlushDestroyed() {
  while (!_destroyQueue.empty() || !_destroyComponentQueue.empty()) {
    // Swap with scratch vectors that keep their capacity, so steady destruction allocates nothing.
    std::vector<Component*>& comps = _destroyComponentScratch;
    comps.swap(_destroyComponentQueue);
    for (Component* c : comps) {
      if (!c->_gameObject || c->_gameObject->_destroying) continue;  // goes with its object
      GameObject* o = c->_gameObject;
      DestroyComponentNow(c);
      auto& v = o->_components;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    std::vector<GameObject*>& objs = _destroyScratch;
    objs.swap(_destroyQueue);
    // An object whose parent is also queued goes with the parent.
    for (GameObject* o : objs) {
      bool parentQueued = false;
      for (Transform* p = o->_transform._parent; p; p = p->_parent)
        if (std::find(objs.begin(), objs.end(), &p->gameObject()) != objs.end()) parentQueued = true;
      if (!parentQueued) DestroyNow(o);
    }
    comps.clear();
    objs.clear();
  }
}

void Engine::Compact() {
  for (std::vector<Slot>* list : {&_components, &_inputTickers, &_tickers, &_lateTickers})
    list->erase(std::remove_if(list->begin(), list->end(), [](const Slot& s) { return s.c == nullptr; }), list->end());
  _objects.erase(std::remove(_objects.begin(), _objects.end(), nullptr), _objects.end());
  _needsCompact = false;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Transform* root = obj->transform().root();
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()._sceneId = 0;
    for (Transform* c : t->_children) stack.push_back(c);
  }
}

GameObject* Engine::FindObject(const std::string& name) const {
  for (auto& o : _objects)
    if (o && o->IsAlive() && o->name() == name) return o.get();
  return nullptr;
}

size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : _objects)
    if (o && o->IsAlive()) ++n;
  return n;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& [n, b] : _sceneBuilders)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  _sceneBuilders.emplace_back(name, std::move(builder));
}

bool Engine::IsSceneRegistered(const std::string& name) const {
  for (auto& [n, b] : _sceneBuilders)
    if (n == name) return true;
  return false;
}

void Engine::RequestLoad(const std::string& name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  _loadQueue.emplace_back(name, mode);
}

bool Engine::IsSceneLoaded(const std::string& name) const {
  for (auto& s : _loaded)
    if (s.name == name) return true;
  return false;
}

std::string Engine::activeSceneName() const {
  for (auto& s : _loaded)
    if (s.id == _activeSceneId) return s.name;
  return {};
}

std::vector<std::string> Engine::loadedSceneNames() const {
  std::vector<std::string> out;
  for (auto& s : _loaded) out.push_back(s.name);
  return out;
}

std::vector<std::string> Engine::registeredSceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, b] : _sceneBuilders) out.push_back(n);
  return out;
}

void Engine::ProcessSceneLoads() {
  // Loads asked for while a scene builds (a controller asking for "Common") complete in this same
  // loading point, so they exist before the next frame's starts.
  while (!_loadQueue.empty()) {
    auto [name, mode] = _loadQueue.front();
    _loadQueue.erase(_loadQueue.begin());
    if (mode == LoadSceneMode::Single) {
      for (auto& o : _objects)
        if (o && o->IsAlive() && o->_sceneId != 0 && !o->transform().parent()) Destroy(o.get());
      FlushDestroyed();
      _loaded.clear();
    }
    int id = _nextSceneId++;
    _loaded.push_back({id, name});
    if (mode == LoadSceneMode::Single) _activeSceneId = id;
    SceneBuilder builder;
    for (auto& [n, b] : _sceneBuilders)
      if (n == name) builder = b;
    int previous = _buildingSceneId;
    _buildingSceneId = id;
    {
      BuildScope scope;
      builder();
    }
    _buildingSceneId = previous;
  }
}

GameObject* Prefab::Instantiate(Transform* parent) const {
  if (!_build) return nullptr;
  BuildScope scope;
  return _build(parent);
}

}  // namespace platform
