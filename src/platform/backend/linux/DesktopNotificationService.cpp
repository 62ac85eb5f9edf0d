/*
 * Schedules, shows, queries and cancels reminders on a worker thread, so callers need not wait for
 * child processes or D-Bus. The public calls collect their data on the calling thread and Post a
 * job; Run takes jobs in order and, between them, shows reminders that fall due. Before the first
 * job Probe picks the mode: either systemd timers, which outlive the game and run the executable's
 * "notify show" command, or the in-process _timers, also used when systemd-run fails. _m guards
 * the state both sides share and is released while commands and D-Bus calls run.
 */
#include "platform/backend/linux/DesktopNotificationService.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/assets/AssetPaths.h"
#include "platform/backend/linux/DbusDesktopNotifier.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Ticks are tenths of a microsecond: one second past the epoch is 10000000 ticks, or 1000000
// microseconds.
std::chrono::system_clock::time_point ToSystemClock(DateTime moment) {
  const int64_t ticks = moment.ToUniversalTime().Ticks() - DateTime::UNIX_EPOCH_TICKS;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(ticks / 10)));
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

// Gives an absolute path, because the show command may be started by systemd with another working
// directory. An empty name or a missing file gives an empty string, which leaves the picture out.
std::string IconFile(const std::string& name) {
  if (name.empty()) return {};
  std::string file = FindAssetFile(name, {".png"});
  if (file.empty()) return {};
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  return (ec ? fs::path(file) : absolute).lexically_normal().string();
}

constexpr std::chrono::seconds SOON{2};  // closer than this, a reminder is shown at once

}  // namespace

DesktopNotificationService::DesktopNotificationService(DesktopNotificationOptions options)
    : _options(std::move(options)) {
  if (!_options.runner) _options.runner = std::make_shared<ProcessCommandRunner>();
  if (!_options.notifier) _options.notifier = std::make_shared<DbusDesktopNotifier>();
  if (_options.executable.empty()) {
    std::error_code ec;
    // The link names the running binary, which systemd must be able to start after the game has
    // ended.
    _options.executable = fs::read_symlink("/proc/self/exe", ec).string();
  }
  // Started last, since Run uses the options without taking the lock.
  _worker = std::thread([this] { Run(); });
}

DesktopNotificationService::~DesktopNotificationService() {
  {
    std::unique_lock lock(_m);
    // Run looks at this only once the job queue is empty, so posted jobs still run, while
    // reminders left in _timers are dropped.
    _stop = true;
    _wake.notify_all();
    // A worker stuck in a child process must not hold the game's exit for long.
    if (!_idle.wait_for(lock, std::chrono::seconds(3), [this] { return _finished; })) {
      lock.unlock();
      _worker.detach();
      return;
    }
  }
  _worker.join();
}

// --- Pieces ----------------------------------------------------------------------------------

std::string DesktopNotificationService::UnitName(int id) { return UNIT_PREFIX + std::to_string(id); }

// Written in UTC, so the timer does not depend on the time zone systemd uses. Fields are
// zero-padded: 9:05:03 becomes 09:05:03.
std::string DesktopNotificationService::CalendarUtc(DateTime moment) {
  DateTime u = moment.ToUniversalTime();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", u.Year(), u.Month(), u.Day(), u.Hour(),
                u.Minute(), u.Second());
  return text;
}

// systemd expands '$' in a command line and reads "$$" as one plain '$', so "$5" is passed as
// "$$5" and arrives as "$5".
std::string DesktopNotificationService::ExecArgument(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Reads the KEY=value lines of "systemctl show". LoadState=loaded with SubState=waiting gives
// Scheduled; a property that is absent reads as empty and so ends in Unknown.
NotificationStatus DesktopNotificationService::StatusFromUnit(const std::string& showOutput) {
  std::map<std::string, std::string> values;
  std::istringstream in(showOutput);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = Trim(line.substr(eq + 1));
  }
  if (values["LoadState"] != "loaded") return NotificationStatus::Unknown;
  const std::string& sub = values["SubState"];
  if (sub == "waiting") return NotificationStatus::Scheduled;
  if (sub == "elapsed" || sub == "running") return NotificationStatus::Delivered;
  return NotificationStatus::Unknown;
}

// Judges the first line only. "degraded" counts as running, because it means that some unit has
// failed while the manager itself still works.
bool DesktopNotificationService::UserManagerRunning(const std::string& output) {
  const std::string state = Trim(output.substr(0, output.find('\n')));
  return state == "running" || state == "degraded" || state == "starting" || state == "initializing";
}

// Adds one identifier per line; CloseShown reads them back and closes those notifications.
void DesktopNotificationService::RecordShown(const std::string& dataDir, uint32_t desktopId) {
  if (dataDir.empty()) return;
  std::ofstream out(fs::path(dataDir) / SHOWN_FILE, std::ios::app);
  out << desktopId << "\n";
}

// Title and text are separate arguments, so they need no quoting. Empty paths are left out
// together with their option.
std::vector<std::string> DesktopNotificationService::ShowCommand(int id, const DesktopNote& note,
                                                                 const std::string& dataDir) const {
  std::vector<std::string> cmd = {
      _options.executable, "notify", "show",    "--id",      std::to_string(id),          "--title",
      note.title,          "--text", note.body, "--urgency", std::to_string(note.urgency)};
  if (!note.iconPath.empty()) cmd.insert(cmd.end(), {"--icon", note.iconPath});
  if (!note.imagePath.empty()) cmd.insert(cmd.end(), {"--image", note.imagePath});
  if (!dataDir.empty()) cmd.insert(cmd.end(), {"--data-dir", dataDir});
  return cmd;
}

// Falls back to the folder of the preferences file. An empty result turns RecordShown and
// CloseShown into no-ops.
std::string DesktopNotificationService::DataDir() const {
  if (!_options.dataDir.empty()) return _options.dataDir;
  const std::string save = Prefs::path();
  return save.empty() ? std::string() : fs::path(save).parent_path().string();
}

int DesktopNotificationService::NextId() {
  if (_options.nextId) return _options.nextId();
  static std::mt19937 random(std::random_device{}());
  // Units named after the identifier can outlive the process, so a counter restarting at 1 could
  // meet the name of an older reminder.
  return std::uniform_int_distribution<int>(1, 0x7fffffff)(random);
}

// --- The face's calls (frame thread) ---------------------------------------------------------

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  _channels[channel.id] = channel;
}

// Channels, asset files and the preferences path are read here on the calling thread; the job gets
// copies. The identifier is returned before anything is scheduled, so a later failure shows up
// only in the log.
int DesktopNotificationService::Send(const LocalNotification& notification, const std::string& channelId) {
  const int id = NextId();
  DesktopNote note;
  note.title = notification.title;
  note.body = notification.text;
  note.iconPath = IconFile(notification.smallIcon);
  note.imagePath = IconFile(notification.largeIcon);
  auto channel = _channels.find(channelId);
  if (channel == _channels.end()) {
    Log::Warning("notifications: no channel \"" + channelId + "\" was registered; the reminder gets the defaults");
  } else {
    note.urgency = channel->second.importance >= 3 ? 1 : 0;  // "high" is not an alarm: never critical
  }
  const std::vector<std::string> command = ShowCommand(id, note, DataDir());
  const DateTime fire = notification.fireTime;
  Post([this, id, note, fire, command] { Schedule(id, note, fire, command); });
  return id;
}

std::shared_future<NotificationStatus> DesktopNotificationService::Status(int id) {
  // Shared, because std::function needs a copyable callable and a promise can only be moved.
  auto promise = std::make_shared<std::promise<NotificationStatus>>();
  std::shared_future<NotificationStatus> answer = promise->get_future().share();
  Post([this, id, promise] {
    // Run has probed before any job starts, so the mode is settled here.
    if (_mode != Mode::Systemd) {
      promise->set_value(NotificationStatus::Unavailable);
      return;
    }
    {
      std::lock_guard lock(_m);
      if (_timers.count(id) || _shown.count(id)) {  // this one fell back to the game's own timer
        promise->set_value(NotificationStatus::Unavailable);
        return;
      }
    }
    CommandResult r = _options.runner->Run(
        {"systemctl", "--user", "show", UnitName(id) + ".timer", "--property=LoadState,ActiveState,SubState"});
    // A failed query gives Unavailable; Unknown is kept for units systemctl did answer about.
    promise->set_value(r.started && r.exitCode == 0 ? StatusFromUnit(r.out) : NotificationStatus::Unavailable);
  });
  return answer;
}

// Jobs run in order, so a Cancel posted after its Send finds the reminder already scheduled. It
// clears all three places one can be: the in-process timer, the screen and the systemd units.
void DesktopNotificationService::Cancel(int id) {
  Post([this, id] {
    uint32_t desktopId = 0;
    {
      std::lock_guard lock(_m);
      _timers.erase(id);
      if (auto it = _shown.find(id); it != _shown.end()) {
        desktopId = it->second;
        _shown.erase(it);
      }
    }
    // 0 means nothing of this reminder is on screen. Closing waits until the lock is released, as
    // a D-Bus call can take seconds and would hold up the frame thread.
    if (desktopId) _options.notifier->Close(desktopId);
    if (_mode == Mode::Systemd)
      _options.runner->Run({"systemctl", "--user", "stop", UnitName(id) + ".timer", UnitName(id) + ".service"});
  });
}

void DesktopNotificationService::CancelAll() {
  // Worked out on the calling thread, since it may consult Prefs.
  const std::string dataDir = DataDir();
  Post([this, dataDir] {
    std::vector<uint32_t> onScreen;
    {
      std::lock_guard lock(_m);
      _timers.clear();
      for (auto& [id, desktopId] : _shown) onScreen.push_back(desktopId);
      _shown.clear();
    }
    for (uint32_t d : onScreen) _options.notifier->Close(d);
    // systemctl matches the patterns itself, so no shell is needed to expand them.
    if (_mode == Mode::Systemd)
      _options.runner->Run({"systemctl", "--user", "stop", std::string(UNIT_PREFIX) + "*.timer",
                            std::string(UNIT_PREFIX) + "*.service"});
    // _shown covers only what this process put up; the file holds the identifiers written by
    // RecordShown.
    CloseShown(dataDir);
  });
}

bool DesktopNotificationService::Flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(_m);
  // An empty queue is not enough: a job leaves _jobs before it runs, and _busy covers that
  // stretch. Reminders waiting in _timers do not count as work. False means the limit passed
  // first.
  const bool done = _idle.wait_for(lock, limit, [this] { return _jobs.empty() && !_busy; });
  lock.unlock();
  return done;
}

DesktopNotificationService::Mode DesktopNotificationService::mode() const {
  std::lock_guard lock(_m);
  return _mode;
}

size_t DesktopNotificationService::inProcessPending() const {
  std::lock_guard lock(_m);
  return _timers.size();
}

void DesktopNotificationService::Post(std::function<void()> job) {
  std::lock_guard lock(_m);
  _jobs.push_back(std::move(job));
  _wake.notify_all();
}

void DesktopNotificationService::Say(LogType type, std::string message) {
  // The log hands a worker's messages to the frame thread's listeners itself.
  Log::Write(type, message);
}


// --- The worker --------------------------------------------------------------------------------

void DesktopNotificationService::Run() {
  // Held throughout the loop except while waiting or working.
  std::unique_lock lock(_m);
  for (;;) {
    if (!_jobs.empty()) {
      std::function<void()> job = std::move(_jobs.front());
      _jobs.pop_front();
      // Set before the lock is released, so Flush cannot see an empty queue and an idle worker
      // while the job is about to run.
      _busy = true;
      lock.unlock();
      if (_mode == Mode::Unknown) Probe();
      job();
      lock.lock();
      _busy = false;
      _idle.notify_all();
      continue;
    }
    if (_stop) break;
    if (_timers.empty()) {
      // Each wait goes back to the top, where jobs, stop and timers are examined afresh, so a
      // spurious wake-up costs only one more pass.
      _wake.wait(lock);
      continue;
    }
    // The map is ordered by identifier, not by time, so the earliest reminder has to be searched
    // for.
    auto next = _timers.begin();
    for (auto it = _timers.begin(); it != _timers.end(); ++it)
      if (it->second.fire < next->second.fire) next = it;
    if (std::chrono::system_clock::now() < next->second.fire) {
      // A new job or a stop can end this wait early; the due time is then checked again.
      _wake.wait_until(lock, next->second.fire);
      continue;
    }
    const int id = next->first;
    // Copied, because erasing the entry destroys the original and ShowNow runs without the lock.
    const DesktopNote note = next->second.note;
    _timers.erase(next);
    _busy = true;
    lock.unlock();
    ShowNow(id, note);
    lock.lock();
    _busy = false;
    _idle.notify_all();
  }
  // The destructor waits for this flag before it joins.
  _finished = true;
  _idle.notify_all();
}

void DesktopNotificationService::Probe() {
  // Timers need both: systemd to start the command at its time and the bus to show the note.
  const bool bus = _options.notifier->Available();
  const CommandResult r = _options.runner->Run({"systemctl", "--user", "is-system-running"});
  // Goes by the printed state, not the exit code, which is non-zero for "degraded" although timers
  // work then.
  const bool systemd = r.started && UserManagerRunning(r.out);
  {
    std::lock_guard lock(_m);
    _mode = bus && systemd ? Mode::Systemd : Mode::InProcess;
  }
  if (!bus || !systemd)
    Say(LogType::Log, std::string("notifications: ") + (systemd ? "" : "no user systemd") +
                          (!systemd && !bus ? " and " : "") + (bus ? "" : "no session bus") +
                          "; reminders are shown only while the game runs");
}

void DesktopNotificationService::Schedule(int id, const DesktopNote& note, DateTime fire,
                                          const std::vector<std::string>& command) {
  const auto when = ToSystemClock(fire);
  {
    std::lock_guard lock(_m);
    _timers.clear();  // one pending reminder at a time: a newer one replaces the older
  }
  if (_mode == Mode::Systemd) {
    // The same on the timers: after a quit and a new start, the old reminder would fire too.
    _options.runner->Run({"systemctl", "--user", "stop", std::string(UNIT_PREFIX) + "*.timer"});
    // The unit name is shared by the timer and its service, and Status and Cancel rebuild it from
    // the identifier. "--collect" unloads the unit even after a failure, so none is left behind.
    std::vector<std::string> argv = {
        "systemd-run", "--user", "--unit=" + UnitName(id), "--description=Ballspire reminder", "--collect", "--quiet"};
    // A calendar time that has passed before systemd sets the timer would never fire. A reminder
    // 1.5 seconds away, or overdue, therefore gets a one-second delay, and one 5 seconds away its
    // calendar time.
    if (when - std::chrono::system_clock::now() < SOON) {
      argv.push_back("--on-active=1s");
    } else {
      argv.push_back("--on-calendar=" + CalendarUtc(fire));
    }
    // systemd's default accuracy is a minute; a reminder is meant for its second.
    argv.push_back("--timer-property=AccuracySec=1s");
    // The service inherits the user manager's environment, not the game's, so the bus address is
    // handed over for the command to reach the same bus.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
      argv.push_back(std::string("--setenv=DBUS_SESSION_BUS_ADDRESS=") + bus);
    // Ends systemd-run's own options, so "--id" and the rest go to the command.
    argv.push_back("--");
    for (const std::string& a : command) argv.push_back(ExecArgument(a));
    const CommandResult r = _options.runner->Run(argv);
    if (r.started && r.exitCode == 0) return;
    Say(LogType::Warning, "notifications: systemd-run could not schedule the reminder (" +
                              (r.started ? Trim(r.err) : std::string("not found")) +
                              "); it is kept while the game runs");
  }
  // Reached without systemd or after systemd-run failed: the worker loop then shows the reminder
  // itself when it is due.
  std::lock_guard lock(_m);
  _timers[id] = Pending{note, when};
  _wake.notify_all();
}

void DesktopNotificationService::ShowNow(int id, const DesktopNote& note) {
  std::string error;
  std::optional<uint32_t> desktopId = _options.notifier->Show(note, &error);
  if (!desktopId) {
    Say(LogType::Log, "notifications: the reminder could not be shown: " + error);
    return;
  }
  std::lock_guard lock(_m);
  // Remembered so that Cancel and CancelAll can close the notification by the desktop's own
  // identifier.
  _shown[id] = *desktopId;
}

void DesktopNotificationService::CloseShown(const std::string& dataDir) {
  if (dataDir.empty()) return;
  const fs::path file = fs::path(dataDir) / SHOWN_FILE;
  std::ifstream in(file);
  if (!in) return;
  for (std::string line; std::getline(in, line);) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(line.c_str(), &end, 10);
    // "12" closes notification 12; a line that does not start with a number, a 0 or a value beyond
    // 32 bits is skipped.
    if (end != line.c_str() && v > 0 && v <= UINT32_MAX) _options.notifier->Close(static_cast<uint32_t>(v));
  }
  in.close();
  std::error_code ec;
  // Removed once read, so the next CancelAll does not close the same identifiers again. With ec, a
  // failed removal does not throw.
  fs::remove(file, ec);
}

}  // namespace platform
