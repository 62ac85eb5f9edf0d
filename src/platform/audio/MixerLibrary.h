#pragma once
// SDL2_mixer, opened by the sound device's opener thread instead of linked into the binary. The
// mixer brings its music decoders (MOD, MIDI with its synthesiser, MP3, FLAC, Opus, ...) and their
// libraries, which the game never uses (it decodes its own clips): linked, the dynamic loader
// loads and relocates them all before main, on the way to the first frame. The browser build
// links the mixer in and takes its calls as they are.
#include <SDL_mixer.h>

#include <string>

namespace platform {

class MixerLibrary {
 public:
  // The library this build was made against (its Debian package is libsdl2-mixer-2.0-0).
  static constexpr const char* SONAME = "libSDL2_mixer-2.0.so.0";

  // The library, opened on the first call (from any thread, and kept); nullptr when it cannot be
  // opened or lacks a call, with the reason in *error.
  static const MixerLibrary* Get(std::string* error);

  decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_SetPostMix) setPostMix = nullptr;
  decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_SetPanning) setPanning = nullptr;
  decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
};

}  // namespace platform
