#pragma once
// Where the sounds of the audio system go. The system decides what plays (see Audio.h); a backend
// only turns its voice commands into output. Voice ids are unique for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Limiter.h"

namespace platform {

class SoundClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // gain 0-1, pan -1 (left) to 1 (right).
  virtual void StartVoice(int voice, const SoundClip& clip, bool loop, float gain, float pan) = 0;
  virtual void StopVoice(int voice) = 0;
  // The voice reached the end of its clip by the system's clock. The device may still be playing
  // its last buffer, so a backend with latency can let it finish instead of cutting it.
  virtual void EndVoice(int voice) { StopVoice(voice); }
  virtual void PauseVoice(int voice, bool paused) = 0;
  virtual void SetVoiceMix(int voice, float gain, float pan) = 0;
  // The clip is going away; nothing plays it any more.
  virtual void ReleaseClip(int /*clipId*/) {}
  // Once per frame after the voices have advanced by `seconds`.
  virtual void Update(float /*seconds*/) {}
};

// Real output through SDL2_mixer. Without an audio device it warns once and stays silent; every
// command is then accepted and dropped, so the game runs on unchanged.
std::unique_ptr<AudioBackend> CreateSdlMixerBackend();

// Drops every command: the null audio of headless runs, tools and bots (no device is opened).
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();

// Records every command for tests and tools. With `mix` it also renders what would be heard into
// an interleaved stereo float buffer at 44100 Hz, frame by frame, as the real mixer would (same
// panning, same limiter).
class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Kind { Start, Stop, Pause, Resume, Mix };
  struct Event {
    Kind kind;
    int voice;
    std::string clip;  // clip name ("" for events other than Start)
    bool loop = false;
    float gain = 0;
    float pan = 0;
  };

  explicit RecordingAudioBackend(bool mix = false) : _mix(mix) {}
  const char* name() const override { return "recording"; }
  void StartVoice(int voice, const SoundClip& clip, bool loop, float gain, float pan) override;
  void StopVoice(int voice) override;
  void PauseVoice(int voice, bool paused) override;
  void SetVoiceMix(int voice, float gain, float pan) override;
  void ReleaseClip(int clipId) override;
  void Update(float seconds) override;

  const std::vector<Event>& events() const { return _events; }
  void ClearEvents() { _events.clear(); }
  // Start events of `clip` so far.
  int StartCount(const std::string& clip) const;
  // Voices that would sound now (started, not stopped or finished), paused ones excluded.
  int AudibleCount() const;

  const std::vector<float>& output() const { return _output; }
  // Writes the rendered output as a 16-bit stereo WAV (samples beyond ±1 are clipped).
  bool WriteWav(const std::string& path) const;

 private:
  struct Live {
    int voice;
    const std::vector<int16_t>* pcm;  // the clip outlives its voices
    int clipId;
    bool loop;
    bool paused = false;
    float gain, pan;
    size_t frame = 0;
  };
  bool _mix;
  std::vector<Event> _events;
  std::vector<Live> _live;
  std::vector<float> _output;
  double _pendingFrames = 0;
  Limiter _limiter;
};

}  // namespace platform
