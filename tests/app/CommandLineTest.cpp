// The command line as a player or a script meets it: the help, unknown options, output that
// cannot be written, no display, and the save left closed after every command.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunBallspire.h"

namespace fs = std::filesystem;

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ballspire-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Exit status of the game run through the shell, with `env` before it and `redirect` after it
  // (stdout elsewhere); its stderr goes to `err`.
  int Shell(const std::string& args, const std::string& redirect, std::string* err, const std::string& env = "") {
    const std::string errFile = dir + "/../" + fs::path(dir).filename().string() + "-stderr.txt";
    const int rc = std::system((env + " " + BALLSPIRE_BINARY + " " + args + " " + redirect + " 2>" + errFile).c_str());
    std::ifstream in(errFile);
    *err = std::string(std::istreambuf_iterator<char>(in), {});
    fs::remove(errFile);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::vector<std::string> SaveFolderFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }

  std::string dir;
};

std::string ReadmeUsage() {
  std::ifstream in(std::string(BALLSPIRE_TEST_DIR) + "/../README.md");
  const std::string readme(std::istreambuf_iterator<char>(in), {});
  const std::string start = "## Running it\n\n```\n";
  const size_t from = readme.find(start);
  if (from == std::string::npos) return {};
  const size_t begin = from + start.size();
  return readme.substr(begin, readme.find("```", begin) - begin);
}

TEST_F(CommandLineTest, HelpListsWhatTheReadmeLists) {
  const std::string usage = ReadmeUsage();
  ASSERT_FALSE(usage.empty());
  int status = 0;
  const std::string help = RunBallspire("--help", &status);
  EXPECT_EQ(status, 0);
  ASSERT_GE(help.size(), usage.size());
  EXPECT_EQ(help.substr(help.size() - usage.size()), usage) << "the README's usage block and --help differ";
}

// A mistyped option stops the command before it does anything: one line, exit 2.
TEST_F(CommandLineTest, EveryCommandRefusesAnUnknownOption) {
  struct Case {
    std::string args, unknown;
  };
  const Case cases[] = {
      {"autoplay --race 200", "--race"},
      {"play --frame 3", "--frame"},
      {"--windowd", "--windowd"},
      {"run --scene Empty --sed 4", "--sed"},
      {"shot --scene Gallery --out x.png --races 2", "--races"},
      {"tower --stage 0 --seed 1 --bot 2", "--bot"},
      {"race --stage 0 --script x", "--script"},
      {"icons --size 9x9", "--size"},
      {"assets --out x", "--out"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Shell(c.args + " --data-dir " + dir, ">/dev/null", &err), 2) << c.args;
    EXPECT_NE(err.find("unknown option " + c.unknown), std::string::npos) << c.args << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
  }
  // The common options go with every command.
  std::string err;
  EXPECT_EQ(Shell("tower --stage 0 --seed 1 --data-dir " + dir + " --probe-marker x --http-timeout-ms 50", ">/dev/null",
                  &err),
            0)
      << err;
}

// Output that does not reach its file is a failure, not a success.
TEST_F(CommandLineTest, AWriteThatFailsIsAnError) {
  std::string err;
  EXPECT_EQ(Shell("tower --stage 0 --seed 1", ">/dev/full", &err), 1);
  EXPECT_NE(err.find("cannot write the output"), std::string::npos) << err;
  EXPECT_EQ(Shell("--help", ">/dev/full", &err), 1);
  const int shot =
      Shell("shot --scene Gallery --frames 1 --size 36x64 --out /dev/full --data-dir " + dir, ">/dev/null", &err);
  if (err.find("no offscreen OpenGL") != std::string::npos) GTEST_SKIP() << err;
  EXPECT_EQ(shot, 1);
  EXPECT_NE(err.find("cannot write '/dev/full'"), std::string::npos) << err;
}

TEST_F(CommandLineTest, PlayWithoutADisplaySaysSoAndHowToRunHeadless) {
  std::string err;
  EXPECT_EQ(Shell("play --frames 3 --data-dir " + dir, ">/dev/null", &err,
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
            1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no display found"), std::string::npos) << err;
  EXPECT_NE(err.find("ballspire autoplay"), std::string::npos) << err;
}

// Every command that opens the save closes it: no -wal or -shm file stays behind.
TEST_F(CommandLineTest, EveryCommandClosesTheSave) {
  struct Case {
    std::string env, args;
  };
  const Case cases[] = {
      {"", "shot --scene Gallery --frames 1 --size 36x64 --out " + dir + "/s.png"},
      {"", "run --scene Splash --frames 30"},
      {"", "autoplay --races 1 --seed 3"},
      {"SDL_VIDEODRIVER=offscreen", "play --frames 2 --size 36x64"},
  };
  for (const Case& c : cases) {
    std::string err;
    const int status = Shell(c.args + " --data-dir " + dir, ">/dev/null", &err, c.env);
    if (status == 1 && (err.find("OpenGL") != std::string::npos || err.find("window") != std::string::npos))
      continue;  // no GL context can be made here
    EXPECT_EQ(status, 0) << c.args << ": " << err;
    EXPECT_TRUE(fs::exists(dir + "/save.sqlite3")) << c.args;
    for (const std::string& name : SaveFolderFiles())
      EXPECT_TRUE(name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
          << c.args << " left " << name;
  }
}

}  // namespace
