/*
 * Checks the names derived from a work file's path: its archive, titles, short names and reply
 * slot, and the order and top folder of a file list. Most of it works on paths alone, and the path
 * rules are tried again after the setup's archive location and suffix change.
 */
#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/FileList.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using Names = TwoWorkstations;

TEST_F(Names, WorkPathsLeadToArchivesAndBack) {
    const auto expectPair = [](const std::string& work, const std::string& archive) {
        EXPECT_EQ(RCSFile::GetRCSName(work), archive);
        EXPECT_EQ(RCSFile::GetWorkName(archive), work);
        EXPECT_TRUE(RCSFile::IsRCSName(archive) && RCSFile::IsInRCSTree(archive)) << archive;
    };
    expectPair(TestRepository::Work("a\\b.txt"), Archive("a\\b.txt"));
    expectPair("D:\\Work\\x.txt", repository.Root("D\\Work\\x.txt,v"));
    EXPECT_EQ(RCSFile::GetWorkName("C:\\Elsewhere\\x.txt,v"), "");
    EXPECT_TRUE(RCSFile("D:\\Work\\x.txt").GetProjectData().IsMasterPrj());

    RCSSetup::TheSetup().repLocation = RepLocation::WorkSubFolder;
    expectPair("C:\\Docs\\a.doc", "C:\\Docs\\RCS\\a.doc,v");
    RCSSetup::TheSetup().sysParam.rcsSuffix.clear();
    expectPair("C:\\Docs\\a.doc", "C:\\Docs\\RCS\\a.doc");
    // With an empty suffix the RCS folder alone must not make a file an archive.
    EXPECT_FALSE(RCSFile::IsRCSName("C:\\Docs\\RCS\\prjprm.stp"));
}

TEST_F(Names, TitlesFitTheirPlaces) {
    const RCSFile report("C:\\Docs\\My Report.docx");
    // Eight letters and three: the blank goes, "MyRepo" leaves room for 12, and docx keeps its
    // last three letters.
    EXPECT_EQ(report.RevShortName("1.12"), "MyRepo12.ocx");
    EXPECT_EQ(report.RevTitle("1.2", false), "Revision 1.2 of My Report.docx");
    EXPECT_EQ(report.RevTitle("1.2", true), "My Report.docx (1.2)");
    EXPECT_TRUE(report.FilterFolder({"c:\\", true}));
    EXPECT_FALSE(report.FilterFolder({"c:\\", false}));

    const std::string name(41, 'x');
    EXPECT_EQ(RCSFile("C:\\" + name).DisplayName(), "C:\\" + name);
    // The 44 characters above fit; with 45, the last 41 follow the dots.
    EXPECT_EQ(RCSFile("C:\\y" + name).DisplayName(), "... " + name);
    EXPECT_FALSE(RCSFile("C:\\" + std::string(250, 'x')).IsFileNameValid(true));
    EXPECT_TRUE(user.Saw(492));
}

TEST_F(Names, AReplySlotIsNamedByTheLastThreeLetters) {
    const std::string stem = R"(\\.\mailslot\orvane\st)";
    EXPECT_EQ(StatusMailslotName("C:\\rep\\report.doc,v"), stem + "cod");
    // Letters are collected from the end, past the suffix, digits and separators: a, then p and e
    // from "rep". The drive letter does not count.
    EXPECT_EQ(StatusMailslotName("C:\\rep\\a1,v"), stem + "ape");
    EXPECT_EQ(StatusMailslotName("C:\\1\\2,v"), stem);
}

TEST_F(Names, AFileListRefusesDuplicatesAndKnowsItsTopFolder) {
    RCSFile deep("C:\\A\\B\\x.txt");
    RCSFile shallow("C:\\A\\y.txt");
    FileList list;
    EXPECT_EQ(list.Add(&deep), 0U);
    EXPECT_FALSE(list.Add(&deep));
    EXPECT_FALSE(list.GetTopFolder().several);
    list.Add(&shallow);
    EXPECT_EQ(list.GetTopFolder().folder, "C:\\A");
    EXPECT_TRUE(list.GetTopFolder().several);
    list.RemoveAt(0);
    EXPECT_EQ(list.Add(&deep), 1U);
}

}  // namespace
}  // namespace orvane::test
