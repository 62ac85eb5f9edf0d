// The game as players install it: `cmake --install` into a fresh prefix, run from a folder far
// from the build; the desktop entry, metainfo, icons and manual page laid out beside it, checked
// by their own validators; the uninstall; and the .deb that cpack makes of the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/AppIdentity.h"
#include "platform/assets/Assets.h"

namespace fs = std::filesystem;

namespace {

// What a shell command printed (stdout and stderr together) and its exit status (-1: no exit).
struct Ran {
  int status = -1;
  std::string out;
};

Ran Shell(const std::string& command) {
  Ran r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Id() { return platform::APP_ID; }

// The icon sizes a desktop looks for in the hicolor theme.
const int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

class InstallTest : public ::testing::Test {
 protected:
  // One install per test program run (ctest runs each test as its own process).
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "ballspire-install-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    _root = pattern;
    _install = Shell(std::string(CMAKE_COMMAND_PATH) + " --install " + BALLSPIRE_BUILD_DIR + " --prefix " + Prefix());
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!_root.empty()) fs::remove_all(_root, ec);
  }
  void SetUp() override {
    ASSERT_FALSE(_root.empty()) << "no temporary folder";
    ASSERT_EQ(_install.status, 0) << _install.out;
  }

  static std::string Prefix() { return (_root / "prefix").string(); }
  // The installed game, started in a folder of its own with no build nearby and a home of its own.
  static Ran Game(const std::string& args) {
    fs::path cwd = _root / "elsewhere";
    fs::create_directories(cwd);
    return Shell("cd " + cwd.string() + " && env -u BALLSPIRE_ASSET_DIR XDG_DATA_HOME=" + (_root / "home").string() +
                 " " + Prefix() + "/bin/ballspire " + args);
  }

  static fs::path _root;
  static Ran _install;
};
fs::path InstallTest::_root;
Ran InstallTest::_install;

TEST_F(InstallTest, LaysOutTheGameItsAssetsAndItsDesktopFiles) {
  const fs::path p = Prefix();
  for (const std::string& file :
       {std::string("bin/ballspire"), std::string("share/ballspire/Settings/AppSettings.json"),
        std::string("share/ballspire/Icon/AppIcon.png"), "share/applications/" + Id() + ".desktop",
        "share/metainfo/" + Id() + ".metainfo.xml", std::string("share/man/man6/ballspire.6.gz")})
    EXPECT_TRUE(fs::is_regular_file(p / file)) << file;
  EXPECT_NE(fs::status(p / "bin/ballspire").permissions() & fs::perms::others_exec, fs::perms::none);
  // Only the game's own files: no build bookkeeping, no tests, no tools.
  for (const auto& e : fs::recursive_directory_iterator(p)) {
    std::string rel = fs::relative(e.path(), p).generic_string();
    EXPECT_EQ(rel.find("CMake"), std::string::npos) << rel;
    EXPECT_EQ(rel.find(".stamp"), std::string::npos) << rel;
    if (rel.rfind("bin/", 0) == 0) {
      EXPECT_EQ(rel, "bin/ballspire");
    }
  }

  // Every icon has the size its folder names, a drawing in the middle and clear rounded corners.
  for (int size : ICON_SIZES) {
    std::string n = std::to_string(size);
    fs::path file = p / ("share/icons/hicolor/" + n + "x" + n + "/apps/" + Id() + ".png");
    std::vector<unsigned char> bytes;
    platform::ImageData image;
    std::string error;
    ASSERT_TRUE(platform::ReadFileBytes(file.string(), bytes)) << file;
    ASSERT_TRUE(platform::DecodePng(bytes, image, error)) << file << ": " << error;
    EXPECT_EQ(image.width, size) << file;
    EXPECT_EQ(image.height, size) << file;
    auto alpha = [&](int x, int y) { return image.rgba[(size_t(y) * image.width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << file;
    EXPECT_LT(alpha(0, 0), 64) << file;
  }
}

TEST_F(InstallTest, InstalledGameRunsFromAnotherFolder) {
  // --version: the project's version and the commit, as the built game says them.
  Ran version = Game("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(
      version.out, std::regex("ballspire " + std::regex_replace(BALLSPIRE_VERSION, std::regex("\\."), "\\.") +
                              " \\(commit ([0-9a-f]{12}(, modified)?|unknown)\\)\n")))
      << version.out;
  Ran head = Shell("git -C " BALLSPIRE_SOURCE_DIR " rev-parse --short=12 HEAD 2>/dev/null");
  if (head.status == 0 && head.out.size() > 12) {
    EXPECT_NE(version.out.find("commit " + head.out.substr(0, 12)), std::string::npos) << version.out << head.out;
  }

  // Its assets are the installed ones, and all of them load.
  Ran assets = Game("assets");
  EXPECT_EQ(assets.status, 0) << assets.out;
  EXPECT_EQ(assets.out.rfind("packaged assets in " + Prefix() + "/share/ballspire\n", 0), 0u) << assets.out;
  // --asset-dir still wins: an empty folder has none of them.
  fs::create_directories(_root / "empty");
  Ran none = Game("assets --asset-dir " + (_root / "empty").string());
  EXPECT_EQ(none.status, 1) << none.out;
  EXPECT_NE(none.out.find("is missing"), std::string::npos) << none.out;

  // It draws, and it plays.
  fs::path png = _root / "shot.png";
  Ran shot = Game("shot --scene Game07 --frames 200 --out " + png.string());
  EXPECT_EQ(shot.status, 0) << shot.out;
  std::vector<unsigned char> bytes;
  platform::ImageData image;
  std::string error;
  EXPECT_TRUE(platform::ReadFileBytes(png.string(), bytes) && platform::DecodePng(bytes, image, error)) << error;
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
  Ran race = Game("autoplay --races 1");
  EXPECT_EQ(race.status, 0) << race.out;
  EXPECT_NE(race.out.find("race 1: stage 0"), std::string::npos) << race.out;
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidatorsAndShareTheId) {
  const fs::path desktop = fs::path(Prefix()) / ("share/applications/" + Id() + ".desktop");
  const fs::path metainfo = fs::path(Prefix()) / ("share/metainfo/" + Id() + ".metainfo.xml");
  Ran d = Shell("desktop-file-validate " + desktop.string());
  EXPECT_EQ(d.status, 0) << d.out;
  EXPECT_EQ(d.out, "") << "hints and warnings too";
  Ran m = Shell("appstreamcli validate --no-net " + metainfo.string());
  EXPECT_EQ(m.status, 0) << m.out;

  // The desktop ties window, menu entry, icon and store listing together by the one id.
  std::string entry = ReadText(desktop), info = ReadText(metainfo);
  for (const std::string& line :
       {"Icon=" + Id() + "\n", "StartupWMClass=" + Id() + "\n", std::string("Exec=ballspire\n")})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (const std::string& tag :
       {"<id>" + Id() + "</id>", "<launchable type=\"desktop-id\">" + Id() + ".desktop<",
        std::string("<binary>ballspire</binary>"), "<release version=\"" + std::string(BALLSPIRE_VERSION) + "\""})
    EXPECT_NE(info.find(tag), std::string::npos) << tag;
  for (const char* control : {"pointing", "keyboard", "gamepad", "touch"})
    EXPECT_NE(info.find(std::string("<control>") + control + "</control>"), std::string::npos) << control;
  EXPECT_NE(info.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
  EXPECT_NE(info.find("<screenshot type=\"default\">"), std::string::npos);
}

TEST_F(InstallTest, ManualPageReadsCleanlyAndNamesEveryCommand) {
  const std::string page = Prefix() + "/share/man/man6/ballspire.6.gz";
  Ran lint = Shell("gzip -dc " + page + " | groff -man -ww -z -Tutf8");
  EXPECT_EQ(lint.status, 0) << lint.out;
  EXPECT_EQ(lint.out, "") << "groff warnings";
  std::string text = Shell("gzip -dc " + page).out;
  // Each command `--help` lists is described: its name opens an item of the page.
  Ran help = Game("--help");
  std::smatch m;
  std::string rest = help.out;
  std::set<std::string> commands;
  while (std::regex_search(rest, m, std::regex("\n  ([a-z]+) "))) {
    commands.insert(m[1]);
    rest = m.suffix();
  }
  EXPECT_GE(commands.size(), 8u) << help.out;
  for (const std::string& c : commands)
    EXPECT_TRUE(std::regex_search(text, std::regex("\n\\.TP\n\\.BI? \"?" + c + "[ \"\n]"))) << c;
}

TEST_F(InstallTest, UninstallTakesEverythingAwayAndDestdirStages) {
  // A staged install (as packagers make them) lands under DESTDIR, prefix and all.
  fs::path stage = _root / "stage";
  Ran staged = Shell("DESTDIR=" + stage.string() + " " + CMAKE_COMMAND_PATH + " --install " + BALLSPIRE_BUILD_DIR +
                     " --prefix /opt/ballspire");
  ASSERT_EQ(staged.status, 0) << staged.out;
  EXPECT_TRUE(fs::is_regular_file(stage / "opt/ballspire/bin/ballspire"));
  EXPECT_TRUE(fs::is_regular_file(stage / ("opt/ballspire/share/applications/" + Id() + ".desktop")));

  auto filesLeft = [](const fs::path& dir) {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (!e.is_directory()) left.push_back(e.path().string());
    return left;
  };
  const std::string uninstall = std::string(" -P ") + BALLSPIRE_BUILD_DIR + "/uninstall.cmake";
  Ran u = Shell(std::string(CMAKE_COMMAND_PATH) + " -DPREFIX=" + Prefix() + uninstall);
  EXPECT_EQ(u.status, 0) << u.out;
  EXPECT_EQ(filesLeft(Prefix()), std::vector<std::string>{});
  Ran su = Shell("DESTDIR=" + stage.string() + " " + CMAKE_COMMAND_PATH + " -DPREFIX=/opt/ballspire" + uninstall);
  EXPECT_EQ(su.status, 0) << su.out;
  EXPECT_EQ(filesLeft(stage), std::vector<std::string>{});
}

TEST_F(InstallTest, DebCarriesTheInstallWithComputedDependencies) {
#ifdef BALLSPIRE_SANITIZED
  GTEST_SKIP() << "a sanitizer build is never packaged (the optimised build's run checks the .deb)";
#endif
  fs::path out = _root / "deb";
  Ran pack = Shell(std::string(CPACK_COMMAND_PATH) + " --config " + BALLSPIRE_BUILD_DIR +
                   "/CPackConfig.cmake -G DEB -B " + out.string());
  ASSERT_EQ(pack.status, 0) << pack.out;
  std::string arch = Shell("dpkg --print-architecture").out;
  arch = arch.substr(0, arch.find('\n'));
  fs::path deb = out / ("ballspire_" + std::string(BALLSPIRE_VERSION) + "_" + arch + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << pack.out;

  // Its files: the same layout under /usr, and nothing outside it.
  Ran list = Shell("dpkg-deb -c " + deb.string());
  ASSERT_EQ(list.status, 0) << list.out;
  for (const std::string& file :
       {std::string("./usr/bin/ballspire"), std::string("./usr/share/ballspire/Settings/AppSettings.json"),
        "./usr/share/applications/" + Id() + ".desktop", "./usr/share/metainfo/" + Id() + ".metainfo.xml",
        "./usr/share/icons/hicolor/256x256/apps/" + Id() + ".png", std::string("./usr/share/man/man6/ballspire.6.gz")})
    EXPECT_NE(list.out.find(" " + file + "\n"), std::string::npos) << file;
  std::smatch m;
  std::string rest = list.out;
  while (std::regex_search(rest, m, std::regex(" (\\./[^\n]*)\n"))) {
    EXPECT_TRUE(m[1] == "./" || m[1].str().rfind("./usr/", 0) == 0) << m[1];
    rest = m.suffix();
  }

  // Its control fields: the libraries dpkg-shlibdeps found the binary linked against (each with
  // the version it needs), and the GL libraries that are opened at run time.
  Ran info = Shell("dpkg-deb -I " + deb.string());
  ASSERT_EQ(info.status, 0) << info.out;
  for (const char* field : {" Package: ballspire\n", " Section: games\n", " Architecture: "})
    EXPECT_NE(info.out.find(field), std::string::npos) << field;
  std::string depends = Shell("dpkg-deb -f " + deb.string() + " Depends").out;
  for (const char* lib : {"libc6 (>= ", "libsdl2-2.0-0 (>= ", "libsdl2-mixer-2.0-0 (>= ", "libsqlite3-0 (>= ",
                          "libcurl4 (>= ", "libepoxy0 (>= ", "libstdc++6 (>= "})
    EXPECT_NE(depends.find(lib), std::string::npos) << lib << " in " << depends;
  for (const char* lib : {"libgl1", "libegl1"}) EXPECT_NE(depends.find(lib), std::string::npos) << lib;
}

}  // namespace
