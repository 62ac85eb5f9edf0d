// Save values as an earlier install, a damaged disk or a hand edit may have left them: any type
// and any value under the game's keys (and under others). Loading must bring every field into its
// range, and saving the fields and loading them again must give the same fields.
#include <array>
#include <string>

#include "../SaveChecks.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"

using LocalUserDataGroup::LocalUserData;
using platform::Prefs;

namespace {

// The first byte of each step picks a key by its position here, so the seeds depend on the order:
// 0x08 reaches the coin key, 0x0f the first cool time, 0x12 the skin use points and 0x14 the last
// entry. A key inserted in the middle shifts what the seeds reach.
const char* const KEYS[] = {
    LocalUserData::PPK_TUPP_AGREE_FLAG,
    LocalUserData::PPK_PLAYER_NAME,
    LocalUserData::PPK_SOUND_FLAG,
    LocalUserData::PPK_VIBRATION_FLAG,
    LocalUserData::PPK_G07_SEL_STG_IDX,
    LocalUserData::PPK_G07_LOOK_TUTO_FLAG,
    LocalUserData::PPK_G07_RANK,
    LocalUserData::PPK_G07_EXP,
    LocalUserData::PPK_G07_COIN,
    LocalUserData::PPK_G07_SCRATCH_ITEM,
    LocalUserData::PPK_G07_SKIN_ITEM0,
    LocalUserData::PPK_G07_SKIN_ITEM1,
    LocalUserData::PPK_G07_USE_BALL_SKIN_IDX,
    LocalUserData::PPK_G07_USE_BLOCK_SKIN_IDX,
    LocalUserData::PPK_G07_PLAY_COUNT,
    "g07CoolTime0",
    "g07CoolTime1",
    "g07CoolTime2",
    LocalUserData::PPK_G07_SKIN_USE_POINT,
    LocalUserData::PPK_G07_REVIEW_FLAG,
    LocalUserData::PPK_G07_LAST_RANK_CON_VIC,
};
constexpr size_t KEY_COUNT = sizeof(KEYS) / sizeof(KEYS[0]);

// Every field, as text, to compare two loads.
std::string Fields() {
  using L = LocalUserData;
  // A field left out of this text escapes the comparison, so a new one belongs both here and among
  // the saves below.
  std::string s = std::to_string(L::_tuppAgreeFlag) + L::_playerName + "|" + std::to_string(L::_soundFlag) +
                  std::to_string(L::_vibrationFlag);
  for (int v : {L::_g07SelStgIdx, int(L::_g07LookTutoFlag), L::_g07Rank, L::_g07Exp, L::_g07Coin, L::_g07ScratchItem,
                L::_g07SkinItem0, L::_g07SkinItem1, L::_g07UseBallSkinIdx, L::_g07UseBlockSkinIdx, L::_g07PlayCount,
                int(L::_g07ReviewFlag), L::_g07LastRank, L::_g07ConVic})
    s += "|" + std::to_string(v);
  for (int p : L::_g07SkinUsePoints) s += std::to_string(p);
  for (const auto& t : L::_g07CoolTimes) s += "|" + std::to_string(t.Ticks());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stress::FuzzInput in(data, size);
  // One process runs many inputs, and a value left over from the previous one would make a fault
  // impossible to repeat from its own input.
  Prefs::DeleteAll();  // the store is never opened: it keeps its values in memory
  while (in.more()) {
    const uint8_t k = in.Byte();
    // One value past the table stands for a key read from the input. With 21 keys, k = 20 gives
    // the last entry, k = 21 a free key, and k = 22 wraps to the first.
    const std::string key = k % (KEY_COUNT + 1) < KEY_COUNT ? KEYS[k % (KEY_COUNT + 1)] : in.Text(16);
    switch (in.Byte() % 4) {
      case 0: Prefs::SetInt(key, in.Int()); break;
      case 1: Prefs::SetFloat(key, in.Float()); break;
      case 2: Prefs::SetString(key, in.Text()); break;
      // Two numbers run together make strings that no single int prints: 12 and -7 give "12-7",
      // and two large ones give more digits than an int can hold.
      default: Prefs::SetString(key, std::to_string(in.Int()) + std::to_string(in.Int())); break;
    }
  }
  LocalUserData::LoadAll();
  // Ranges are checked before anything is saved, so a field out of range is reported as that and
  // not as a failed round trip.
  const std::string problem = stress::SaveFieldsProblem();
  FUZZ_CHECK(problem.empty(), problem.c_str());
  // Taken before the saves, because the second LoadAll writes to the same static fields.
  const std::string loaded = Fields();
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
  LocalUserData::SaveG07SkinUsePoint();
  LocalUserData::SaveG07LastRankConVic();
  for (int skin = 0; skin < LocalUserData::G07_SKIN_MAX; ++skin)
    if (LocalUserData::IsGetG07SkinItem(skin)) LocalUserData::SaveG07SkinItem(skin);
  for (int slot = 0; slot < LocalUserData::G07_COOL_TIME_MAX; ++slot)
    LocalUserData::SaveG07CoolTime(slot, LocalUserData::_g07CoolTimes[slot]);
  // The store is not cleared first, so a value that no save rewrote, such as one under a free key,
  // is still there for this load.
  LocalUserData::LoadAll();
  FUZZ_CHECK(Fields() == loaded, "saving and loading again changed a field");
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  // The second byte of each seed picks the setter: 0 stores an int, 2 a string. The explicit
  // lengths keep the zero bytes, and the split literal keeps the nines out of the \x12 escape.
  return {std::string("\x08\x00\x00\x01\xE2\x40", 6), std::string("\x0f\x02\x05-1\x00\x00", 7),
          std::string("\x12\x02\x12"
                      "9999999999999999999",
                      21),
          std::string("\x14\x00\x7f\xff\xff\xff", 6)};
}
