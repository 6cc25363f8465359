#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/util/RevisionNumber.h"
#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// Runs `orvane` at a user's workstation: all that it writes, and "FAILED" after that unless it succeeds.
using OrvaneAt = std::function<std::string(const std::string& user, std::vector<std::string> words)>;
/// The Windows path of a file in a user's work folder.
using WorkFileAt = std::function<std::string(const std::string& user, std::string_view name)>;

/// Ann checks in a second revision of "lease.txt"; Joe takes the first one out again, and then the head only by lock
/// and edits to the first one only by merge. Nothing of Ann's is undone. `first` is the repository's first revision.
inline void ExpectAnOldRevisionToStayOutOfDate(const OrvaneAt& orvane, const WorkFileAt& at, const std::string& first) {
    using testing::HasSubstr;
    const std::string second = GetNextRev(first);
    const auto succeeds = testing::Not(testing::EndsWith("FAILED"));
    Put(at("ann", "lease.txt"), "rent 900\r\n-\r\none year\r\n");
    EXPECT_THAT(orvane("ann", {"add", "lease.txt"}), succeeds);
    EXPECT_THAT(orvane("ann", {"lock", "lease.txt"}), succeeds);
    Put(at("ann", "lease.txt"), "rent 950\r\n-\r\none year\r\n");
    EXPECT_EQ(orvane("ann", {"checkin", "-m", "raise", "lease.txt"}), "lease.txt: checked in as " + second + "\n");

    EXPECT_THAT(orvane("joe", {"checkout", "lease.txt"}), succeeds);
    EXPECT_THAT(orvane("joe", {"checkout", "-r", first, "lease.txt"}), succeeds);
    EXPECT_EQ(Content(at("joe", "lease.txt")), "rent 900\r\n-\r\none year\r\n");
    EXPECT_THAT(orvane("joe", {"status", "lease.txt"}), testing::StartsWith("Updated\t" + second));
    // A plain check-out brings the head again, and with it the head's status.
    EXPECT_EQ(orvane("joe", {"checkout", "lease.txt"}), "lease.txt: checked out " + second + "\n");
    EXPECT_EQ(Content(at("joe", "lease.txt")), "rent 950\r\n-\r\none year\r\n");
    EXPECT_THAT(orvane("joe", {"status", "lease.txt"}), testing::StartsWith("Archived\t" + second));
    EXPECT_THAT(orvane("joe", {"checkout", "-r", first, "lease.txt"}), succeeds);
    EXPECT_EQ(orvane("joe", {"lock", "lease.txt"}), "lease.txt: locked " + second + "\n");
    EXPECT_EQ(Content(at("joe", "lease.txt")), "rent 950\r\n-\r\none year\r\n");
    EXPECT_EQ(orvane("joe", {"checkin", "-m", "note", "lease.txt"}), "lease.txt: unchanged\n");

    EXPECT_THAT(orvane("joe", {"checkout", "-r", first, "lease.txt"}), succeeds);
    Put(at("joe", "lease.txt"), "rent 900\r\n-\r\ntwo years\r\n");
    const std::string older = Concat("has changes, but revision ", second, " is newer than what they were made to");
    EXPECT_THAT(orvane("joe", {"lock", "lease.txt"}), HasSubstr(older));
    EXPECT_THAT(orvane("joe", {"checkin", "-m", "note", "lease.txt"}), HasSubstr(older));
    EXPECT_THAT(orvane("joe", {"log", "lease.txt"}), testing::Not(HasSubstr("note")));
    EXPECT_EQ(Content(at("joe", "lease.txt")), "rent 900\r\n-\r\ntwo years\r\n");
}

}  // namespace orvane::test
