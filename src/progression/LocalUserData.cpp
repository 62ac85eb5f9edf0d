/*
 * Moves the game's saved values between static fields and the Prefs store, repairing those that
 * have a limited range. LoadAll() reads the keys into the fields, mends them and then applies the
 * sound switch. A save of a ranged value runs the same mend on the field before writing, so memory
 * and store agree, and ExecSave() flushes what has been buffered. Cool times, skin points and the
 * last race result have encodings of their own, and each load here must stay the inverse of its
 * encoder.
 */
#include "progression/LocalUserData.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Utf8.h"
#include "ui/StringExtensions.h"

namespace LocalUserDataGroup {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::Log;
using platform::Prefs;

constexpr int64_t TICKS_PER_DAY = 86400 * platform::TimeSpan::TICKS_PER_SECOND;
// Doubles as the mask that splits a stored cool time: these bits are the count, the remaining two
// the kind.
constexpr uint64_t TICK_BITS = (uint64_t{1} << 62) - 1;  // low 62 bits: the tick count
constexpr uint64_t KIND_UTC = uint64_t{1} << 62;         // top bits 01
constexpr uint64_t KIND_LOCAL = uint64_t{1} << 63;       // top bits 10

using LUD = LocalUserData;

// Saved data may have been written by a damaged install or edited by hand: a value the rest of
// the game cannot use is replaced, with a warning, before anything reads or stores it.
int Mend(const char* what, int value, int lo, int hi, int replacement) {
  // Both bounds are inclusive, and a value in range passes without a warning.
  if (value >= lo && value <= hi) return value;
  Log::Warning(std::string("save data: ") + what + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
               ".." + std::to_string(hi) + "; using " + std::to_string(replacement));
  return replacement;
}
// Replaces with the nearest bound, so 1000500 coins become 999999 and -3 become 0. Mend() with a
// fixed replacement serves indices, where the nearest bound would be an arbitrary pick.
int Clamp(const char* what, int value, int lo, int hi) { return Mend(what, value, lo, hi, std::clamp(value, lo, hi)); }

void MendStageIdx() { LUD::_g07SelStgIdx = Mend("tower", LUD::_g07SelStgIdx, 0, LUD::G07_STAGE_MAX - 1, 0); }
void MendRank() { LUD::_g07Rank = Clamp("rank", LUD::_g07Rank, 1, INT32_MAX); }
void MendExp() { LUD::_g07Exp = Clamp("experience", LUD::_g07Exp, 0, INT32_MAX); }
void MendCoin() { LUD::_g07Coin = Clamp("coins", LUD::_g07Coin, 0, LUD::G07_COIN_MAX); }
void MendScratchItem() {
  LUD::_g07ScratchItem = Clamp("scratch items", LUD::_g07ScratchItem, 0, LUD::G07_SCRATCH_ITEM_MAX);
}
void MendBallSkin() {
  LUD::_g07UseBallSkinIdx = Mend("ball skin", LUD::_g07UseBallSkinIdx, LUD::G07_BALL_SKIN_FIRST,
                                 LUD::G07_BALL_SKIN_LAST, LUD::G07_BALL_SKIN_FIRST);
}
void MendBlockSkin() {
  LUD::_g07UseBlockSkinIdx = Mend("block skin", LUD::_g07UseBlockSkinIdx, LUD::G07_BLOCK_SKIN_FIRST,
                                  LUD::G07_BLOCK_SKIN_LAST, LUD::G07_BLOCK_SKIN_FIRST);
}
void MendLastRankConVic() {
  // An impossible place becomes 0, no race yet, instead of the nearest place. The streak is
  // clamped because its ten packed bits can hold up to 1023, far above the table's 12.
  LUD::_g07LastRank = Mend("last place", LUD::_g07LastRank, 0, LUD::G07_LAST_RANK_MAX, 0);
  LUD::_g07ConVic = Clamp("win streak", LUD::_g07ConVic, 0, LUD::G07_CON_VIC_MAX);
}
void MendName() {
  const std::string mended = LUD::MendPlayerName(LUD::_playerName);
  if (mended == LUD::_playerName) return;
  Log::Warning("save data: the player's name is not printable text within " +
               std::to_string(LUD::PLAYER_NAME_BYTE_MAX) + " bytes; using '" + mended + "'");
  LUD::_playerName = mended;
}
void MendSkinUsePoints() {
  for (int& p : LUD::_g07SkinUsePoints) p = Clamp("skin points", p, 0, LUD::G07_SKIN_USE_POINT_VALUE_MAX);
}

// Guards the bit shifts of the owned-skin words: a negative index would give a negative shift
// count, which is undefined.
bool IsSkinIdx(const char* what, int skinIdx) {
  if (skinIdx >= 0 && skinIdx < LUD::G07_SKIN_MAX) return true;
  Log::Warning(std::string(what) + ": no skin " + std::to_string(skinIdx));
  return false;
}

void SaveBool(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }
// Only a stored 1 is true, whatever else an older install may have left there.
bool LoadBool(const char* key, bool defaultValue) { return Prefs::GetInt(key, defaultValue ? 1 : 0) == 1; }

std::string CoolTimeKey(int idx) { return std::string(LUD::PPK_G07_COOL_TIME) + std::to_string(idx); }

void LoadCoolTimes() {
  // A moment already past, so a slot with no key or unreadable text counts as available at once.
  const DateTime available = DateTime::Now().AddYears(-1);
  for (int k = 0; k < LUD::G07_COOL_TIME_MAX; ++k) {
    const std::string key = CoolTimeKey(k);
    LUD::_g07CoolTimes[k] = available;
    if (!Prefs::HasKey(key)) continue;
    const std::string text = Prefs::GetString(key, "");
    int64_t stored = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stored);
    DateTime decoded;
    // from_chars stops at the first character that is not part of the number, so the end test
    // rejects text such as "123abc". Empty text fails through ec. The slot is overwritten only
    // when decoding succeeds too.
    if (ec == std::errc() && end == text.data() + text.size() && LUD::DecodeCoolTime(stored, &decoded)) {
      LUD::_g07CoolTimes[k] = decoded;
    } else {
      Log::Warning("save data: " + key + " '" + text + "' is not a time; the action is available now");
    }
  }
}

void LoadSkinUsePoints() {
  if (!Prefs::HasKey(LUD::PPK_G07_SKIN_USE_POINT)) {
    LUD::_g07SkinUsePoints.fill(0);
    return;
  }
  // Read left to right; a shorter string leaves the remaining entries as they were, a longer
  // one has its tail ignored.
  const std::string text = Prefs::GetString(LUD::PPK_G07_SKIN_USE_POINT, "");
  // Bounds the loop by both the text and the array, so an overlong string cannot write past the
  // last slot.
  const size_t n = std::min(text.size(), static_cast<size_t>(LUD::G07_SKIN_USE_POINT_MAX));
  bool bad = false;
  for (size_t p = 0; p < n; ++p) {
    const char c = text[p];
    if (c >= '0' && c <= '9') {
      // Digits 7 to 9 get through here and are lowered to 6 by MendSkinUsePoints() below.
      LUD::_g07SkinUsePoints[p] = c - '0';
    } else {
      LUD::_g07SkinUsePoints[p] = 0;
      bad = true;
    }
  }
  if (bad) Log::Warning("save data: skin points '" + text + "' hold a non-digit; read it as 0");
  MendSkinUsePoints();
}

}  // namespace

void LocalUserData::LoadAll() {
  _tuppAgreeFlag = LoadBool(PPK_TUPP_AGREE_FLAG, false);
  _soundFlag = LoadBool(PPK_SOUND_FLAG, true);
  _vibrationFlag = LoadBool(PPK_VIBRATION_FLAG, true);
  _g07SelStgIdx = Prefs::GetInt(PPK_G07_SEL_STG_IDX, 0);
  _g07LookTutoFlag = LoadBool(PPK_G07_LOOK_TUTO_FLAG, false);
  _g07Rank = Prefs::GetInt(PPK_G07_RANK, DEFAULT_G07_RANK);
  _g07Exp = Prefs::GetInt(PPK_G07_EXP, 0);
  _g07Coin = Prefs::GetInt(PPK_G07_COIN, 0);
  _g07ScratchItem = Prefs::GetInt(PPK_G07_SCRATCH_ITEM, 0);
  _g07SkinItem0 = Prefs::GetInt(PPK_G07_SKIN_ITEM0, 0);
  _g07SkinItem1 = Prefs::GetInt(PPK_G07_SKIN_ITEM1, 0);
  _g07UseBallSkinIdx = Prefs::GetInt(PPK_G07_USE_BALL_SKIN_IDX, G07_BALL_SKIN_FIRST);
  _g07UseBlockSkinIdx = Prefs::GetInt(PPK_G07_USE_BLOCK_SKIN_IDX, G07_BLOCK_SKIN_FIRST);
  _g07PlayCount = Prefs::GetInt(PPK_G07_PLAY_COUNT, 0);
  _g07ReviewFlag = LoadBool(PPK_G07_REVIEW_FLAG, false);
  _playerName = Prefs::GetString(PPK_PLAYER_NAME, DEFAULT_PLAYER_NAME);
  LoadCoolTimes();
  LoadSkinUsePoints();
  const int packed = Prefs::GetInt(PPK_G07_LAST_RANK_CON_VIC, 0);
  // Undoes PackLastRankConVic(): 3077 gives place 3 (3077 >> 10) and streak 5 (3077 & 0x3FF). A
  // negative number yields a negative place, which MendLastRankConVic() turns into 0.
  _g07LastRank = packed >> 10;  // arithmetic shift
  _g07ConVic = packed & 0x3FF;

  // Mending changes the fields only; a repaired value reaches the store when its own save next
  // runs. Skin points were already mended in LoadSkinUsePoints().
  MendName();
  MendStageIdx();
  MendRank();
  MendExp();
  MendCoin();
  MendScratchItem();
  MendBallSkin();
  MendBlockSkin();
  MendLastRankConVic();
  SetDeviceSound();
}

bool LocalUserData::ExecSave() { return Prefs::Save(); }

void LocalUserData::SaveTuppAgreeFlag() { SaveBool(PPK_TUPP_AGREE_FLAG, _tuppAgreeFlag); }
void LocalUserData::SavePlayerName() {
  // Mends the field itself, so the running game shows the same name that is stored.
  MendName();
  Prefs::SetString(PPK_PLAYER_NAME, _playerName);
}
void LocalUserData::SaveSoundFlag() { SaveBool(PPK_SOUND_FLAG, _soundFlag); }
void LocalUserData::SaveVibrationFlag() { SaveBool(PPK_VIBRATION_FLAG, _vibrationFlag); }
void LocalUserData::SaveG07SelStgIdx() {
  MendStageIdx();
  Prefs::SetInt(PPK_G07_SEL_STG_IDX, _g07SelStgIdx);
}
void LocalUserData::SaveG07LookTutoFlag() { SaveBool(PPK_G07_LOOK_TUTO_FLAG, _g07LookTutoFlag); }
void LocalUserData::SaveG07Rank() {
  MendRank();
  Prefs::SetInt(PPK_G07_RANK, _g07Rank);
}
void LocalUserData::SaveG07Exp() {
  MendExp();
  Prefs::SetInt(PPK_G07_EXP, _g07Exp);
}
void LocalUserData::SaveG07Coin() {
  MendCoin();
  Prefs::SetInt(PPK_G07_COIN, _g07Coin);
}
void LocalUserData::SaveG07ScratchItem() {
  MendScratchItem();
  Prefs::SetInt(PPK_G07_SCRATCH_ITEM, _g07ScratchItem);
}
void LocalUserData::SaveG07UseBallSkinIdx() {
  MendBallSkin();
  Prefs::SetInt(PPK_G07_USE_BALL_SKIN_IDX, _g07UseBallSkinIdx);
}
void LocalUserData::SaveG07UseBlockSkinIdx() {
  MendBlockSkin();
  Prefs::SetInt(PPK_G07_USE_BLOCK_SKIN_IDX, _g07UseBlockSkinIdx);
}
void LocalUserData::SaveG07PlayCount() { Prefs::SetInt(PPK_G07_PLAY_COUNT, _g07PlayCount); }
void LocalUserData::SaveG07ReviewFlag() { SaveBool(PPK_G07_REVIEW_FLAG, _g07ReviewFlag); }

void LocalUserData::SaveG07SkinItem(int skinIdx) {
  if (!IsSkinIdx("SaveG07SkinItem", skinIdx)) return;
  // Bits are set on the unsigned pattern: skin 31 is the sign bit of word 0.
  const uint32_t bit = uint32_t{1} << (skinIdx % 32);
  // Skin 40 goes to word 1, bit 40 % 32 = 8. Setting a bit that is already set changes nothing, so
  // saving an owned skin again is harmless. IsGetG07SkinItem() must use the same split.
  if (skinIdx < 32) {
    _g07SkinItem0 = static_cast<int>(static_cast<uint32_t>(_g07SkinItem0) | bit);
    Prefs::SetInt(PPK_G07_SKIN_ITEM0, _g07SkinItem0);
  } else {
    _g07SkinItem1 = static_cast<int>(static_cast<uint32_t>(_g07SkinItem1) | bit);
    Prefs::SetInt(PPK_G07_SKIN_ITEM1, _g07SkinItem1);
  }
}

bool LocalUserData::IsGetG07SkinItem(int skinIdx) {
  if (!IsSkinIdx("IsGetG07SkinItem", skinIdx)) return false;
  // Read as unsigned so that skin 31, the sign bit of word 0, is tested like the other bits.
  const uint32_t word = static_cast<uint32_t>(skinIdx < 32 ? _g07SkinItem0 : _g07SkinItem1);
  return (word >> (skinIdx % 32)) & 1u;
}

void LocalUserData::SaveG07CoolTime(int idx, DateTime date) {
  // Checked before the array is touched; a bad slot changes neither the field nor the store.
  if (idx < 0 || idx >= G07_COOL_TIME_MAX) {
    Log::Warning("SaveG07CoolTime: no cool-time slot " + std::to_string(idx));
    return;
  }
  _g07CoolTimes[idx] = date;
  // Kept as decimal text because the 64-bit number does not fit a 32-bit int; LoadCoolTimes()
  // parses it back.
  Prefs::SetString(CoolTimeKey(idx), std::to_string(EncodeCoolTime(date)));
}

void LocalUserData::SaveG07SkinUsePoint() {
  // Corrects the array in place, so the clamp inside EncodeSkinUsePoints() has nothing left to
  // change on this path.
  MendSkinUsePoints();
  Prefs::SetString(PPK_G07_SKIN_USE_POINT, EncodeSkinUsePoints(_g07SkinUsePoints));
}

void LocalUserData::SaveG07LastRankConVic() {
  // Must precede the packing, which masks the streak to ten bits and would silently turn 1025 into
  // 1 instead of 12.
  MendLastRankConVic();
  Prefs::SetInt(PPK_G07_LAST_RANK_CON_VIC, PackLastRankConVic(_g07LastRank, _g07ConVic));
}

void LocalUserData::SetDeviceSound() {
  if (_deviceSound) _deviceSound(_soundFlag);
}

void LocalUserData::SetDeviceVibration() {}

int64_t LocalUserData::EncodeCoolTime(DateTime localTime) {
  int64_t ticks = localTime.ToUniversalTime().Ticks();
  // Converting a local time near 0001-01-01 to UTC can give a count below zero. Adding 2^62 wraps
  // it to the top of the 62-bit range, so -1 is stored as 2^62 - 1 and DecodeCoolTime() can
  // recognise it.
  if (ticks < 0) ticks += int64_t{1} << 62;
  return static_cast<int64_t>((static_cast<uint64_t>(ticks) & TICK_BITS) | KIND_LOCAL);
}

bool LocalUserData::DecodeCoolTime(int64_t stored, DateTime* localTime) {
  const uint64_t bits = static_cast<uint64_t>(stored);
  // Isolates the top two bits: 10 is what EncodeCoolTime() writes, 01 is UTC, 00 is unmarked, and
  // 11 is refused below.
  const uint64_t kind = bits & ~TICK_BITS;
  int64_t ticks = static_cast<int64_t>(bits & TICK_BITS);
  // Counts in the last day below 2^62 are wrapped negatives, since a zone offset is less than a
  // day. This has to come before the calendar check, which would otherwise reject them as too
  // large.
  if (kind == KIND_LOCAL && ticks > (int64_t{1} << 62) - TICKS_PER_DAY) ticks -= int64_t{1} << 62;
  // Older forms (UTC-marked, unmarked) are read too; a count beyond the calendar is not a time.
  if (kind == (KIND_LOCAL | KIND_UTC) || ticks > DateTime::MAX_TICKS) return false;
  // An unmarked count is already local clock time and is taken as it stands; both marked kinds
  // count in UTC and need converting.
  if (kind == 0) {
    *localTime = DateTime(ticks, DateTimeKind::Local);
  } else {
    // A slightly negative count (within a day before 0001-01-01) reads as the first instant.
    *localTime = DateTime(std::max<int64_t>(ticks, 0), DateTimeKind::Utc).ToLocalTime();
  }
  return true;
}

std::string LocalUserData::EncodeSkinUsePoints(const std::array<int, G07_SKIN_USE_POINT_MAX>& points) {
  std::string text;
  // One character per slot, in slot order, so points 2, 0, 6 begin the text "206". The clamp keeps
  // each value a single digit, without which later slots would shift when read back.
  for (int p : points) text += static_cast<char>('0' + std::clamp(p, 0, G07_SKIN_USE_POINT_VALUE_MAX));
  return text;
}

std::string LocalUserData::MendPlayerName(const std::string& name) {
  // Sanitized first, so the cut measures only characters that are kept and dropped bytes use up
  // none of the limit.
  std::string cut = StringExtensions::SafeSubstringInByte(platform::utf8::Sanitize(name), PLAYER_NAME_BYTE_MAX);
  return cut.empty() ? std::string(DEFAULT_PLAYER_NAME) : cut;
}

int LocalUserData::PackLastRankConVic(int lastRank, int conVic) {
  // Shift the unsigned pattern so no value can overflow a signed shift.
  return static_cast<int>((static_cast<uint32_t>(lastRank) << 10) | (static_cast<uint32_t>(conVic) & 0x3FFu));
}

}  // namespace LocalUserDataGroup
