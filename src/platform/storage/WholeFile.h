#pragma once
// Writing a whole file (screenshots, icon sheets, recorded sound) so that a failure is never
// taken for success: every write is checked, short ones are continued, and the close is checked
// too (a full disk or a quota often shows only there).
#include <string>
#include <string_view>

namespace platform {

// Creates or replaces `path` with `bytes`. False with the reason in `error` ("cannot write
// 'PATH': No space left on device"); a partial file may be left behind.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
