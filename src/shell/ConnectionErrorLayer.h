#pragma once
// The online check before a race and before an interstitial. Offline, a modal message is shown
// whose OK button reloads the game scene.
#include <string>

#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class ConnectionErrorLayer : public SingletonBehaviour<ConnectionErrorLayer> {
 public:
  // True (and the layer shown) when offline: the caller then abandons what it was about to do.
  // Blocks the frame thread for the probe (bounded by the HTTP client's time-outs).
  bool CheckAndDispOn();
  // The probe address of the settings answers with the probe marker near its start.
  static bool IsConnection();
  // The first 80 characters of a page (NUL-padded) for a status of 200-298, else "".
  static std::string GetHtmlFromUri(const std::string& resource);

  void OnClickButtonOK();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace CommonSceneGroup
