#include "shell/ErrorMessageLayer.h"

#include <mutex>
#include <vector>

#include "shell/CommonScene.h"

namespace CommonSceneGroup {

using namespace platform;

struct ErrorMessageLayer::Pending {
  std::mutex mutex;
  std::vector<std::pair<std::string, LogType>> messages;
};

void ErrorMessageLayer::SetSceneData(GameObject* gobjEventSys, Text* text) {
  _gobjEventSys = gobjEventSys;
  _text = text;
}

void ErrorMessageLayer::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
  _frameThread = std::this_thread::get_id();
  _pending = std::make_shared<Pending>();
  Ref<ErrorMessageLayer> self(this);
  std::shared_ptr<Pending> pending = _pending;
  std::thread::id frameThread = _frameThread;
  _listenerId = Log::AddListener([self, pending, frameThread](const std::string& m, const std::string& st, LogType t) {
    if (std::this_thread::get_id() != frameThread) {
      std::lock_guard lock(pending->mutex);
      pending->messages.emplace_back(m, t);
      return;
    }
    if (ErrorMessageLayer* layer = self.get()) layer->OnLogMessage(m, st, t);
  });
  // The hook runs whether the layer is shown or not (a hidden layer does not tick).
  _hookId = Engine::Get().AddHook(FramePhase::Input, [self, pending] {
    std::vector<std::pair<std::string, LogType>> messages;
    {
      std::lock_guard lock(pending->mutex);
      messages.swap(pending->messages);
    }
    if (ErrorMessageLayer* layer = self.get())
      for (auto& [m, t] : messages) layer->OnLogMessage(m, std::string(), t);
  });
}

// Hidden before the first frame, unless an error logged during start-up is already showing.
void ErrorMessageLayer::OnStart() {
  if (!_shown) gameObject().SetActive(false);
}

void ErrorMessageLayer::OnDestroyed() {
  if (_listenerId) Log::RemoveListener(_listenerId);
  if (_hookId) Engine::Get().RemoveHook(_hookId);
  _listenerId = 0;
  _hookId = 0;
  SingletonBehaviour<ErrorMessageLayer>::OnDestroyed();
}

void ErrorMessageLayer::OnLogMessage(const std::string& logText, const std::string&, LogType logType) {
  if (logText.empty()) return;
  if (logType == LogType::Error || logType == LogType::Assert || logType == LogType::Exception) StartErrorMsg(logText);
}

void ErrorMessageLayer::StartErrorMsg(const std::string& msg) {
  // Only the first error is shown. (A layer not yet hidden before its first frame is active but
  // shows nothing, so the flag says whether a message is up.)
  if (_shown) return;
  _shown = true;
  gameObject().SetActive(true);
  if (Text* text = _text.get()) text->SetText(msg);
  // Only a showing transition is found (a hidden one is inactive and stays).
  GameObject* transition = Engine::Get().FindObject("Transition");
  if (transition && transition->activeInHierarchy()) Destroy(transition);
  if (GameObject* es = _gobjEventSys.get()) es->SetActive(false);
  Time::SetTimeScale(0.0f);
}

}  // namespace CommonSceneGroup
