// What the user is told when a stored file is damaged or a change cannot be made: which file, in host paths, and why.

#include <filesystem>

#include <unistd.h>

#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "tests/orvcore/core/binary/BinaryDocuments.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The tests run whole programs and judge them by exit status and text, so damage is done to the
// files on disk between two runs.
class Messages : public TwoTerminals {
protected:
    /// The host path of the archive of a file of ann's.
    std::string ArchiveOf(const std::string& name) const {
        // How the repository lays out its folders is not assumed: the walk goes through all of it
        // and compares file names alone. The first match wins, so a test that adds files of the
        // same name in two folders cannot tell which archive it gets.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository"))) {
            if (entry.path().filename() == name + ",v") return entry.path().string();
        }
        // This records the failure but does not end the test. The caller goes on with an empty
        // path.
        ADD_FAILURE() << "no archive of " << name;
        return {};
    }

    /// Overwrites a file of the repository or a home with `bytes`, even a read-only one.
    static void Damage(const std::string& hostPath, std::string_view bytes) {
        // Adding the one bit keeps the other permissions as they are. With no error code passed, a
        // path that does not exist throws here, so a mistyped name cannot quietly create a new
        // file.
        std::filesystem::permissions(hostPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        Put(FromHostPath(hostPath), bytes);
    }
};

TEST_F(Messages, AnArchiveThatCannotBeReadFailsEveryVerbThatNeedsItAndIsNamed) {
    Start();
    ann.Write("notes.txt", "kept\n");
    ann.Write("plan.txt", "one\n");
    ann.Do({"add", "notes.txt", "plan.txt"});
    const std::string archive = ArchiveOf("plan.txt");
    // The archive keeps its name and its genuine first 100 bytes and loses the rest, so it is
    // found as usual and fails while it is read.
    Damage(archive, Content(FromHostPath(archive)).substr(0, 100));

    // One damaged archive must not hide the sound files. The run ends with 1, yet notes.txt is
    // listed with its revision, and plan.txt gets a line whose revision column is empty, hence the
    // two tabs.
    const ProcessResult status = ann.Run({"status"});
    EXPECT_EQ(status.status, 1);
    EXPECT_THAT(status.output, HasSubstr("Archived\t1.0\tnotes.txt"));
    EXPECT_THAT(status.output, HasSubstr("Unknown\t\tplan.txt"));
    EXPECT_THAT(status.errors, HasSubstr("plan.txt: its archive " + archive + " cannot be read: "));
    // Here status is given the file's name, while above it listed the folder. Both ways must name
    // the archive.
    for (const char* verb : {"lock", "log", "checkout", "status"}) {
        EXPECT_THAT(ann.Refused({verb, "plan.txt"}), HasSubstr("its archive " + archive + " cannot be read: ")) << verb;
    }
    // The whole output is compared, so a stray line about the damaged neighbour would fail this.
    EXPECT_EQ(ann.Do({"status", "notes.txt"}), "Archived\t1.0\tnotes.txt\n");
}

TEST_F(Messages, ARepositoryThatMayOnlyBeReadSaysSoInTheUsersWords) {
    Start();
    ann.Write("plan.txt", "one\n");
    ann.Do({"add", "plan.txt"});
    const std::string archive = ArchiveOf("plan.txt");
    // Root may write anywhere, so the user becomes somebody else.
    std::vector<std::string> asUser;
    if (::geteuid() == 0) {
        // The "--" ends setpriv's own options, and the words after it are the program to run.
        // Clearing the groups drops the supplementary groups of root, which might still grant
        // access.
        asUser = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
        // The work folder and the home must belong to the new user. Otherwise the lock could fail
        // there, and the message would not be about the repository.
        for (const char* folder : {"ann", "homes/ann"}) {
            EXPECT_TRUE(
                RunProgram({.program = "chown", .arguments = {"-R", "nobody", sandbox.HostPath(folder)}}).Succeeded());
        }
        // Execute permission on the sandbox lets the other user pass through to the folders below
        // without being able to list it.
        std::filesystem::permissions(sandbox.HostPath(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    }
    // The capital X gives execute permission to folders but not to plain files. Everything can
    // then be reached and read, and nothing can be written.
    EXPECT_TRUE(
        RunProgram({.program = "chmod", .arguments = {"-R", "a+rX,a-w", sandbox.HostPath("repository")}}).Succeeded());

    std::vector<std::string> words = asUser;
    // As root the first word is setpriv, and orvane comes after the "--". For an ordinary user
    // asUser is empty, the first word is orvane, and the arguments are lock and plan.txt.
    words.insert(words.end(), {ORVANE_BIN_DIR "/orvane", "lock", "plan.txt"});
    // LOGNAME still says ann although the process may run as nobody, so the refusal comes from the
    // file permissions and not from an unknown user.
    const ProcessResult lock =
        RunProgram({.program = words.front(),
                    .arguments = {words.begin() + 1, words.end()},
                    .folder = sandbox.Path("ann"),
                    .environment = {{"ORVANE_HOME", sandbox.HostPath("homes/ann")}, {"LOGNAME", "ann"}}});
    EXPECT_EQ(lock.status, 1);
    EXPECT_THAT(lock.errors, HasSubstr("plan.txt: cannot be locked: " + archive + ": Permission denied"));
    EXPECT_THAT(lock.errors, Not(HasSubstr("frob")));
    // Entries can be removed from a folder only with write permission on it, so without this an
    // ordinary user could not clear the tree away.
    EXPECT_TRUE(
        RunProgram({.program = "chmod", .arguments = {"-R", "u+w", sandbox.HostPath("repository")}}).Succeeded());
}

TEST_F(Messages, ADamagedRegistryIsNotTakenForANewWorkstation) {
    // Asked before Start, this shows the message of a workstation that really is new, which the
    // damaged ones below must not give.
    EXPECT_THAT(ann.Refused({"status"}), HasSubstr("this workstation has no repository yet"));
    Start();
    const std::string registry = sandbox.HostPath("homes/ann/machine.registry");
    const std::string whole = Content(FromHostPath(registry));
    // A registry cut short, one of foreign bytes and an empty one. The empty file is the case most
    // easily mistaken for a missing one.
    for (const std::string& damaged : {whole.substr(0, 60), std::string("\x01\xff junk"), std::string()}) {
        Damage(registry, damaged);
        const std::string told = ann.Refused({"status"});
        EXPECT_THAT(told, HasSubstr(registry)) << damaged;
        EXPECT_THAT(told, Not(HasSubstr("no repository yet"))) << damaged;
    }
}

TEST_F(Messages, AJoinThatWasRefusedLeavesANewWorkstationNotADamagedOne) {
    // Start is not called, because the repository must know ann but not joe for his join to be
    // refused.
    ann.Do({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs"});
    EXPECT_THAT(joe.Refused({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs"}),
                HasSubstr("has no user joe"));
    // The refused init must leave nothing in joe's home that a later run would read as a broken
    // registry.
    const std::string told = joe.Refused({"status"});
    EXPECT_THAT(told, HasSubstr("this workstation has no repository yet"));
    EXPECT_THAT(told, Not(HasSubstr("damaged")));
}

TEST_F(Messages, ADamagedProjectDefinitionIsNamedWithWhereItWent) {
    Start();
    const std::string definition = sandbox.HostPath("repository/prj00001.vhq");
    // Not XML, so it is read as a definition of an older build, which it is not either; its backup replaces it.
    Damage(definition, std::string("\x03\0\0\0junk", 8));
    const ProcessResult run = ann.Run({"status"});
    // A definition that could be restored is reported among the errors, but the verb still does
    // its work and ends with 0.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr(definition));
    EXPECT_THAT(run.errors, HasSubstr(sandbox.HostPath("repository/Recycled/Invalid/prj00001.vhq")));
    // Without a good backup it stays in place, and everybody whose work folder has lost its project is told.
    Damage(definition, std::string("\x03\0\0\0junk", 8));
    Damage(sandbox.HostPath("repository/prj00001.cpb"), std::string("\x03\0\0\0junk", 8));
    // The second user must get the same answer as the first, so the first run may not move the
    // definition away or replace it.
    for (const Shell* user : {&joe, &ann}) {
        const std::string later = user->Refused({"status"});
        EXPECT_THAT(later,
                    HasSubstr("not in a work folder of any project; its project may be the one that " + definition))
            << user->User();
    }
}

TEST_F(Messages, AHostilePackageIsRefusedWithTheReason) {
    Start();
    // Each package is paired with a part of the reason that its refusal must give.
    const std::pair<const char*, const char*> packages[] = {
        {"evil.docx", "outside the package"},
        {"twice.docx", "twice"},
        {"junk.docx", "not a zip package"},
    };
    // One package has an entry that climbs out of its folder, and one has two names that differ
    // only in case. The third starts with the signature of a zip entry, so looking at its first
    // bytes is not enough to refuse it. The raw string passes the backslashes on for Python to
    // read.
    const ProcessResult made = RunProgram({.program = "python3",
                                           .arguments = {"-c", R"(import zipfile
with zipfile.ZipFile("evil.docx", "w") as z: z.writestr("[Content_Types].xml", "<x/>"); z.writestr("../../evil.xml", "<a/>")
with zipfile.ZipFile("twice.docx", "w") as z: z.writestr("word/a.xml", "<a/>"); z.writestr("WORD/A.xml", "<b/>")
open("junk.docx", "wb").write(b"PK\x03\x04" + bytes(200)))"},
                                           .folder = sandbox.Path("ann")});
    ASSERT_TRUE(made.Succeeded()) << made.errors;
    for (const auto& [name, reason] : packages) {
        const std::string told = ann.Refused({"add", name});
        EXPECT_THAT(told, HasSubstr(sandbox.HostPath(Concat("ann/", name)))) << name;
        EXPECT_THAT(told, HasSubstr(reason)) << name;
        // A refusal must not leave a half-made archive behind.
        EXPECT_THAT(ann.Do({"status", name}), HasSubstr("Not In Archive")) << name;
    }
    // Unpacked in a folder two levels below the sandbox, such as one inside ann, the entry
    // "../../evil.xml" would land here.
    EXPECT_FALSE(std::filesystem::exists(sandbox.HostPath("evil.xml")));
}

// These tests call the library in this process, where a DiskFault can reach its file operations.
class StoredDocuments : public BinaryDocuments {};

TEST_F(StoredDocuments, ACheckInOnAFullDiskSaysWhatCouldNotBeWritten) {
    for (const BinFilesMode mode :
         {StoreCompleteRevision, StoreZippedRevision, StoreZippedDelta, StoreZippedXmlsDelta}) {
        // The number of the mode keeps the documents of the four rounds apart.
        const std::string name = Concat("plan", std::to_string(static_cast<int>(mode)), ".dotx");
        StoreAs("dotx", mode);
        AddDrafts(name, 1);
        ann.Lock(name);
        ann.Write(name, Pack(Draft(1)));
        // The transcript must hold only what the check-in says, not what adding and locking said.
        user.Clear();
        {
            // The fault lasts for this block, so the disk is sound again before the next mode adds
            // its document.
            const DiskFault full(OnHost(Side(name)));
            EXPECT_FALSE(Succeeded(ann.Open(name).CheckIn()));
        }
        // The side folder's disk is the one that is full, and the message names the folder that holds it.
        const std::string side = OnHost(Side(name));
        // Cutting at the last slash leaves the folder: '/r/docs/x' gives '/r/docs'.
        EXPECT_THAT(user.Transcript(),
                    HasSubstr(Concat("could not be stored: the disk that holds '", side.substr(0, side.rfind('/')),
                                     "' is full. Make room there and store it again.")))
            << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace orvane::test
