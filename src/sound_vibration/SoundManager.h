#pragma once
// The app's one sound service: registered effects by key, the shared effect channels, music.
#include <string>

#include "shell/SingletonBehaviour.h"

namespace platform {
class AudioSource;
}

namespace SoundManagerGroup {

class SoundManager : public CommonSceneGroup::SingletonBehaviour<SoundManager> {
 public:
  // Volumes 0-1; applied to the mixer in decibels.
  void SetMasterVol(float vol);
  void SetBGMVol(float vol);
  void SetSEVol(float vol);
  static float GetDecibel(float vol);
  void Pause(bool pause);
  void StopAll();

  void LoadBGM(const std::string& key, const std::string& fileName, float vol);
  void ReleaseBGM(const std::string& key);
  void ReleaseBGMAll();
  void PlayBGM(const std::string& key, float fadeTime, bool loop);
  void FadeAfterPlayBGM(const std::string& key);
  void StopBGM(float fadeTime);
  bool IsPlayBGM(const std::string& key);

  void LoadCmnSE(const std::string& key, const std::string& fileName, float vol, float wait);
  void PlayCmnSE(const std::string& key, float vol = 1.0f, bool pause = false);
  void PlayCmnSECountLoop(const std::string& key, int count, float cycle, float vol, bool pause);
  void StopCmnSECountLoop();

  void LoadAlnSE(const std::string& key, const std::string& fileName, float vol);
  // Plays on the caller's own channel `as` (a ball's positional channel). With overChannel the
  // channel is restarted with this clip; otherwise it overlaps as a one-shot.
  void PlayAlnSE(platform::AudioSource* as, const std::string& key, float vol = 1.0f, bool overChannel = false);
};

}  // namespace SoundManagerGroup
