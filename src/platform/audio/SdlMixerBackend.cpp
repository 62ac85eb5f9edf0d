// Real output through SDL2_mixer. The audio system decides what plays; this file only maps its
// voices onto mixer channels. The mixer runs in 32-bit float, where SDL sums channels without
// clipping, and the limiter brings the sum under full scale before the device gets it. Channels are handed out here
// (never "any free channel"), so a channel that finished on its own is not reused behind the system's back.
#include <SDL.h>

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
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int CHANNEL_GROWTH = 16;
constexpr int BUFFER_FRAMES = 1024;  // about 23 ms at 44100 Hz
// Frames the game runs before the device starts opening: the start-up's black frames, the first
// with content (frame 5 on the splash) and a few of the fade that follows.
constexpr int OPEN_AFTER_FRAMES = 12;

// Opening the device is slow (the mixer library to load, a sound server to reach, or drivers to
// try one after another: tens to hundreds of milliseconds), and nothing is heard before the
// player's first tap: it happens on a thread of its own, once the first frames are out (loading
// the library while they are drawn made the first frame with content about 10 ms later, though
// on another thread). The first sound waits for it if it is not done by then, and starts it if
// it has not started; every other call finds out without waiting.
class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend() {
#ifdef __EMSCRIPTEN__
    StartOpening();
#endif
  }

  ~SdlMixerBackend() override {
    if (!_started) return;  // gone before it needed the device
    Ready(true);
    if (!_open) return;
    _mix->haltChannel(-1);
    _mix->setPostMix(nullptr, nullptr);
    for (auto& [id, chunk] : _chunks) _mix->freeChunk(chunk.chunk);
    _mix->closeAudio();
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
    if (_mix->playChannel(channel, chunk, loop ? -1 : 0) < 0) {
      _free.push_back(channel);
      WarnOnce(std::string("audio: cannot play ") + clip.name() + ": " + SDL_GetError());
      return;
    }
    _voices[voice] = channel;
  }

  void StopVoice(int voice) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    _mix->haltChannel(it->second);
    _mix->unregisterAllEffects(it->second);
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
      _mix->pause(it->second);
    else
      _mix->resume(it->second);
  }

  void SetVoiceMix(int voice, float gain, float pan) override {
    auto it = _voices.find(voice);
    if (it != _voices.end()) Apply(it->second, gain, pan);
  }

  void Update(float) override {
    if (!_started && ++_framesWaited >= OPEN_AFTER_FRAMES) StartOpening();
    if (Ready(false)) Reclaim();
  }

  void ReleaseClip(int clipId) override {
    auto it = _chunks.find(clipId);
    if (it == _chunks.end()) return;
    _mix->freeChunk(it->second.chunk);  // halts any channel still on it
    _chunks.erase(it);
  }

 private:
  // On the opener thread: the mixer library and the device, or what went wrong (empty when it opened).
  static std::string OpenDevice(const MixerLibrary** mix) {
    std::string problem;
    *mix = MixerLibrary::Get(&problem);
    if (!*mix) return problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return SDL_GetError();
    // No format changes allowed: SDL converts to the device, so the mix format is ours.
    if ((*mix)->openAudioDevice(SoundClip::FREQUENCY, AUDIO_F32SYS, SoundClip::CHANNELS, BUFFER_FRAMES, nullptr, 0) <
        0) {
      problem = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return problem.empty() ? "unknown error" : problem;
    }
    return {};
  }

  void StartOpening() {
    _started = true;
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare, and opening is quick there: the browser's audio context
    // starts suspended and the page resumes it at the player's first touch.
    _problem = OpenDevice(&_mix);
    _opened.store(true, std::memory_order_release);
#else
    _opener = std::thread([this] {
      _problem = OpenDevice(&_mix);
      _opened.store(true, std::memory_order_release);
    });
#endif
  }

  // Whether the device is open, once the opener is done (starting it and waiting for it with
  // `wait`); the rest of the setup and the messages happen here, on the game's thread.
  bool Ready(bool wait) {
    if (_settled) return _open;
    if (wait && !_started) StartOpening();
    if (!wait && !_opened.load(std::memory_order_acquire)) return false;
    if (_opener.joinable()) _opener.join();
    _settled = true;
    if (!_problem.empty()) {
      Log::Warning("audio: no audio device (" + _problem + "); the game plays on silently");
      return false;
    }
    _open = true;
    _mix->setPostMix(&SdlMixerBackend::PostMix, &_limiter);
    _channels = _mix->allocateChannels(CHANNEL_GROWTH);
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
    c.chunk = _mix->quickLoadRaw(reinterpret_cast<Uint8*>(c.samples.data()),
                                 static_cast<Uint32>(c.samples.size() * sizeof(float)));
    if (!c.chunk) {
      WarnOnce(std::string("audio: cannot hand ") + clip.name() + " to the mixer: " + SDL_GetError());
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
      if (_mix->playing(_draining[i])) {
        ++i;
        continue;
      }
      _mix->unregisterAllEffects(_draining[i]);
      _free.push_back(_draining[i]);
      _draining[i] = _draining.back();
      _draining.pop_back();
    }
  }

  void Grow() {
    int want = _mix->allocateChannels(_channels + CHANNEL_GROWTH);
    for (int c = want - 1; c >= _channels; --c) _free.push_back(c);
    _channels = want;
  }

  void Apply(int channel, float gain, float pan) {
    _mix->volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The far side is turned down, the near side stays full; centre leaves the channel unpanned.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    _mix->setPanning(channel, left, right);
  }

  void WarnOnce(const std::string& message) {
    if (_warned) return;
    _warned = true;
    Log::Warning(message);
  }

  bool _started = false;  // the opener has been started (it runs once)
  int _framesWaited = 0;
  std::thread _opener;
  std::atomic<bool> _opened{false};  // the opener is done; _problem and _mix are set
  std::string _problem;
  const MixerLibrary* _mix = nullptr;  // every call into the mixer, once the device is open
  bool _settled = false;               // Ready() has taken the opener's result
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
