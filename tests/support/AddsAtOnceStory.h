#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Ascii.h"
#include "platform/Strings.h"
#include "tests/support/RenameAlikeStory.h"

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
            // The later add began after the earlier one had ended: its file is one of its own under the document's
            // name.
            refused(Concat("is in the way of the document of this name: it was never checked out here, so it is not "
                           "taken for a copy of it; move it aside, and 'orvane checkout ",
                           name, "' brings the document")),
        };
        EXPECT_THAT(told, testing::Contains(later)) << "round " << round << ": " << later;
        EXPECT_EQ(stock(name, first), winner + "'s minutes\n") << "round " << round;
        EXPECT_EQ(Content(at("ann", name)), "ann's minutes\r\n");
        EXPECT_EQ(Content(at("joe", name)), "joe's minutes\r\n");
    }
}

/// The names that Ann and Joe give their files in a round of adds of names alike, in turn: alike in letter case of A to
/// Z ("Twin0.txt", "twin0.txt" for the stem "Twin"), in Unicode normal form ("café1.txt" composed, and decomposed), and
/// in letter case beyond A to Z ("Übung2.txt", "übung2.txt").
struct NamesAlike {
    enum class Kind { LetterCase, NormalForm, LetterCaseBeyondAToZ };

    NamesAlike(std::string_view stem, int round) : kind(static_cast<Kind>(round % 3)) {
        const std::string number = std::to_string(round);
        ann = kind == Kind::LetterCase   ? Concat(stem, number, ".txt")
              : kind == Kind::NormalForm ? Concat("caf\xc3\xa9", number, ".txt")
                                         : Concat("\xc3\x9c"
                                                  "bung",
                                                  number, ".txt");
        joe = kind == Kind::LetterCase   ? Concat(ToLower(stem), number, ".txt")
              : kind == Kind::NormalForm ? Concat("cafe\xcc\x81", number, ".txt")
                                         : Concat("\xc3\xbc"
                                                  "bung",
                                                  number, ".txt");
    }
    /// What an add of `loser` is told once `winner` has been added.
    std::string Refusal(const std::string& loser, const std::string& winner) const {
        return Concat(
            "orvane: ", loser, ": differs from ", winner, " only in ",
            kind != Kind::NormalForm ? "letter case" : "Unicode normal form, the way its accented letters are encoded",
            "\n");
    }

    Kind kind;
    std::string ann, joe;
};

/// Ann and Joe add names alike at the same moment, `rounds` times: in letter case of A to Z, in Unicode normal form,
/// and in letter case beyond A to Z, in turn. One name is added, with its text; the other is refused with the reason,
/// exactly, and keeps the file as it was. `stored` lists the repository's documents, which in the end are one for each
/// round. `alsoTold` is what else a repository may tell the later add while the earlier one is still at work.
inline void ExpectTwoAddsOfNamesAlikeAtOnceToMakeOneDocument(const SaidAt& apart, const WorkFileAt& at,
                                                             const StockTextOf& stock, const StoredNames& stored,
                                                             const std::string& first, int rounds,
                                                             const std::string& alsoTold = {}) {
    std::set<std::string> added;
    for (int round = 0; round < rounds; ++round) {
        const std::string number = std::to_string(round);
        const NamesAlike names("Twin", round);
        const std::string &annName = names.ann, &joeName = names.joe;
        Put(at("ann", annName), "ann's " + number + "\r\n");
        Put(at("joe", joeName), "joe's " + number + "\r\n");
        const auto [annSaid, joeSaid] = SaidAtOnce(
            [&] {
                return apart("ann", {"add", annName});
            },
            [&] {
                return apart("joe", {"add", joeName});
            });

        const bool annFirst = annSaid == Said{Concat(annName, ": added as ", first, "\n"), "", 0};
        const std::string& winner = annFirst ? annName : joeName;
        const std::string& loser = annFirst ? joeName : annName;
        EXPECT_EQ(annFirst ? annSaid : joeSaid, (Said{Concat(winner, ": added as ", first, "\n"), "", 0}))
            << "round " << round << ": " << (annFirst ? joeSaid : annSaid);
        const Said& later = annFirst ? joeSaid : annSaid;
        const Said differs{"", names.Refusal(loser, winner), 1};
        const Said atWork{"", Concat("orvane: ", loser, ": ", alsoTold, "\n"), 1};
        EXPECT_TRUE(later == differs || (!alsoTold.empty() && later == atWork)) << "round " << round << ": " << later;
        EXPECT_EQ(stock(winner, first), Concat(annFirst ? "ann's " : "joe's ", number, "\n")) << "round " << round;
        EXPECT_EQ(Content(at("ann", annName)), "ann's " + number + "\r\n");
        EXPECT_EQ(Content(at("joe", joeName)), "joe's " + number + "\r\n");
        added.insert(winner);
    }
    EXPECT_EQ(stored(), added);
}

}  // namespace orvane::test
