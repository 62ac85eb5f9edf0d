#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

// Short time-outs, so that a server that never answers costs the suite well under a second.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = platform::HttpClient::DefaultOptions();
    platform::HttpOptions o = _saved;
    o.connectTimeoutMs = 500;
    o.totalTimeoutMs = 700;
    platform::HttpClient::SetDefaultOptions(o);
  }
  void TearDown() override {
    platform::HttpClient::SetDefaultOptions(_saved);
    // Every worker a test started must have ended, even the ones whose owner is gone.
    EXPECT_TRUE(WaitFor([] { return platform::HttpRequest::RunningWorkers() == 0; }));
  }
  template <class F>
  static bool WaitFor(F done, int ms = 5000) {
    for (int i = 0; i < ms / 5; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

 private:
  platform::HttpOptions _saved;
};
