#pragma once
// Every value that survives between runs of the game, one static field per value and one key per
// value in the persistent store. Other classes change a field, call its Save... operation, and
// flush with ExecSave() at the end of the action the player expects to persist.
//
// The key names and encodings below are what earlier installs wrote; keep them as they are.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "content/AssetCatalogue.h"
#include "platform/core/DateTime.h"

namespace LocalUserDataGroup {

class LocalUserData {
 public:
  // Store keys.
  static constexpr const char* PPK_TUPP_AGREE_FLAG = "tuppAgreeFlag";
  static constexpr const char* PPK_PLAYER_NAME = "playerName";
  static constexpr const char* PPK_SOUND_FLAG = "soundFlag";
  static constexpr const char* PPK_VIBRATION_FLAG = "vibrationFlag";
  static constexpr const char* PPK_G07_SEL_STG_IDX = "g07SelStgIdx";
  static constexpr const char* PPK_G07_LOOK_TUTO_FLAG = "g07LookTutoFlag";
  static constexpr const char* PPK_G07_RANK = "g07Rank";
  static constexpr const char* PPK_G07_EXP = "g07Exp";
  static constexpr const char* PPK_G07_COIN = "g07Coin";
  static constexpr const char* PPK_G07_SCRATCH_ITEM = "g07ScratchItem";
  static constexpr const char* PPK_G07_SKIN_ITEM0 = "g07SkinItem0";
  static constexpr const char* PPK_G07_SKIN_ITEM1 = "g07SkinItem1";
  static constexpr const char* PPK_G07_USE_BALL_SKIN_IDX = "g07UseBallSkinIdx";
  static constexpr const char* PPK_G07_USE_BLOCK_SKIN_IDX = "g07UseBlockSkinIdx";
  static constexpr const char* PPK_G07_PLAY_COUNT = "g07PlayCount";
  // One key per slot: "g07CoolTime0", "g07CoolTime1", "g07CoolTime2".
  static constexpr const char* PPK_G07_COOL_TIME = "g07CoolTime";
  static constexpr const char* PPK_G07_SKIN_USE_POINT = "g07SkinUsePoint";
  static constexpr const char* PPK_G07_REVIEW_FLAG = "g07ReviewFlag";
  // Last place and win streak share one packed int: (place << 10) | (streak & 0x3FF).
  static constexpr const char* PPK_G07_LAST_RANK_CON_VIC = "g07LastRankConVic";

  static constexpr const char* DEFAULT_PLAYER_NAME = "Player1";
  // The name's length limit in bytes as the name field counts them (StringExtensions: a letter 1,
  // a kanji 2, an emoji 4): twelve letters or six kanji, as wide as the race's name label allows.
  static constexpr int PLAYER_NAME_BYTE_MAX = 12;
  static constexpr int DEFAULT_G07_RANK = 1;
  static constexpr int G07_COOL_TIME_MAX = 3;
  static constexpr int G07_SKIN_USE_POINT_MAX = 18;
  // Longest win streak the opponent table knows; the race manager caps the streak at it.
  static constexpr int G07_CON_VIC_MAX = 12;

  // Ranges the rest of the game relies on; values outside them are mended on load and on save
  // (the name too: printable UTF-8 within PLAYER_NAME_BYTE_MAX, never empty).
  static constexpr int G07_STAGE_MAX = catalogue::STAGE_MAX;  // towers 0..4
  static constexpr int G07_SKIN_MAX = catalogue::SKIN_MAX;    // skins 0..44
  static constexpr int G07_BALL_SKIN_FIRST = 0;               // ball skins 0..26
  static constexpr int G07_BALL_SKIN_LAST = 26;
  static constexpr int G07_BLOCK_SKIN_FIRST = 27;  // block skins 27..44
  static constexpr int G07_BLOCK_SKIN_LAST = 44;
  static constexpr int G07_COIN_MAX = 999999;
  static constexpr int G07_SCRATCH_ITEM_MAX = 3;
  static constexpr int G07_SKIN_USE_POINT_VALUE_MAX = 6;
  static constexpr int G07_LAST_RANK_MAX = 5;  // places 1..5; 0 = no race yet

  // Fields, valid once LoadAll() has run.
  static inline bool _tuppAgreeFlag = false;
  static inline std::string _playerName = DEFAULT_PLAYER_NAME;
  static inline bool _soundFlag = true;
  static inline bool _vibrationFlag = true;
  static inline int _g07SelStgIdx = 0;
  static inline bool _g07LookTutoFlag = false;
  static inline int _g07Rank = DEFAULT_G07_RANK;
  static inline int _g07Exp = 0;
  static inline int _g07Coin = 0;
  static inline int _g07ScratchItem = 0;
  // Owned skins: skin i is bit (i % 32) of word 0 for i < 32, of word 1 otherwise. Bit 31 of
  // word 0 makes the int negative; it is kept and compared as a plain 32-bit pattern.
  static inline int _g07SkinItem0 = 0;
  static inline int _g07SkinItem1 = 0;
  static inline int _g07UseBallSkinIdx = G07_BALL_SKIN_FIRST;
  static inline int _g07UseBlockSkinIdx = G07_BLOCK_SKIN_FIRST;
  static inline int _g07PlayCount = 0;
  // Slot k: the local time from which the free advert action k is available again
  // (0 = free coins, 1 and 2 = free point draws).
  static inline std::array<platform::DateTime, G07_COOL_TIME_MAX> _g07CoolTimes{};
  // Points collected on each point skin, 0..6 each (slots 0..8 = skins 18..26, 9..17 = 36..44).
  static inline std::array<int, G07_SKIN_USE_POINT_MAX> _g07SkinUsePoints{};
  static inline bool _g07ReviewFlag = false;
  static inline int _g07LastRank = 0;  // place 1..5 in the last race
  static inline int _g07ConVic = 0;    // consecutive first places

  // Reads every key into the fields (missing keys take their defaults), then SetDeviceSound().
  static void LoadAll();
  // Flushes the store; every Save... below only buffers. Returns false when the flush failed
  // (the writes stay buffered and go out with the next flush).
  static bool ExecSave();

  // Write the current field under its key; the caller sets the field first.
  static void SaveTuppAgreeFlag();
  static void SavePlayerName();
  static void SaveSoundFlag();
  static void SaveVibrationFlag();
  static void SaveG07SelStgIdx();
  static void SaveG07LookTutoFlag();
  static void SaveG07Rank();
  static void SaveG07Exp();
  static void SaveG07Coin();
  static void SaveG07ScratchItem();
  static void SaveG07UseBallSkinIdx();
  static void SaveG07UseBlockSkinIdx();
  static void SaveG07PlayCount();
  static void SaveG07ReviewFlag();

  // Marks skin `skinIdx` (0..44) owned and writes that one word. There is no way to clear a bit.
  static void SaveG07SkinItem(int skinIdx);
  static bool IsGetG07SkinItem(int skinIdx);
  // Stores `date` (a local time) in slot `idx` (0..2) and writes "g07CoolTime<idx>".
  static void SaveG07CoolTime(int idx, platform::DateTime date);
  static void SaveG07SkinUsePoint();  // all 18 points as one string of digits
  static void SaveG07LastRankConVic();

  // Master volume of the sound manager: 1 when the sound switch is on, else 0. Nothing before the
  // sound manager exists.
  static void SetDeviceSound();
  // How the switch reaches the sound manager: the manager fills it in when it is created (the
  // save data knows nothing of sound; sound and vibration read the save data).
  using DeviceSound = void (*)(bool soundOn);
  static inline DeviceSound _deviceSound = nullptr;
  // Nothing to do: the vibration manager reads _vibrationFlag at each request.
  static void SetDeviceVibration();

  // Encodings of the stored values, public for the tests and for tools that read saves.
  // A cool time is the instant in UTC as 100-ns ticks since 0001-01-01 in the low 62 bits, with
  // the top two bits 10 (a local-marked time); the number is therefore always negative.
  static int64_t EncodeCoolTime(platform::DateTime localTime);
  // Back to a local time in the machine's current zone. False for a value that denotes no valid
  // time (the caller then keeps its default).
  static bool DecodeCoolTime(int64_t stored, platform::DateTime* localTime);
  static std::string EncodeSkinUsePoints(const std::array<int, G07_SKIN_USE_POINT_MAX>& points);
  static int PackLastRankConVic(int lastRank, int conVic);
  // A name as the game can store and show it: malformed UTF-8 and control characters dropped, cut
  // to PLAYER_NAME_BYTE_MAX without splitting a character; DEFAULT_PLAYER_NAME when nothing is left.
  static std::string MendPlayerName(const std::string& name);
};

}  // namespace LocalUserDataGroup
