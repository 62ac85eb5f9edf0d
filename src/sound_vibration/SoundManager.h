#pragma once
// The app's one sound service: registered effects by key, the shared effect channels, music.
// It lives on a persistent object; a second one removes itself on creation.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "shell/SingletonBehaviour.h"

namespace SoundManagerGroup {

struct BGMData {
  std::shared_ptr<platform::SoundClip> _aclip;
  float _vol = 1;
};

struct CmnSEData {
  std::shared_ptr<platform::SoundClip> _aclip;
  float _vol = 1;
  float _waitMax = 0;  // least seconds between two plays
  float _wait = 0;     // seconds left before it may play again
};

struct AlnSEData {
  std::shared_ptr<platform::SoundClip> _aclip;
  float _vol = 1;
};

class SoundManager : public CommonSceneGroup::SingletonBehaviour<SoundManager> {
 public:
  static constexpr float CMN_SE_WAIT = 0.05f;

  // Scene wiring, before creation: the mixer with "MasterVol", "BGMVol", "SEVol" and its music and
  // effect groups. Without it the manager makes the game's standard mixer (CreateAudioMixer).
  void SetAudioMixer(std::shared_ptr<platform::AudioMixer> mixer, std::shared_ptr<platform::AudioMixerGroup> amgBGM,
                     std::shared_ptr<platform::AudioMixerGroup> amgSE);
  // Master -> {BGM, SE}, each group's volume exposed under MasterVol, BGMVol, SEVol.
  static std::shared_ptr<platform::AudioMixer> CreateAudioMixer();

  // Volumes 0-1; applied to the mixer in decibels.
  void SetMasterVol(float vol);
  void SetBGMVol(float vol);
  void SetSEVol(float vol);
  static float GetDecibel(float vol);
  // Pauses the music and the pausable effect channel; button sounds and callers' channels go on.
  void Pause(bool pause);
  void StopAll();

  void LoadBGM(const std::string& key, const std::string& fileName, float vol);
  void ReleaseBGM(const std::string& key);
  void ReleaseBGMAll();
  // fadeTime in seconds (0 or less: at once).
  void PlayBGM(const std::string& key, float fadeTime, bool loop);
  void FadeAfterPlayBGM(const std::string& key);
  void StopBGM(float fadeTime);
  bool IsPlayBGM(const std::string& key);

  // wait: least seconds between two plays of the effect.
  void LoadCmnSE(const std::string& key, const std::string& fileName, float vol, float wait);
  // pause true: on the channel that pauses with the music.
  void PlayCmnSE(const std::string& key, float vol = 1.0f, bool pause = false);
  // count plays, the first at the next frame, then one every cycle seconds.
  void PlayCmnSECountLoop(const std::string& key, int count, float cycle, float vol, bool pause);
  void StopCmnSECountLoop();

  void LoadAlnSE(const std::string& key, const std::string& fileName, float vol);
  // Plays on the caller's own channel `as` (a ball's positional channel). With overChannel the
  // channel is restarted with this clip; otherwise it overlaps as a one-shot.
  void PlayAlnSE(platform::AudioSource* as, const std::string& key, float vol = 1.0f, bool overChannel = false);

  // Read-only views for the debug screen and tests.
  const std::shared_ptr<platform::AudioMixer>& audioMixer() const { return _audioMixer; }
  platform::AudioSource* asBGM(int i) const { return i == 0 ? _asBGM0.get() : _asBGM1.get(); }
  platform::AudioSource* asCmnSE(int i) const { return i == 0 ? _asCmnSE0.get() : _asCmnSE1.get(); }
  float bgmFadePrm(int i) const { return i == 0 ? _bgmFadePrm0 : _bgmFadePrm1; }
  bool isPause() const { return _pause; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  void SetMixerVol(const char* param, float vol);
  void UpdateBGM();
  void UpdateBGMChannel(platform::AudioSource* as, float& vol, float& fadePrm);
  void UpdateCmnSE();
  void StopBGMChannel(platform::AudioSource* as, float& fadePrm);

  std::shared_ptr<platform::AudioMixer> _audioMixer;
  std::shared_ptr<platform::AudioMixerGroup> _amgBGM;
  std::shared_ptr<platform::AudioMixerGroup> _amgSE;
  platform::Ref<platform::AudioSource> _asBGM0;
  platform::Ref<platform::AudioSource> _asBGM1;
  platform::Ref<platform::AudioSource> _asCmnSE0;  // never paused
  platform::Ref<platform::AudioSource> _asCmnSE1;  // pauses with the music
  std::map<std::string, BGMData> _bgmData;
  std::map<std::string, CmnSEData> _cmnSEData;
  std::map<std::string, AlnSEData> _alnSEData;
  float _bgmVol0 = 0;
  float _bgmVol1 = 0;
  float _bgmFadePrm0 = 0;  // volume per second: > 0 fading in, < 0 fading out
  float _bgmFadePrm1 = 0;
  std::string _fadeAfterPlayBGMkey;
  std::string _pcseclKey;
  int _pcseclCount = 0;
  float _pcseclTimer = 0;
  float _pcseclCycle = 0;
  float _pcseclVol = 1;
  bool _pcseclPause = false;
  bool _pause = false;
};

}  // namespace SoundManagerGroup

// The type name for "... is nothing" is made once, in SoundManager.cpp: GCC 12 raises a false
// -Wrestrict alarm (its bug 105329) wherever it inlines that string code.
extern template std::string CommonSceneGroup::FullTypeName<SoundManagerGroup::SoundManager>();
