/*
 * Runs the same story tests against four kinds of repository by driving the built `orvane` program
 * as two users, each with a home and folder of their own. SetUp starts the server or CVS
 * repository that the test's parameter asks for, then lets Ann create the project and Joe join it
 * through `init`. After that a test acts through Person, whose checks all go through Run, and asks
 * the fixture where an archive lies or what the stock `rlog` says of it.
 */
#include "tests/stories/EachRepository.h"

#include <filesystem>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::test {
namespace {

// Drops the exit status and standard error, so a tool that fails shows up only through what its
// output lacks.
std::string Output(const std::string& program, std::vector<std::string> arguments) {
    return RunProgram({.program = program, .arguments = std::move(arguments)}).output;
}

}  // namespace

ProcessResult Person::Run(const Words& words, const std::string& input,
                          const std::map<std::string, std::string>& environment) const {
    Command command;
    // The caller's variables go in first: the assignments to ORVANE_HOME and LOGNAME below then
    // win, and a test cannot turn one user into another by accident.
    command.environment.insert(environment.begin(), environment.end());
    command.program = ORVANE_BIN_DIR "/orvane";
    command.arguments = words;
    command.input = input;
    command.folder = Path();
    command.environment["ORVANE_HOME"] = sandbox_.HostPath("homes/" + user_);
    command.environment["LOGNAME"] = user_;
    // The folder has to exist before the program can start in it; for the first `init` nothing
    // else has made it.
    files::CreateDirectory(command.folder);
    return RunProgram(command);
}

std::string Person::Do(const Words& words) const {
    const ProcessResult result = Run(words);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // the output is returned even after a failure.
    EXPECT_EQ(result.status, 0) << user_ << ": " << testing::PrintToString(words) << "\n" << result.errors;
    EXPECT_EQ(result.errors, "") << user_ << ": " << testing::PrintToString(words);
    return result.output;
}

std::string Person::Refused(const Words& words) const {
    const ProcessResult result = Run(words);
    // Exactly 1 is wanted, so a crash or another error status does not pass as a refusal.
    EXPECT_EQ(result.status, 1) << user_ << ": " << testing::PrintToString(words) << "\n" << result.output;
    EXPECT_EQ(result.output, "") << user_ << ": " << testing::PrintToString(words);
    return result.errors;
}

std::string Person::Path(std::string_view name) const {
    return JoinPath(sandbox_.Path(Concat(user_, "\\", ToBackslashes(workFolder))), ToBackslashes(name));
}

std::string Person::Read(std::string_view name) const {
    return Content(Path(name));
}

void Person::Write(std::string_view name, std::string_view bytes) const {
    Put(Path(name), bytes);
    files::SetReadOnly(Path(name), false);
}

bool Person::Has(std::string_view name) const {
    return files::Exists(Path(name));
}

void EachRepository::SetUp() {
    switch (GetParam()) {
    case RepositoryKind::Local: repository_ = sandbox.HostPath("repository"); break;
    case RepositoryKind::Cvs:
        cvs_ = std::make_unique<CvsRepository>(CvsUtils::ServerMode::Local);
        repository_ = ":local:" + cvs_->HostPath("root");
        break;
    // `repository_` stays empty here, because the address names the user; Repository() builds it
    // for each.
    case RepositoryKind::CvsServer: cvs_ = std::make_unique<CvsRepository>(CvsUtils::ServerMode::Pserver); break;
    case RepositoryKind::Ftp:
        ftp_ = std::make_unique<FtpServer>();
        repository_ = Concat("ftp://writer@", ftp_->Host(), "/docs");
        break;
    }
    // Ann must come first: her `init` creates the project and carries the mode, while Joe's passes
    // no options and joins what is there.
    Init(ann, {"--mode", Mode()});
    if (GetParam() == RepositoryKind::Local) {
        ASSERT_EQ(ann.Do({"user", "add", "joe"}), "Added the user joe\n");
    }
    Init(joe, {});
}

void EachRepository::Init(const Person& user, const Person::Words& options) {
    Person::Words words{"init", "--repository", Repository(user), "--project", "Docs"};
    if (OnCvs()) words.insert(words.end(), {"--module", "docs"});
    // Only these two kinds read the password. Run still gets one on standard input for the others,
    // where no option asks for it.
    if (ftp_ || GetParam() == RepositoryKind::CvsServer) words.emplace_back("--password-stdin");
    words.insert(words.end(), options.begin(), options.end());
    words.emplace_back("docs");
    // Run in the user's folder, where the work folder is to be made.
    Person at{sandbox, user.User()};
    // With an empty work folder, Path() is the user's own folder. `at` is a separate Person, so
    // the fixture's `ann` and `joe` keep "docs".
    at.workFolder = {};
    const std::string_view password = ftp_ ? FtpServer::Password : CvsRepository::Password;
    const ProcessResult result = at.Run(words, Concat(password, "\n"));
    ASSERT_EQ(result.status, 0) << user.User() << ": " << result.errors;
    ASSERT_THAT(result.output, testing::HasSubstr("is your work folder of the project Docs"));
}

std::string EachRepository::Repository(const Person& user) const {
    if (GetParam() != RepositoryKind::CvsServer) return repository_;
    return Concat(":pserver:", user.User(), "@", CvsHost(), cvs_->HostPath("root"));
}

std::string EachRepository::First() const {
    // CVS numbers a new file from 1.1, so tests take their expected revisions from here instead of
    // writing them out.
    return OnCvs() ? "1.1" : "1.0";
}

std::string EachRepository::Second() const {
    return GetNextRev(First());
}

std::string EachRepository::Third() const {
    return GetNextRev(Second());
}

std::string EachRepository::StoredArchive(std::string_view name) const {
    switch (GetParam()) {
    case RepositoryKind::Local:
        // Wherever the repository keeps the project's archives.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository"))) {
            // Compares the last path component alone, so `name` must be a bare file name:
            // "lease.txt" finds "lease.txt,v" at any depth, "media/logo.png" finds nothing.
            if (entry.path().filename() == Concat(name, ",v")) return entry.path().string();
        }
        return {};
    case RepositoryKind::Cvs:
    case RepositoryKind::CvsServer: return cvs_->HostPath(Concat("root/docs/", name, ",v"));
    case RepositoryKind::Ftp: return OnHost(ftp_->Path(Concat("docs/", name, ".ORV")));
    }
    return {};
}

std::string EachRepository::StockRlog(std::string_view name) const {
    switch (GetParam()) {
    case RepositoryKind::Local: {
        const std::string archive = StoredArchive(name);
        // The marker makes a failed match say that the archive was not found, instead of showing
        // an empty text.
        return archive.empty() ? "<no archive>" : Output("rlog", {archive});
    }
    case RepositoryKind::Cvs:
    case RepositoryKind::CvsServer: return cvs_->Stock({"rlog", Concat("docs/", name)});
    case RepositoryKind::Ftp: {
        const std::string archive = sandbox.Path("stock,v");
        // `-c` leaves the server's file as it is and writes the unpacked archive to standard
        // output; `-S .ORV` makes gunzip accept that suffix. Each call overwrites the same
        // `stock,v`.
        Put(archive, RunProgram({"gunzip", {"-cS", ".ORV", StoredArchive(name)}}).output);
        return Output("rlog", {OnHost(archive)});
    }
    }
    return {};
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores.
std::string EachRepository::NameOf(const testing::TestParamInfo<RepositoryKind>& info) {
    switch (info.param) {
    case RepositoryKind::Local: return "Local";
    case RepositoryKind::Cvs: return "Cvs";
    case RepositoryKind::CvsServer: return "CvsServer";
    case RepositoryKind::Ftp: return "Ftp";
    }
    return {};
}

}  // namespace orvane::test
