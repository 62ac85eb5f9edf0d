#include "shell/SaveNoticeLayer.h"

#include "platform/storage/Prefs.h"
#include "shell/CommonScene.h"

namespace CommonSceneGroup {

using namespace platform;

void SaveNoticeLayer::SetSceneData(Text* textMsg) { _textMsg = textMsg; }

std::string SaveNoticeLayer::MessageFor(const std::string& whyNotSaving) {
  if (whyNotSaving.empty()) return {};
  return "Ballspire " + whyNotSaving + ".\nYou can play, but your progress is not kept when the game closes.";
}

void SaveNoticeLayer::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
}

// The store was opened before the common scene was made, and the common scene is made once, so
// this is the one moment to tell.
void SaveNoticeLayer::OnStart() {
  const std::string message = MessageFor(Prefs::WhyNotSaving());
  if (message.empty()) {
    gameObject().SetActive(false);
    return;
  }
  if (Text* text = _textMsg.get()) text->SetText(message);
}

void SaveNoticeLayer::OnClickButtonOK() { gameObject().SetActive(false); }

}  // namespace CommonSceneGroup
