# Writes OUT, the C++ definition of app::BUILD_COMMIT: COMMIT when given, else the checkout's
# commit (12 hex digits, ", modified" when tracked files differ from it), else "unknown".
# file(CONFIGURE) leaves OUT alone when its text would not change.
if(NOT COMMIT)
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE COMMIT RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed OR NOT COMMIT)
    set(COMMIT unknown)
  else()
    # --no-optional-locks: a build must not take the index lock from a git command running beside it.
    execute_process(COMMAND git --no-optional-locks -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND changes)
      string(APPEND COMMIT ", modified")
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT "${OUT}" CONTENT [[// Written by cmake/BuildCommit.cmake on every build.
#include "app/BuildCommit.h"

namespace app {
const char* const BUILD_COMMIT = "@COMMIT@";
}  // namespace app
]] @ONLY)
