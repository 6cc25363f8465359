/*
 * Shows that assertion traces reach a file only between setting its name and clearing it.
 */
#include "platform/Trace.h"

#include <gmock/gmock.h>

#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

TEST(Trace, AFailedCheckNamesItsPlaceOnlyWhileAFileIsSet) {
    const TestHome home;
    TraceAssertion("before");
    SetAssertTraceFile(R"(C:\assert.log)");
    // Must stay directly above the Verify call, whose line number the trace is expected to name.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(Verify(false));
    SetAssertTraceFile("");
    TraceAssertion("after");

    const std::string trace = Content(R"(C:\assert.log)");
    EXPECT_THAT(trace, testing::EndsWith("failed TraceTest.cpp(" + std::to_string(line) + ")\n"));
    EXPECT_THAT(trace, testing::Not(testing::HasSubstr("before")));
}

}  // namespace
}  // namespace orvane::test
