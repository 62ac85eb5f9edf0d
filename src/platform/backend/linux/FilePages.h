#pragma once
// The resident pages of this process's read-only file mappings: libraries' code and constants,
// fonts read through a mapping. The system keeps such pages in its file cache and reads them in
// again where they are next touched, so giving them back lowers the resident set at once at the
// cost of a page-in for whatever still runs. Linux only (the browser build has no such files).
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class FilePages {
 public:
  // One mapping of /proc/PID/smaps.
  struct Mapping {
    uintptr_t begin = 0, end = 0;
    std::string perms;  // as smaps spells them: "r-xp", "r--p", "rw-s", ...
    std::string file;   // the path; "" for anonymous memory, "[heap]" and the like for the kernel's
    std::string device;  // "major:minor" in hex, as smaps gives it
    unsigned long long inode = 0;
    long long rssKb = 0;
    long long anonymousKb = 0;  // pages of the process's own, no longer the file's
  };

  // The mappings of a smaps text; lines it does not know are skipped.
  static std::vector<Mapping> Parse(std::istream& smaps);

  // Whether a mapping's resident pages can be given back and read again from its file: private and
  // not writable, of an ordinary file still there, with some pages resident and none of its own. A
  // page written before its mapping was made read-only (the loader does that to relocated
  // constants) is the process's own copy and would be replaced by the file's: such mappings stay.
  static bool Droppable(const Mapping& m);

  // Gives back the resident pages of this process's droppable mappings that `which` accepts.
  // Returns the bytes those mappings span (0 where there is no /proc).
  static long long Drop(const std::function<bool(const Mapping&)>& which);

  // A file as smaps names it: its device ("major:minor") and inode.
  using FileId = std::pair<std::string, unsigned long long>;
  // The files of the program and of the libraries loaded into it now. Their mappings stay for the
  // process's life (the game unloads no library it has used), unlike a data file's, which may be
  // unmapped and its addresses handed to other memory while a drop is under way.
  static std::vector<FileId> LoadedObjects();
};

}  // namespace platform
