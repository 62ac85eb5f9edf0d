/*
 * Opens the mixer once per process and hands out one table of function pointers into it. Get runs
 * Open under a once flag; Open loads the shared object and looks up each call by name, while the
 * browser build takes the addresses from the linked code. A failed open leaves the table null and
 * keeps the reason, so later calls get the same answer without a second try.
 */
#include "platform/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <mutex>

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
template <class Function>
bool Find(void* handle, const char* name, Function& out, std::string* missing) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (!out && missing->empty()) *missing = name;
  return out != nullptr;
}
#endif

// The library with every call filled in, or nullptr and why.
MixerLibrary* Open(std::string* error) {
  auto* lib = new MixerLibrary();
#ifdef __EMSCRIPTEN__
#define BALLSPIRE_MIXER_CALL(member, name) lib->member = &name
#else
  // RTLD_NOW resolves the library's undefined functions here, so an unresolved one fails the open
  // and not some later call.
  void* handle = dlopen(MixerLibrary::SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = std::string("cannot open ") + MixerLibrary::SONAME + ": " + (why ? why : "not found");
    delete lib;
    return nullptr;
  }
  std::string missing;
  bool found = true;
// &= does not short-circuit, so the remaining lookups still run after one fails; Find keeps just
// the first missing name for the message.
#define BALLSPIRE_MIXER_CALL(member, name) found &= Find(handle, #name, lib->member, &missing)
#endif
  BALLSPIRE_MIXER_CALL(openAudioDevice, Mix_OpenAudioDevice);
  BALLSPIRE_MIXER_CALL(closeAudio, Mix_CloseAudio);
  BALLSPIRE_MIXER_CALL(allocateChannels, Mix_AllocateChannels);
  BALLSPIRE_MIXER_CALL(setPostMix, Mix_SetPostMix);
  BALLSPIRE_MIXER_CALL(quickLoadRaw, Mix_QuickLoad_RAW);
  BALLSPIRE_MIXER_CALL(freeChunk, Mix_FreeChunk);
  BALLSPIRE_MIXER_CALL(playChannel, Mix_PlayChannel);
  BALLSPIRE_MIXER_CALL(haltChannel, Mix_HaltChannel);
  BALLSPIRE_MIXER_CALL(pause, Mix_Pause);
  BALLSPIRE_MIXER_CALL(resume, Mix_Resume);
  BALLSPIRE_MIXER_CALL(playing, Mix_Playing);
  BALLSPIRE_MIXER_CALL(volume, Mix_Volume);
  BALLSPIRE_MIXER_CALL(setPanning, Mix_SetPanning);
  BALLSPIRE_MIXER_CALL(unregisterAllEffects, Mix_UnregisterAllEffects);
#undef BALLSPIRE_MIXER_CALL
#ifndef __EMSCRIPTEN__
  if (!found) {
    *error = std::string(MixerLibrary::SONAME) + " has no " + missing;
    dlclose(handle);
    delete lib;
    return nullptr;
  }
#endif
  return lib;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
  // Kept to the end of the process: SDL's audio thread runs the mixer's code until the device closes.
  static std::once_flag once;
  static MixerLibrary* library = nullptr;
  static std::string problem;
  // Callers that arrive while Open is running wait here; afterwards library and problem are not
  // written again, so the reads below need no lock.
  std::call_once(once, [] { library = Open(&problem); });
  if (!library && error) *error = problem;
  return library;
}

}  // namespace platform
