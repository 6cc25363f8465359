// A real full disk under each folder that a binary document or a Word document passes through: the message names the
// disk that is full, calls no revision damaged, and once there is room the same command does its work.

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/OfficeDocuments.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

/// A small file system of its own at a folder, which starts empty and goes with the object. Needs root.
class SmallDisk {
public:
    explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        const ProcessResult mounted =
            RunProgram({.program = "mount", .arguments = {"-t", "tmpfs", "-o", "size=4m", "tmpfs", folder_}});
        EXPECT_EQ(mounted.status, 0) << "a full disk needs root: " << mounted.errors;
    }
    ~SmallDisk() { RunProgram({.program = "umount", .arguments = {"-l", folder_}}); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Takes all its room but `left` bytes.
    void Fill(std::uintmax_t left = 16 * 1024) const {
        const std::uintmax_t free = fs::space(folder_).available;
        std::ofstream(Filler(), std::ios::binary) << std::string(free > left ? free - left : 0, 'x');
    }
    void Free() const { fs::remove(Filler()); }

private:
    std::string Filler() const { return folder_ + "/filler"; }
    std::string folder_;
};

/// A text of numbered lines, each `before`, its number and `after`, of at least `bytes` bytes.
std::string Numbered(std::string_view before, std::string_view after, std::size_t bytes) {
    std::string text;
    for (int line = 1; text.size() < bytes; ++line) text += Concat(before, std::to_string(line), after);
    return text;
}

/// A Word document of some 40 kB, whose parts take some 200 kB unpacked.
std::string Lease() {
    std::mt19937 random(1);
    std::vector<std::string> paragraphs;
    for (int clause = 1; clause <= 1500; ++clause)
        paragraphs.push_back(Concat("Clause ", std::to_string(clause), ": the tenant pays ", std::to_string(random()),
                                    " on day ", std::to_string(random() % 28 + 1), " to account ",
                                    std::to_string(random())));
    return MadeByLibreOffice("docx", {paragraphs}).at(0);
}

enum class Folder { JoesWork, JoesHome, AnnsHome, Repository };

struct Case {
    const char* label;
    Folder full;
    const char* document;
};

const Case Cases[] = {
    {"BinaryCheckOutIntoAFullWorkFolder", Folder::JoesWork, "seal.bin"},
    {"WordCheckOutIntoAFullWorkFolder", Folder::JoesWork, "lease.docx"},
    {"BinaryCheckOutWithTheHomeFull", Folder::JoesHome, "seal.bin"},
    {"WordCheckOutWithTheHomeFull", Folder::JoesHome, "lease.docx"},
    {"BinaryAddWithTheHomeFull", Folder::AnnsHome, "seal.bin"},
    {"WordAddWithTheHomeFull", Folder::AnnsHome, "lease.docx"},
    {"BinaryAddWithTheRepositoryFull", Folder::Repository, "seal.bin"},
    {"WordAddWithTheRepositoryFull", Folder::Repository, "lease.docx"},
};

/// Ann keeps a binary document of 1 MB and a Word document; Joe checks them out. One disk is full.
class FullDisk : public TwoTerminals, public testing::WithParamInterface<Case> {
protected:
    std::string MountPoint(Folder folder) const {
        switch (folder) {
        case Folder::JoesWork: return sandbox.HostPath("joe");
        case Folder::JoesHome: return sandbox.HostPath("homes/joe");
        case Folder::AnnsHome: return sandbox.HostPath("homes/ann");
        case Folder::Repository: return sandbox.HostPath("repository");
        }
        return {};
    }

    /// The folder that the message names: the one that was written to. Archives go where an archive of the same
    /// folder went before.
    std::string Named(Folder folder) const {
        switch (folder) {
        case Folder::JoesWork: return sandbox.HostPath("joe");
        case Folder::JoesHome: return sandbox.HostPath("homes/joe/drive_c/Temp");
        case Folder::AnnsHome: return sandbox.HostPath("homes/ann/drive_c/Temp");
        case Folder::Repository:
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox.HostPath("repository")))
                if (entry.path().filename() == "first.txt,v") return entry.path().parent_path().string();
        }
        return {};
    }
};

TEST_P(FullDisk, TheMessageNamesTheFullDiskAndNothingIsDamaged) {
    const Case& test = GetParam();
    const SmallDisk disk(MountPoint(test.full));
    Start();
    const std::string content = std::string_view(test.document).ends_with(".docx") ? Lease() : RandomBytes(1 << 20, 1);
    ann.Write("first.txt", "first\n");
    ann.Do({"add", "first.txt"});
    ann.Write(test.document, content);

    const bool checksOut = test.full == Folder::JoesWork || test.full == Folder::JoesHome;
    if (checksOut) ann.Do({"add", test.document});
    disk.Fill();
    const Shell& user = checksOut ? joe : ann;
    const Shell::Words command{checksOut ? "checkout" : "add", test.document};
    const ProcessResult result = user.Run(command);
    const std::string expected = checksOut
                                     ? Concat("orvane: ", test.document, ": cannot be retrieved: the disk that holds '",
                                              Named(test.full), "' is full; make room there and check it out again\n")
                                     : Concat("orvane: ", test.document, ": cannot be added: the disk that holds '",
                                              Named(test.full), "' is full; make room there and store it again\n");
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);

    disk.Free();
    EXPECT_EQ(user.Do(command), Concat(test.document, checksOut ? ": checked out 1.0\n" : ": added as 1.0\n"));
    if (!checksOut) {
        EXPECT_EQ(joe.Do({"checkout", test.document}), Concat(test.document, ": checked out 1.0\n"));
    }
    // A Word document is stored part by part, and comes back in other bytes.
    if (!std::string_view(test.document).ends_with(".docx")) {
        EXPECT_EQ(joe.Read(test.document), content);
    }
}

using FullRepository = TwoTerminals;

/// A text's revision goes into its archive whole, but a full disk is told as a binary's is: by the disk, with the way
/// on.
TEST_F(FullRepository, ATextIsRefusedInTheWordsOfABinaryAndTheEditStays) {
    const SmallDisk disk(sandbox.HostPath("repository"));
    Start();
    const std::string terms = Numbered("clause ", " of the terms\n", 600 * 1024);
    ann.Write("terms.txt", terms);
    ann.Do({"add", "terms.txt"});
    ann.Do({"lock", "terms.txt"});
    ann.Write("terms.txt", terms + "signed\n");
    ann.Write("annex.txt", terms);
    disk.Fill();

    std::string archives;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox.HostPath("repository")))
        if (entry.path().filename() == "terms.txt,v") archives = entry.path().parent_path().string();
    const auto refused = [&](std::string_view name, std::string_view done) {
        return Concat("orvane: ", name, ": cannot be ", done, ": the disk that holds '", archives,
                      "' is full; make room there and store it again\n");
    };
    const ProcessResult checkIn = ann.Run({"checkin", "-m", "signed", "terms.txt"});
    EXPECT_EQ(checkIn.errors, refused("terms.txt", "checked in"));
    EXPECT_EQ(checkIn.output, "");
    EXPECT_EQ(checkIn.status, 1);
    const ProcessResult add = ann.Run({"add", "annex.txt"});
    EXPECT_EQ(add.errors, refused("annex.txt", "added"));
    EXPECT_EQ(add.output, "");
    EXPECT_EQ(add.status, 1);
    EXPECT_EQ(ann.Do({"status"}), "Not In Archive\t\tannex.txt\nModified\t1.0\tterms.txt\n");

    disk.Free();
    EXPECT_EQ(ann.Do({"checkin", "-m", "signed", "terms.txt"}), "terms.txt: checked in as 1.1\n");
    EXPECT_EQ(ann.Do({"add", "annex.txt"}), "annex.txt: added as 1.0\n");
    EXPECT_EQ(joe.Do({"checkout", "terms.txt"}), "terms.txt: checked out 1.1\n");
    EXPECT_EQ(joe.Read("terms.txt"), terms + "signed\n");
}

/// A binary of a kind that the repository has not met before adds its kind to the repository's list of file types,
/// which a full disk keeps out too: the list is named, with the disk, and the command that could not save it fails;
/// once there is room, the next command saves it.
TEST_F(FullRepository, AListOfFileTypesThatFindsNoRoomIsNamedAndFailsTheCommand) {
    const SmallDisk disk(sandbox.HostPath("repository"));
    Start();
    ann.Write("seal.bin", RandomBytes(3000, 1));
    disk.Fill(0);
    const std::string list = Concat("orvane: cannot save the setup file ", sandbox.HostPath("repository/VHEXT.stp"),
                                    ": the disk that holds '", sandbox.HostPath("repository"),
                                    "' is full; make room there; it keeps what it held before\n");
    const ProcessResult status = ann.Run({"status"});
    EXPECT_EQ(status.output, "Not In Archive\t\tseal.bin\n");
    EXPECT_EQ(status.errors, list);
    EXPECT_EQ(status.status, 1);
    const ProcessResult add = ann.Run({"add", "seal.bin"});
    EXPECT_EQ(add.output, "");
    EXPECT_EQ(add.errors,
              Concat("orvane: seal.bin: cannot be added: the disk that holds '", sandbox.HostPath("repository/Docs"),
                     "' is full; make room there and store it again\n", list));
    EXPECT_EQ(add.status, 1);

    disk.Free();
    EXPECT_EQ(ann.Do({"status"}), "Not In Archive\t\tseal.bin\n");
    EXPECT_THAT(Content(sandbox.Path("repository\\VHEXT.stp")), testing::HasSubstr("bin"));
    EXPECT_EQ(ann.Do({"add", "seal.bin"}), "seal.bin: added as 1.0\n");
}

using FullHome = TwoTerminals;

/// Where no head can be written out to be compared, the text as the archive stores it tells that the copy is untouched.
TEST_F(FullHome, AStatusCallsNoUntouchedTextEdited) {
    const SmallDisk annsHome(sandbox.HostPath("homes/ann"));
    const SmallDisk joesHome(sandbox.HostPath("homes/joe"));
    Start();
    const std::string notes = Numbered("line ", " of the notes\n", 300 * 1024);
    ann.Write("notes.txt", notes);
    ann.Do({"add", "notes.txt"});
    joesHome.Fill();
    EXPECT_EQ(joe.Do({"checkout", "notes.txt"}), "notes.txt: checked out 1.0\n");
    EXPECT_EQ(joe.Do({"status"}), "Archived\t1.0\tnotes.txt\n");
    joe.Write("notes.txt", notes + "joe's line\n");
    EXPECT_EQ(joe.Do({"status"}), "Modified (Unlocked)\t1.0\tnotes.txt\n");

    ann.Write("more.txt", notes + "more\n");
    annsHome.Fill();
    EXPECT_EQ(ann.Do({"add", "more.txt"}), "more.txt: added as 1.0\n");
    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tmore.txt\nArchived\t1.0\tnotes.txt\n");
}

/// What is known about the files of a work folder is kept in the Orvane home: with its disk full, that disk is named,
/// not the work folder, which has room.
TEST_F(FullHome, WhatIsKnownOfTheFilesNamesTheFullHomeWhenItCannotBeSaved) {
    const SmallDisk joesHome(sandbox.HostPath("homes/joe"));
    Start();
    ann.Write("notes.txt", "notes\n");
    ann.Do({"add", "notes.txt"});
    joesHome.Fill(0);
    const ProcessResult checkout = joe.Run({"checkout", "notes.txt"});
    EXPECT_EQ(checkout.output, "notes.txt: checked out 1.0\n");
    EXPECT_EQ(checkout.errors,
              Concat("orvane: cannot save what is known about the files in ", sandbox.HostPath("joe"),
                     ": the disk that holds '",
                     sandbox.HostPath("homes/joe/drive_c/Local Application Data/Varnholt/Orvane/Records"),
                     "' is full; make room there\n"));
    EXPECT_EQ(checkout.status, 1);
    EXPECT_EQ(joe.Read("notes.txt"), "notes\n");

    joesHome.Free();
    EXPECT_EQ(joe.Do({"status"}), "Archived\t1.0\tnotes.txt\n");
}

INSTANTIATE_TEST_SUITE_P(EachFolder, FullDisk, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

}  // namespace
}  // namespace orvane::test
