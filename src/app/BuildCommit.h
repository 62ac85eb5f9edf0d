#pragma once

namespace app {

// The commit the game was built from, for --version: 12 hex digits, followed by ", modified" when
// the checkout had uncommitted changes; "unknown" when it was built outside git. The build writes
// its definition (cmake/BuildCommit.cmake).
extern const char* const BUILD_COMMIT;

}  // namespace app
