#pragma once
// An X server of the test's own with no window manager (Xvfb, on the first free display it
// finds), for as long as the object lives; and what that server says about a window.
#include <sys/types.h>

#include <string>
#include <utility>

class BareXServer {
 public:
  BareXServer() = default;
  ~BareXServer();
  BareXServer(const BareXServer&) = delete;
  BareXServer& operator=(const BareXServer&) = delete;

  // A screen of width x height pixels; false, with the reason in `why`, where there is no Xvfb
  // or it will not start (the test then skips).
  bool Start(int width, int height, std::string& why);
  const std::string& display() const { return _display; }  // ":N", for DISPLAY

 private:
  pid_t _pid = -1;
  std::string _display;
};

// Takes a reference on every GL driver loaded now (Mesa's DRI drivers), so that closing the
// window's display does not unload them: their few allocations kept until exit would then show
// as leaks of an unknown module, which no leak suppression can name.
void KeepLoadedGlDrivers();

// The size the X server gives the window of the current GL context ({0, 0} when it cannot
// tell): the truth the window must draw at, whatever SDL believes.
std::pair<int, int> ServerSizeOfTheGlWindow();
