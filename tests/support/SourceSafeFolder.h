#pragma once

#include <string>
#include <string_view>

#include "orvcore/projects/RemoteFolderParams.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A database for the "SourceSafe" server, written as docs/formats.md describes it. Its users are "Ann", who has a
/// password and works on "$/a" in `C:\Safe`, and "Joe", who has neither.
class SourceSafeFolder : public Sandbox {
public:
    static constexpr const char* Password = "sesame";

    SourceSafeFolder() {
        Put(Path("srcsafe.ini"), "");
        Put(Path("users.xml"),
            Concat("<XML><User name='Ann'><Password>", Password, "</Password>",
                   "<WorkingFolder project='$/a'>C:\\Safe</WorkingFolder></User>", "<User name='Joe'/></XML>"));
    }

    RemoteFolderParams Login(std::string_view project) const { return {Path(), "ann", Password, std::string(project)}; }

    /// The folder of an item, such as "a/plan.txt", or something in it.
    std::string Item(std::string_view path) const { return Path("data\\" + ToBackslashes(path)); }

    /// A file with these history entries. Version n of up to nine holds "vn" and a line end.
    void Add(std::string_view file, std::string_view entries = "<Version number='1' user='Ann' date='2001-01-01'/>") {
        Put(Item(Concat(file, "/history.xml")), Concat("<XML>", entries, "</XML>"));
        for (const char* number : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            if (Contains(entries, Concat("number='", number, "'"))) {
                Put(Item(Concat(file, "/", number)), Concat("v", number, "\r\n"));
            }
        }
    }
};

}  // namespace orvane::test
