#include <cstdio>

#include "app/Commands.h"

namespace app {

int RunPlay(Args& /*args*/) {
  std::printf(
      "Ballspire has no window yet: the engine core runs headless only.\n"
      "Try `ballspire run --scene Empty --frames 600` or see the README for what works today.\n");
  return 0;
}

}  // namespace app
