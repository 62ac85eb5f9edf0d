#pragma once
// The race's result screens (Game07ResultLayout.cpp): the result window with the places and the
// winnings, the new-tower popup, the store-review prompt and the scratch card, on a canvas of
// their own between the race's HUD and the title's counters (so the count-ups fly over them into
// the counters, and the new-skin notice shows over the card). Wired into the race manager.
#include "platform/core/Core.h"

namespace Game07SceneGroup {
class Game07Manager;
class Game07Scene;
}  // namespace Game07SceneGroup

namespace platform {
class Canvas;
}

namespace scenes {

inline constexpr const char* GAME07_RESULT_CANVAS = "Game07ResultCanvas";
inline constexpr const char* GAME07_RESULT_LAYER = "ResultLayer";
inline constexpr const char* GAME07_RESULT_RANK_1ST = "RsltRank1st";
inline constexpr const char* GAME07_RESULT_RANK_WND = "RsltRankWnd";
inline constexpr const char* GAME07_BUTTON_RESULT_REWARD = "ButtonRsltReward";       // reports 0
inline constexpr const char* GAME07_BUTTON_RESULT_NO_THANKS = "ButtonRsltNoThanks";  // reports 10
inline constexpr const char* GAME07_BUTTON_RESULT_SCRATCH = "ButtonRsltScratch";     // reports 12
inline constexpr const char* GAME07_OPEN_STAGE_LAYER = "OpenStageLayer";
inline constexpr const char* GAME07_REVIEW_DLG_LAYER = "ReviewDlgLayer";
inline constexpr const char* GAME07_BUTTON_REVIEW = "ButtonReview";                // reports 0
inline constexpr const char* GAME07_BUTTON_REVIEW_NOT_NOW = "ButtonReviewNotNow";  // reports 1
inline constexpr const char* GAME07_SCRATCH_LAYER = "ScratchLayer";
inline constexpr const char* GAME07_SCRATCH_WND = "ScrtSelectWnd";
inline constexpr const char* GAME07_SCRATCH_SEAL = "ScrtSeal";                        // + 0-8: the seals, reporting 0-8
inline constexpr const char* GAME07_BUTTON_SCRATCH_ITEM = "ButtonScrtItem";           // reports 100
inline constexpr const char* GAME07_BUTTON_SCRATCH_NO_THANKS = "ButtonScrtNoThanks";  // reports 10
inline constexpr const char* GAME07_BUTTON_SCRATCH_NEXT = "ButtonScrtNext";           // reports 11
inline constexpr const char* GAME07_CLEAR_CAPTION = "ClearCaption";

// Builds the canvas and its layers and wires them into the manager; the caller hands the canvas
// to the scene's UI camera.
platform::Canvas* BuildGame07ResultLayers(Game07SceneGroup::Game07Manager* manager,
                                          Game07SceneGroup::Game07Scene* scene, bool screenAssets);

}  // namespace scenes
