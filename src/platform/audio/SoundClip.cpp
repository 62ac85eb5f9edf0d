// Clip decoding. Clips are decoded here, not by the output backend, so that a clip loads the same
// (and knows its length) with or without an audio device.
#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {
namespace {

// Ids count up and are not handed out twice, so a backend that caches by clip id cannot take a new
// clip for a released one.
int g_nextClipId = 1;

// Converts any SDL sample format to 16-bit stereo at 44100 Hz.
bool ConvertToClipFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes,
                         std::vector<int16_t>& out, std::string& error) {
  // The channel limit also keeps the cast to Uint8 below from losing anything.
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
    error = "unsupported layout (" + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz)";
    return false;
  }
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, SoundClip::CHANNELS,
                                SoundClip::FREQUENCY);
  if (built < 0) {
    error = std::string("cannot convert: ") + SDL_GetError();
    return false;
  }
  // SDL holds the length in an int and may grow it by len_mult, so the product has to fit: with
  // len_mult 4 the longest input is 536870911 bytes.
  if (bytes > static_cast<size_t>(INT32_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1))) {
    error = "file too long";
    return false;
  }
  // SDL converts in place, so the buffer is sized for the largest intermediate result, not for the
  // input.
  std::vector<Uint8> buffer(bytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1) + 16);
  if (bytes) std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("cannot convert: ") + SDL_GetError();
    return false;
  }
  // A build result of 0 means the data already has the clip format; no conversion ran, so len_cvt
  // is not used.
  size_t outBytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : bytes;
  // Rounds down to whole stereo frames: 10 bytes are 5 samples, of which 4 are kept.
  out.resize(outBytes / sizeof(int16_t) / SoundClip::CHANNELS * SoundClip::CHANNELS);
  if (!out.empty()) std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
  return true;
}

bool DecodeWav(const std::string& path, std::vector<int16_t>& out, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &len)) {
    error = SDL_GetError();
    return false;
  }
  bool ok = ConvertToClipFormat(spec.format, spec.channels, spec.freq, data, len, out, error);
  SDL_FreeWAV(data);
  return ok;
}

bool DecodeOgg(const std::string& path, std::vector<int16_t>& out, std::string& error) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
  // Freeing is harmless when nothing was decoded, since data is then still null.
  if (frames < 0 || !data) {
    error = "not a readable Ogg Vorbis file";
    std::free(data);
    return false;
  }
  // stb_vorbis counts samples per channel, so the byte size multiplies by the channels too: 1000
  // stereo frames are 4000 bytes.
  bool ok =
      ConvertToClipFormat(AUDIO_S16SYS, channels, rate, reinterpret_cast<const Uint8*>(data),
                          static_cast<size_t>(frames) * static_cast<size_t>(channels) * sizeof(short), out, error);
  std::free(data);
  return ok;
}

}  // namespace

SoundClip::SoundClip(std::string name, std::vector<int16_t> pcm)
    : _name(std::move(name)), _pcm(std::move(pcm)), _id(g_nextClipId++) {}

// Members are destroyed after this body, so the samples still exist while the call runs.
SoundClip::~SoundClip() { Audio::ClipDestroyed(_id); }

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::string name, std::vector<int16_t> stereo) {
  // An odd trailing sample is dropped, so code that reads left and right in pairs stays inside the
  // vector.
  if (stereo.size() % CHANNELS) stereo.pop_back();
  return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), std::move(stereo)));
}

std::shared_ptr<SoundClip> SoundClip::LoadFile(const std::string& filePath, std::string* errorOut) {
  std::string error;
  std::vector<int16_t> pcm;
  std::string ext = std::filesystem::path(filePath).extension().string();
  // Lower-casing lets ".OGG" match too; the unsigned cast is needed because tolower is undefined
  // for negative values other than EOF.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Whatever is not .ogg goes to the WAV decoder, which reports an error if it cannot read it.
  bool ok = ext == ".ogg" ? DecodeOgg(filePath, pcm, error) : DecodeWav(filePath, pcm, error);
  if (!ok) {
    if (errorOut) *errorOut = error;
    return nullptr;
  }
  return FromSamples(std::filesystem::path(filePath).stem().string(), std::move(pcm));
}

std::shared_ptr<SoundClip> SoundClip::Load(const std::string& path) {
  // The asset loader finds and checks the file (and says why a malformed one is refused).
  std::shared_ptr<const AudioClip> asset = Assets::LoadAudioClip(path);
  if (!asset) {
    // Warns only when no file exists under either extension; for a file that was found but
    // refused, the asset loader has already given the reason.
    if (FindAssetFile(path, {".wav", ".ogg"}).empty())
      Log::Warning("audio: no sound asset \"" + path + "\" under " + AssetRoot());
    return nullptr;
  }
  std::string error;
  auto clip = LoadFile(asset->file, &error);
  if (!clip) {
    Log::Warning("audio: cannot decode " + asset->file + ": " + error);
    return nullptr;
  }
  // LoadFile named the clip after the file's stem; the asset path replaces it, so this is the name
  // that backends log and that StartCount has to be given.
  clip->_name = path;
  return clip;
}

}  // namespace platform
