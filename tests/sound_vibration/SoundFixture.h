/*
 * Gives a test a fresh engine, a live sound manager and a recorder of what it starts, so playback
 * is checked by counting instead of listening. SetUp builds these in a fixed order and TearDown
 * takes them down; a derived fixture can override StartBackend or register more sounds after the
 * base SetUp.
 */
#pragma once
// A sound manager on the recording backend, over a folder of generated stand-in sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/TestWav.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"
#include "sound_vibration/SoundManager.h"

inline const char* const SE_FILES[] = {"s_01", "s_02", "s_03", "s_04", "s_05", "s_06", "s_07",
                                       "s_08", "s_09", "s_10", "s_11", "s_12", "s_13", "s_14"};

// Writes the 14 effects (0.3 s each, a different pitch each) and two music tracks "a", "b" (2 s).
inline std::string WriteStandInSounds(const std::string& name) {
  std::string dir = testwav::TempDir(name);
  int i = 0;
  // The pitch climbs by 50 Hz a file, from 300 Hz for s_01 to 950 Hz for s_14.
  for (const char* f : SE_FILES) testwav::WriteTone(dir + "/Sound/SE/Game07/" + f + ".wav", 0.3, 300.0 + 50 * i++, 0.4);
  testwav::WriteTone(dir + "/Sound/BGM/a.wav", 2.0, 220, 0.3);
  testwav::WriteTone(dir + "/Sound/BGM/b.wav", 2.0, 330, 0.3);
  return dir;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::Log::ResetErrorCount();
    platform::AudioListener::SetVolume(1);
    // Listening begins before the manager exists, so errors logged while it registers its effects
    // are caught too.
    _listener = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
      if (t == platform::LogType::Error) errors.push_back(m);
    });
    dir = WriteStandInSounds("sound");
    platform::SetAssetRoot(dir);
    StartBackend();
    sm = platform::GameObject::Create("SoundManager")->AddComponent<SoundManagerGroup::SoundManager>();
  }
  void TearDown() override {
    // The engine is reset while the audio system is still up, and the folder goes last.
    platform::Engine::Reset();
    platform::Audio::Shutdown();
    platform::Log::RemoveListener(_listener);
    std::filesystem::remove_all(dir);
  }
  virtual void StartBackend() {
    auto backend = std::make_unique<platform::RecordingAudioBackend>();
    // Taken before the move hands ownership to Audio: rec is good only while Audio keeps this
    // backend.
    rec = backend.get();
    platform::Audio::Start(std::move(backend));
  }
  void Frame(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(dt);
  }
  int Plays(const char* file) const { return rec->StartCount(std::string("Sound/SE/Game07/") + file); }

  std::string dir;
  std::vector<std::string> errors;
  platform::RecordingAudioBackend* rec = nullptr;
  SoundManagerGroup::SoundManager* sm = nullptr;

 private:
  int _listener = 0;
};
