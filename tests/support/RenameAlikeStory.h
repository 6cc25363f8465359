#pragma once

#include <filesystem>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "platform/Strings.h"
#include "tests/support/NamesAlikeStory.h"

namespace orvane::test {

/// What stands in the repository's folder of the project, one name each for the documents there.
using StoredNames = std::function<std::set<std::string>()>;

/// The names of the documents whose archives, each its name and `suffix`, stand in a host folder.
inline std::set<std::string> ArchivedNames(const std::string& hostFolder, std::string_view suffix) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder)) {
        const std::string name = entry.path().filename();
        if (entry.is_regular_file() && name.ends_with(suffix))
            names.insert(name.substr(0, name.size() - suffix.size()));
    }
    return names;
}

/// Ann renames "Memo.txt" to "memo.txt" and "café.txt" composed to decomposed, and then checks in memo.txt. Joe,
/// who had checked out both, finds his copies told as renamed, and his next `checkout .` gives them the new names,
/// with the head. `first` and `second` are the repository's first two revisions.
inline void ExpectARenameAlikeToReachTheOtherWorkstation(const SaidAt& apart, const WorkFileAt& at,
                                                         const StoredNames& stored, const std::string& first,
                                                         const std::string& second) {
    const std::string composed = "caf\xc3\xa9.txt", decomposed = "cafe\xcc\x81.txt";
    const auto names = [&](const std::string& user) {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(OnHost(at(user, "")))) {
            const std::string name = entry.path().filename();
            if (!name.starts_with(".") && name != "CVS") found.insert(name);
        }
        return found;
    };
    Put(at("ann", "Memo.txt"), "memo 1\r\n");
    Put(at("ann", composed), "menu 1\r\n");
    EXPECT_EQ(apart("ann", {"add", "Memo.txt", composed}),
              (Said{Concat("Memo.txt: added as ", first, "\n", composed, ": added as ", first, "\n"), "", 0}));
    EXPECT_EQ(apart("joe", {"checkout", "."}).status, 0);
    EXPECT_EQ(names("joe"), (std::set<std::string>{"Memo.txt", composed}));

    EXPECT_EQ(apart("ann", {"rename", "Memo.txt", "memo.txt"}), (Said{"Memo.txt: renamed to memo.txt\n", "", 0}));
    EXPECT_EQ(apart("ann", {"rename", composed, decomposed}),
              (Said{composed + ": renamed to " + decomposed + "\n", "", 0}));
    EXPECT_EQ(stored(), (std::set<std::string>{decomposed, "memo.txt"}));
    EXPECT_EQ(apart("ann", {"lock", "memo.txt"}), (Said{Concat("memo.txt: locked ", first, "\n"), "", 0}));
    Put(at("ann", "memo.txt"), "memo 2\r\n");
    EXPECT_EQ(apart("ann", {"checkin", "-m", "second", "memo.txt"}),
              (Said{Concat("memo.txt: checked in as ", second, "\n"), "", 0}));
    EXPECT_EQ(apart("ann", {"status"}),
              (Said{Concat("Archived\t", first, "\t", decomposed, "\nArchived\t", second, "\tmemo.txt\n"), "", 0}));
    EXPECT_EQ(names("ann"), (std::set<std::string>{decomposed, "memo.txt"}));

    const std::string waiting = Concat("Archived; renamed to ", decomposed, "\t", first, "\t", composed,
                                       "\nUpdated; renamed to memo.txt\t", second, "\tMemo.txt\n");
    EXPECT_EQ(apart("joe", {"status"}), (Said{waiting, "", 0}));
    const std::string followed = Concat(composed, ": renamed to ", decomposed, "; the copy here went with it\n",
                                        "Memo.txt: renamed to memo.txt; the copy here went with it\n");
    EXPECT_EQ(apart("joe", {"checkout", "."}), (Said{Concat(followed, "memo.txt: checked out ", second, "\n"), "", 0}));
    EXPECT_EQ(names("joe"), (std::set<std::string>{decomposed, "memo.txt"}));
    EXPECT_EQ(Content(at("joe", "memo.txt")), "memo 2\r\n");
    EXPECT_EQ(Content(at("joe", decomposed)), "menu 1\r\n");
    EXPECT_EQ(apart("joe", {"status"}),
              (Said{Concat("Archived\t", first, "\t", decomposed, "\nArchived\t", second, "\tmemo.txt\n"), "", 0}));
    EXPECT_EQ(stored(), (std::set<std::string>{decomposed, "memo.txt"}));
}

}  // namespace orvane::test
