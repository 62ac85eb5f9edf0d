// `ballspire notify`: the come-back reminder's own command.
//   notify show --title T --text X [--icon PNG] [--image PNG] [--urgency 0-2] [--id N] [--data-dir DIR]
//       puts the reminder on the desktop (the systemd timer the game scheduled runs this)
//   notify list                       the reminders waiting in the user's systemd
//   notify cancel (--id N | --all) [--data-dir DIR]   takes pending (and, with --all, shown) ones away
#include <cstdio>
#include <map>
#include <set>

#include "app/Commands.h"
#include "platform/backend/linux/DbusDesktopNotifier.h"
#include "platform/backend/linux/DesktopNotificationService.h"
#include "platform/storage/Prefs.h"

namespace app {
namespace {

int Show(Args& args) {
  auto title = args.Get("title");
  auto text = args.Get("text");
  auto urgency = args.GetInt("urgency", 0, 2, 1);
  auto id = args.GetInt("id", 1, INT32_MAX, 1);  // the game's identifier, for the timer's log
  if (!title || !text) {
    std::fprintf(stderr, "ballspire notify show: --title and --text are required\n");
    return 2;
  }
  if (!urgency || !id) return 2;
  platform::DesktopNote note;
  note.title = *title;
  note.body = *text;
  note.iconPath = args.Get("icon", "");
  note.imagePath = args.Get("image", "");
  note.urgency = static_cast<int>(*urgency);
  platform::DbusDesktopNotifier notifier;
  std::string error;
  auto shown = notifier.Show(note, &error);
  if (!shown) {
    std::fprintf(stderr, "ballspire notify show: reminder %lld: %s\n", static_cast<long long>(*id), error.c_str());
    return 1;
  }
  // Noted so that the game takes it down again when the player comes back.
  if (auto dir = args.Get("data-dir")) platform::DesktopNotificationService::RecordShown(*dir, *shown);
  return 0;
}

int List() {
  platform::ProcessCommandRunner runner;
  platform::CommandResult state = runner.Run({"systemctl", "--user", "is-system-running"});
  if (!state.started || !platform::DesktopNotificationService::UserManagerRunning(state.out)) {
    std::printf(
        "This desktop has no user systemd, so no reminder waits outside the game: the game keeps its "
        "reminder only while it runs.\n");
    return 0;
  }
  platform::CommandResult r = runner.Run({"systemctl", "--user", "list-timers", "--all", "--no-pager",
                                          std::string(platform::DesktopNotificationService::UNIT_PREFIX) + "*"});
  std::fputs(r.out.c_str(), stdout);
  if (r.exitCode != 0) std::fputs(r.err.c_str(), stderr);
  return r.exitCode == 0 ? 0 : 1;
}

int Cancel(Args& args) {
  const bool all = args.Has("all");
  auto id = args.GetInt("id", 1, INT32_MAX, all ? std::optional<int64_t>(0) : std::nullopt);
  if (!id) {
    std::fprintf(stderr, "ballspire notify cancel: give --id N or --all\n");
    return 2;
  }
  platform::DesktopNotificationOptions options;
  options.dataDir = platform::ResolveDataDirectory(args.Get("data-dir", ""));
  platform::DesktopNotificationService service(std::move(options));
  if (all)
    service.CancelAll();
  else
    service.Cancel(static_cast<int>(*id));
  const bool done = service.Flush(std::chrono::seconds(15));
  if (done)
    std::printf(all ? "cancelled every Ballspire reminder\n" : "cancelled reminder %d\n", static_cast<int>(*id));
  return done ? 0 : 1;
}

}  // namespace

int RunNotify(int argc, char** argv) {
  Args args(argc, argv, {"all"});
  if (!args.ok()) {
    std::fprintf(stderr, "ballspire notify: %s\n", args.error().c_str());
    return 2;
  }
  const std::string& action = args.command();
  // Each action takes its own options and the common ones, and refuses any other, as the game's
  // commands do.
  const std::map<std::string, std::set<std::string>> options = {
      {"show", {"title", "text", "icon", "image", "urgency", "id"}}, {"list", {}}, {"cancel", {"id", "all"}}};
  auto known = options.find(action);
  if (known == options.end()) {
    std::fprintf(stderr, "usage: ballspire %s\n", NOTIFY_USAGE);
    return 2;
  }
  std::set<std::string> allowed = known->second;
  allowed.insert({"data-dir", "asset-dir"});
  if (std::string unknown = args.FirstUnknown(allowed); !unknown.empty()) {
    std::fprintf(stderr, "ballspire notify %s: unknown option %s\n", action.c_str(), unknown.c_str());
    return 2;
  }
  int status = action == "show" ? Show(args) : action == "list" ? List() : Cancel(args);
  if (!args.ok()) std::fprintf(stderr, "ballspire notify %s: %s\n", action.c_str(), args.error().c_str());
  return status;
}

}  // namespace app
