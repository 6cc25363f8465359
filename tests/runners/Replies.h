/*
 * Decodes the bytes of a runner's reply into revisions, summaries and histories. Every read takes
 * bytes off the front of one shared buffer, so the calls must follow the order in which the
 * records were written. An unexpected marker in an EXPECT_EQ fails the test while reading goes on,
 * but running out of bytes throws.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Dates.h"
#include "runners/History.h"

namespace orvane::test {

/// Reads a runner's records, and fails the test where they are malformed.
class Replies {
public:
    static constexpr std::int32_t Open = 85, EndOfList = 90, Close = 170;

    explicit Replies(std::string_view bytes) : bytes_(bytes) {}

    std::int32_t Integer() {
        std::int32_t value = 0;
        // The temporary string from Take lives until the end of this statement, so its data is
        // still there to copy.
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }
    // The length comes first, then that many bytes: 3 and then "1.0" gives "1.0". A negative
    // length becomes a huge size_t, which Take refuses.
    std::string Text() { return Take(static_cast<std::size_t>(Integer())); }

    runners::Revision Head() {
        EXPECT_EQ(Integer(), Open);
        runners::Revision head = Fields();
        EXPECT_EQ(Integer(), Close);
        return head;
    }

    /// A "brstatus" reply, as "branch head, parent head, merge base, parent base".
    std::string BranchStatus() {
        std::string summary = Head().number;
        summary += " " + Head().number;
        summary += " " + Text();
        summary += " " + Text();
        EXPECT_EQ(Integer(), Close);
        return summary;
    }

    /// A "log" reply. The symbolic names of each revision are checked against the symbol records.
    runners::History Log() {
        runners::History history;
        std::vector<std::string> names;
        // This test also consumes the marker that ends the list, so the next read is already the
        // keyword mode.
        while (Integer() == Open) {
            runners::Revision& revision = history.revisions.emplace_back(Fields());
            revision.log = Text();
            revision.linesAdded = Integer();
            revision.linesDeleted = Integer();
            names.push_back(Text());
            EXPECT_EQ(Integer(), Close);
        }
        history.keywordMode = Integer() != 0 ? "b" : "";
        history.description = Text();
        while (Integer() == Open) history.symbols.push_back({Text(), Text()});
        EXPECT_EQ(bytes_, "");
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string expected;
            for (const runners::Symbol& symbol : history.symbols) {
                if (symbol.number == history.revisions[i].number)
                    expected += (expected.empty() ? "" : ", ") + symbol.name;
            }
            EXPECT_EQ(names[i], expected);
        }
        return history;
    }

private:
    // Braces evaluate their initialisers from left to right, which keeps the five reads in record
    // order; arguments in parentheses would not.
    runners::Revision Fields() { return {Text(), DateStrToCtime(Text()), Text(), Text(), Text()}; }

    std::string Take(std::size_t count) {
        if (count > bytes_.size()) throw std::out_of_range("the reply ends too soon");
        return std::exchange(bytes_, bytes_.substr(count)).substr(0, count);
    }

    std::string bytes_;
};

}  // namespace orvane::test
