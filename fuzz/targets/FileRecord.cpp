#include <filesystem>
#include <fstream>

#include "fuzz/Target.h"
#include "platform/CArchive.h"
#include "platform/HostPath.h"
#include "programs/orvane/FolderRecords.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::fuzz {
namespace {

/// The host path of the file in which the command line keeps the records of the project's work root.
std::filesystem::path recordsFile;

std::filesystem::path FindRecordsFile() {
    const std::filesystem::path records = ToHostPath(RCSSetup::GetLocalDataPath() + "Records").value();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(records)) {
        if (entry.path().filename() == ",records") return entry.path();
    }
    throw std::runtime_error("the command line saved no records");
}

}  // namespace

/// The bytes serve as one file's record, and as the records of a work folder that the command line keeps.
std::vector<std::string> Seeds() {
    constexpr std::uint32_t Version = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());
    test::Workstation ann(Repository(), "ann");
    ann.Add("plan.txt", "one\r\n");
    CArchive archive = CArchive::Storing();
    archive.WriteDword(Version);
    ann.Open("plan.txt").Serialize(archive, Version);

    cli::FolderRecords folder(test::TestRepository::WorkRoot);
    folder.Keep(ann.Open("plan.txt"));
    if (!folder.Save()) throw std::runtime_error("the records cannot be saved");
    recordsFile = FindRecordsFile();
    return {archive.Bytes(), test::Content(FromHostPath(recordsFile.string()))};
}

void Feed(std::string_view bytes) {
    try {
        CArchive archive = CArchive::Loading(std::string(bytes));
        RCSFile file;
        file.Serialize(archive, archive.ReadDword());
        file.GetStatus();
        file.GetDisplayStatus();
    } catch (const CArchiveException&) {
    }

    std::ofstream(recordsFile, std::ios::binary | std::ios::trunc) << bytes;
    if (auto file = cli::FolderRecords(test::TestRepository::WorkRoot).Restore(test::TestRepository::Work("plan.txt")))
        file->GetStatus();
}

}  // namespace orvane::fuzz
