// Home of FullTypeName<SoundManager> (see the header), with GCC 12's false -Wrestrict alarm
// (bug 105329) silenced for this file only.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "sound_vibration/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/core/Core.h"
#include "progression/LocalUserData.h"

namespace SoundManagerGroup {

using platform::AudioSource;
using platform::SoundClip;

namespace {

// LoadBGM appends the file name directly, so the trailing slash has to stay.
const char* const BGM_FOLDER = "Sound/BGM/";

// "head" + key (+ "\n" + file): the error texts. Built by appending, which also keeps GCC 12's
// -Wrestrict false alarm on literal + string quiet.
std::string ErrorText(const char* head, const std::string& key, const std::string* file = nullptr) {
  std::string text(head);
  text += key;
  if (file) {
    text += '\n';
    text += *file;
  }
  return text;
}

// A music channel's full volume as the channel can hold it (0-1).
float ChannelVol(float vol) { return std::clamp(vol, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

std::shared_ptr<platform::AudioMixer> SoundManager::CreateAudioMixer() {
  auto mixer = platform::AudioMixer::Create("GameMixer");
  auto master = mixer->AddGroup("Master");
  // Both groups are children of master, so MasterVol acts on music and effects together, while
  // BGMVol and SEVol each act on one side.
  auto bgm = mixer->AddGroup("BGM", master);
  auto se = mixer->AddGroup("SE", master);
  // These parameter names must match the strings passed by SetMasterVol, SetBGMVol and SetSEVol,
  // just as the group names must match those OnCreate looks up.
  mixer->ExposeParameter("MasterVol", master);
  mixer->ExposeParameter("BGMVol", bgm);
  mixer->ExposeParameter("SEVol", se);
  return mixer;
}

void SoundManager::SetAudioMixer(std::shared_ptr<platform::AudioMixer> mixer,
                                 std::shared_ptr<platform::AudioMixerGroup> amgBGM,
                                 std::shared_ptr<platform::AudioMixerGroup> amgSE) {
  _audioMixer = std::move(mixer);
  _amgBGM = std::move(amgBGM);
  _amgSE = std::move(amgSE);
}

void SoundManager::OnCreate() {
  // A duplicate leaves here, before it can replace the save-data callback, add channels or load
  // any clip.
  if (!KeepUnique()) return;
  // The sound switch of the save data sets the master volume through the live manager.
  LocalUserDataGroup::LocalUserData::_deviceSound = [](bool soundOn) {
    // Before the sound service exists there is nothing to set (and no error to raise).
    if (!SoundManager::IsExist() && !platform::FindFirstObjectOfType<SoundManager>()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->SetMasterVol(soundOn ? 1.0f : 0.0f);
  };
  // Null groups are fine at this point: the next two lines look up by name whatever is still
  // unset, which also covers a wired mixer that came without its groups.
  if (!_audioMixer) SetAudioMixer(CreateAudioMixer(), nullptr, nullptr);
  if (!_amgBGM) _amgBGM = _audioMixer->FindGroup("BGM");
  if (!_amgSE) _amgSE = _audioMixer->FindGroup("SE");
  auto addChannel = [this](const std::shared_ptr<platform::AudioMixerGroup>& group) {
    AudioSource* as = gameObject().AddComponent<AudioSource>();
    as->SetOutputAudioMixerGroup(group);
    return as;
  };
  // Music gets two channels so that one track can fade out while the next fades in; PlayBGM
  // alternates between them.
  _asBGM0 = addChannel(_amgBGM);
  _asBGM1 = addChannel(_amgBGM);
  _asCmnSE0 = addChannel(_amgSE);
  _asCmnSE1 = addChannel(_amgSE);
  // Every effect of the game, from the one list of its sound files.
  for (const catalogue::SoundEffect& e : catalogue::CMN_SE) LoadCmnSE(e.key, e.file, 1.0f, CMN_SE_WAIT);
  // No wait is given here, because PlayAlnSE has no rate limit.
  for (const catalogue::SoundEffect& e : catalogue::ALN_SE) LoadAlnSE(e.key, e.file, 1.0f);
}

void SoundManager::OnDestroyed() { SingletonBehaviour<SoundManager>::OnDestroyed(); }

void SoundManager::OnTick() {
  // Fades run on unscaled time, so without this check they would move on while the music channels
  // are paused. The effect timers below keep running during a pause.
  if (!_pause) UpdateBGM();
  UpdateCmnSE();
}

// ---------------------------------------------------------------------------------------------
// Volumes

float SoundManager::GetDecibel(float vol) { return vol <= 0 ? -80.0f : 20.0f * std::log10(vol); }

// Without a mixer the value is dropped, not kept for later, so a volume set before OnCreate has
// made or received one has no effect.
void SoundManager::SetMixerVol(const char* param, float vol) {
  if (_audioMixer) _audioMixer->SetFloat(param, GetDecibel(vol));
}

void SoundManager::SetMasterVol(float vol) { SetMixerVol("MasterVol", vol); }
void SoundManager::SetBGMVol(float vol) { SetMixerVol("BGMVol", vol); }
void SoundManager::SetSEVol(float vol) { SetMixerVol("SEVol", vol); }

// ---------------------------------------------------------------------------------------------
// Pause and stop

void SoundManager::Pause(bool pause) {
  _pause = pause;
  for (AudioSource* as : {_asBGM0.get(), _asBGM1.get(), _asCmnSE1.get()}) {
    if (!as) continue;
    if (pause)
      as->Pause();
    else
      as->UnPause();
  }
}

void SoundManager::StopAll() {
  // Lifting the pause first also clears _pause, so OnTick goes back to updating fades for whatever
  // music is started next.
  Pause(false);
  StopBGM(0);
  // Only the pausable effect channel is stopped; sounds already started on _asCmnSE0 play out.
  if (_asCmnSE1) _asCmnSE1->Stop();
  _pcseclCount = 0;
}

// ---------------------------------------------------------------------------------------------
// Music

void SoundManager::LoadBGM(const std::string& key, const std::string& fileName, float vol) {
  // A key that is already registered keeps its first clip and volume; call ReleaseBGM before
  // loading another file under it.
  if (_bgmData.count(key)) {
    platform::Log::Error(ErrorText("LoadBGM 0\n", key, &fileName));
    return;
  }
  auto clip = SoundClip::Load(std::string(BGM_FOLDER).append(fileName));
  if (!clip) {
    platform::Log::Error(ErrorText("LoadBGM 1\n", key, &fileName));
    return;
  }
  // The volume is stored as given and is clamped to 0-1 only when PlayBGM puts it on a channel.
  _bgmData[key] = {std::move(clip), vol};
}

void SoundManager::ReleaseBGM(const std::string& key) {
  auto it = _bgmData.find(key);
  if (it == _bgmData.end()) {
    platform::Log::Error(ErrorText("ReleaseBGM\n", key));
    return;
  }
  // A channel still holding the clip is stopped and emptied before the entry goes. The erase comes
  // last because the comparison reads the clip through the iterator.
  for (AudioSource* as : {_asBGM0.get(), _asBGM1.get()})
    if (as && as->clip() == it->second._aclip) {
      as->Stop();
      as->SetClip(nullptr);
    }
  _bgmData.erase(it);
}

void SoundManager::ReleaseBGMAll() {
  // The keys are copied first because ReleaseBGM erases from _bgmData, which would invalidate the
  // iterator of a loop running over the map itself.
  std::vector<std::string> keys;
  for (auto& [key, data] : _bgmData) keys.push_back(key);
  for (auto& key : keys) ReleaseBGM(key);
}

void SoundManager::PlayBGM(const std::string& key, float fadeTime, bool loop) {
  auto it = _bgmData.find(key);
  if (it == _bgmData.end()) {
    platform::Log::Error(ErrorText("PlayBGM\n", key));
    return;
  }
  if (!_asBGM0 || !_asBGM1) return;
  const auto& clip = it->second._aclip;
  // A track on its way out has a negative rate and does not count as playing, so asking for it
  // again starts it afresh on the other channel. When this check does match, fadeTime and loop are
  // ignored and the running track is left as it is.
  if ((_asBGM0->isPlaying() && _asBGM0->clip() == clip && _bgmFadePrm0 >= 0) ||
      (_asBGM1->isPlaying() && _asBGM1->clip() == clip && _bgmFadePrm1 >= 0))
    return;  // already playing and staying

  // The new track takes channel 1 if channel 0 is busy, otherwise channel 0. If both are busy,
  // channel 1 is cut off and reused while channel 0 becomes or stays the one fading out.
  const bool onOne = _asBGM0->isPlaying();
  AudioSource* as = onOne ? _asBGM1.get() : _asBGM0.get();
  float& full = onOne ? _bgmVol1 : _bgmVol0;
  float& fade = onOne ? _bgmFadePrm1 : _bgmFadePrm0;
  AudioSource* other = onOne ? _asBGM0.get() : _asBGM1.get();
  const float otherFull = onOne ? _bgmVol0 : _bgmVol1;
  // Only a channel that is not already fading out gets a new rate below, so a running fade-out
  // keeps its pace. With a full volume of 0.6, fadeTime 3 gives -0.2 per second, while fadeTime
  // 0.5 gives -0.6, which takes one second.
  float& otherFade = onOne ? _bgmFadePrm0 : _bgmFadePrm1;

  full = ChannelVol(it->second._vol);
  as->Stop();
  as->SetLoop(loop);
  as->SetClip(clip);
  if (fadeTime <= 0) {
    as->SetVolume(full);
    fade = 0;
  } else {
    as->SetVolume(0);
    // The rate is volume per second: a full volume of 0.8 over 2 seconds gives 0.4, and
    // UpdateBGMChannel sets it back to 0 once full volume is reached.
    fade = full / fadeTime;
  }
  as->Play();
  // The old track takes at least a second to go, even when the new one starts at once.
  if (other->isPlaying() && otherFade >= 0) otherFade = fadeTime <= 1 ? -otherFull : -otherFull / fadeTime;
}

// The key is only remembered here; the track starts when a fade-out ends in UpdateBGMChannel.
// StopBGM clears the key, so call this after StopBGM, not before. An unknown key is reported only
// when the track is due to start.
void SoundManager::FadeAfterPlayBGM(const std::string& key) { _fadeAfterPlayBGMkey = key; }

void SoundManager::StopBGMChannel(AudioSource* as, float& fadePrm) {
  as->Stop();
  as->SetClip(nullptr);
  // A negative rate left here would make UpdateBGMChannel stop the channel again on every tick and
  // set off any waiting follow-up track.
  fadePrm = 0;
}

// The fade-out rate comes from the full volume, not the current one. At full volume 0.8,
// StopBGM(2) sets -0.4 per second; a track that has only faded in to 0.4 is therefore silent after
// one second.
void SoundManager::StopBGM(float fadeTime) {
  _fadeAfterPlayBGMkey.clear();
  if (_asBGM0 && _asBGM0->isPlaying()) {
    if (fadeTime <= 0)
      StopBGMChannel(_asBGM0.get(), _bgmFadePrm0);
    else
      _bgmFadePrm0 = -_bgmVol0 / fadeTime;
  }
  if (_asBGM1 && _asBGM1->isPlaying()) {
    if (fadeTime <= 0)
      StopBGMChannel(_asBGM1.get(), _bgmFadePrm1);
    else
      _bgmFadePrm1 = -_bgmVol1 / fadeTime;
  }
}

// A track that is fading out counts as not playing, the same test PlayBGM uses. An unknown key
// logs an error as well as returning false.
bool SoundManager::IsPlayBGM(const std::string& key) {
  auto it = _bgmData.find(key);
  if (it == _bgmData.end()) {
    platform::Log::Error(ErrorText("IsPlayBGM\n", key));
    return false;
  }
  const auto& clip = it->second._aclip;
  return (_asBGM0 && _asBGM0->isPlaying() && _asBGM0->clip() == clip && _bgmFadePrm0 >= 0) ||
         (_asBGM1 && _asBGM1->isPlaying() && _asBGM1->clip() == clip && _bgmFadePrm1 >= 0);
}

void SoundManager::UpdateBGMChannel(AudioSource* as, float& vol, float& fadePrm) {
  // A rate of 0 means the channel is steady or stopped, so its volume is left alone.
  if (!as || fadePrm == 0) return;
  const float dt = platform::Time::unscaledDeltaTime();
  const float next = as->volume() + fadePrm * dt;
  if (fadePrm > 0) {
    // Landing exactly on the full volume keeps a long frame from overshooting it.
    if (next >= vol) {
      as->SetVolume(vol);
      fadePrm = 0;
    } else {
      as->SetVolume(next);
    }
    return;
  }
  // At volume 0.05 and rate -0.4, a frame of 0.2 s gives -0.03, so the fade is over and the
  // channel is stopped below.
  if (next > 0) {
    as->SetVolume(next);
    return;
  }
  StopBGMChannel(as, fadePrm);
  if (!_fadeAfterPlayBGMkey.empty()) {
    std::string key;
    // Swapping empties the member before PlayBGM runs, so the follow-up starts once, even if the
    // other channel finishes its own fade-out later.
    key.swap(_fadeAfterPlayBGMkey);
    PlayBGM(key, 0, true);
  }
}

void SoundManager::UpdateBGM() {
  UpdateBGMChannel(_asBGM0.get(), _bgmVol0, _bgmFadePrm0);
  UpdateBGMChannel(_asBGM1.get(), _bgmVol1, _bgmFadePrm1);
}

// ---------------------------------------------------------------------------------------------
// Common effects

void SoundManager::LoadCmnSE(const std::string& key, const std::string& fileName, float vol, float wait) {
  if (_cmnSEData.count(key)) {
    platform::Log::Error(ErrorText("LoadCmnSE 0\n", key));
    return;
  }
  auto clip = SoundClip::Load(std::string(catalogue::SE_FOLDER).append(fileName));
  if (!clip) {
    platform::Log::Error(ErrorText("LoadCmnSE 1\n", key));
    return;
  }
  // The remaining wait starts at 0, so the first play is never held back.
  _cmnSEData[key] = {std::move(clip), vol, wait, 0.0f};
}

void SoundManager::PlayCmnSE(const std::string& key, float vol, bool pause) {
  auto it = _cmnSEData.find(key);
  if (it == _cmnSEData.end()) {
    platform::Log::Error(ErrorText("PlayCmnSE\n", key));
    return;
  }
  CmnSEData& e = it->second;
  // The wait belongs to the key, not the channel, so a play on one effect channel also holds back
  // the same effect on the other.
  if (e._wait > 0) return;  // rate limit: one play per _waitMax
  AudioSource* as = pause ? _asCmnSE1.get() : _asCmnSE0.get();
  if (!as) return;
  as->PlayOneShot(e._aclip, e._vol * vol);
  // Set only after the sound has really been started; a missing channel does not use up the wait.
  e._wait = e._waitMax;
}

// There is a single loop slot, so a new call replaces a loop still running. The zero timer makes
// the next UpdateCmnSE play at once.
void SoundManager::PlayCmnSECountLoop(const std::string& key, int count, float cycle, float vol, bool pause) {
  _pcseclKey = key;
  _pcseclCount = count;
  _pcseclTimer = 0;
  _pcseclCycle = cycle;
  _pcseclVol = vol;
  _pcseclPause = pause;
}

void SoundManager::StopCmnSECountLoop() { _pcseclCount = 0; }

void SoundManager::UpdateCmnSE() {
  const float unscaled = platform::Time::unscaledDeltaTime();
  for (auto& [key, e] : _cmnSEData)
    if (e._wait > 0) e._wait -= unscaled;
  // At most one play per frame: the loop is paced by its timer, not run to the end at once.
  if (_pcseclCount > 0) {
    if (_pcseclTimer <= 0) {
      // Adding the cycle instead of assigning it carries the overshoot along: with a cycle of 0.5,
      // a timer at -0.02 becomes 0.48, so the plays do not drift later.
      _pcseclTimer += _pcseclCycle;
      PlayCmnSE(_pcseclKey, _pcseclVol, _pcseclPause);  // may be swallowed by the rate limit; still counts
      --_pcseclCount;
    }
    // The pausable loop stands still with game time.
    _pcseclTimer -= _pcseclPause ? platform::Time::deltaTime() : unscaled;
  }
}

// ---------------------------------------------------------------------------------------------
// Effects on the caller's channel

void SoundManager::LoadAlnSE(const std::string& key, const std::string& fileName, float vol) {
  if (_alnSEData.count(key)) {
    platform::Log::Error(ErrorText("LoadAlnSE 0\n", key));
    return;
  }
  auto clip = SoundClip::Load(std::string(catalogue::SE_FOLDER).append(fileName));
  if (!clip) {
    platform::Log::Error(ErrorText("LoadAlnSE 1\n", key));
    return;
  }
  _alnSEData[key] = {std::move(clip), vol};
}

void SoundManager::PlayAlnSE(AudioSource* as, const std::string& key, float vol, bool overChannel) {
  auto it = _alnSEData.find(key);
  if (it == _alnSEData.end()) {
    platform::Log::Error(ErrorText("PlaySE\n", key));
    return;
  }
  if (!as) return;  // a caller without a channel stays silent
  const AlnSEData& e = it->second;
  if (!overChannel) {
    // A one-shot leaves the channel's own clip and volume untouched, unlike the path below, which
    // replaces both and does not put them back.
    as->PlayOneShot(e._aclip, e._vol * vol);
    return;
  }
  as->SetClip(e._aclip);
  as->SetVolume(e._vol * vol);
  as->Play();
}

}  // namespace SoundManagerGroup

// The header's extern declaration stops other files from instantiating this template, so the
// program needs this one definition to link.
template std::string CommonSceneGroup::FullTypeName<SoundManagerGroup::SoundManager>();
