// Real output through SDL2_mixer. The audio system decides what plays; this file only maps its
// voices onto mixer channels. The mixer runs in 32-bit float, where SDL sums channels without
// clipping, and the limiter brings the sum under full scale before the device gets it. Channels are handed out here
// (never "any free channel"), so a channel that finished on its own is not reused behind the system's back.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/Limiter.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int CHANNEL_GROWTH = 16;
constexpr int BUFFER_FRAMES = 1024;  // about 23 ms at 44100 Hz

// Opening the device is slow (a sound server to reach, or drivers to try one after another: tens
// to hundreds of milliseconds), and nothing is heard before the player's first tap: it happens
// on a thread of its own while the first frames are drawn. The first sound waits for it if it
// is not done by then; every other call finds out without waiting.
class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend() {
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare, and opening is quick there: the browser's audio context
    // starts suspended and the page resumes it at the player's first touch.
    _problem = OpenDevice();
    _opened.store(true, std::memory_order_release);
#else
    _opener = std::thread([this] {
      _problem = OpenDevice();
      _opened.store(true, std::memory_order_release);
    });
#endif
  }

  ~SdlMixerBackend() override {
    Ready(true);
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override {
    const_cast<SdlMixerBackend*>(this)->Ready(true);
    return _open ? _name.c_str() : "sdl-mixer:none";
  }

  void StartVoice(int voice, const SoundClip& clip, bool loop, float gain, float pan) override {
    if (!Ready(true) || clip.pcm().empty()) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    if (_free.empty()) Reclaim();
    if (_free.empty()) Grow();
    if (_free.empty()) return;
    int channel = _free.back();
    _free.pop_back();
    Apply(channel, gain, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      _free.push_back(channel);
      WarnOnce(std::string("audio: cannot play ") + clip.name() + ": " + Mix_GetError());
      return;
    }
    _voices[voice] = channel;
  }

  void StopVoice(int voice) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Mix_HaltChannel(it->second);
    Mix_UnregisterAllEffects(it->second);
    _free.push_back(it->second);
    _voices.erase(it);
  }

  // Left to finish its last buffer; the channel is handed out again once the mixer is done with it.
  void EndVoice(int voice) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    _draining.push_back(it->second);
    _voices.erase(it);
  }

  void PauseVoice(int voice, bool paused) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (paused)
      Mix_Pause(it->second);
    else
      Mix_Resume(it->second);
  }

  void SetVoiceMix(int voice, float gain, float pan) override {
    auto it = _voices.find(voice);
    if (it != _voices.end()) Apply(it->second, gain, pan);
  }

  void Update(float) override {
    if (Ready(false)) Reclaim();
  }

  void ReleaseClip(int clipId) override {
    auto it = _chunks.find(clipId);
    if (it == _chunks.end()) return;
    Mix_FreeChunk(it->second.chunk);  // halts any channel still on it
    _chunks.erase(it);
  }

 private:
  // On the opener thread: the device, or what went wrong (empty when it opened).
  static std::string OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return SDL_GetError();
    // No format changes allowed: SDL converts to the device, so the mix format is ours.
    if (Mix_OpenAudioDevice(SoundClip::FREQUENCY, AUDIO_F32SYS, SoundClip::CHANNELS, BUFFER_FRAMES, nullptr, 0) < 0) {
      std::string problem = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return problem.empty() ? "unknown error" : problem;
    }
    return {};
  }

  // Whether the device is open, once the opener is done (waiting for it with `wait`); the rest of
  // the setup and the messages happen here, on the game's thread.
  bool Ready(bool wait) {
    if (_settled) return _open;
    if (!wait && !_opened.load(std::memory_order_acquire)) return false;
    if (_opener.joinable()) _opener.join();
    _settled = true;
    if (!_problem.empty()) {
      Log::Warning("audio: no audio device (" + _problem + "); the game plays on silently");
      return false;
    }
    _open = true;
    Mix_SetPostMix(&SdlMixerBackend::PostMix, &_limiter);
    _channels = Mix_AllocateChannels(CHANNEL_GROWTH);
    for (int c = _channels - 1; c >= 0; --c) _free.push_back(c);
    const char* driver = SDL_GetCurrentAudioDriver();
    _name = std::string("sdl-mixer:") + (driver ? driver : "?");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0))
      Log::Info(std::string("audio: output goes to SDL's '") + driver + "' driver");
    return true;
  }

  Mix_Chunk* ChunkOf(const SoundClip& clip) {
    auto it = _chunks.find(clip.id());
    if (it != _chunks.end()) return it->second.chunk;
    Chunk& c = _chunks[clip.id()];
    c.samples.resize(clip.pcm().size());
    std::transform(clip.pcm().begin(), clip.pcm().end(), c.samples.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    // The chunk points at c.samples, which stay put until ReleaseClip.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                static_cast<Uint32>(c.samples.size() * sizeof(float)));
    if (!c.chunk) {
      WarnOnce(std::string("audio: cannot hand ") + clip.name() + " to the mixer: " + Mix_GetError());
      _chunks.erase(clip.id());
      return nullptr;
    }
    return c.chunk;
  }

  // On SDL's audio thread, after every channel is mixed; the limiter is touched nowhere else.
  static void PostMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<Limiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(bytes) / (sizeof(float) * SoundClip::CHANNELS));
  }

  struct Chunk {
    std::vector<float> samples;
    Mix_Chunk* chunk = nullptr;
  };

  void Reclaim() {
    for (size_t i = 0; i < _draining.size();) {
      if (Mix_Playing(_draining[i])) {
        ++i;
        continue;
      }
      Mix_UnregisterAllEffects(_draining[i]);
      _free.push_back(_draining[i]);
      _draining[i] = _draining.back();
      _draining.pop_back();
    }
  }

  void Grow() {
    int want = Mix_AllocateChannels(_channels + CHANNEL_GROWTH);
    for (int c = want - 1; c >= _channels; --c) _free.push_back(c);
    _channels = want;
  }

  static void Apply(int channel, float gain, float pan) {
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The far side is turned down, the near side stays full; centre leaves the channel unpanned.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
  }

  void WarnOnce(const std::string& message) {
    if (_warned) return;
    _warned = true;
    Log::Warning(message);
  }

  std::thread _opener;
  std::atomic<bool> _opened{false};  // the opener is done; _problem is set
  std::string _problem;
  bool _settled = false;  // Ready() has taken the opener's result
  bool _open = false;
  bool _warned = false;
  int _channels = 0;
  std::string _name;
  std::vector<int> _free;
  std::vector<int> _draining;            // ended by the clock, maybe still sounding
  std::unordered_map<int, int> _voices;  // voice -> channel
  std::unordered_map<int, Chunk> _chunks;
  Limiter _limiter;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerBackend() { return std::make_unique<SdlMixerBackend>(); }

}  // namespace platform
