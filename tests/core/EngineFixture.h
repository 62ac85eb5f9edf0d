#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"

// Every engine test starts from an empty world and a fresh clock.
class Recorder;
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::Reset(); }
  void TearDown() override { platform::Engine::Reset(); }
  std::vector<std::string> j;  // the Recorders' journal; outlives the objects of a test
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(1.0f / 60.0f);
  }
};

// Records its life-cycle calls into a shared journal as "name:call".
class Recorder : public platform::Component {
 public:
  Recorder(std::string name, std::vector<std::string>* journal) : _name(std::move(name)), _journal(journal) {}
  std::function<void()> onTick;
  std::function<void()> onCreate;

 protected:
  void OnCreate() override {
    Note("create");
    if (auto f = onCreate) f();
  }
  void OnEnabled() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnTick() override {
    Note("tick");
    if (auto f = onTick) f();
  }
  void OnLateTick() override { Note("late"); }
  void OnDisabled() override { Note("disable"); }
  void OnDestroyed() override { Note("destroy"); }
  void OnAppPause(bool p) override { Note(p ? "pause" : "resume"); }

 private:
  void Note(const char* what) { _journal->push_back(_name + ":" + what); }
  std::string _name;
  std::vector<std::string>* _journal;
};
