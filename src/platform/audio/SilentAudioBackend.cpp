/*
 * Plays nothing: it takes the same voice calls as a sounding backend and drops them, keeping no
 * state, so callers need no special case for silence.
 */
#include "platform/audio/AudioBackend.h"

namespace platform {
namespace {

class SilentAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void StartVoice(int, const SoundClip&, bool, float, float) override {}
  void StopVoice(int) override {}
  void PauseVoice(int, bool) override {}
  void SetVoiceMix(int, float, float) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace platform
