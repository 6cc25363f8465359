/*
 * Exercises file lookup, replacement and clean-up on a real disk, through two views of the same
 * tree: Windows-style names such as `C:\docs` go to the library, while `OnHost` and
 * `home.HostPath` give the host paths by which the tests change things behind its back. Several
 * tests look a name up before such a change, so that a stale index would show in the next lookup.
 * `DiskFault` steps in at single disk changes, and forked children that kill themselves leave
 * litter, since no destructor runs for them.
 */
#include "platform/Files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Ahead.h"
#include "platform/Checksum.h"
#include "platform/Claim.h"
#include "platform/File.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Posix.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using files::Error;
using files::Existing;
using testing::ElementsAre;
using testing::HasSubstr;

class Files : public testing::Test {
protected:
    static std::vector<std::string> Names(std::string_view folder) {
        std::vector<std::string> names;
        for (const files::Entry& entry : files::Find(folder, "*")) names.push_back(entry.name);
        return names;
    }

    TestHome home;
};

TEST_F(Files, APathOnNoVolumeOrAboveItsRootFails) {
    using namespace std::string_view_literals;
    // This file lies in the folder that holds `drive_c`, so `C:\..\secret` would reach it if `..`
    // could climb past the root of the drive.
    Put(home.Path("home/secret"), "x");
    for (const std::string_view path :
         {R"(C:\..\secret)"sv, R"(C:\a\..\..\secret)"sv, R"(Z:\..\etc)"sv, R"(Q:\a)"sv, R"(\\nobody\share\a)"sv,
          R"(\a)"sv, "/etc/passwd"sv, "a"sv, "C:a"sv, ""sv, "C:\\a\0b"sv}) {
        EXPECT_EQ(files::Read(path), std::nullopt) << path;
        EXPECT_FALSE(files::Write(path, "y")) << path;
        EXPECT_EQ(files::LastError(), Error::BadPath) << path;
    }
    // Either slash separates, `.` and the doubled backslash add nothing, and `..` takes back `b`,
    // which leaves `a/c`. Neither part has to exist for the path to be mapped.
    EXPECT_EQ(ToHostPath(R"(c:/a\.\b\\..\c)"), home.HostPath("home/drive_c/a/c"));
}

TEST_F(Files, MountsMapBothWays) {
    Put(home.Path("share/Plan.txt"), "plan");
    ASSERT_TRUE(Mount(R"(\\srv\docs)", home.HostPath("share")) && Mount("N:", R"(\\srv\docs)"));

    EXPECT_EQ(Content(R"(\\SRV\Docs\plan.txt)"), "plan");
    EXPECT_EQ(Content(R"(n:\plan.txt)"), "plan");
    EXPECT_EQ(GetDriveConnection("N:"), R"(\\srv\docs)");
    EXPECT_EQ(FromHostPath(home.HostPath("share/Plan.txt")), R"(\\srv\docs\Plan.txt)");
    // A mount covers whole path parts: `shared` merely begins with the letters of `share`, so it
    // is not inside it.
    EXPECT_EQ(FromHostPath(home.HostPath("shared/x")), home.Path("shared/x"));
    EXPECT_EQ(FromHostPath(home.HostPath("home/drive_c")), R"(C:\)");
    // A host name may hold a backslash, which a Windows-style path would read as a separator, so
    // such a path has no translation and comes back empty.
    EXPECT_EQ(FromHostPath(home.HostPath() + R"(/a\..\b)"), "");

    std::filesystem::create_directory_symlink(home.HostPath("share"), home.HostPath("link"));
    EXPECT_EQ(TypedPath(home.HostPath("link/new/")), R"(\\srv\docs\new)");
}

TEST_F(Files, LookupIgnoresCasePrefersTheExactSpellingAndSeesNewFiles) {
    Put(R"(C:\Docs\Plan.txt)", "first");
    EXPECT_EQ(Content(R"(c:\DOCS\plan.TXT)"), "first");
    EXPECT_FALSE(File::Open(R"(C:\docs\PLAN.txt)", File::Mode::CreateNew));
    EXPECT_EQ(ToHostPath(R"(C:\docs\New\Deeper\plan.TXT)"), home.HostPath("home/drive_c/Docs/New/Deeper/plan.TXT"));
    EXPECT_FALSE(files::Exists(R"(C:\docs\New\Deeper\plan.TXT)"));

    // Made through the host path, because to the library this name already leads to `Plan.txt`.
    // From here an exact match must win over one that ignores case.
    std::ofstream(OnHost(R"(C:\Docs)") + "/plan.txt") << "second";
    EXPECT_EQ(Content(R"(C:\docs\plan.txt)"), "second");
    EXPECT_EQ(Content(R"(C:\docs\Plan.txt)"), "first");

    // Each round looks for a name before and after it is made outside the library, so a remembered
    // miss that lasts even one lookup too long fails the test.
    for (int i = 0; i < 200; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_FALSE(files::Exists(R"(C:\docs\NEW)" + number));
        std::ofstream(OnHost(R"(C:\Docs)") + "/new" + number) << number;
        ASSERT_TRUE(files::Exists(R"(C:\docs\NEW)" + number));
    }
}

/// Fails every listing of a folder that this process makes from now on, as a folder that cannot be read would.
bool ForbidListings() {
    // The filter loads the system call number and compares it with `getdents64`: on a match it
    // runs on to the next instruction, which fails the call with `EPERM`; otherwise it skips one
    // and allows the call. A filter cannot be taken off again, so this belongs in a child process.
    const std::array<sock_filter, 4> program = {{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getdents64, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    }};
    const sock_fprog filter{program.size(), const_cast<sock_filter*>(program.data())};
    // Without the no-new-privileges flag the kernel refuses a filter from an unprivileged process,
    // so the flag comes first.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

TEST_F(Files, AFolderIsListedOnceHoweverOftenAnyProcessChangesIt) {
    Put(R"(C:\Docs\Plan.txt)", "plan");
    Put(R"(C:\Docs\Lease.txt)", "lease");
    std::array<int, 2> ready{}, done{};
    ASSERT_EQ(pipe(ready.data()), 0);
    ASSERT_EQ(pipe(done.data()), 0);

    // The child changes the folder and looks it up until folders are watched, as a command that writes many files
    // does; then it can list no folder, and must still see every change.
    const pid_t pid = fork();
    if (pid == 0) {
        // Gives the number of the step that failed, which becomes the exit status for the parent
        // to check; a gtest failure recorded in the child would stay in the child's memory.
        const auto failedStep = [&]() -> int {
            for (int i = 0; i < 20; ++i) {
                const std::string number = std::to_string(i);
                if (!files::Write(R"(C:\Docs\Warm)" + number, number)) return 1;
                if (Content(R"(C:\docs\WARM)" + number) != number) return 1;
            }
            if (!files::Exists(R"(C:\docs\PLAN.txt)") || !ForbidListings()) return 1;
            // Proves that the ban works. If listing still succeeded, the steps below could pass by
            // listing the folder anew.
            if (posix::NamesIn(OnHost(R"(C:\Docs)"))) return 2;
            for (int i = 0; i < 50; ++i) {
                const std::string number = std::to_string(i);
                if (files::Exists(R"(C:\docs\NEW)" + number)) return 3;
                if (!files::Write(R"(C:\Docs\New)" + number, number)) return 4;
                if (Content(R"(C:\docs\NEW)" + number) != number) return 5;
            }
            if (!files::Move(R"(C:\Docs\New0)", R"(C:\Docs\Moved)") || files::Exists(R"(C:\docs\new0)") ||
                !files::Exists(R"(C:\docs\MOVED)"))
                return 6;
            if (!files::Delete(R"(C:\docs\new1)") || files::Exists(R"(C:\docs\NEW1)")) return 7;

            // The byte tells the parent that the child's own changes are done. The child then
            // waits while the parent changes the folder from another process, and must see the
            // removal as well as the new file.
            char byte = 0;
            if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) != 1) return 8;
            if (files::Exists(R"(C:\docs\lease.TXT)") || Content(R"(C:\docs\OTHER.txt)") != "other") return 9;
            return 0;
        };
        // `_exit` leaves without running destructors or gtest's own ending, so the child's copy of
        // `home` is not destroyed while the parent still uses the folder.
        _exit(failedStep());
    }
    // With this end closed, a child that fails early makes the `read` below return 0 instead of
    // blocking, and its exit status then names the step.
    close(ready[1]);
    close(done[0]);
    char byte = 0;
    if (read(ready[0], &byte, 1) == 1) {
        std::filesystem::remove(OnHost(R"(C:\Docs\Lease.txt)"));
        std::ofstream(OnHost(R"(C:\Docs)") + "/Other.txt") << "other";
        EXPECT_EQ(write(done[1], &byte, 1), 1);
    }
    close(ready[0]);
    close(done[1]);

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

TEST_F(Files, AFolderRemovedAndMadeAgainOrMovedAwayIsLookedUpAfresh) {
    Put(R"(C:\Docs\Plan.txt)", "plan");
    ASSERT_TRUE(files::Exists(R"(C:\docs\PLAN.txt)"));

    std::filesystem::remove_all(OnHost(R"(C:\Docs)"));
    std::filesystem::create_directory(OnHost(R"(C:\Docs)"));
    std::ofstream(OnHost(R"(C:\Docs)") + "/Lease.txt") << "lease";
    EXPECT_FALSE(files::Exists(R"(C:\docs\PLAN.txt)"));
    EXPECT_EQ(Content(R"(C:\docs\LEASE.txt)"), "lease");

    // The old folder, moved away, keeps what it holds; its name now leads to another.
    std::filesystem::rename(OnHost(R"(C:\Docs)"), OnHost(R"(C:\Old)"));
    std::filesystem::create_directory(OnHost(R"(C:\Docs)"));
    EXPECT_FALSE(files::Exists(R"(C:\docs\LEASE.txt)"));
    EXPECT_EQ(Content(R"(C:\old\LEASE.txt)"), "lease");
}

TEST_F(Files, TwoNamesExchangedByAnotherProgramAreBothStillThere) {
    Put(R"(C:\Docs\Plan.txt)", "plan");
    Put(R"(C:\Docs\Lease.txt)", "lease");
    ASSERT_TRUE(files::Exists(R"(C:\docs\PLAN.txt)"));
    // The notices read as a move of each name onto the other.
    const std::string plan = OnHost(R"(C:\Docs\Plan.txt)"), lease = OnHost(R"(C:\Docs\Lease.txt)");
    // The exchange is one atomic step: both names exist before and after it, and only the files
    // behind them swap. Handling it as two plain moves could drop a name that is still there.
    ASSERT_EQ(syscall(SYS_renameat2, AT_FDCWD, plan.c_str(), AT_FDCWD, lease.c_str(), RENAME_EXCHANGE), 0);
    EXPECT_EQ(Content(R"(C:\docs\PLAN.txt)"), "lease");
    EXPECT_EQ(Content(R"(C:\docs\LEASE.txt)"), "plan");

    // A name moved away and back is there, one moved away for good is not.
    std::filesystem::rename(plan, OnHost(R"(C:\Plan.txt)"));
    EXPECT_FALSE(files::Exists(R"(C:\docs\PLAN.txt)"));
    EXPECT_EQ(Content(R"(C:\docs\LEASE.txt)"), "plan");
}

TEST_F(Files, AFolderReplacedWhileItIsLookedUpLeavesNoIndexOfTheOtherBehind) {
    // The folder as it was when its `stat` was taken, then moved away and another made in its place before the
    // lookup lists it.
    std::filesystem::create_directory(OnHost(R"(C:\Docs)"));
    std::ofstream(OnHost(R"(C:\Docs)") + "/Plan.txt") << "plan";
    struct stat old {};
    ASSERT_EQ(stat(OnHost(R"(C:\Docs)").c_str(), &old), 0);
    std::filesystem::rename(OnHost(R"(C:\Docs)"), OnHost(R"(C:\Old)"));
    std::filesystem::create_directory(OnHost(R"(C:\Docs)"));
    std::ofstream(OnHost(R"(C:\Docs)") + "/Lease.txt") << "lease";
    // The result is ignored; the call matters for what it leaves behind. The path now leads to a
    // folder other than the one `old` describes, so names listed from it must not be kept as those
    // of `old`.
    posix::OtherSpelling(OnHost(R"(C:\Docs)"), old, "lease.txt");

    EXPECT_EQ(posix::OtherSpelling(OnHost(R"(C:\Old)"), "plan.TXT"), "Plan.txt");
    EXPECT_EQ(posix::OtherSpelling(OnHost(R"(C:\Old)"), "lease.txt"), std::nullopt);
    EXPECT_EQ(posix::OtherSpelling(OnHost(R"(C:\Docs)"), "LEASE.txt"), "Lease.txt");
    std::ofstream(OnHost(R"(C:\Old)") + "/Draft.txt") << "draft";
    EXPECT_EQ(posix::OtherSpelling(OnHost(R"(C:\Old)"), "DRAFT.txt"), "Draft.txt");
}

TEST_F(Files, ReadOnlyHoldsEvenForRoot) {
    Put(R"(C:\kept)", "kept");
    Put(R"(C:\other)", "other");
    ASSERT_TRUE(files::SetReadOnly(R"(C:\kept)", true));

    // The kernel lets root write to a file whatever its mode bits say, so these refusals have to
    // come from the library.
    EXPECT_FALSE(files::Write(R"(C:\kept)", "x"));
    EXPECT_FALSE(files::Delete(R"(C:\kept)"));
    EXPECT_FALSE(files::Copy(R"(C:\other)", R"(C:\kept)"));
    EXPECT_FALSE(files::Move(R"(C:\other)", R"(C:\kept)", Existing::Replace));
    EXPECT_EQ(files::LastError(), Error::AccessDenied);
    EXPECT_EQ(Content(R"(C:\kept)"), "kept");
}

TEST_F(Files, AFolderTakesNewFilesWhereCreatingOneWorks) {
    ASSERT_TRUE(files::CreateDirectory(R"(C:\open)") && files::CreateDirectory(R"(C:\shut)"));
    Put(R"(C:\file)", "x");
    ASSERT_EQ(::chmod(ToHostPath(R"(C:\shut)").value_or("").c_str(), 0555), 0);

    EXPECT_TRUE(files::CanCreateIn(R"(C:\OPEN\)"));
    // Root may create files in a folder of mode 0555 and other users may not, so the expected
    // answer comes from really trying. The scratch file made for this is gone at the end of the
    // statement.
    EXPECT_EQ(files::CanCreateIn(R"(C:\shut)"), static_cast<bool>(Scratch::NewFile("x", ".tmp", R"(C:\shut)")));
    for (const std::string_view path : {R"(C:\file)", R"(C:\missing)", R"(Q:\nowhere)"})
        EXPECT_FALSE(files::CanCreateIn(path)) << path;
}

TEST_F(Files, CopyKeepsTimeAndAttributeAndMoveNeverReplaces) {
    const std::string large(File::ChunkSize * 2, 'x');
    Put(R"(C:\a)", large);
    ASSERT_TRUE(files::SetModifiedTime(R"(C:\a)", 1'000'000) && files::SetReadOnly(R"(C:\a)", true));

    ASSERT_TRUE(files::Copy(R"(C:\a)", R"(C:\b)"));
    EXPECT_TRUE(files::SameContent(R"(C:\a)", R"(C:\b)"));
    EXPECT_EQ(files::ModifiedTime(R"(C:\b)"), 1'000'000);
    EXPECT_TRUE(files::IsReadOnly(R"(C:\b)"));

    // `B` already exists as `b`, so this is refused, while `a` to `A` below names the file itself
    // and is a mere change of spelling, which the read-only mark does not prevent.
    EXPECT_FALSE(files::Move(R"(C:\a)", R"(C:\B)"));
    EXPECT_EQ(files::LastError(), Error::AlreadyExists);
    EXPECT_TRUE(files::Move(R"(C:\a)", R"(C:\A)"));
    EXPECT_THAT(Names(R"(C:\)"), ElementsAre("A", "b"));
}

TEST_F(Files, ACopyToANewNameFindsTheFolderInAnySpellingAndKeepsTheNameAsWritten) {
    Put(R"(C:\Docs\a)", "a");
    ASSERT_TRUE(files::SetModifiedTime(R"(C:\Docs\a)", 1'000'000));

    ASSERT_TRUE(files::CopyToNew(R"(C:\docs\A)", R"(C:\DOCS\6b3.Txt)"));
    EXPECT_THAT(Names(R"(C:\Docs)"), ElementsAre("6b3.Txt", "a"));
    EXPECT_EQ(files::ModifiedTime(R"(C:\Docs\6b3.Txt)"), 1'000'000);
    EXPECT_FALSE(files::CopyToNew(R"(C:\Docs\a)", R"(C:\Docs\6b3.Txt)"));
    EXPECT_EQ(files::LastError(), Error::AlreadyExists);
    EXPECT_EQ(Content(R"(C:\Docs\6b3.Txt)"), "a");

    // The digest of what the copy was given is that of the copy as it lies; a failed copy gives none.
    std::string digest = "none";
    ASSERT_TRUE(files::CopyToNew(R"(C:\Docs\a)", R"(C:\Docs\6b4.Txt)", files::Durability::Remakeable, digest));
    EXPECT_EQ(digest, DigestOfFile(R"(C:\Docs\6b4.Txt)"));
    digest = "none";
    EXPECT_FALSE(files::CopyToNew(R"(C:\Docs\a)", R"(C:\Docs\6b4.Txt)", files::Durability::Remakeable, digest));
    EXPECT_EQ(digest, "none");
}

TEST_F(Files, WritingOverAFileInPlaceLeavesTheNewContentAlone) {
    const std::string records = home.Path("cache\\records");
    Put(records, "old content, longer than the new");
    // Tells whether it is still the same file on disk, as a replacement by renaming would bring
    // another inode. Zero stands for a path on which `stat` fails.
    const auto inode = [&] {
        struct stat status {};
        return ::stat(OnHost(records).c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto before = inode();

    EXPECT_TRUE(files::Overwrite(records, "new"));
    EXPECT_EQ(Content(records), "new");
    EXPECT_EQ(inode(), before);
    EXPECT_TRUE(files::Overwrite(home.Path("cache\\fresh"), "made"));
    EXPECT_EQ(Content(home.Path("cache\\fresh")), "made");
    EXPECT_FALSE(files::Overwrite(home.Path("nowhere\\records"), "lost"));
}

TEST_F(Files, AFailureAtAnyStepLeavesTheOldContentAndNoLitter) {
    const std::string target = R"(C:\docs\contract)";
    // Kept in the temporary folder, so that `contract` is the sole name expected in `C:\docs` and
    // a leftover of a half-done replacement stands out.
    const std::string source = GetTempFileName("", "new");
    const std::function<bool()> replacements[] = {
        [&] { return files::Replace(target, "new"); },
        [&] { return files::Copy(source, target); },
        [&] { return files::Move(source, target, Existing::Replace); },
    };
    for (const auto& replace : replacements) {
        Put(source, "new");
        Put(target, "old");
        // Run number `failing` makes one disk change fail, counted from 0: if a replacement took
        // three changes, runs 0, 1 and 2 would each fail at one of them, and run 3 would succeed
        // and end the loop. `step` starts at 0 in each run, because the callback is made anew.
        for (int failing = 0;; ++failing) {
            const DiskFault fault(
                [step = 0, failing](FileChange, std::string_view) mutable { return step++ == failing; });
            if (replace()) break;
            EXPECT_EQ(files::LastError(), Error::DiskFull);
            EXPECT_EQ(Content(target), "old");
            ASSERT_THAT(Names(R"(C:\docs)"), ElementsAre("contract"));
        }
        EXPECT_EQ(Content(target), "new");
    }
}

TEST_F(Files, ADeletionOnConditionSparesAFileThatTookThePlaceOfTheOneSeen) {
    const std::string lock = R"(C:\rep\,plan.txt,)";
    const auto left = [](const files::Info& info) { return info.size == 0; };
    Put(lock, "");
    const std::string hostLock = ToHostPath(lock).value();

    // Another writer takes the file away and makes its own, just as this one moves to delete what it saw.
    bool replaced = false;
    {
        // Returning false lets the change go ahead, so nothing fails here: the callback serves as
        // a moment between the check and the deletion. `std::exchange` makes the swap happen at
        // the first change alone, however many follow.
        const DiskFault otherWriter([&](FileChange, std::string_view) {
            if (!std::exchange(replaced, true)) {
                std::filesystem::remove(hostLock);
                std::ofstream(hostLock) << "mine";
            }
            return false;
        });
        EXPECT_FALSE(files::ForceDeleteIf(lock, left));
    }
    ASSERT_TRUE(replaced);
    EXPECT_EQ(Content(lock), "mine");
    EXPECT_THAT(Names(R"(C:\rep)"), ElementsAre(",plan.txt,"));
    EXPECT_FALSE(files::ForceDeleteIf(lock, left));
    EXPECT_EQ(Content(lock), "mine");

    Put(lock, "");
    ASSERT_TRUE(files::SetReadOnly(lock, true));
    EXPECT_TRUE(files::ForceDeleteIf(lock, left));
    EXPECT_THAT(Names(R"(C:\rep)"), ElementsAre());
    EXPECT_FALSE(files::ForceDeleteIf(lock, left));
}

TEST_F(Files, RemovingAFolderFollowsNoLinkAndSparesTheRoot) {
    Put(R"(C:\outside\precious)", "x");
    Put(R"(C:\doomed\sub\file)", "x");
    ASSERT_TRUE(files::SetReadOnly(R"(C:\doomed\sub\file)", true));
    std::filesystem::create_directory_symlink(OnHost(R"(C:\outside)"), OnHost(R"(C:\doomed\link)"));

    EXPECT_FALSE(files::DirectoryCopy(R"(C:\doomed)", R"(C:\doomed\sub\copy)"));
    EXPECT_TRUE(files::RemoveDirectory(R"(C:\doomed)"));
    EXPECT_FALSE(files::RemoveDirectory(R"(C:\)"));
    // This name comes down to `C:\` once `..` is resolved, so the ban on emptying the root must
    // look at the resolved path.
    EXPECT_FALSE(files::DirectoryCleanup(R"(C:\outside\..)"));
    EXPECT_THAT(Names(R"(C:\)"), ElementsAre("outside"));
    EXPECT_TRUE(files::Exists(R"(C:\outside\precious)"));
}

TEST_F(Files, ListingsMadeAheadAreTheFoldersOwnWhateverOrderTheyAreTakenIn) {
    using Listing = std::optional<std::vector<files::Entry>>;
    std::vector<std::string> folders;
    for (int number = 0; number < 200; ++number) {
        folders.push_back(home.Path(fmt::format("work\\f{}", number)));
        // Between one and four files each, named after the folder, so a listing handed out for the
        // wrong folder cannot pass for the right one.
        for (int file = 0; file <= number % 4; ++file)
            Put(fmt::format("{}\\d{}-{}", folders.back(), number, file), "x");
    }
    const std::string missing = home.Path("work\\missing"), file = home.Path("work\\f1\\d1-0");
    folders.insert(folders.begin() + 7, missing);
    folders.insert(folders.begin() + 13, file);
    folders.push_back(folders[3]);  // Asked for twice.

    const auto names = [](const std::optional<std::vector<files::Entry>>& entries) {
        std::vector<std::string> listed;
        for (const files::Entry& entry : entries.value_or(std::vector<files::Entry>())) listed.push_back(entry.name);
        return listed;
    };
    // `Listing` is itself optional, so the result of `Take` has two layers: the outer is empty
    // where nothing was made ahead, the inner where the folder could not be listed.
    WorkAhead<Listing> ahead;
    std::vector<WorkAhead<Listing>::Asked> asked;
    for (const std::string& folder : folders) asked.push_back({folder, [folder] { return files::List(folder); }});
    ahead.Ask(std::move(asked));
    // What was not made ahead, the walk lists itself.
    const auto take = [&](const std::string& folder) { return ahead.Take(folder).value_or(files::List(folder)); };
    // Some taken before they can have been listed, others long after, some twice, some never; one never asked for.
    std::vector<std::string> taken = {folders[150], folders[0], folders[3], folders[3], home.Path("work")};
    taken.insert(taken.end(), folders.begin() + 1, folders.begin() + 100);
    for (const std::string& folder : taken) {
        const std::optional<std::vector<files::Entry>> alone = files::List(folder);
        const Listing made = take(folder);
        ASSERT_EQ(made.has_value(), alone.has_value()) << folder;
        EXPECT_EQ(names(made), names(alone)) << folder;
    }
    EXPECT_FALSE(take(missing));
    EXPECT_EQ(files::LastError(), files::Error::NotFound);
    EXPECT_FALSE(take(file));
}

TEST_F(Files, APipeIsNeitherListedNorWaitedForNorReplaced) {
    Put(home.Path("work\\plain"), "text");
    const std::string pipe = home.Path("work\\pipe");
    // Opening a pipe to read normally blocks until a writer comes, and none does here, so a plain
    // open in `Read` would hang the test.
    ASSERT_EQ(mkfifo(home.HostPath("work/pipe").c_str(), S_IRUSR | S_IWUSR), 0);

    EXPECT_THAT(Names(home.Path("work")), ElementsAre("plain"));
    EXPECT_FALSE(files::Read(pipe));
    EXPECT_FALSE(files::Replace(pipe, "text"));
    EXPECT_FALSE(files::Move(home.Path("work\\plain"), pipe, Existing::ReplaceReadOnly));
    EXPECT_TRUE(std::filesystem::is_fifo(home.HostPath("work/pipe")));
}

TEST_F(Files, TextIsCrLfOnDisk) {
    // Each kind of line end goes in: the bare `\n` gains a `\r`, the existing pair is not doubled,
    // and a lone `\r` is ordinary text both ways.
    ASSERT_TRUE(files::WriteText(R"(C:\t)", "a\nb\r\nc\rd"));
    EXPECT_EQ(Content(R"(C:\t)"), "a\r\nb\r\nc\rd");
    EXPECT_EQ(files::ReadText(R"(C:\t)"), "a\nb\nc\rd");
}

TEST_F(Files, ARecycledFileCanBeRestored) {
    Put(R"(C:\a b,v)", "history");
    ASSERT_TRUE(files::Recycle(R"(C:\a b,v)"));
    const std::string name = Names(home.Path("desktop/Trash/files")).at(0);
    EXPECT_EQ(Content(home.Path("desktop/Trash/files/" + name)), "history");
    // The recorded path is percent-encoded: the space becomes `%20`, the comma `%2C`, and the
    // slashes stay.
    EXPECT_THAT(Content(home.Path("desktop/Trash/info/" + name + ".trashinfo")), HasSubstr("/drive_c/a%20b%2Cv\n"));
}

TEST_F(Files, ScratchCleansUpAndAnAdvisoryLockExcludes) {
    {
        // `folder` is declared before the files, so they close first and the folder goes last, at
        // the end of this block and before the check for litter.
        const Scratch folder = Scratch::NewFolder("job");
        auto first = File::Open(folder / "lock", File::Mode::Append);
        auto second = File::Open(folder / "lock", File::Mode::Append);
        // Both handles belong to this one process, so the lock must go with the open file and not
        // with the process. Closing `first` lets it go.
        ASSERT_TRUE(first && second && first->Lock(false));
        EXPECT_FALSE(second->Lock(false));
        first.reset();
        EXPECT_TRUE(second->Lock(false));
    }
    EXPECT_THAT(Names(GetSystemTempFolder()), ElementsAre());
}

TEST_F(Files, TheNextStartRemovesScratchFoldersOfEndedProcessesOnly) {
    // Each child makes a scratch folder with a file in it and is killed, at once or when told to.
    const auto child = [](bool waits) {
        std::array<int, 2> ready{}, told{};
        EXPECT_EQ(pipe(ready.data()), 0);
        EXPECT_EQ(pipe(told.data()), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const Scratch folder = Scratch::NewFolder("rcs");
            files::Write(folder / "plan.txt", "edited");
            char byte = 0;
            // The parent closes its end of `told`, but the child still holds a copy of the writing
            // end, so this read sees no end of input and lasts until the parent kills the child.
            if (waits && write(ready[1], &byte, 1) == 1) read(told[0], &byte, 1);
            raise(SIGKILL);
        }
        char byte = 0;
        if (waits) {
            EXPECT_EQ(read(ready[0], &byte, 1), 1);
        }
        for (const int end : {ready[0], ready[1], told[0], told[1]}) close(end);
        // Reaped at once, because a killed child keeps its process number until its parent waits
        // for it. One that runs on is left for the caller to kill and reap.
        if (!waits) {
            EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
        }
        return pid;
    };
    child(false);
    child(false);
    const pid_t running = child(true);
    const Scratch mine = Scratch::NewFolder("rcs");
    // Two from killed children, one from the child still running and one of this process. The
    // first two go at the first clean-up, the third once its owner is killed and reaped.
    ASSERT_EQ(Names(GetSystemTempFolder()).size(), 4U);

    RemoveScratchOfEndedProcesses();
    EXPECT_EQ(Names(GetSystemTempFolder()).size(), 2U);
    kill(running, SIGKILL);
    EXPECT_EQ(waitpid(running, nullptr, 0), running);
    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(GetSystemTempFolder()), ElementsAre(mine.Path().substr(mine.Path().rfind('\\') + 1)));
}

TEST_F(Files, TheNextStartRemovesScratchFilesOfEndedProcessesButNotWhatTheirToolsStillUse) {
    // The child makes a scratch file and a folder, hands another of each to a tool that outlives it, and is killed.
    std::array<int, 2> pids{};
    ASSERT_EQ(pipe(pids.data()), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const Scratch output = Scratch::NewFile("cvsout", ".txt");
        const Scratch copy = Scratch::NewFolder("rcs");
        files::Write(copy / "plan.txt", "edited");
        const Scratch held = Scratch::NewFile("ftp", ".gz");
        const Scratch worked = Scratch::NewFolder("rcs");
        // The shell opens the scratch file as descriptor 3 and then turns into `sleep`, which
        // keeps the descriptor and the process number. The file is thus in use by being open, and
        // the folder by being the tool's working folder.
        const std::optional<int> tool =
            StartProgram({.program = "sh",
                          .arguments = {"-c", "exec 3<\"$1\"; exec sleep 60", "sh", *ToHostPath(held.Path())},
                          .folder = worked.Path()});
        const int told = tool.value_or(0);
        if (write(pids[1], &told, sizeof told) == sizeof told) raise(SIGKILL);
        _exit(1);
    }
    int tool = 0;
    ASSERT_EQ(read(pids[0], &tool, sizeof tool), static_cast<ssize_t>(sizeof tool));
    close(pids[0]);
    close(pids[1]);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
    ASSERT_GT(tool, 0);
    const std::string held = fmt::format("/proc/{}/fd/3", tool);
    const auto await = [&](bool holds) {
        while (std::filesystem::exists(held) != holds) usleep(1000);
    };
    // Waits for the shell to reach its `exec 3<`; a clean-up before that could find the file not
    // yet open.
    await(true);
    ASSERT_EQ(Names(GetSystemTempFolder()).size(), 4U);

    RemoveScratchOfEndedProcesses();
    const std::vector<std::string> left = Names(GetSystemTempFolder());
    EXPECT_EQ(left.size(), 2U);
    EXPECT_THAT(left, testing::Each(testing::AnyOf(testing::StartsWith("ftp~"), testing::StartsWith("rcs~"))));
    kill(tool, SIGKILL);
    // The tool is no child of this process, so `waitpid` cannot be used on it; the vanishing of
    // its descriptor shows that it has ended.
    await(false);
    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(GetSystemTempFolder()), ElementsAre());
}

TEST_F(Files, TheNextStartRemovesTheCopiesThatAKilledProcessWasToDeleteButNotThoseItHandedOn) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The two names differ in how long the file may live: one from `GetScratchName` is removed
        // once its process has ended, one from `GetTempName` stays, because a viewer may still
        // need it.
        files::Write(GetScratchName({}, "trt", ".txt"), "the revision, to compare with the work file");
        files::Write(GetTempName({}, "ann", ".htm"), "a page for the viewer");
        raise(SIGKILL);
    }
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
    ASSERT_EQ(Names(GetSystemTempFolder()).size(), 2U);

    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(GetSystemTempFolder()), ElementsAre(testing::StartsWith("ann")));
}

TEST_F(Files, AKilledProcessesScratchBesideDocumentsGoesFromTheFoldersItNotedOrWhereAListingFindsIt) {
    // The child notes the folder where it makes a scratch file and claims a lock file, and makes another scratch in a
    // folder that it does not note, as a process of another user or of an earlier build leaves it; it is then killed.
    // A user's own file with a tilde in its name, and a scratch of a process that runs, stay.
    const std::string noted = home.Path("work/noted"), unnoted = home.Path("work/unnoted");
    Put(noted + "\\.orvane~1-2~ (mine).txt", "the user's");
    Put(unnoted + "\\plan.txt", "plan");
    // `ProcessMark` is called when the name is made, so the child's files bear the child's mark
    // and `running` below bears that of this process, which lets the clean-up tell them apart.
    const auto scratchIn = [](const std::string& folder) {
        return Concat(OnHost(folder), "/.orvane", ProcessMark(), "written");
    };
    const pid_t pid = fork();
    if (pid == 0) {
        NoteScratchIn(OnHost(noted));
        std::ofstream(scratchIn(noted)) << "half";
        std::optional<Claim> claim = Claim::Take(noted + "\\,plan.txt,");
        std::ofstream(scratchIn(unnoted)) << "half";
        // The claim is still held at this point, so its lock file is left behind too. Ending by
        // `SIGTERM` instead shows the parent that the claim failed.
        raise(claim ? SIGKILL : SIGTERM);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    NoteScratchIn(OnHost(noted));
    const std::string running = scratchIn(noted);
    std::ofstream(running) << "being written";
    const std::string journals = home.HostPath("home/scratch");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(journals), {}), 2);
    ASSERT_THAT(Names(noted), testing::SizeIs(5));

    // The next start reads the journals, not the folders that nothing named.
    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(noted),
                testing::UnorderedElementsAre(".orvane~1-2~ (mine).txt", running.substr(running.rfind('/') + 1)));
    EXPECT_THAT(Names(unnoted), testing::SizeIs(2));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(journals), {}), 1) << "only this process's";

    // A listing made for other ends finds what no journal named.
    RemoveScratchOfEndedProcessesAmong(unnoted, Names(unnoted));
    EXPECT_THAT(Names(unnoted), testing::ElementsAre("plan.txt"));
    std::filesystem::remove(running);
}

TEST_F(Files, AProcessThatMovesToAnotherHomeNotesItsScratchInTheJournalsOfEach) {
    // The child leaves scratch in a folder while in this home, and in another once it has moved to a home of its own;
    // it is then killed. Each home's next start finds what was left while the child was in it.
    const std::string here = home.Path("work/here"), there = home.Path("work/there");
    const std::string otherHome = home.HostPath("other");
    for (const std::string& folder : {here, there}) ASSERT_TRUE(files::CreateDirectory(folder));
    const auto leaveScratchIn = [](const std::string& folder) {
        NoteScratchIn(OnHost(folder));
        std::ofstream(Concat(OnHost(folder), "/.orvane", ProcessMark(), "written")) << "half";
    };
    const pid_t pid = fork();
    if (pid == 0) {
        leaveScratchIn(here);
        // The variable changes in the child alone, and `NoteScratchIn` must heed it on the next
        // call, without relying on the home it used before.
        setenv("ORVANE_HOME", otherHome.c_str(), 1);
        leaveScratchIn(there);
        raise(SIGKILL);
    }
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);

    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(here), ElementsAre());
    EXPECT_THAT(Names(there), testing::SizeIs(1)) << "noted in the other home";
    const ScopedEnvironment moved("ORVANE_HOME", otherHome);
    RemoveScratchOfEndedProcesses();
    EXPECT_THAT(Names(there), ElementsAre());
}

TEST(OrvaneHome, IsPrivateEvenWhenItWasThereBefore) {
    const Sandbox sandbox;
    const auto mode = [](const std::string& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & ACCESSPERMS;
    };
    const std::string made = sandbox.HostPath("made"), there = sandbox.HostPath("there");
    ASSERT_EQ(mkdir(there.c_str(), ACCESSPERMS), 0);
    // `mkdir` applies the umask to the mode, so `chmod` is needed to open the folder to all.
    // `host::Home` then has to narrow it to the owner, just as when it makes the folder itself.
    ASSERT_EQ(chmod(there.c_str(), ACCESSPERMS), 0);
    for (const std::string& home : {made, there}) {
        const ScopedEnvironment named("ORVANE_HOME", home);
        EXPECT_EQ(host::Home(), home);
        EXPECT_EQ(mode(home), S_IRWXU) << home;
    }
}

TEST(Patterns, MatchAsOnWindows) {
    // Case is ignored, each `?` takes one character (five for `00001`) and `*` may take none, as
    // the last one in `*0*1.vhq*` does.
    for (const char* pattern : {"*", "*.*", "PRJ*.vhq", "prj?????.*", "*0*1.vhq*"}) {
        EXPECT_TRUE(files::MatchesPattern("prj00001.vhq", pattern)) << pattern;
    }
    // A pattern has to cover the whole name: `*.vh` leaves the `q` over, `prj?.vhq` has one `?`
    // for five digits, and the final `?` of the last pattern finds no character left.
    for (const char* pattern : {"", "*.vh", "prj?.vhq", "*2*", "prj00001.vhq?"}) {
        EXPECT_FALSE(files::MatchesPattern("prj00001.vhq", pattern)) << pattern;
    }
}

}  // namespace
}  // namespace orvane::test
