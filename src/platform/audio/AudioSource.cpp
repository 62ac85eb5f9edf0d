// Channels, the listener and the audio system's frame update.
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  int nextVoice = 1;
  std::vector<AudioSource*> sources;  // created channels, creation order
  std::vector<AudioListener*> listeners;
  float listenerVolume = 1;
  bool appPaused = false;  // the app is in the background or held: everything holds
  bool held = false;       // held by the game's cover (SetHeld)
};

AudioState& State() {
  static AudioState* state = new AudioState();  // never freed: channels may outlive static destruction
  return *state;
}

template <class T>
void Unregister(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

AudioListener* ActiveListener() {
  for (AudioListener* l : State().listeners)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

constexpr float MIX_EPSILON = 1e-4f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Audio system

void Audio::Start(std::unique_ptr<AudioBackend> backend) {
  AudioState& s = State();
  for (AudioSource* src : s.sources) src->Stop();
  s.backend = backend ? std::move(backend) : CreateSdlMixerBackend();
  EnsureStarted();
}

void Audio::Shutdown() {
  AudioState& s = State();
  for (AudioSource* src : s.sources) src->Stop();
  s.backend.reset();
  Engine::Get().SetFrameSlot(FrameSlot::Audio, nullptr);
  Engine::Get().SetFrameSlot(FrameSlot::AudioMix, nullptr);
}

AudioBackend* Audio::backend() { return State().backend.get(); }

void Audio::EnsureStarted() {
  AudioState& s = State();
  if (!s.backend) s.backend = CreateSdlMixerBackend();
  // Engine::Reset() empties the frame slots (tests do it between cases), so look each time.
  Engine& e = Engine::Get();
  if (!e.HasFrameSlot(FrameSlot::Audio)) {
    s.appPaused = false;  // a fresh engine is in the foreground
    e.SetFrameSlot(FrameSlot::Audio, [] { Audio::Advance(Time::unscaledDeltaTime()); });
  }
  e.SetFrameSlot(FrameSlot::AudioMix, RefreshMix);
}

int Audio::NextVoiceId() { return State().nextVoice++; }

void Audio::ClipDestroyed(int clipId) {
  if (AudioBackend* b = State().backend.get()) b->ReleaseClip(clipId);
}

// Holds (or releases) every voice while the app is in the background or held; channels the game
// paused itself stay paused on return.
void Audio::FollowAppPause() {
  AudioState& s = State();
  const bool paused = Engine::Get().appPaused() || s.held;
  if (paused == s.appPaused || !s.backend) return;
  s.appPaused = paused;
  for (AudioSource* src : s.sources)
    if (!src->_paused)
      for (const AudioSource::Voice& v : src->_voices) s.backend->PauseVoice(v.id, paused);
}

bool Audio::appPaused() { return State().appPaused && Engine::Get().appPaused(); }

void Audio::SetHeld(bool held) {
  State().held = held;
  FollowAppPause();
}

bool Audio::held() { return State().held; }

void Audio::Advance(float seconds) {
  AudioState& s = State();
  FollowAppPause();
  if (!s.backend || !(seconds > 0) || s.appPaused) return;
  // The backend renders the interval first, so a clip's last frames are heard before it ends.
  s.backend->Update(seconds);
  for (AudioSource* src : s.sources) {
    if (src->_paused) continue;
    for (size_t i = 0; i < src->_voices.size();) {
      AudioSource::Voice& v = src->_voices[i];
      v.position += seconds;
      const double length = v.clip->length();
      if (v.loop && length > 0) {
        v.position = std::fmod(v.position, length);
      } else if (v.position >= length) {
        src->StopVoice(i, true);
        continue;
      }
      ++i;
    }
  }
}

void Audio::RefreshMix() {
  AudioState& s = State();
  if (!s.backend) return;
  for (AudioSource* src : s.sources)
    for (AudioSource::Voice& v : src->_voices) {
      float gain, pan;
      ComputeMix(*src, v, gain, pan);
      if (std::fabs(gain - v.gain) > MIX_EPSILON || std::fabs(pan - v.pan) > MIX_EPSILON) {
        v.gain = gain;
        v.pan = pan;
        s.backend->SetVoiceMix(v.id, gain, pan);
      }
    }
}

void Audio::ComputeMix(const AudioSource& src, const AudioSource::Voice& v, float& gain, float& pan) {
  gain = std::clamp(src._volume * v.scale, 0.0f, 1.0f);
  if (src._group) gain *= src._group->gain();
  gain *= State().listenerVolume;
  pan = src._panStereo;
  if (src._spatial) {
    if (AudioListener* l = ActiveListener()) {
      const Transform& lt = l->transform();
      Vec3 d = src.transform().position() - lt.position();
      float dist = glm::length(d);
      float att = dist <= src._minDistance ? 1.0f : src._minDistance / std::min(dist, src._maxDistance);
      gain *= att;
      // Left-right from the listener's own right: a sound on its +x side comes from the right.
      Vec3 local = glm::inverse(lt.rotation()) * d;
      pan = dist > 1e-4f ? std::clamp(local.x / dist, -1.0f, 1.0f) : 0.0f;
    }
  }
  gain = std::clamp(gain, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// AudioSource

AudioSource::~AudioSource() {
  if (_registered) {
    Stop();
    Unregister(State().sources, this);
  }
}

void AudioSource::OnCreate() {
  Audio::EnsureStarted();
  State().sources.push_back(this);
  _registered = true;
}

void AudioSource::OnDisabled() { Stop(); }

// The first channel told does it for all, at once (frames may stop while in the background).
void AudioSource::OnAppPause(bool) { Audio::FollowAppPause(); }

void AudioSource::OnDestroyed() {
  Stop();
  Unregister(State().sources, this);
  _registered = false;
}

void AudioSource::SetVolume(float volume) { _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPanStereo(float pan) { _panStereo = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f); }
void AudioSource::SetLoop(bool loop) { _loop = loop; }  // takes effect at the next Play

void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
  _minDistance = std::max(minDistance, 0.01f);
  _maxDistance = std::max(maxDistance, _minDistance);
}

bool AudioSource::CanPlay(const char* what) {
  if (_registered && isActiveAndEnabled()) return true;
  if (_warnedInactive) return false;
  _warnedInactive = true;  // once per channel: a hidden object may keep asking every frame
  Log::Warning(std::string("audio: ") + what + " on an inactive channel of \"" + gameObject().name() + "\" is ignored");
  return false;
}

void AudioSource::StartVoice(Voice v) {
  v.id = Audio::NextVoiceId();
  Audio::ComputeMix(*this, v, v.gain, v.pan);
  AudioBackend* b = State().backend.get();
  if (b) {
    b->StartVoice(v.id, *v.clip, v.loop, v.gain, v.pan);
    if (_paused || State().appPaused) b->PauseVoice(v.id, true);
  }
  _voices.push_back(std::move(v));
}

void AudioSource::StopVoice(size_t index, bool ended) {
  if (AudioBackend* b = State().backend.get()) {
    if (ended)
      b->EndVoice(_voices[index].id);
    else
      b->StopVoice(_voices[index].id);
  }
  _voices.erase(_voices.begin() + static_cast<long>(index));
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].main) {
      StopVoice(i);
      break;
    }
  if (_paused) UnPause();  // Play on a paused channel restarts it audibly
  if (!_clip) return;
  Voice v;
  v.clip = _clip;
  v.main = true;
  v.loop = _loop;
  StartVoice(std::move(v));
}

void AudioSource::PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning("audio: PlayOneShot without a clip on \"" + gameObject().name() + "\"");
    return;
  }
  Voice v;
  v.clip = clip;
  v.scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  StartVoice(std::move(v));  // a paused channel keeps it paused until UnPause
}

void AudioSource::Stop() {
  while (!_voices.empty()) StopVoice(_voices.size() - 1);
  _paused = false;
}

void AudioSource::Pause() {
  if (_paused) return;
  _paused = true;
  if (State().appPaused) return;  // already held
  if (AudioBackend* b = State().backend.get())
    for (const Voice& v : _voices) b->PauseVoice(v.id, true);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  if (State().appPaused) return;  // they go on when the app returns
  if (AudioBackend* b = State().backend.get())
    for (const Voice& v : _voices) b->PauseVoice(v.id, false);
}

bool AudioSource::isPlaying() const {
  if (_paused) return false;
  return std::any_of(_voices.begin(), _voices.end(), [](const Voice& v) { return v.main; });
}

float AudioSource::time() const {
  for (const Voice& v : _voices)
    if (v.main) return static_cast<float>(v.position);
  return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// AudioListener

AudioListener::~AudioListener() {
  if (_registered) Unregister(State().listeners, this);
}

void AudioListener::OnCreate() {
  State().listeners.push_back(this);
  _registered = true;
}

void AudioListener::OnDestroyed() {
  Unregister(State().listeners, this);
  _registered = false;
}

float AudioListener::volume() { return State().listenerVolume; }
void AudioListener::SetVolume(float volume) {
  State().listenerVolume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
}

}  // namespace platform
