#pragma once
// Runs the built ballspire binary with `args` and returns what it printed on stdout (with stderr
// too when asked); *status is its exit status, or -1 when it did not exit normally.
#include <sys/wait.h>

#include <cstdio>
#include <string>

inline std::string RunBallspire(const std::string& args, int* status, bool withStderr = false) {
  std::string cmd = std::string(BALLSPIRE_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}
