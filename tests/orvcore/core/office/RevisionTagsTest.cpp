/*
 * Checks that revision tags are written into office documents as user fields and come back with
 * each retrieved revision. The first two tests call SetUserFields on bare XML strings; the others
 * send whole documents through a repository, using a fixture whose constructor switches tagging
 * on. LibreOffice both makes the drafts and opens the retrieved revisions, so a real office
 * program judges the result. The last tests cover bytes that are no document at all and a document
 * that still has its lock file.
 */
#include "orvcore/core/office/UserFields.h"
#include "platform/Process.h"
#include "tests/orvcore/core/binary/BinaryDocuments.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Ends just where the declarations are expected, so a test can look for them directly behind this
// text. The body and text elements stay open, so SetUserFields has to manage without their closing
// tags.
const std::string Body = "<office:body><office:text><text:sequence-decls></text:sequence-decls>";

TEST(UserFields, ThePaddingTakesUpChangesWhileItCan) {
    std::string content = Body + "<text:p/>";
    ASSERT_TRUE(SetUserFields(content, {"1.0", "R&D", "today"}));
    EXPECT_THAT(content,
                testing::StartsWith(Body + R"(<text:user-field-decls><text:user-field-decl office:value-type="string" )"
                                           R"(office:string-value="R&amp;D" text:name="RCSAuthor"/>)"));
    // The first write leaves spare room in the content. "R&D" takes 7 characters once escaped and
    // "R&D department" 18, so the longer name uses 11 characters of padding and the shorter one
    // gives room back, while the total length stays the same.
    const std::size_t length = content.size();
    for (const char* user : {"R&D department", "x"}) {
        ASSERT_TRUE(SetUserFields(content, {"1.1", user, "today"}));
        EXPECT_EQ(content.size(), length);
    }
    // This name no longer fits into the padding, so the content has to grow. It grows by 107 - 7 =
    // 100, the difference from the escaped "R&amp;D" of the first write, which means that the new
    // block gets as much padding as the first one had.
    ASSERT_TRUE(SetUserFields(content, {"1.2", std::string(107, 'x'), "today"}));
    EXPECT_EQ(content.size(), length + 100);
}

TEST(UserFields, OtherFieldsSurvive) {
    // This field has RCSRev as its value and as the beginning of its name, so a plain text search
    // for the tag would hit it by mistake. Only an exact match of the name tells the two apart.
    const std::string other = R"(<text:user-field-decl office:string-value="RCSRev" text:name="RCSRevised"/>)";
    std::string content = Concat(Body, R"(<text:user-field-decls><text:user-field-decl text:name="RCSRev" old=""/>)",
                                 other, "</text:user-field-decls>");
    ASSERT_TRUE(SetUserFields(content, {"1.0", "ann", "today"}));
    // The old RCSRev declaration stood in front of the other field. Finding that field right
    // behind the opening tag shows that the old declaration was taken out and that the new ones
    // come later.
    EXPECT_THAT(content, HasSubstr("<text:user-field-decls>" + other));
    EXPECT_THAT(content, Not(HasSubstr("old=")));
}

class RevisionTagsInDocuments : public BinaryDocuments {
protected:
    RevisionTagsInDocuments() {
        SysParam& system = RCSSetup::TheSetup().sysParam;
        system.msWordItgr = system.msExcelItgr = system.OOoItgr = true;
    }

    /// Has LibreOffice convert each document, and answers the results.
    std::vector<std::string> LibreOffice(const std::vector<std::string>& documents, const std::string& from,
                                         const std::string& to) {
        const Scratch folder = Scratch::NewFolder("office");
        // The separate profile keeps the conversion apart from the settings, and from a running
        // LibreOffice, of whoever runs the tests.
        Command command{.program = "soffice",
                        .arguments = {"--headless", "-env:UserInstallation=file://" + repository.HostPath("profile"),
                                      "--convert-to", to, "--outdir", OnHost(folder.Path())}};
        // Files are named by their index, so that one run can convert them all and the results can
        // still be read in the order of the documents. Document 1 goes in as 1.docx and comes out
        // as 1.fodt.
        for (std::size_t n = 0; n < documents.size(); ++n) {
            Put(folder / Concat(std::to_string(n), ".", from), documents[n]);
            command.arguments.push_back(OnHost(folder / Concat(std::to_string(n), ".", from)));
        }
        EXPECT_TRUE(RunProgram(command).Succeeded());
        std::vector<std::string> results;
        for (std::size_t n = 0; n < documents.size(); ++n)
            results.push_back(Content(folder / Concat(std::to_string(n), ".", to)));
        return results;
    }

    /// Draft n as a flat OpenDocument file. A workbook has a sheet for each draft so far.
    static std::string FlatDraft(bool workbook, int n) {
        const std::string kind = workbook ? "spreadsheet" : "text";
        std::string body;
        // Draft n repeats the clauses of the drafts before it: draft 2 holds Clause 0, 1 and 2. In
        // a workbook each clause is a table of its own, and so a sheet.
        for (int i = 0; i <= n; ++i) {
            const std::string text = Concat("<text:p>Clause ", std::to_string(i), " $Id$</text:p>");
            body += workbook ? Concat("<table:table><table:table-row><table:table-cell>", text,
                                      "</table:table-cell></table:table-row></table:table>")
                             : text;
        }
        std::string head = R"(<?xml version="1.0"?><office:document office:version="1.2")";
        for (const char* space : {"office", "text", "table"})
            head += Concat(" xmlns:", space, "=\"urn:oasis:names:tc:opendocument:xmlns:", space, ":1.0\"");
        return Concat(head, " office:mimetype=\"application/vnd.oasis.opendocument.", kind,
                      "\"><office:body><office:", kind, ">", body, "</office:", kind,
                      "></office:body></office:document>");
    }

    // Checks in three drafts on two lines of development, adds a further revision to each line,
    // then retrieves the three and compares them with what the working file held at the time. The
    // file extension decides which flat format is used and how the tag is looked up.
    void TellTheStoryOf(const std::string& name) {
        const std::string type = GetFileExtension(name);
        const bool workbook = type == "xlsx";
        const std::string flat = workbook ? "fods" : "fodt";
        const auto drafts =
            LibreOffice({FlatDraft(workbook, 0), FlatDraft(workbook, 1), FlatDraft(workbook, 2)}, flat, type);

        std::map<std::string, std::pair<int, std::string>> checkedIn;
        ann.Add(name, drafts[0]);
        // The working file is the reference, not the draft, because the tags are written into it
        // on the way in.
        checkedIn["1.0"] = {0, ann.Read(name)};
        ann.Branch("Review", {name});
        ann.CheckIn(name, drafts[1]);
        checkedIn["1.1"] = {1, ann.Read(name)};
        ann.Switch("Review");
        ann.CheckIn(name, drafts[2]);
        checkedIn["1.0.1.1"] = {2, ann.Read(name)};
        // One more on each line, so that all three have to be rebuilt.
        ann.CheckIn(name, drafts[0]);
        ann.Switch("");
        ann.CheckIn(name, drafts[2]);

        std::vector<std::string> retrieved;
        for (const auto& [revision, draft] : checkedIn) {
            retrieved.push_back(ann.Revision(name, revision));
            // The bytes must differ, since an identical package would mean that the revision was
            // stored whole and nothing was rebuilt. What counts is that the unpacked contents
            // agree. Comparing with == inside the macro keeps googletest from printing whole
            // documents on failure.
            EXPECT_FALSE(retrieved.back() == draft.second) << revision << " was kept whole";
            EXPECT_TRUE(WithUnixLineEnds(Unpack(retrieved.back())) == WithUnixLineEnds(Unpack(draft.second)))
                << revision;
        }
        const std::vector<std::string> opened = LibreOffice(retrieved, type, flat);
        auto text = opened.begin();
        for (const auto& [revision, draft] : checkedIn) {
            // The keyword in the text must come back unexpanded; the revision belongs in the
            // fields alone.
            EXPECT_TRUE(Contains(*text, Concat("Clause ", std::to_string(draft.first), " $Id$"))) << revision;
            // In an OpenDocument text the tag is a declared user field with its value in front of
            // the name. The other formats show it as a document property, written with or without
            // a value type.
            const std::string tag = type == "odt" ? Concat("\"", revision, "\" text:name=\"RCSRev\"")
                                                  : Concat("\"RCSRev\" meta:value-type=\"string\">", revision, "<");
            EXPECT_TRUE(Contains(*text, tag) || Contains(*text, Concat("\"RCSRev\">", revision, "<"))) << revision;
            ++text;
        }
        EXPECT_THAT(user.Ids(), ElementsAre());
    }
};

TEST_F(RevisionTagsInDocuments, AWordDocumentComesBackWithItsTags) {
    TellTheStoryOf("contract.docx");
}

TEST_F(RevisionTagsInDocuments, AWorkbookThatGainsSheetsComesBackWithItsTags) {
    TellTheStoryOf("prices.xlsx");
}

TEST_F(RevisionTagsInDocuments, AnOpenDocumentTextComesBackWithItsTags) {
    TellTheStoryOf("contract.odt");
}

TEST_F(RevisionTagsInDocuments, WhatCannotBeTaggedIsCheckedInAsItIs) {
    // Random bytes have no structure to put a field into. The check-in must still succeed and keep
    // each byte, with one message for each file: 84 for the first and 422 for the second. The
    // upper-case extension shows that case doesn't matter.
    const std::string bytes = RandomBytes(2000, 1);
    for (const char* name : {"old.DOC", "old.xls"}) {
        ann.Add(name, bytes);
        EXPECT_TRUE(ann.Revision(name, "1.0") == bytes);
    }
    EXPECT_THAT(user.Ids(), ElementsAre(84, 422));

    ann.Write("broken.odt", bytes);
    ann.Open("broken.odt").MarkRevisionKeyword({});
    EXPECT_TRUE(ann.Read("broken.odt") == bytes);
}

TEST_F(RevisionTagsInDocuments, AnOpenDocumentIsTaggedOnceItIsClosed) {
    // LibreOffice keeps a file of this name beside a document while it's open, and its presence
    // alone stands for an open document here.
    const std::string owner = TestRepository::Work(".~lock.a.odt#");
    ann.Write("a.odt", Pack({{"content.xml", Body}}));
    Put(owner, "ann");
    ann.Open("a.odt").MarkRevisionKeyword("1.7");
    EXPECT_EQ(Unpack(ann.Read("a.odt")).at("content.xml"), Body);

    // The lock file vanishes while the question is on screen. Answering Yes then leads to a new
    // look at the file, which finds the document closed and writes the tag. Each of the two calls
    // asks once, hence 83 twice.
    user.WhenShown(83, [&] { files::Delete(owner); });
    user.Answer(83, Yes);
    ann.Open("a.odt").MarkRevisionKeyword("1.7");
    EXPECT_THAT(Unpack(ann.Read("a.odt")).at("content.xml"), HasSubstr("\"1.7\""));
    EXPECT_THAT(user.Ids(), ElementsAre(83, 83));
}

}  // namespace
}  // namespace orvane::test
