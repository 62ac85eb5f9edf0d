#pragma once
// The runtime that owns every object and runs the frame. Game code reaches it through the free
// functions below (Destroy, Instantiate, FindFirstObjectOfType, DontDestroyOnLoad) and through
// SceneManager; the app and the backends drive Engine::Frame().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace platform {

enum class LoadSceneMode { Single, Additive };

// The engine subsystems that run at fixed points of every frame, in the order Engine::Frame
// shows. Each slot holds one function, which its subsystem installs when it starts (and installs
// again after a Reset): the subsystem keeps its own instances, the frame keeps the order.
enum class FrameSlot {
  Audio,     // the audio system advances every channel by the unscaled frame time
  WebViews,  // web views hand the pages loaded on other threads to their handlers
  UiEvents,  // the UI event system delivers the frame's pointer and key events
  Adverts,   // the advert service advances: loads answer, the advert on screen counts down
  Cameras,   // the renderer records what every 3D camera sees, by depth
  Canvases,  // the UI canvases paint their draw lists, to go over every camera
  Screen,    // the renderer draws the frame: the 3D, then the UI lists (nothing when nothing changed)
  AudioMix,  // the mix follows this frame's listener, positions and volumes
  Devices,   // device services that run on real time (a gamepad's rumble)
  Count,
};

class Engine {
 public:
  static Engine& Get();
  // Destroys every object at once (no OnDestroyed calls are skipped) and forgets scenes' state,
  // the frame slots and time. Registered scene builders stay. For tests and tools.
  static void Reset();

  // One frame, in the order written out in Engine.cpp. `unscaledSeconds` is the real time since
  // the last frame.
  void Frame(float unscaledSeconds);

  // Sends the app to the background (true) or back (false): OnAppPause on every created component.
  void SetAppPaused(bool paused);
  bool appPaused() const { return _appPaused; }

  // The game asks to end (the quit dialog's yes): the app's loop stops after this frame, as if
  // the window were closed. Headless runs read the flag themselves.
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

  // Installs the subsystem's function in its slot (null empties it). A slot may be filled again
  // while it runs; the new function runs from the next frame.
  using SlotFunction = void (*)();
  void SetFrameSlot(FrameSlot slot, SlotFunction fn) { _frameSlots[static_cast<int>(slot)] = fn; }
  bool HasFrameSlot(FrameSlot slot) const { return _frameSlots[static_cast<int>(slot)] != nullptr; }

  // Objects and components (used by GameObject, Prefab and the free functions).
  GameObject* CreateObject(std::string name, Transform* parent, bool active);
  void RegisterComponent(Component* c);
  void RefreshComponent(Component* c);
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);

  // While a build scope is open, OnCreate calls wait until the outermost scope closes, so that a
  // template or a scene can wire all of its fields first.
  void BeginBuild();
  void EndBuild();

  // First live, active object in creation order with a component of type T (or derived).
  template <class T>
  T* FindFirstOfType() const {
    for (auto& o : _objects)
      if (o && o->IsAlive() && o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllOfType() const {
    std::vector<T*> out;
    for (auto& o : _objects)
      if (o && o->IsAlive() && o->activeInHierarchy())
        for (auto& c : o->components())
          if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // First live object (active or not) with the name, or nullptr.
  GameObject* FindObject(const std::string& name) const;
  size_t objectCount() const;

  // Scenes.
  using SceneBuilder = std::function<void()>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool IsSceneRegistered(const std::string& name) const;
  void RequestLoad(const std::string& name, LoadSceneMode mode);
  bool IsSceneLoaded(const std::string& name) const;
  std::string activeSceneName() const;
  std::vector<std::string> loadedSceneNames() const;
  std::vector<std::string> registeredSceneNames() const;
  // Runs pending scene loads now (the loading point of the frame; also usable before the first frame).
  void ProcessSceneLoads();

 private:
  Engine() = default;
  struct LoadedScene {
    int id;
    std::string name;
  };

  void RunFrameSlot(FrameSlot slot) {
    if (SlotFunction fn = _frameSlots[static_cast<int>(slot)]) fn();
  }
  void CreateComponent(Component* c);
  void StartPending();
  void FlushDestroyed();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void MarkDestroyed(GameObject* obj);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> _objects;  // creation order; nullptr holes until compaction
  // Components in creation order, each with its creation number so a lookup is a binary search;
  // a destroyed one leaves a hole (c == nullptr) until compaction. The tick lists hold the
  // components that may use that phase: one found not to is dropped from its list.
  struct Slot {
    long long order;
    Component* c;
  };
  std::vector<Slot> _components;
  std::vector<Slot> _inputTickers;
  std::vector<Slot> _tickers;
  std::vector<Slot> _lateTickers;
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _pendingCreate;  // waiting for a build scope to close
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _destroyComponentQueue;
  std::vector<GameObject*> _destroyScratch;
  std::vector<Component*> _destroyComponentScratch;
  SlotFunction _frameSlots[static_cast<int>(FrameSlot::Count)] = {};
  std::vector<std::pair<std::string, SceneBuilder>> _sceneBuilders;
  std::vector<std::pair<std::string, LoadSceneMode>> _loadQueue;
  std::vector<LoadedScene> _loaded;
  int _buildDepth = 0;
  int _nextSceneId = 1;  // scene 0 holds the objects kept across loads
  int _activeSceneId = 1;
  int _buildingSceneId = -1;
  long long _nextOrder = 0;
  bool _needsCompact = false;
  bool _appPaused = false;
  bool _quitRequested = false;
};

// RAII build scope (see Engine::BeginBuild).
class BuildScope {
 public:
  BuildScope() { Engine::Get().BeginBuild(); }
  ~BuildScope() { Engine::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Deferred: the object (with its children) or component stops existing for the game at once and
// is freed at the end of the frame. Null is ignored.
inline void Destroy(GameObject* obj) { Engine::Get().Destroy(obj); }
inline void Destroy(Component* c) { Engine::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Get().DontDestroyOnLoad(obj); }
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) { return prefab.Instantiate(parent); }
template <class T>
T* FindFirstObjectOfType() {
  return Engine::Get().FindFirstOfType<T>();
}

class SceneManager {
 public:
  // The builder creates the scene's objects; it runs at the loading point.
  static void Register(const std::string& name, Engine::SceneBuilder builder) {
    Engine::Get().RegisterScene(name, std::move(builder));
  }
  // Single replaces every loaded scene (kept objects stay); Additive adds one. Takes effect at
  // the frame's loading point.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    Engine::Get().RequestLoad(name, mode);
  }
  static bool IsLoaded(const std::string& name) { return Engine::Get().IsSceneLoaded(name); }
  static std::string ActiveSceneName() { return Engine::Get().activeSceneName(); }
};

}  // namespace platform
