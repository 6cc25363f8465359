#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Process.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// Where a project keeps its archives: `Cvs` is a repository of the stock `cvs` reached as `:local:`, `CvsServer` the
/// same behind `cvs pserver` on loopback.
enum class RepositoryKind { Local, Cvs, CvsServer, Ftp };

/// One user at a terminal of their own, in their work folder of the project "Docs".
class Person {
public:
    using Words = std::vector<std::string>;

    Person(const Sandbox& sandbox, std::string user) : sandbox_(sandbox), user_(std::move(user)) {}

    /// Runs `orvane` in the work folder.
    ProcessResult Run(const Words& words, const std::string& input = {},
                      const std::map<std::string, std::string>& environment = {}) const;
    /// What it writes to standard output, for a command that must succeed without a word on standard error.
    std::string Do(const Words& words) const;
    /// What it writes to standard error, for a command that must fail with 1 and write nothing to standard output.
    std::string Refused(const Words& words) const;

    const std::string& User() const { return user_; }
    /// The Windows path of something in the work folder.
    std::string Path(std::string_view name = {}) const;
    std::string Read(std::string_view name) const;
    /// Writes over the work file, even a read-only one, and leaves it writable as an editor would.
    void Write(std::string_view name, std::string_view bytes) const;
    bool Has(std::string_view name) const;

    /// Below the user's folder; `init` makes it. It is also the CVS module's and the FTP folder's name.
    std::string workFolder = "docs";

private:
    const Sandbox& sandbox_;
    std::string user_;
};

/// Ann and Joe share the project "Docs", each with an Orvane home of their own, on a repository of the kind that the
/// test is given: a folder, a module of the stock `cvs` reached as `:local:` or through its server, or a folder of a
/// real FTP server. They come to it through `orvane init` alone, as a user would; Ann creates the project, with
/// exclusive locks unless the test says otherwise.
///
/// What the peers' own tools say is the judge: `rlog` of the archive in the folder, of the CVS repository, or of the
/// archive that the FTP server holds, unpacked.
class EachRepository : public testing::TestWithParam<RepositoryKind> {
public:
    /// For `INSTANTIATE_TEST_SUITE_P`.
    static std::string NameOf(const testing::TestParamInfo<RepositoryKind>& info);

protected:
    void SetUp() override;
    /// The working mode in which Ann creates the project.
    virtual const char* Mode() const { return "exclusive"; }

    bool OnCvs() const { return GetParam() == RepositoryKind::Cvs || GetParam() == RepositoryKind::CvsServer; }
    /// The repository's first revision of a document, and the one after it.
    std::string First() const;
    std::string Second() const;
    std::string Third() const;
    /// What the stock `rlog` says of a document's archive.
    std::string StockRlog(std::string_view name) const;
    /// The host path of the file in which the repository keeps a document's archive: in the folder, in the CVS
    /// repository, or on the FTP server (packed).
    std::string StoredArchive(std::string_view name) const;
    /// The FTP server's host and port.
    std::string FtpHost() const { return ftp_ ? ftp_->Host() : std::string(); }
    /// The CVS server's host and port.
    std::string CvsHost() const { return cvs_ ? cvs_->Connection({}).GetHost() : std::string(); }

    TestHome sandbox;
    Person ann{sandbox, "ann"};
    Person joe{sandbox, "joe"};

private:
    void Init(const Person& user, const Person::Words& options);
    /// What `user` gives `init` as the repository.
    std::string Repository(const Person& user) const;

    std::string repository_;

    std::unique_ptr<CvsRepository> cvs_;
    std::unique_ptr<FtpServer> ftp_;
};

}  // namespace orvane::test
