// Its own file: X11's headers define names (None, Status, Bool) that the engine's headers use.
#include "render/BareXServer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

// Runs a private Xvfb as a child process and answers questions about the GL drivers and the window
// on an X display. Start looks for the binary, spawns it with the write end of a pipe, and builds
// the display name from the digits it reads back. The pid it stores is what the destructor later
// stops and reaps.
extern "C" char** environ;

BareXServer::~BareXServer() {
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
}

bool BareXServer::Start(int width, int height, std::string& why) {
  std::string xvfb;
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (std::filesystem::exists(std::string(dir) + "/Xvfb")) xvfb = std::string(dir) + "/Xvfb";
  if (xvfb.empty()) {
    why = "no Xvfb here (scripts/setup installs it)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe for Xvfb's display number";
    return false;
  }
  // -displayfd: Xvfb takes the first free display and writes its number once it takes clients,
  // so checkouts testing at the same time never meet.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb,  "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                   "tcp", "-noreset"};
  // These pointers reach into the strings of args, so args must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child drops only the read end; it inherits the write end under the same number that
  // -displayfd names.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&_pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, a child that dies ends the read at once instead of leaving poll
  // to run out its 10 seconds.
  close(fds[1]);
  if (spawned != 0) {
    // A failed spawn leaves the pid unspecified, and the destructor signals anything above 0.
    _pid = -1;
    close(fds[0]);
    why = "Xvfb would not start";
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb named no display";
    return false;
  }
  _display = ":" + number;
  return true;
}

void KeepLoadedGlDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD loads nothing new and only raises the count of a library already present.
        // The handle is dropped on purpose, so that count never falls again.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
        return 0;
      },
      nullptr);
}

std::pair<int, int> ServerSizeOfTheGlWindow() {
  SDL_SysWMinfo info;
  // SDL reads this version to know which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  XWindowAttributes a{};
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  // The subsystem is checked before the x11 members are read, because info.info is a union.
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
    return {0, 0};
  return {a.width, a.height};
}
