#include "platform/backend/linux/FilePages.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {
namespace {
bool IsHex(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789abcdef") == std::string::npos; }

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// "lo-hi perms offset dev inode path": the header line of a mapping.
bool ParseHeader(const std::string& line, FilePages::Mapping& m) {
  std::istringstream in(line);
  std::string range, offset, device, inode;
  if (!(in >> range >> m.perms >> offset >> device >> inode)) return false;
  const size_t dash = range.find('-');
  if (dash == std::string::npos || !IsHex(range.substr(0, dash)) || !IsHex(range.substr(dash + 1))) return false;
  if (m.perms.size() != 4) return false;
  if (inode.empty() || inode.find_first_not_of("0123456789") != std::string::npos) return false;
  m.device = device;
  m.inode = std::stoull(inode);
  m.begin = static_cast<uintptr_t>(std::stoull(range.substr(0, dash), nullptr, 16));
  m.end = static_cast<uintptr_t>(std::stoull(range.substr(dash + 1), nullptr, 16));
  std::getline(in >> std::ws, m.file);  // a path may hold spaces
  return m.end > m.begin;
}
}  // namespace

std::vector<FilePages::Mapping> FilePages::Parse(std::istream& smaps) {
  std::vector<Mapping> out;
  std::string line;
  while (std::getline(smaps, line)) {
    Mapping m;
    if (ParseHeader(line, m)) {
      out.push_back(std::move(m));
      continue;
    }
    if (out.empty()) continue;
    long long* field = line.rfind("Rss:", 0) == 0         ? &out.back().rssKb
                       : line.rfind("Anonymous:", 0) == 0 ? &out.back().anonymousKb
                                                          : nullptr;
    if (field) *field = std::atoll(line.c_str() + line.find(':') + 1);
  }
  return out;
}

bool FilePages::Droppable(const Mapping& m) {
  if (m.perms.size() != 4 || m.perms[0] != 'r' || m.perms[1] != '-' || m.perms[3] != 'p') return false;
  if (m.file.empty() || m.file[0] != '/' || EndsWith(m.file, " (deleted)")) return false;
  if (m.file.rfind("/dev/", 0) == 0 || m.file.rfind("/memfd:", 0) == 0 || m.file.rfind("/SYSV", 0) == 0) return false;
  return m.anonymousKb == 0;
}

FilePages::Residency FilePages::Resident(int pagemap, const Mapping& m) {
  // One 64-bit entry a page: bit 63 present, 62 swapped, 61 a page of the file (or shared).
  constexpr uint64_t PRESENT = 1ull << 63, SWAPPED = 1ull << 62, FILE_PAGE = 1ull << 61;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  Residency r;
  uint64_t entries[4096];
  for (uintptr_t at = m.begin; at < m.end;) {
    const size_t count = std::min<size_t>(std::size(entries), (m.end - at) / page);
    const ssize_t got =
        pread(pagemap, entries, count * sizeof entries[0], static_cast<off_t>(at / page * sizeof entries[0]));
    if (got <= 0 || got % sizeof entries[0] != 0) return Residency{};
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof entries[0]); ++i) {
      if (entries[i] & SWAPPED) ++r.own;
      if (!(entries[i] & PRESENT)) continue;
      ++r.present;
      if (!(entries[i] & FILE_PAGE)) ++r.own;
    }
    at += static_cast<uintptr_t>(got / sizeof entries[0]) * page;
  }
  r.known = true;
  return r;
}

long long FilePages::Drop(const std::function<bool(const Mapping&)>& which) {
  // The map, not smaps: smaps counts every page of every mapping, which took 13-33 ms at the
  // game's start-up with the memory lock held; the page map is read for the candidates alone.
  std::ifstream maps("/proc/self/maps");
  if (!maps) return 0;
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  long long dropped = 0;
  for (const Mapping& m : Parse(maps)) {
    if (!Droppable(m) || !which(m)) continue;
    const Residency r = pagemap >= 0 ? Resident(pagemap, m) : Residency{};
    // Without the page map, code alone: a program's code is not written to where it runs.
    if (r.known ? (r.own > 0 || r.present == 0) : m.perms != "r-xp") continue;
    // An unwritten private file mapping's pages are the file's: dropped here, they are read again
    // from the file cache when next touched (on whichever thread touches them).
    if (madvise(reinterpret_cast<void*>(m.begin), m.end - m.begin, MADV_DONTNEED) == 0)
      dropped += static_cast<long long>(m.end - m.begin);
  }
  if (pagemap >= 0) close(pagemap);
  return dropped;
}

std::vector<FilePages::FileId> FilePages::LoadedObjects() {
  std::vector<std::string> paths{"/proc/self/exe"};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  // Pinned: a library unloaded while a drop is under way could have its addresses handed to
  // memory the process writes, whose pages the drop would then throw away. Marked never to be
  // unloaded, its mappings stay for the process's life, whoever closes it later.
  for (size_t i = 1; i < paths.size(); ++i)
    if (void* handle = dlopen(paths[i].c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  std::vector<FileId> files;
  for (const std::string& path : paths) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x", major(st.st_dev), minor(st.st_dev));
    files.emplace_back(device, st.st_ino);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace platform
