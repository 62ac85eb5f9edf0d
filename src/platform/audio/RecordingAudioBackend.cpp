/*
 * Logs voice calls and, when mixing is on, renders the live voices into a float buffer that can be
 * saved as a WAV file. Voice calls append to _events and edit _live; Update then moves each
 * unpaused voice through its clip by the time passed, sums it into _output and limits the new
 * part. While mixing is off, Update does nothing, so voices do not advance.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/storage/WholeFile.h"

namespace platform {

void RecordingAudioBackend::StartVoice(int voice, const SoundClip& clip, bool loop, float gain, float pan) {
  _events.push_back({Kind::Start, voice, clip.name(), loop, gain, pan});
  // The samples are borrowed by pointer, not copied, so ReleaseClip must drop the voice before the
  // clip goes away.
  _live.push_back({voice, &clip.pcm(), clip.id(), loop, false, gain, pan, 0});
}

void RecordingAudioBackend::StopVoice(int voice) {
  _events.push_back({Kind::Stop, voice, "", false, 0, 0});
  _live.erase(std::remove_if(_live.begin(), _live.end(), [voice](const Live& l) { return l.voice == voice; }),
              _live.end());
}

void RecordingAudioBackend::PauseVoice(int voice, bool paused) {
  _events.push_back({paused ? Kind::Pause : Kind::Resume, voice, "", false, 0, 0});
  for (Live& l : _live)
    if (l.voice == voice) l.paused = paused;
}

void RecordingAudioBackend::SetVoiceMix(int voice, float gain, float pan) {
  _events.push_back({Kind::Mix, voice, "", false, gain, pan});
  for (Live& l : _live)
    if (l.voice == voice) {
      l.gain = gain;
      l.pan = pan;
    }
}

void RecordingAudioBackend::ReleaseClip(int clipId) {
  _live.erase(std::remove_if(_live.begin(), _live.end(), [clipId](const Live& l) { return l.clipId == clipId; }),
              _live.end());
}

int RecordingAudioBackend::StartCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(_events.begin(), _events.end(),
                                        [&](const Event& e) { return e.kind == Kind::Start && e.clip == clip; }));
}

int RecordingAudioBackend::AudibleCount() const {
  // A one-shot that ran out stays in _live, so its frame position tells it apart from one still
  // sounding.
  return static_cast<int>(std::count_if(_live.begin(), _live.end(), [](const Live& l) {
    return !l.paused && (l.loop || l.frame < l.pcm->size() / SoundClip::CHANNELS);
  }));
}

void RecordingAudioBackend::Update(float seconds) {
  if (!_mix) return;
  _pendingFrames += static_cast<double>(seconds) * SoundClip::FREQUENCY;
  const auto frames = static_cast<size_t>(_pendingFrames);
  // The leftover fraction of a frame carries into the next call, so the recording does not drift:
  // two updates of 0.016 s want 705.6 frames each and yield 705, then 706.
  _pendingFrames -= static_cast<double>(frames);
  const size_t base = _output.size();
  _output.resize(base + frames * SoundClip::CHANNELS, 0.0f);
  for (Live& l : _live) {
    if (l.paused) continue;
    const size_t clipFrames = l.pcm->size() / SoundClip::CHANNELS;
    // An empty looping clip would otherwise rewind to frame 0 and read a sample that is not there.
    if (clipFrames == 0) continue;
    // Same panning law as the SDL output: the far side is turned down, the near side stays full.
    const float left = l.gain * std::min(1.0f, 1.0f - l.pan);
    const float right = l.gain * std::min(1.0f, 1.0f + l.pan);
    for (size_t f = 0; f < frames; ++f) {
      if (l.frame >= clipFrames) {
        if (!l.loop) break;
        l.frame = 0;
      }
      _output[base + 2 * f] += left * static_cast<float>((*l.pcm)[2 * l.frame]) / 32768.0f;
      _output[base + 2 * f + 1] += right * static_cast<float>((*l.pcm)[2 * l.frame + 1]) / 32768.0f;
      ++l.frame;
    }
  }
  // Only the frames added by this call go through, as the earlier ones are already limited; the
  // gain carries over inside _limiter.
  _limiter.Process(_output.data() + base, frames);
}

bool RecordingAudioBackend::WriteWav(const std::string& path) const {
  std::string wav;
  auto u32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) wav += static_cast<char>(v >> shift);
  };
  auto u16 = [&](uint16_t v) {
    wav += static_cast<char>(v);
    wav += static_cast<char>(v >> 8);
  };
  const auto dataBytes = static_cast<uint32_t>(_output.size() * 2);
  wav += "RIFF";
  // RIFF counts what follows its own size field: the 44-byte header less 8, plus the samples.
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(SoundClip::CHANNELS);
  u32(SoundClip::FREQUENCY);
  u32(SoundClip::FREQUENCY * SoundClip::CHANNELS * 2);
  u16(SoundClip::CHANNELS * 2);
  u16(16);
  wav += "data";
  u32(dataBytes);
  for (float s : _output)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  std::string error;
  return WriteWholeFile(path, wav, error);
}

}  // namespace platform
