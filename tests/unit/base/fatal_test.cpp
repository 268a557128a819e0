/*
 * Checks that a fatal error is reported with thread, source location and message, and that dying
 * with a held exception ends the process.
 */
#include "base/fatal.hpp"

#include <gtest/gtest.h>

namespace capsule {
namespace {

TEST(Fatal, ReportNamesThreadSourceLocationAndMessage) {
  try {
    fatal("something broke");
  } catch (const FatalError& error) {
    const std::string report = fatal_report(error, "worker");
    // rfind with position 0 tests for a prefix, so the path must be compiled in relative to the
    // project root.
    EXPECT_EQ(report.rfind("thread 'worker' panicked at tests/unit/base/fatal_test.cpp:", 0), 0u)
        << report;
    EXPECT_NE(report.find(":\nsomething broke\n"), std::string::npos) << report;
    return;
  }
  FAIL() << "fatal() returned";
}

TEST(Fatal, DieWithWritesTheReportAndExits101) {
  EXPECT_EXIT(die_with(std::make_exception_ptr(FatalError("held failure"))),
              testing::ExitedWithCode(kFatalExitStatus), "panicked at .*\nheld failure");
}

}  // namespace
}  // namespace capsule
