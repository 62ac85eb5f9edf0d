/*
 * Tests the code that hands memory pages of mapped files back to the system, using made-up smaps
 * text, real mappings of a temporary file and real shared libraries. Parsing and the droppable
 * rule are checked on text alone; dropping is checked by reading this process's smaps before and
 * after. The last two tests cover the list of loaded objects, identified by device and inode, and
 * the rule that listing a library keeps it in memory.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/linux/FilePages.h"

using platform::FilePages;

namespace {
// Two smaps entries cut down to the lines the parser reads, around the ones it skips.
std::string Entry(const std::string& header, long long rss, long long anonymous) {
  return header + "\nSize:                 16 kB\nRss:               " + std::to_string(rss) +
         " kB\nPss:                  4 kB\nAnonymous:          " + std::to_string(anonymous) +
         " kB\nVmFlags: rd ex mr mw me sd\n";
}

// A file of `pages` pages of a known pattern, removed with the test.
struct PatternFile {
  std::string path;
  size_t size = 0;
  int fd = -1;
  explicit PatternFile(size_t pages) : size(pages * static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    // mkstemp replaces the six X characters in place, so the path is copied from the buffer only
    // after the call.
    std::string name = testing::TempDir() + "file-pages-XXXXXX";
    fd = mkstemp(name.data());
    path = name;
    std::vector<char> bytes(size);
    // The pattern repeats every 23 bytes, which does not divide a page: with 4096-byte pages the
    // second one starts with 'c', not 'a', so a page restored from the wrong offset shows.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    EXPECT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
  }
  ~PatternFile() {
    close(fd);
    unlink(path.c_str());
  }
  char Expected(size_t i) const { return static_cast<char>('a' + i % 23); }
};

// This process's mapping that starts at `p`, as smaps has it now.
FilePages::Mapping Current(const void* p) {
  // Opened anew on each call, so the figures are those of this moment. Only a mapping's first
  // address matches, not one inside it.
  std::ifstream smaps("/proc/self/smaps");
  for (const FilePages::Mapping& m : FilePages::Parse(smaps))
    if (m.begin == reinterpret_cast<uintptr_t>(p)) return m;
  return {};
}
}  // namespace

TEST(FilePages, OnlyReadOnlyPrivateMappingsOfARealFileCanGo) {
  struct Case {
    const char* header;
    long long rss, anonymous;
    bool droppable;
  };
  // The refused cases each break the rule in some way: pages already changed, writable, shared, no
  // file behind it, a deleted file. The memfd entry has an inode and a path that starts with a
  // slash, so neither is enough to prove a real file.
  const Case cases[] = {
      {"7f00a000-7f00e000 r-xp 00010000 fe:01 1234 /usr/lib/libcode.so.1", 12, 0, true},
      {"7f00e000-7f010000 r--p 00000000 fe:01 1234 /usr/lib/libcode.so.1", 8, 0, true},
      {"7f010000-7f012000 r--p 00020000 fe:01 1234 /usr/lib/libcode.so.1", 8, 8, false},  // relocated
      {"7f012000-7f014000 rw-p 00022000 fe:01 1234 /usr/lib/libcode.so.1", 8, 0, false},
      {"7f014000-7f016000 r--s 00000000 fe:01 77 /home/p/.cache/index", 8, 0, false},
      {"7f016000-7f018000 r--p 00000000 00:00 0 ", 8, 0, false},
      {"7f018000-7f01a000 r--p 00000000 00:00 0 [vvar]", 8, 0, false},
      {"7f01a000-7f01c000 r-xp 00000000 fe:01 99 /usr/lib/libgone.so (deleted)", 8, 0, false},
      {"7f01c000-7f01e000 r--p 00000000 00:01 5 /memfd:pool", 8, 0, false},
      {"7f020000-7f022000 r--p 00000000 fe:01 4321 /opt/My Game/font one.ttf", 4, 0, true},
  };
  std::string text;
  for (const Case& c : cases) text += Entry(c.header, c.rss, c.anonymous);
  // The leading line has no address range and must be skipped without adding an entry or upsetting
  // the ones after it.
  std::istringstream in("not a mapping\n" + text);
  const std::vector<FilePages::Mapping> maps = FilePages::Parse(in);
  ASSERT_EQ(maps.size(), std::size(cases));
  for (size_t i = 0; i < maps.size(); ++i) {
    EXPECT_EQ(FilePages::Droppable(maps[i]), cases[i].droppable) << cases[i].header;
    EXPECT_EQ(maps[i].rssKb, cases[i].rss) << cases[i].header;
  }
  EXPECT_EQ(maps[0].begin, 0x7f00a000u);
  EXPECT_EQ(maps[0].end, 0x7f00e000u);
  EXPECT_EQ(maps[0].device, "fe:01");
  EXPECT_EQ(maps[0].inode, 1234u);
  // The path holds spaces, so it must be taken as the rest of the line and not as one word.
  EXPECT_EQ(maps[9].file, "/opt/My Game/font one.ttf");
}

TEST(FilePages, DroppedPagesComeBackFromTheFileAndWrittenOnesStay) {
  PatternFile file(4);
  char* clean = static_cast<char*>(mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, file.fd, 0));
  char* written = static_cast<char*>(mmap(nullptr, file.size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file.fd, 0));
  ASSERT_NE(clean, MAP_FAILED);
  ASSERT_NE(written, MAP_FAILED);
  long long sum = 0;
  // Touches every page of both mappings so that they are resident. The sum is printed in a later
  // check, which keeps the reads from being optimised away.
  for (size_t i = 0; i < file.size; i += 512) sum += clean[i] + written[i];
  // Writing to a private mapping gives the process its own copy of that page. After mprotect the
  // permissions look like those of the clean mapping, and only the anonymous count tells them
  // apart.
  written[5] = '#';  // as the loader writes relocated constants, then makes them read-only
  ASSERT_EQ(mprotect(written, file.size, PROT_READ), 0);
  ASSERT_GT(Current(clean).rssKb, 0) << sum;

  const long long dropped = FilePages::Drop([&](const FilePages::Mapping& m) {
    return m.begin == reinterpret_cast<uintptr_t>(clean) || m.begin == reinterpret_cast<uintptr_t>(written);
  });
  // Both mappings are offered, but the result counts bytes of one: 16384 with 4096-byte pages, not
  // 32768.
  EXPECT_EQ(dropped, static_cast<long long>(file.size)) << "the clean mapping only";
  // Must come before the byte comparison below, since reading the pages brings them back into
  // memory.
  EXPECT_EQ(Current(clean).rssKb, 0) << "given back";
  EXPECT_GT(Current(written).rssKb, 0) << "kept";
  EXPECT_EQ(written[5], '#') << "a page of the process's own keeps what was written to it";
  for (size_t i = 0; i < file.size; ++i)
    if (clean[i] != file.Expected(i)) FAIL() << "byte " << i << " did not come back from the file";
  munmap(clean, file.size);
  munmap(written, file.size);
}

TEST(FilePages, TheProgramAndItsLibrariesAreLoadedObjectsADataFileIsNot) {
  PatternFile file(1);
  void* data = mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, file.fd, 0);
  ASSERT_NE(data, MAP_FAILED);
  const std::vector<FilePages::FileId> loaded = FilePages::LoadedObjects();
  auto isLoaded = [&](const void* p) {
    const FilePages::Mapping m = Current(p);
    // binary_search needs the list sorted by device and inode, which LoadedObjects has to keep to.
    return std::binary_search(loaded.begin(), loaded.end(), FilePages::FileId{m.device, m.inode});
  };
  std::ifstream smaps("/proc/self/smaps");
  bool program = false, libc = false;
  for (const FilePages::Mapping& m : FilePages::Parse(smaps)) {
    const bool in = std::binary_search(loaded.begin(), loaded.end(), FilePages::FileId{m.device, m.inode});
    // A file usually has several mappings, so one match is enough.
    if (m.file.find("test_backend") != std::string::npos) program |= in;
    if (m.file.find("/libc.so") != std::string::npos) libc |= in;
  }
  EXPECT_TRUE(program);
  EXPECT_TRUE(libc);
  // The data file is mapped private and read-only just like library code, so permissions alone
  // could not tell it from a loaded object.
  EXPECT_FALSE(isLoaded(data));
  munmap(data, file.size);
}

TEST(FilePages, ALibraryWhosePagesMayGoIsNeverUnloaded) {
  // A system library the test has not loaded yet: opened, listed, then closed by its only user.
  const char* name = nullptr;
  for (const char* candidate : {"libbz2.so.1.0", "liblzma.so.5", "libexpat.so.1", "libffi.so.8"})
    if (!dlopen(candidate, RTLD_LAZY | RTLD_NOLOAD)) {
      name = candidate;
      break;
    }
  void* handle = name ? dlopen(name, RTLD_LAZY | RTLD_LOCAL) : nullptr;
  if (!handle) GTEST_SKIP() << "no system library left to load";
  // The returned list is not needed. The call has to fall between dlopen and dlclose, because it
  // must take its own hold on the library.
  FilePages::LoadedObjects();
  dlclose(handle);
  // Gives a handle only if the library is still in memory, and that handle counts as a new
  // reference, so it is closed again.
  void* still = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr) << name << " was unloaded: its addresses could go to other memory during a drop";
  if (still) dlclose(still);
}
