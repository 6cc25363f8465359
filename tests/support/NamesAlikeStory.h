#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "tests/support/OldRevisionStory.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// What a user reads of a command at a workstation, each stream apart.
using SaidAt = std::function<Said(const std::string& user, std::vector<std::string> words)>;

/// `orvane` at the workstations of `repository`, in the work folders that `at` names: all that it writes, or each
/// stream apart.
inline OrvaneAt OrvaneIn(const TestRepository& repository, WorkFileAt at) {
    return [&repository, at = std::move(at)](const std::string& user, std::vector<std::string> words) {
        return RunOrvane(repository, user, at(user, ""), std::move(words));
    };
}
inline SaidAt SaidIn(const TestRepository& repository, WorkFileAt at) {
    return [&repository, at = std::move(at)](const std::string& user, std::vector<std::string> words) {
        return RunOrvaneApart(repository, user, at(user, ""), std::move(words));
    };
}

/// Ann adds "Report.txt", "café.txt" (composed) and "Übersicht.txt"; Joe, who has joined, has a "report.txt" and an
/// "übersicht.txt" of his own, which every verb refuses and which stay his, and types "café.txt" decomposed to check
/// out Ann's under her spelling. A CVS
/// workstation joins with a copy of every document, so there Joe has Ann's beside his own. `first` is the
/// repository's first revision. At the end Joe has both documents and, beside each, a file of his own named alike:
/// a walk refuses his and names the document.
inline void ExpectNamesAlikeToStayApart(const OrvaneAt& orvane, const SaidAt& apart, const WorkFileAt& at,
                                        const std::string& first) {
    const std::string composed = "caf\xc3\xa9.txt";
    const std::string decomposed = "cafe\xcc\x81.txt";
    const std::string overview = "\xc3\x9c"
                                 "bersicht.txt",
                      overviewSmall = "\xc3\xbc"
                                      "bersicht.txt";
    const auto onDisk = [&](const std::string& name) {
        return std::filesystem::exists(OnHost(at("joe", "")) + "/" + name);
    };
    Put(at("ann", "Report.txt"), "ann's report\r\n");
    Put(at("ann", composed), "ann's menu\r\n");
    Put(at("ann", overview), "ann's overview\r\n");
    EXPECT_EQ(orvane("ann", {"add", "Report.txt", composed, overview}),
              Concat("Report.txt: added as ", first, "\n", composed, ": added as ", first, "\n", overview,
                     ": added as ", first, "\n"));
    EXPECT_THAT(orvane("joe", {"status"}), testing::Not(testing::EndsWith("FAILED")));

    Put(at("joe", "report.txt"), "joe's report\r\n");
    const std::string refusal = "orvane: report.txt: differs from Report.txt only in letter case\nFAILED";
    Put(at("joe", overviewSmall), "joe's overview\r\n");
    const std::string overviewRefusal =
        Concat("orvane: ", overviewSmall, ": differs from ", overview, " only in letter case\nFAILED");
    for (const char* verb : {"status", "add", "lock", "checkin", "checkout"}) {
        EXPECT_EQ(orvane("joe", {verb, "report.txt"}), refusal) << verb;
        EXPECT_EQ(orvane("joe", {verb, overviewSmall}), overviewRefusal) << verb;
    }
    EXPECT_THAT(orvane("joe", {"status"}),
                testing::AllOf(testing::HasSubstr("only in letter case\n"), testing::EndsWith("FAILED")));
    const bool hasAnnsCopy = onDisk("Report.txt");
    EXPECT_EQ(orvane("joe", {"checkout", "Report.txt"}),
              hasAnnsCopy ? Concat("Report.txt: checked out ", first, "\n")
                          : "orvane: Report.txt: the file here is report.txt, which differs from Report.txt only in "
                            "letter case\nFAILED");
    EXPECT_EQ(Content(at("joe", "report.txt")), "joe's report\r\n");
    EXPECT_EQ(Content(at("joe", overviewSmall)), "joe's overview\r\n");

    // Typed in the other form, the name finds the document, which keeps its stored spelling.
    EXPECT_EQ(orvane("joe", {"checkout", decomposed}),
              Concat(onDisk(composed) ? decomposed : composed, ": checked out ", first, "\n"));
    EXPECT_TRUE(onDisk(composed));
    EXPECT_FALSE(onDisk(decomposed));
    EXPECT_EQ(Content(at("joe", composed)), "ann's menu\r\n");

    // Each document beside a file of Joe's of a name alike, whichever the folder lists first.
    const std::filesystem::path folder = OnHost(at("joe", ""));
    if (!hasAnnsCopy) {
        std::filesystem::rename(folder / "report.txt", folder / "joe.txt");
        EXPECT_EQ(orvane("joe", {"checkout", "Report.txt"}), Concat("Report.txt: checked out ", first, "\n"));
        std::filesystem::rename(folder / "joe.txt", folder / "report.txt");
    }
    if (!onDisk(overview)) {
        std::filesystem::rename(folder / overviewSmall, folder / "joe.txt");
        EXPECT_EQ(orvane("joe", {"checkout", overview}), Concat(overview, ": checked out ", first, "\n"));
        std::filesystem::rename(folder / "joe.txt", folder / overviewSmall);
    }
    std::ofstream(folder / decomposed, std::ios::binary) << "joe's menu\r\n";
    const std::string refusals =
        Concat("orvane: ", decomposed, ": differs from ", composed,
               " only in Unicode normal form, the way its accented letters are encoded\n",
               "orvane: report.txt: differs from Report.txt only in letter case\n", "orvane: ", overviewSmall,
               ": differs from ", overview, " only in letter case\n");
    EXPECT_EQ(apart("joe", {"status"}), (Said{Concat("Archived\t", first, "\t", composed, "\nArchived\t", first,
                                                     "\tReport.txt\nArchived\t", first, "\t", overview, "\n"),
                                              refusals, 1}));
    for (const char* walk : {"add", "checkout"}) EXPECT_EQ(apart("joe", {walk, "."}), (Said{"", refusals, 1})) << walk;
    EXPECT_EQ(Content(at("joe", "report.txt")), "joe's report\r\n");
    EXPECT_EQ(Content(at("joe", "Report.txt")), "ann's report\r\n");
    EXPECT_EQ(Content(at("joe", composed)), "ann's menu\r\n");
    EXPECT_EQ(Content(JoinPath(at("joe", ""), decomposed)), "joe's menu\r\n");
    EXPECT_EQ(Content(at("joe", overviewSmall)), "joe's overview\r\n");
    EXPECT_EQ(Content(at("joe", overview)), "ann's overview\r\n");
}

/// The names of the folders in a host folder, byte for byte.
inline std::set<std::string> FoldersIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_directory()) names.insert(entry.path().filename());
    }
    return names;
}

/// Ann adds "Sub/plan.txt" and "Über/menu.txt"; Joe has folders "sub" and "über" of his own. No verb takes a file in
/// them for a document of Ann's folders, whether a walk reaches it or it is named, and no add makes a folder beside
/// hers on the server: `folders` lists the repository's folders of the module.
inline void ExpectFoldersAlikeToStayApart(const SaidAt& apart, const WorkFileAt& at,
                                          const std::function<std::set<std::string>()>& folders,
                                          const std::string& first) {
    const std::string over = "\xc3\x9c"
                             "ber",
                      overSmall = "\xc3\xbc"
                                  "ber";
    Put(at("ann", "Sub/plan.txt"), "ann's plan\r\n");
    Put(at("ann", over + "/menu.txt"), "ann's menu\r\n");
    EXPECT_EQ(apart("ann", {"add", "Sub/plan.txt", over + "/menu.txt"}),
              (Said{Concat("Sub/plan.txt: added as ", first, "\n", over, "/menu.txt: added as ", first, "\n"), "", 0}));
    const std::set<std::string> stored = folders();
    EXPECT_THAT(stored, testing::IsSupersetOf({std::string("Sub"), over}));

    Put(at("joe", "sub/plan.txt"), "joe's plan\r\n");
    Put(at("joe", "sub/notes.txt"), "joe's notes\r\n");
    Put(at("joe", overSmall + "/menu.txt"), "joe's menu\r\n");
    const std::vector<std::vector<std::string>> named = {
        {"status", "sub/plan.txt"},
        {"add", "sub/notes.txt"},
        {"lock", "sub/plan.txt"},
        {"checkout", "sub/plan.txt"},
        {"checkin", "-m", "x", "sub/plan.txt"},
        {"add", overSmall + "/menu.txt"},
        {"lock", overSmall + "/menu.txt"},
    };
    for (const std::vector<std::string>& words : named) {
        const bool inSub = words.back().starts_with("sub/");
        EXPECT_EQ(apart("joe", words),
                  (Said{"",
                        Concat("orvane: ", words.back(), ": its folder ", inSub ? "sub" : overSmall, " differs from ",
                               inSub ? "Sub" : over, " only in letter case\n"),
                        1}))
            << testing::PrintToString(words);
    }
    const std::string refusals = Concat("orvane: sub/: differs from Sub/ only in letter case\n", "orvane: ", overSmall,
                                        "/: differs from ", over, "/ only in letter case\n");
    for (const char* walk : {"add", "checkout"}) {
        const Said said = apart("joe", {walk, "."});
        EXPECT_EQ(said.err, refusals) << walk;
        EXPECT_EQ(said.status, 1) << walk;
    }
    EXPECT_EQ(folders(), stored);
    EXPECT_EQ(Content(at("joe", "sub/plan.txt")), "joe's plan\r\n");
    EXPECT_EQ(Content(at("joe", "sub/notes.txt")), "joe's notes\r\n");
    EXPECT_EQ(Content(at("joe", overSmall + "/menu.txt")), "joe's menu\r\n");
}

}  // namespace orvane::test
