// Cost of the save store: a flush (one transaction, synced to disk) and a start-up load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"

namespace {

using LocalUserDataGroup::LocalUserData;
using platform::Prefs;
namespace fs = std::filesystem;

// A save folder in the temporary directory (BALLSPIRE_BENCH_DIR picks another disk).
std::string MakeDir() {
  const char* base = std::getenv("BALLSPIRE_BENCH_DIR");
  std::string tmpl =
      (fs::path(base && *base ? base : fs::temp_directory_path().c_str()) / "ballspire-bench-XXXXXX").string();
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// Every save operation of the player data, as the result screen of a race might write them.
void WriteEveryKey(int round) {
  LocalUserData::_g07Coin = round % 1000;
  LocalUserData::_g07Exp = round;
  LocalUserData::SaveTuppAgreeFlag();
  LocalUserData::SavePlayerName();
  LocalUserData::SaveSoundFlag();
  LocalUserData::SaveVibrationFlag();
  LocalUserData::SaveG07SelStgIdx();
  LocalUserData::SaveG07LookTutoFlag();
  LocalUserData::SaveG07Rank();
  LocalUserData::SaveG07Exp();
  LocalUserData::SaveG07Coin();
  LocalUserData::SaveG07ScratchItem();
  LocalUserData::SaveG07UseBallSkinIdx();
  LocalUserData::SaveG07UseBlockSkinIdx();
  LocalUserData::SaveG07PlayCount();
  LocalUserData::SaveG07ReviewFlag();
  LocalUserData::SaveG07SkinItem(0);
  LocalUserData::SaveG07SkinItem(27);
  for (int k = 0; k < LocalUserData::G07_COOL_TIME_MAX; ++k)
    LocalUserData::SaveG07CoolTime(k, platform::DateTime::Now());
  LocalUserData::SaveG07SkinUsePoint();
  LocalUserData::SaveG07LastRankConVic();
}

void BM_FlushOneInt(benchmark::State& state) {
  const std::string dir = MakeDir();
  Prefs::Open(dir);
  int i = 0;
  for (auto _ : state) {
    Prefs::SetInt("g07Coin", ++i);
    benchmark::DoNotOptimize(Prefs::Save());
  }
  Prefs::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_FlushOneInt)->Unit(benchmark::kMicrosecond);

void BM_FlushEveryPlayerKey(benchmark::State& state) {
  const std::string dir = MakeDir();
  Prefs::Open(dir);
  LocalUserData::LoadAll();
  int round = 0;
  for (auto _ : state) {
    WriteEveryKey(++round);
    benchmark::DoNotOptimize(LocalUserData::ExecSave());
  }
  Prefs::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_FlushEveryPlayerKey)->Unit(benchmark::kMicrosecond);

// A save folder holding every player key, closed.
std::string MakeFullSave() {
  const std::string dir = MakeDir();
  Prefs::Open(dir);
  LocalUserData::LoadAll();
  WriteEveryKey(1);
  Prefs::Close();
  return dir;
}

// Start-up: open the file (with its integrity check) and load the player data.
void BM_OpenAndLoadAll(benchmark::State& state) {
  const std::string dir = MakeFullSave();
  for (auto _ : state) {
    Prefs::Open(dir);
    LocalUserData::LoadAll();
    Prefs::Close();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenAndLoadAll)->Unit(benchmark::kMicrosecond);

// Open alone, on a save with every player key, as the game starts: the full integrity check, the
// row load and the rolled-back write check (budget: 2 ms).
void BM_OpenWithIntegrityCheck(benchmark::State& state) {
  const std::string dir = MakeFullSave();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Prefs::Open(dir));
    state.PauseTiming();
    Prefs::Close();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenWithIntegrityCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
