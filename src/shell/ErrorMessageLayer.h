#pragma once
// Listens to everything the app logs and, at the first error, assertion or exception, shows that
// message and freezes the app for good: time scale 0, no more UI input, and a transition that was
// showing removed (so it cannot hide the message and no scene change completes).
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class ErrorMessageLayer : public SingletonBehaviour<ErrorMessageLayer> {
 public:
  // Scene data: the object of the UI event system and the message label.
  void SetSceneData(platform::GameObject* gobjEventSys, platform::Text* text);

  void OnLogMessage(const std::string& logText, const std::string& stackTrace, platform::LogType logType);
  // Shows `msg` unless the layer is already showing an earlier one.
  void StartErrorMsg(const std::string& msg);

  bool isShowing() const { return _shown; }
  std::string shownText() const { return _text ? _text->text() : std::string(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Ref<platform::GameObject> _gobjEventSys;
  platform::Ref<platform::Text> _text;
  int _listenerId = 0;
  bool _shown = false;
};

}  // namespace CommonSceneGroup
