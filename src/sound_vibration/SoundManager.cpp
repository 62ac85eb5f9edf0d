#include "sound_vibration/SoundManager.h"

#include <cmath>

// Placeholder bodies until the audio engine lands: the calls are accepted and do nothing.
namespace SoundManagerGroup {

void SoundManager::SetMasterVol(float) {}
void SoundManager::SetBGMVol(float) {}
void SoundManager::SetSEVol(float) {}
float SoundManager::GetDecibel(float vol) { return vol <= 0 ? -80.0f : 20.0f * std::log10(vol); }
void SoundManager::Pause(bool) {}
void SoundManager::StopAll() {}
void SoundManager::LoadBGM(const std::string&, const std::string&, float) {}
void SoundManager::ReleaseBGM(const std::string&) {}
void SoundManager::ReleaseBGMAll() {}
void SoundManager::PlayBGM(const std::string&, float, bool) {}
void SoundManager::FadeAfterPlayBGM(const std::string&) {}
void SoundManager::StopBGM(float) {}
bool SoundManager::IsPlayBGM(const std::string&) { return false; }
void SoundManager::LoadCmnSE(const std::string&, const std::string&, float, float) {}
void SoundManager::PlayCmnSE(const std::string&, float, bool) {}
void SoundManager::PlayCmnSECountLoop(const std::string&, int, float, float, bool) {}
void SoundManager::StopCmnSECountLoop() {}
void SoundManager::LoadAlnSE(const std::string&, const std::string&, float) {}
void SoundManager::PlayAlnSE(platform::AudioSource*, const std::string&, float, bool) {}

}  // namespace SoundManagerGroup
