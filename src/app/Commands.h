#pragma once
// The subcommands of the ballspire binary. Each returns the process exit status
// (0 ok, 1 failed, 2 bad arguments).
#include <string>

#include "app/Args.h"

namespace app {

int RunPlay(Args& args);           // the game in a window (default)
int RunHeadlessScene(Args& args);  // `run`: a registered scene for N frames without a window
int RunTower(Args& args);          // `tower`: print the tower generated for a stage and seed
int RunRace(Args& args);           // `race`: one headless race with a bot playing the player's ball
int RunAssets(Args& args);         // `assets`: the packaged assets with their sizes; 1 if any is missing
int RunShot(Args& args);           // `shot`: a registered scene rendered offscreen into a PNG
int RunAutoplay(Args& args);       // `autoplay`: the app headless, buttons pressed as a player would
int RunIcons(Args& args);          // `icons`: the skin icon sheet rendered offscreen into the asset folder

// `notify show|list|cancel ...`: shows a reminder (what a systemd timer runs), or lists or cancels
// the pending ones. argv[0] is "notify".
int RunNotify(int argc, char** argv);
inline constexpr const char* NOTIFY_USAGE =
    "notify show --title T --text X [--icon PNG] [--image PNG] [--urgency 0-2] [--id N] | notify list | notify cancel "
    "(--id N | --all)   the "
    "come-back reminders";

// "540x960" -> 540, 960 (each 1..4096); false leaves the outputs alone.
bool ParseSize(const std::string& text, int& width, int& height);

// `play` and `shot`: --stage T (0-4) is the tower the first title opens on (instead of the saved
// one), --seed S fixes the towers races build.
bool SelectStage(Args& args);
// Shared by the commands: opens the save store in --data-dir (or the default folder).
bool OpenSaveStore(Args& args);

}  // namespace app
