// `ballspire race`: same arguments give the same output, byte for byte; bad arguments exit 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/RunBallspire.h"

namespace {


// Runs the race command through RunBallspire and judges it by exit status and text alone: a fixed
// seed must replay exactly, a run without a seed must still finish, and bad arguments must end in
// status 2 with one line. Lines counts newlines, so a last line without one would not count.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(RaceCommandTest, FixedSeedReplaysExactly) {
  for (const char* args : {"race --stage 1 --seed 31337", "race --stage 3 --seed 8 --streak 6 --bot 2"}) {
    int s1 = -1, s2 = -1;
    std::string a = RunBallspire(args, &s1), b = RunBallspire(args, &s2);
    EXPECT_EQ(s1, 0) << args;
    EXPECT_EQ(s2, 0) << args;
    EXPECT_EQ(a, b) << args;
    ASSERT_EQ(Lines(a), 6) << a;  // five balls, then the player's experience and coins
    EXPECT_EQ(a.find("ball 0 name \""), 0u) << a;
    EXPECT_NE(a.find("\nplayer exp "), std::string::npos) << a;
    EXPECT_EQ(a.find(" player place "), a.rfind(" player place ")) << "exactly one player's ball:\n" << a;
  }
  int s = -1;
  // Neighbouring seeds must differ in output, or the equality checks above would also pass with
  // the seed ignored.
  EXPECT_NE(RunBallspire("race --stage 1 --seed 31337", &s), RunBallspire("race --stage 1 --seed 31338", &s));
}

TEST(RaceCommandTest, ClockSeedRuns) {
  int status = -1;
  // Without a seed the output may vary between runs, so just the status and line count are
  // checked.
  std::string out = RunBallspire("race --stage 0 --bot 1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Lines(out), 6);
}

TEST(RaceCommandTest, BadArgumentsExitTwoWithOneLine) {
  // The first two lack a stage; 4294967296 is 2^32, one more than an unsigned 32-bit seed holds,
  // and 12 is one past the win streak's cap of 11.
  const char* bad[] = {"race",
                       "race --seed 3",
                       "race --stage 7",
                       "race --stage 1 --seed -4",
                       "race --stage 1 --seed 4294967296",
                       "race --stage 1 --streak -1",
                       "race --stage 1 --streak 12",
                       "race --stage 1 --bot 5",
                       "race --stage 1 --bot fast"};
  for (const char* args : bad) {
    int status = -1;
    std::string out = RunBallspire(args, &status, true);
    EXPECT_EQ(status, 2) << args;
    EXPECT_EQ(Lines(out), 1) << args << ": " << out;
  }
}
