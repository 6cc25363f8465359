// Documents made by LibreOffice, in every store mode: an untouched one stays untouched when others check in, and a
// damaged revision never passes for the document.

#include "tests/support/OfficeDocuments.h"

#include <functional>
#include <map>

#include "orvcore/core/binary/BodyParts.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "tests/orvcore/core/binary/BinaryDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

// The name does double duty: its extension picks the format LibreOffice writes and the file type
// whose store mode is set.
struct Case {
    BinFilesMode mode;
    const char* name;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter of a failing
// case.
void PrintTo(const Case& value, std::ostream* out) {
    *out << value.name << " in mode " << static_cast<int>(value.mode);
}

class OfficeDocuments : public BinaryDocuments, public testing::WithParamInterface<Case> {
protected:
    // The mode must be in place before a test adds its document, because revisions are stored in
    // the mode that holds when they are checked in.
    OfficeDocuments() { StoreAs(Type(), GetParam().mode); }

    static std::string Name() { return GetParam().name; }
    static std::string Type() { return GetFileExtension(GetParam().name); }
    // For revision 1.1 in mode 4 this is the file 1.1_4 in the document's side folder.
    std::string Payload(std::string_view revision) const {
        return Side(Name(), Concat(revision, "_", std::to_string(static_cast<int>(GetParam().mode))));
    }

    // Each draft repeats the clauses of the one before and adds one, so neighbours share most of
    // their content but are never equal.
    static std::vector<std::string> Drafts() {
        return MadeByLibreOffice(Type(),
                                 {{"Clause 0"}, {"Clause 0", "Clause 1"}, {"Clause 0", "Clause 1", "Clause 2"}});
    }

    /// The document with the bytes of one entry changed, and every other entry as it was.
    static std::string WithEntry(const std::string& document, const std::string& entry, const std::string& bytes) {
        // The change is made in a scratch file, so the caller's document stays as it is. An entry
        // the package does not have yet is added, which the edit with extra.txt relies on.
        const Scratch zip = Scratch::NewFile("test");
        Put(zip.Path(), document);
        EXPECT_TRUE(WriteZipEntries(zip.Path(), {{entry, bytes}})) << entry;
        return Content(zip.Path());
    }
};

// The first three modes get one document type each. The last one takes packages apart, and which
// parts count as body depends on the type, so it runs with all three.
INSTANTIATE_TEST_SUITE_P(Each, OfficeDocuments,
                         testing::Values(Case{BinFilesMode::StoreCompleteRevision, "plan.docx"},
                                         Case{BinFilesMode::StoreZippedRevision, "sums.xlsx"},
                                         Case{BinFilesMode::StoreZippedDelta, "lease.odt"},
                                         Case{BinFilesMode::StoreZippedXmlsDelta, "plan.docx"},
                                         Case{BinFilesMode::StoreZippedXmlsDelta, "sums.xlsx"},
                                         Case{BinFilesMode::StoreZippedXmlsDelta, "lease.odt"}));

// Joe keeps the first draft while Ann checks in the second. His file is then out of date but not
// edited, and the two must not be confused: an edit would stand in the way of replacing it.
TEST_P(OfficeDocuments, AnUntouchedDocumentIsNoEditWhenOthersCheckIn) {
    const std::vector<std::string> drafts = Drafts();
    ann.Add(Name(), drafts[0]);
    joe.Retrieve(Name());
    ann.CheckIn(Name(), drafts[1]);
    EXPECT_EQ(joe.Status(Name()), "Updated");
    EXPECT_FALSE(joe.Open(Name()).WorkFileHasEdits());

    // The revision as the store rebuilds it holds the same parts, whatever its bytes.
    joe.Write(Name(), joe.Revision(Name(), "1.0"));
    EXPECT_FALSE(joe.Open(Name()).WorkFileHasEdits());

    const Parts parts = Unpack(drafts[0]);
    const auto body = std::ranges::find_if(parts, [](const auto& part) {
        return IsSpecialXmlBodyFile(part.first, Type()) && Contains(part.second, "Clause 0");
    });
    // Empty parts are passed over because a byte of the chosen part is changed below, and back()
    // needs a string that is not empty.
    const auto other = std::ranges::find_if(
        parts, [](const auto& part) { return !IsSpecialXmlBodyFile(part.first, Type()) && !part.second.empty(); });
    // In a workbook the cell text may sit outside the body parts, so finding no match is accepted
    // for xlsx alone.
    ASSERT_TRUE(body != parts.end() || Type() == "xlsx");
    ASSERT_NE(other, parts.end());
    std::string otherBytes = other->second;
    // Flipping the lowest bit of the last byte keeps the length, so a comparison by size would
    // miss this edit.
    otherBytes.back() ^= 1;
    std::vector<std::string> edits{drafts[2], WithEntry(drafts[0], "extra.txt", "x"),
                                   WithEntry(drafts[0], other->first, otherBytes)};
    // "Clause 0" becomes "Clause 7", again with no change in length, this time inside a body part.
    if (body != parts.end()) edits.push_back(WithEntry(drafts[0], body->first, ReplaceAll(body->second, "0", "7")));
    for (const std::string& edit : edits) {
        joe.Write(Name(), edit);
        EXPECT_TRUE(joe.Open(Name()).WorkFileHasEdits()) << "edit " << &edit - edits.data();
    }

    // With the first draft back in place there is no edit to protect, so taking the lock may
    // replace the file with the newest revision.
    joe.Write(Name(), drafts[0]);
    joe.Lock(Name());
    EXPECT_TRUE(joe.Read(Name()) == drafts[1]);
    EXPECT_EQ(joe.Status(Name()), "Locked");
    EXPECT_THAT(StockRlog(Name()), HasSubstr("locked by: joe"));
}

TEST_P(OfficeDocuments, ADamagedRevisionFailsByNameAndWritesNothing) {
    const std::vector<std::string> drafts = Drafts();
    ann.Add(Name(), drafts[0]);
    ann.CheckIn(Name(), drafts[1]);
    const std::string whole = Content(Payload("1.1"));
    // Two thirds of the payload are lost while its record stays, so the check-outs below have to
    // notice the damage from the content.
    Put(Payload("1.1"), whole.substr(0, whole.size() / 3));

    // Out of the way of the drive C: of each workstation.
    const std::string out = FromHostPath(repository.HostPath("elsewhere/out." + Type()));
    // The target already has content of its own, which shows whether a failing check-out touches
    // the file before it has the revision whole.
    Put(out, "mine");
    EXPECT_EQ(joe.Open(Name()).CheckOut({.revision = "1.1", .outFile = out}), Failure);
    EXPECT_EQ(Content(out), "mine");
    EXPECT_THAT(user.Transcript(), HasSubstr("1.1"));

    // Joe has no work file yet, so a failed retrieval must not leave a partial one behind.
    EXPECT_EQ(joe.Open(Name()).RetrieveHeadRevision(), Failure);
    EXPECT_FALSE(files::Exists(joe.Open(Name()).WorkFileName()));

    // Whose work file holds the revision whole is not told of edits, even with no copy of the head at hand.
    ann.Open(Name()).InvalidateCache();
    // The new file time keeps the status from resting on a time stamp that still matches.
    ASSERT_TRUE(files::Touch(ann.Open(Name()).WorkFileName()));
    ann.Open(Name()).UpdateStatus(false);
    EXPECT_EQ(ann.Status(Name()), "Archived");
    EXPECT_FALSE(ann.Open(Name()).WorkFileHasEdits());

    // The whole copy comes back, and with it the revision.
    Put(Payload("1.1"), whole);
    joe.Retrieve(Name());
    EXPECT_TRUE(joe.Read(Name()) == drafts[1]);
}

// Revisions stored before records were kept: a package rebuilt from its parts still knows the document by them.
TEST_P(OfficeDocuments, AnUntouchedDocumentIsNoEditWithoutRecordsToo) {
    const std::vector<std::string> drafts = Drafts();
    ann.Add(Name(), drafts[0]);
    joe.Retrieve(Name());
    ann.CheckIn(Name(), drafts[1]);
    // Snapshot returns a map of its own, so files can be deleted while the loop runs over it.
    for (const auto& [path, bytes] : Snapshot(Side(Name()))) {
        if (path.ends_with(".sum")) {
            ASSERT_TRUE(ForceDeleteFile(path));
        }
    }

    EXPECT_FALSE(joe.Open(Name()).WorkFileHasEdits());
    joe.Write(Name(), joe.Revision(Name(), "1.0"));
    EXPECT_FALSE(joe.Open(Name()).WorkFileHasEdits());
    // A real edit must still be noticed without records, or the checks above would pass for a test
    // that reports no edits at all.
    joe.Write(Name(), drafts[2]);
    EXPECT_TRUE(joe.Open(Name()).WorkFileHasEdits());
    joe.Write(Name(), drafts[0]);
    joe.Lock(Name());
    EXPECT_TRUE(joe.Read(Name()) == drafts[1]);
}

// Where a new revision is stored as the difference to the last, a damaged last one holds it back, and says so.
TEST_P(OfficeDocuments, ACheckInThatBuildsOnADamagedRevisionNamesIt) {
    const std::vector<std::string> drafts = Drafts();
    ann.Add(Name(), drafts[0]);
    ann.CheckIn(Name(), drafts[1]);
    ann.Lock(Name());
    const std::string whole = Content(Payload("1.1"));
    Put(Payload("1.1"), whole.substr(0, whole.size() / 3));
    ann.Write(Name(), drafts[2]);

    // Modes 3 and 4 store differences and need the last revision to make them. Modes 1 and 2 store
    // each revision whole, so there the check-in succeeds and the test ends.
    const bool buildsOnLast = GetParam().mode >= StoreZippedDelta;
    EXPECT_EQ(ann.Open(Name()).CheckIn({}), buildsOnLast ? Failure : Success);
    if (!buildsOnLast) return;
    EXPECT_THAT(user.Transcript(), HasSubstr("revision 1.1, on which it builds, cannot be read back whole"));
    // The refused check-in adds no revision and keeps Ann's text in the work file, so the same
    // check-in can be repeated once the payload is back.
    EXPECT_THAT(StockRlog(Name()), HasSubstr("head: 1.1\n"));
    EXPECT_TRUE(ann.Read(Name()) == drafts[2]);

    Put(Payload("1.1"), whole);
    EXPECT_EQ(ann.Open(Name()).CheckIn({}), Success);
    EXPECT_TRUE(ann.Revision(Name(), "1.2") == drafts[2]);
    // Now that 1.2 is the newest, 1.1 is rebuilt from stored differences, so its XML may differ
    // from the draft in line ends.
    EXPECT_TRUE(WithUnixLineEnds(Unpack(ann.Revision(Name(), "1.1"))) == WithUnixLineEnds(Unpack(drafts[1])));
}

// A record vouches for its revision only while it is whole: one that is cut short or damaged counts as none.
TEST_P(OfficeDocuments, ARecordThatIsCutOrDamagedCountsAsNone) {
    const std::vector<std::string> drafts = Drafts();
    ann.Add(Name(), drafts[0]);
    ann.CheckIn(Name(), drafts[1]);
    // The whole records are kept here so that each round damages a fresh copy and the damages do
    // not add up.
    const std::map<std::string, std::string> records{{"1.0", Content(Side(Name(), "1.0.sum"))},
                                                     {"1.1", Content(Side(Name(), "1.1.sum"))}};
    // Gives the first `count` lines with their line feeds: for "a\nb\nc\n" and 2, `end` moves to 1
    // and then 3, and the result is "a\nb\n". A text with fewer lines comes back whole.
    const auto firstLines = [](const std::string& text, std::size_t count) {
        std::size_t end = 0;
        while (count-- > 0 && end != text.npos) end = text.find('\n', end + 1);
        return text.substr(0, end == text.npos ? text.npos : end + 1);
    };
    // In turn: cut after two lines, cut after three, cut inside the digest, one wrong digit in the
    // digest, and an empty record.
    const std::vector<std::function<std::string(const std::string&)>> damages{
        [&](const std::string& text) { return firstLines(text, 2); },
        [&](const std::string& text) { return firstLines(text, 3); },
        [](const std::string& text) { return text.substr(0, text.find("digest") + 20); },
        [](const std::string& text) {
            std::string changed = text;
            // "digest" has six characters and one separator follows, so offset 7 is the first
            // digit. The swap below gives a different digit whatever stood there.
            char& digit = changed[changed.find("digest") + 7];
            digit = digit == '0' ? '1' : '0';
            return changed;
        },
        [](const std::string&) { return std::string(); },
    };

    for (const auto& damage : damages) {
        for (const auto& [revision, record] : records) Put(Side(Name(), revision + ".sum"), damage(record));
        for (const auto& [revision, record] : records) {
            const std::string back = joe.Revision(Name(), revision);
            // The comparison serves as the index: false picks draft 0 for revision 1.0, true picks
            // draft 1 for 1.1.
            EXPECT_TRUE(WithUnixLineEnds(Unpack(back)) == WithUnixLineEnds(Unpack(drafts[revision == "1.1"])))
                << revision << " with the record\n"
                << damage(record);
        }
        joe.Retrieve(Name());
        EXPECT_FALSE(joe.Open(Name()).WorkFileHasEdits());
    }
    // A bad record must not be mistaken for a bad revision, so no message about unreadable
    // revisions may have appeared in any round.
    EXPECT_THAT(user.Transcript(), testing::Not(HasSubstr("cannot be read back")));
}

// The zip's directory still records what the part held, so only its bytes can tell.
TEST_F(BinaryDocuments, ADamagedPartOfAStoredPackageIsCaught) {
    const std::string name = "lease.odt";
    StoreAs("odt", StoreZippedXmlsDelta);
    const std::vector<std::string> drafts = MadeByLibreOffice("odt", {{"one"}, {"one", "two"}});
    ann.Add(name, drafts[0]);
    ann.CheckIn(name, drafts[1]);
    const std::string payload = Side(name, "1.1_4");
    std::string bytes = Content(payload);
    // The newest revision is stored as the document's own bytes, so the search below runs over the
    // zip file itself.
    ASSERT_TRUE(bytes == drafts[1]);
    // OpenDocument keeps its mimetype entry uncompressed, which is why the text can be found in
    // the raw bytes.
    const std::size_t stored = bytes.find("application/vnd.oasis.opendocument.text");
    ASSERT_NE(stored, std::string::npos);
    bytes[stored] = 'X';
    Put(payload, bytes);

    EXPECT_TRUE(joe.Revision(name, "1.1") == "<no such revision>");
    EXPECT_THAT(user.Transcript(), HasSubstr("1.1"));
}

TEST_F(BinaryDocuments, ADamagedTextArchiveOfAPackageIsCaught) {
    for (const std::string name : {"plan.docx", "sums.xlsx", "lease.odt"}) {
        const std::vector<std::string> drafts = MadeByLibreOffice(GetFileExtension(name), {{"one"}, {"one", "two"}});
        ann.Add(name, drafts[0]);
        ann.CheckIn(name, drafts[1]);
        // Reading 1.0 before the damage shows that the failure below comes from the changed
        // archives and nothing else.
        const std::string rebuilt = ann.Revision(name, "1.0");
        ASSERT_TRUE(WithUnixLineEnds(Unpack(rebuilt)) == WithUnixLineEnds(Unpack(drafts[0]))) << name;

        // Each body part's archive keeps its own text, and stock co reads it: a change there is no damage it sees.
        bool changed = false;
        for (const auto& [path, bytes] : Snapshot(Side(name))) {
            if (!path.ends_with(",x")) continue;
            ASSERT_TRUE(RunProgram({.program = "co", .arguments = {"-q", "-x,x", "-p1.0", OnHost(path)}}).Succeeded())
                << path;
            // The replacement has the same length and leaves the archive's structure alone, so co
            // still reads it and just the rebuilt text is wrong.
            Put(path, ReplaceAll(bytes, "xmlns", "xmlnz"));
            changed = true;
        }
        // Without this check the test would prove nothing for a document that has no text
        // archives.
        ASSERT_TRUE(changed) << name;
        EXPECT_EQ(ann.Revision(name, "1.0"), "<no such revision>") << name;
        EXPECT_THAT(user.Transcript(), HasSubstr("1.0")) << name;
        // The next document is checked for "1.0" too, and a message left over from this one would
        // satisfy it.
        user.Clear();
    }
}

}  // namespace
}  // namespace orvane::test
