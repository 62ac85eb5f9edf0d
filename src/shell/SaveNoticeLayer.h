#pragma once
// Tells the player, once, when the game started without a place it can save to (a folder it
// cannot write, a full disk, a save held by another copy): a modal message that says where and
// why, whose OK button lets the game go on. It plays on from memory; nothing is kept at the end.
// A save that fails later is an error instead (the error layer shows it).
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class SaveNoticeLayer : public SingletonBehaviour<SaveNoticeLayer> {
 public:
  // Scene data: the message label.
  void SetSceneData(platform::Text* textMsg);

  // The message for a store that cannot save ("" when it can): what the label shows.
  static std::string MessageFor(const std::string& whyNotSaving);
  void OnClickButtonOK();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Ref<platform::Text> _textMsg;
};

}  // namespace CommonSceneGroup
