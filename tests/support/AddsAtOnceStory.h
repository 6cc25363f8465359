#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Strings.h"
#include "tests/support/NamesAlikeStory.h"

namespace orvane::test {

/// A revision's text as the repository's own tools give it, by document name and revision.
using StockTextOf = std::function<std::string(const std::string& name, const std::string& revision)>;

/// Ann and Joe add a document of the same name at the same moment, each with a text of their own, `rounds` times. One
/// is added, with its text; the other is told why, exactly, and keeps the file as it was. `first` is the repository's
/// first revision.
inline void ExpectTwoAddsOfOneNameAtOnceToTellTheLaterWhy(const SaidAt& apart, const WorkFileAt& at,
                                                          const StockTextOf& stock, const std::string& first,
                                                          int rounds) {
    for (int round = 0; round < rounds; ++round) {
        const std::string name = Concat("Same", std::to_string(round), ".txt");
        Put(at("ann", name), "ann's minutes\r\n");
        Put(at("joe", name), "joe's minutes\r\n");
        const auto [annSaid, joeSaid] = SaidAtOnce(
            [&] {
                return apart("ann", {"add", name});
            },
            [&] {
                return apart("joe", {"add", name});
            });

        const Said added{Concat(name, ": added as ", first, "\n"), "", 0};
        const bool annFirst = annSaid == added;
        const std::string winner = annFirst ? "ann" : "joe";
        EXPECT_EQ(annFirst ? annSaid : joeSaid, added) << "round " << round;
        const Said& later = annFirst ? joeSaid : annSaid;
        const auto refused = [&](const std::string& why) {
            return Said{"", Concat("orvane: ", name, ": ", why, "\n"), 1};
        };
        const std::vector<Said> told = {
            refused(Concat("cannot be added: ", winner, " has just added a document of this name, as ", first,
                           "; your file is left as it was")),
            refused("cannot be added: another workstation is adding a document of this name just now; your file is "
                    "left as it was"),
            refused("has been added already"),
        };
        EXPECT_THAT(told, testing::Contains(later)) << "round " << round << ": " << later;
        EXPECT_EQ(stock(name, first), winner + "'s minutes\n") << "round " << round;
        EXPECT_EQ(Content(at("ann", name)), "ann's minutes\r\n");
        EXPECT_EQ(Content(at("joe", name)), "joe's minutes\r\n");
    }
}

}  // namespace orvane::test
