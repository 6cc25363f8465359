#include "fuzz/Target.h"
#include "platform/CArchive.h"
#include "tests/support/LegacyFile.h"

namespace orvane::fuzz {
namespace {

std::vector<std::string> binaryFiles;

/// The definition of the repository's project as a build before XML wrote it, with something in every part that the
/// build knew: milestones, users' branches, options, the shadow folder, components and groups.
std::string LegacyDefinition(int build) {
    const auto since = [build](int first) { return build >= first; };
    CArchive archive = CArchive::Storing();
    archive.WriteDword(RCSSetup::BuildToArcVer(build));
    for (const char* text : {"Docs", "\\C\\Work\\Docs", ""}) archive.WriteString(text);
    if (since(201)) archive.WriteInt(static_cast<int>(RepositoryImplementation::LocalRcs));
    archive.WriteString("ann");
    archive.WriteTime(test::LegacyFile::Created);

    if (since(119) && !since(202)) {
        archive.WriteDword(1);
        for (const char* text : {"Beta", "joe"}) archive.WriteString(text);
        for (const std::time_t time : {test::LegacyFile::Created, std::time_t{0}}) archive.WriteTime(time);
        for (const char* text : {"", "second line of work"}) archive.WriteString(text);
        archive.WriteInt(static_cast<int>(MilestoneData::Type::Branch));
        if (since(150)) {
            for (const char* text : {"B_Beta", "Beta.lst"}) archive.WriteString(text);
        }
        if (since(153)) archive.WriteTime(test::LegacyFile::Created);
    }
    if (since(150)) {
        archive.WriteCount(1);
        for (const char* text : {"ann", "Beta"}) archive.WriteString(text);
    }
    if (!since(164)) return archive.Bytes();

    // The options: each one listed, before the record held a mask; afterwards those of the mask's bits.
    constexpr std::uint32_t Options = 0b110'0100'0011;
    constexpr int AllOptions = 11;
    archive.WriteDword(Options);
    for (int bit = 0; bit < AllOptions; ++bit) {
        if (!since(165) || (Options >> bit & 1) != 0) archive.WriteInt(1);
    }
    if (since(166) && !since(201)) archive.WriteInt(static_cast<int>(RepositoryImplementation::LocalRcs));
    archive.WriteString("The plan");
    if (since(171)) {
        archive.WriteString("C:\\Shadow\\Docs");
        archive.WriteInt(static_cast<int>(WorkFileHandling::ShadowLink));
        if (since(173)) {
            archive.WriteBool(true);
            archive.WriteBool(true);
            archive.WriteInt(0);
        }
    }
    archive.WriteDword(1);
    archive.WriteString("Lib");
    archive.WriteInt(0);
    if (since(165)) {
        if (!since(203)) {
            archive.WriteDword(1);
            archive.WriteString("Editors");
            archive.WriteDword(0xFFFF);
            if (since(200)) archive.WriteDword(0xFF);
            archive.WriteStringArray({"ann", "joe"});
        }
        archive.WriteBytes(std::string(8, '\0'));
    }
    return archive.Bytes();
}

}  // namespace

/// The first byte of an input chooses the binary file that the rest replaces: the setup or the project's definition.
std::vector<std::string> Seeds() {
    binaryFiles = {Repository().Root("ORVANE.stp"), Repository().Root("prj00001.vhq")};
    std::vector<std::string> seeds;
    for (const int build : {76, 130, 165, 204, 285}) seeds.push_back(Choosing(0, test::LegacyFile(build).Bytes()));
    for (const int build : {118, 152, 164, 170, 200, 203}) seeds.push_back(Choosing(1, LegacyDefinition(build)));
    return seeds;
}

void Feed(std::string_view bytes) {
    LoadWithOneOf(binaryFiles, bytes);
}

}  // namespace orvane::fuzz
