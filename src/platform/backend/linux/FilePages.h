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
  // One mapping of /proc/PID/maps or smaps (the sizes from smaps only).
  struct Mapping {
    uintptr_t begin = 0, end = 0;
    std::string perms;   // as smaps spells them: "r-xp", "r--p", "rw-s", ...
    std::string file;    // the path; "" for anonymous memory, "[heap]" and the like for the kernel's
    std::string device;  // "major:minor" in hex, as smaps gives it
    unsigned long long inode = 0;
    long long rssKb = 0;
    long long anonymousKb = 0;  // pages of the process's own, no longer the file's
  };

  // The mappings of a maps or smaps text; lines it does not know are skipped.
  static std::vector<Mapping> Parse(std::istream& smaps);

  // Whether a mapping's pages could be given back and read again from its file: private and not
  // writable, of an ordinary file still there, with no page of its own that smaps knows of. A page
  // written before its mapping was made read-only (the loader does that to relocated constants) is
  // the process's own copy and would be replaced by the file's: Drop looks for such pages in the
  // page map, as a map (unlike smaps) does not tell of them.
  static bool Droppable(const Mapping& m);

  // What the page map (/proc/PID/pagemap, open as `pagemap`) says of a mapping's pages: how many are
  // in memory, and how many are the process's own (written to, or swapped out). known is false
  // when the page map cannot be read.
  struct Residency {
    bool known = false;
    long long present = 0, own = 0;
  };
  static Residency Resident(int pagemap, const Mapping& m);

  // Gives back the resident pages of this process's droppable mappings that `which` accepts and
  // that have pages in memory, none of them its own (where the page map cannot be read: its code
  // mappings alone). Returns the bytes those mappings span (0 where there is no /proc).
  static long long Drop(const std::function<bool(const Mapping&)>& which);

  // A file as smaps names it: its device ("major:minor") and inode.
  using FileId = std::pair<std::string, unsigned long long>;
  // The files of the program and of the libraries loaded into it now, each library marked never
  // to be unloaded: their mappings stay for the process's life, unlike a data file's, which may be
  // unmapped and its addresses handed to other memory while a drop is under way.
  static std::vector<FileId> LoadedObjects();
};

}  // namespace platform
