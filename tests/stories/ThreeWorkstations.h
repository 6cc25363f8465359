#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Process.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// One user at a terminal of their own, in their work folder of the project "Docs".
class Desk {
public:
    using Words = std::vector<std::string>;

    Desk(const TestRepository& repository, std::string user) : repository_(repository), user_(std::move(user)) {}

    /// All that `orvane` writes, and "FAILED" after that unless it succeeds.
    std::string operator()(Words words) const;
    /// The same for a command that must succeed; it fails the test otherwise.
    std::string Do(Words words) const;
    /// The same for a command that must fail, without the word "FAILED".
    std::string Refused(Words words) const;
    /// What it writes to standard output and to standard error, and its exit status.
    Said Apart(Words words) const;
    /// The command `orvane` with `words`, as this user runs it here on a computer named after them ("ann-pc").
    Command At(Words words) const;

    const std::string& User() const { return user_; }
    /// The Windows path of something in the work folder.
    std::string Path(std::string_view name = {}) const;
    std::string Read(std::string_view name) const;
    /// Writes over the work file, even a read-only one, and leaves it writable as an editor would.
    void Write(std::string_view name, std::string_view bytes) const;
    bool Has(std::string_view name) const;
    bool IsReadOnly(std::string_view name) const;

private:
    const TestRepository& repository_;
    std::string user_;
};

/// Ann, Joe and Kim share the project "Docs" of one repository, each with an Orvane home of their own. They come to it
/// through `orvane` alone: Ann creates the project in the mode that `Start` is given, admits the others, and they join.
///
/// What the stock tools say is the judge: `co` gives each revision of a text, `rlog` the revisions and the locks,
/// `cmp` compares, `unzip -t` tests an archive. The fixture notes what was checked in, so that `ExpectEveryRevision`
/// can ask for each revision again.
class ThreeWorkstations : public testing::Test {
protected:
    void Start(std::string_view mode);

    /// The host path of a document's archive.
    std::string Archive(std::string_view name) const;
    /// The folder of the project's archives, named after the project, as `init` makes it.
    std::string ProjectArchives() const { return repository.Root("Docs"); }
    /// A revision as the stock `co` gives it; "<none>" when it cannot.
    std::string StockCo(std::string_view name, std::string_view revision) const;
    std::string StockRlog(std::string_view name) const;
    /// The revisions that `rlog` lists, newest first.
    std::vector<std::string> StockRevisions(std::string_view name) const;
    /// Whom `rlog` names as holding a lock: "" or "joe".
    std::string StockLocker(std::string_view name) const;
    /// Whether `cmp` finds two files the same.
    static bool StockSame(std::string_view a, std::string_view b);
    /// Whether `unzip -t` finds a file a sound zip archive.
    static bool StockUnzips(std::string_view path);
    /// The members of a zip archive as `unzip` lists and extracts them, each without CR.
    static std::map<std::string, std::string> StockParts(std::string_view path);

    /// Writes `bytes` to the work file, checks them in with `orvane` and notes them as the new revision.
    void CheckIn(const Desk& desk, std::string_view name, std::string_view bytes, Desk::Words options = {});
    /// Notes what a revision that was made otherwise holds.
    void Note(std::string_view name, std::string_view revision, std::string_view bytes) {
        checkedIn_[std::string(name)][std::string(revision)] = bytes;
    }
    /// Every noted revision comes back byte for byte through `orvane checkout -r -o` at `desk`. With `stockText`,
    /// the stock `co` gives the same, and there are no other revisions.
    void ExpectEveryRevision(const Desk& desk, std::string_view name, bool stockText = true);
    /// What `orvane checkout -r REV -o` writes, at `desk`.
    std::string Retrieved(const Desk& desk, std::string_view name, std::string_view revision);
    /// The status line of one file at `desk`, without its name: "Updated\t1.1".
    static std::string StatusOf(const Desk& desk, std::string_view name);

    TestRepository repository{{.users = {"ann"}, .withProject = false}};
    Desk ann{repository, "ann"};
    Desk joe{repository, "joe"};
    Desk kim{repository, "kim"};

private:
    std::map<std::string, std::map<std::string, std::string>> checkedIn_;
    int retrievals_ = 0;
};

/// Documents that headless LibreOffice made, three versions of each kind, made once for all the stories of a build.
struct OfficeDocuments {
    /// The bytes of version 0, 1 or 2 of a document of this extension: "docx", "xlsx" or "odt".
    static const std::string& Version(std::string_view extension, int version);
};

}  // namespace orvane::test
