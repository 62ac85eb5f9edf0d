#include "shell/ErrorMessageLayer.h"

#include "shell/CommonScene.h"

namespace CommonSceneGroup {

using namespace platform;

void ErrorMessageLayer::SetSceneData(GameObject* gobjEventSys, Text* text) {
  _gobjEventSys = gobjEventSys;
  _text = text;
}

void ErrorMessageLayer::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
  // On the frame thread only: messages logged by other threads (page fetches) come at the start
  // of the next frame, whether the layer is shown or not.
  Ref<ErrorMessageLayer> self(this);
  _listenerId = Log::AddListener(
      [self](const std::string& m, const std::string& st, LogType t) {
        if (ErrorMessageLayer* layer = self.get()) layer->OnLogMessage(m, st, t);
      },
      true);
}

// Hidden before the first frame, unless an error logged during start-up is already showing.
void ErrorMessageLayer::OnStart() {
  if (!_shown) gameObject().SetActive(false);
}

void ErrorMessageLayer::OnDestroyed() {
  if (_listenerId) Log::RemoveListener(_listenerId);
  _listenerId = 0;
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
