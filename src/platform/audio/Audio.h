#pragma once
// The engine's audio as the game sees it: clips, channels (AudioSource) that play them in 2D or
// from a position, the listener that hears the positional ones, and a mixer whose groups carry
// volumes in decibels.
//
// What a channel is doing (playing, paused, which sounds overlap, how far a clip has got) is kept
// here, advanced once per frame by the unscaled frame time, so it is the same whichever output
// backend runs: real SDL2_mixer output, the silent fallback when there is no audio device, or the
// recording backend of the tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class AudioBackend;

// A playable sound: decoded, 16-bit stereo at 44100 Hz whatever the file held. (The asset
// loader's AudioClip record names the file; this is the sound itself.)
class SoundClip {
 public:
  static constexpr int FREQUENCY = 44100;
  static constexpr int CHANNELS = 2;

  // Loads the packaged asset `path` (no extension; ".wav" then ".ogg" is tried). Null when the file
  // is missing or cannot be decoded; the reason goes to the log as a warning.
  static std::shared_ptr<SoundClip> Load(const std::string& path);
  // Decodes a WAV or Ogg Vorbis file at `filePath` (a real path, not an asset path).
  static std::shared_ptr<SoundClip> LoadFile(const std::string& filePath, std::string* error = nullptr);
  // A clip from interleaved stereo samples at FREQUENCY (generated sounds, tests).
  static std::shared_ptr<SoundClip> FromSamples(std::string name, std::vector<int16_t> stereo);

  ~SoundClip();
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  const std::string& name() const { return _name; }
  int id() const { return _id; }
  // Sample frames (one frame = left + right).
  int samples() const { return static_cast<int>(_pcm.size() / CHANNELS); }
  float length() const { return static_cast<float>(samples()) / FREQUENCY; }
  const std::vector<int16_t>& pcm() const { return _pcm; }

 private:
  SoundClip(std::string name, std::vector<int16_t> pcm);
  std::string _name;
  std::vector<int16_t> _pcm;
  int _id;
};

class AudioMixer;

// One output group of a mixer. Its volume (dB) is set through the mixer's exposed parameters;
// what reaches the speakers is the product of the group's and all its parents' gains.
class AudioMixerGroup {
 public:
  const std::string& name() const { return _name; }
  AudioMixerGroup* parent() const { return _parent; }
  float volumeDb() const { return _volumeDb; }
  // Linear gain of this group and its parents (-80 dB or less is 0).
  float gain() const;

 private:
  friend class AudioMixer;
  std::string _name;
  AudioMixerGroup* _parent = nullptr;
  float _volumeDb = 0;
};

// A tree of output groups (the first one added is the master) with named volume parameters.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float SILENCE_DB = -80.0f;
  static constexpr float MAX_DB = 20.0f;

  static std::shared_ptr<AudioMixer> Create(std::string name);
  const std::string& name() const { return _name; }

  // Adds a group under `parent` (null: under the master; the first group is the master itself).
  // The returned pointer keeps the mixer alive.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                            const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);
  // Binds the parameter `name` to the volume (dB) of `group`.
  void ExposeParameter(const std::string& name, const std::shared_ptr<AudioMixerGroup>& group);
  // False (and nothing changes) when no parameter has that name. Values are clamped to
  // [SILENCE_DB, MAX_DB].
  bool SetFloat(const std::string& name, float decibels);
  bool GetFloat(const std::string& name, float& decibels) const;

  static float DecibelsToGain(float decibels);

 private:
  explicit AudioMixer(std::string name) : _name(std::move(name)) {}
  std::string _name;
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
  std::vector<std::pair<std::string, AudioMixerGroup*>> _params;
};

// A channel on an object: one main clip (Play, Stop, loop) plus any number of overlapping
// one-shots. A spatial channel is panned and attenuated by its distance from the listener.
// Disabling or destroying the component silences it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<SoundClip>& clip() const { return _clip; }
  void SetClip(std::shared_ptr<SoundClip> clip) { _clip = std::move(clip); }
  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0-1; applies to what already plays too
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _group; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { _group = std::move(group); }
  // Stereo pan of a 2D channel, -1 left to 1 right.
  float panStereo() const { return _panStereo; }
  void SetPanStereo(float pan);

  // Positional channel: heard from the transform's position relative to the listener. The gain is
  // minDistance / distance between the two distances (1 nearer, constant beyond maxDistance).
  bool spatial() const { return _spatial; }
  void SetSpatial(bool spatial) { _spatial = spatial; }
  float minDistance() const { return _minDistance; }
  float maxDistance() const { return _maxDistance; }
  void SetDistanceRange(float minDistance, float maxDistance);

  // (Re)starts the main clip from its beginning, cutting the previous main sound; one-shots go on.
  void Play();
  // Plays `clip` once at volume × volumeScale, overlapping everything the channel already plays.
  void PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volumeScale = 1.0f);
  // Stops the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();

  // The main clip is playing and not paused.
  bool isPlaying() const;
  bool isPaused() const { return _paused; }
  // Seconds into the main clip (0 when it does not play).
  float time() const;
  // Sounds this channel plays right now (the main clip and one-shots), paused ones included.
  int voiceCount() const { return static_cast<int>(_voices.size()); }

 protected:
  void OnCreate() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;

 private:
  friend class Audio;
  struct Voice {
    int id = 0;
    std::shared_ptr<SoundClip> clip;
    float scale = 1;  // one-shot volume scale
    bool main = false;
    bool loop = false;
    double position = 0;  // seconds
    float gain = -1;      // last values sent to the backend
    float pan = 0;
  };
  bool CanPlay(const char* what);
  void StartVoice(Voice v);
  void StopVoice(size_t index, bool ended = false);

  std::shared_ptr<SoundClip> _clip;
  std::shared_ptr<AudioMixerGroup> _group;
  float _volume = 1;
  float _panStereo = 0;
  float _minDistance = 1;
  float _maxDistance = 500;
  bool _loop = false;
  bool _spatial = false;
  bool _paused = false;
  bool _registered = false;
  bool _warnedInactive = false;
  std::vector<Voice> _voices;
};

// The ears of the scene, usually on the camera. The first live, enabled listener hears the
// positional channels (without one they sound as 2D channels); `volume` scales everything.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  static float volume();
  static void SetVolume(float volume);  // 0 or more; 1 is unchanged

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  friend class Audio;
  bool _registered = false;
};

// The audio system: its output backend and its frame update.
class Audio {
 public:
  // Installs `backend` (null: the default, SDL2_mixer output) and puts the frame update in the
  // engine's audio slots. Replacing a backend stops every sound. Called by the app at start-up and by tests after
  // Engine::Reset(); the first channel to be created starts the default if nobody did.
  static void Start(std::unique_ptr<AudioBackend> backend = nullptr);
  // Stops every sound and closes the backend.
  static void Shutdown();
  static AudioBackend* backend();

  // Frame update, run from the engine's audio slots: advance playing sounds by the unscaled frame
  // time, then (after the late ticks) refresh every volume and pan.
  static void Advance(float seconds);
  static void RefreshMix();
  // While the app is in the background nothing is heard and no sound advances.
  static bool appPaused();
  // Holds every sound the same way while something covers the game (a full-screen advert);
  // channels the game paused itself stay paused when the hold ends.
  static void SetHeld(bool held);
  static bool held();

 private:
  friend class AudioSource;
  friend class AudioListener;
  friend class SoundClip;
  static void EnsureStarted();
  static void FollowAppPause();
  static int NextVoiceId();
  static void ComputeMix(const AudioSource& s, const AudioSource::Voice& v, float& gain, float& pan);
  static void ClipDestroyed(int clipId);
};

}  // namespace platform
