// Office documents made by LibreOffice, handed between two terminals.

#include <filesystem>

#include "platform/HostPath.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/OfficeDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Adds a way to reach the files in which the repository keeps a document, so that a test can
// damage them. Unlike a fixture with its own SetUp, it leaves the call of Start to each test.
class OfficeVerbs : public TwoTerminals {
protected:
    /// A file in the side folder of a document's archive.
    std::string Stored(const std::string& name, const std::string& file) const {
        // The whole repository is searched, so a caller needs only the document's name; the first
        // folder that matches is taken.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository")))
            if (entry.path().filename() == name + ",v,f") return FromHostPath((entry.path() / file).string());
        // A fatal assertion cannot stand in a function that returns a value, so the test is marked
        // as failed and goes on with an empty path.
        ADD_FAILURE() << "no side folder for " << name;
        return {};
    }
};

TEST_F(OfficeVerbs, AnUntouchedDocumentFollowsTheHeadThroughEveryVerb) {
    Start();
    for (const std::string type : {"docx", "xlsx", "odt"}) {
        const std::string name = "report." + type;
        // The four drafts become 1.0 to 1.3. Joe starts with 1.0 and never edits, so checkout,
        // merge and lock may each replace his copy without being forced.
        const auto drafts = MadeByLibreOffice(type, {{"one"}, {"one", "two"}, {"one", "two", "three"}, {"four"}});
        ann.Write(name, drafts[0]);
        ann.Do({"add", name});
        joe.Do({"checkout", name});
        const auto annChecksIn = [&](const std::string& draft) {
            ann.Do({"lock", name});
            ann.Write(name, draft);
            ann.Do({"checkin", "-m", "next", name});
        };

        annChecksIn(drafts[1]);
        EXPECT_EQ(joe.Do({"status", name}), "Updated\t1.1\t" + name + "\n");
        EXPECT_EQ(joe.Do({"checkout", name}), name + ": checked out 1.1\n");
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both documents, byte for byte,
        // on a failure.
        EXPECT_TRUE(joe.Read(name) == drafts[1]) << name;

        annChecksIn(drafts[2]);
        // With no change of joe's to merge, the verb does a plain check-out.
        EXPECT_EQ(joe.Do({"merge", name}), name + ": checked out 1.2\n");
        EXPECT_TRUE(joe.Read(name) == drafts[2]) << name;

        annChecksIn(drafts[3]);
        EXPECT_EQ(joe.Do({"lock", name}), name + ": locked 1.3\n");
        EXPECT_TRUE(joe.Read(name) == drafts[3]) << name;
        EXPECT_EQ(joe.Do({"status", name}), "Locked\t1.3\t" + name + "\n");
    }
}

TEST_F(OfficeVerbs, ADamagedRevisionIsNamedAndOverwritesNothing) {
    Start();
    for (const std::string type : {"odt", "xlsx"}) {
        const std::string name = "report." + type;
        const auto drafts = MadeByLibreOffice(type, {{"one"}, {"one", "two"}});
        ann.Write(name, drafts[0]);
        ann.Do({"add", name});
        ann.Do({"lock", name});
        ann.Write(name, drafts[1]);
        ann.Do({"checkin", "-m", "next", name});

        const std::string payload = Stored(name, "1.1_4");
        const std::string whole = Content(payload);
        // Only the first third stays, so the file is there but cannot give 1.1 back.
        Put(payload, whole.substr(0, whole.size() / 3));
        // The output file has text beforehand, to show that a refused check-out does not empty or
        // replace it.
        joe.Write("out." + type, "mine");
        EXPECT_THAT(joe.Refused({"checkout", "-r", "1.1", "-o", "out." + type, name}), HasSubstr("1.1"));
        EXPECT_EQ(joe.Read("out." + type), "mine");
        EXPECT_THAT(joe.Refused({"checkout", name}), HasSubstr("1.1"));
        // Joe had no copy yet, and the refusal must not leave a partial one.
        EXPECT_FALSE(files::Exists(joe.Path(name)));

        // Once the bytes are back the same check-out works, so the damage alone caused the
        // refusals and they left nothing in the way.
        Put(payload, whole);
        joe.Do({"checkout", name});
        EXPECT_TRUE(joe.Read(name) == drafts[1]);
    }
}

// A lock on an out-of-date copy that cannot bring the head would let that copy's text be checked in over the head.
TEST_F(OfficeVerbs, ALockThatCannotBringADamagedHeadIsNotKept) {
    Start();
    const std::string name = "report.odt";
    const auto drafts = MadeByLibreOffice("odt", {{"one"}, {"one", "two"}});
    ann.Write(name, drafts[0]);
    ann.Do({"add", name});
    joe.Do({"checkout", name});
    ann.Do({"lock", name});
    ann.Write(name, drafts[1]);
    ann.Do({"checkin", "-m", "next", name});

    const std::string payload = Stored(name, "1.1_4");
    const std::string whole = Content(payload);
    Put(payload, whole.substr(0, whole.size() / 3));
    EXPECT_THAT(joe.Refused({"lock", name}), HasSubstr("1.1"));
    EXPECT_TRUE(joe.Read(name) == drafts[0]);
    // Not locked; and its head cannot be read back, as the status says first.
    EXPECT_EQ(joe.Run({"status", name}).output, "Unknown\t1.1\t" + name + "\n");
    // Cutting ",f\1.1_4" off the end of the path leaves the one that ends in "report.odt,v", the
    // archive itself.
    const std::string archive = payload.substr(0, payload.size() - std::string(",f\\1.1_4").size());
    // rlog reads the locks straight from the archive, where one of joe's would be listed as "joe:"
    // and a revision, so the proof does not rest on orvane's own status.
    EXPECT_THAT(RunProgram({.program = "rlog", .arguments = {"-h", *ToHostPath(archive)}}).output,
                Not(HasSubstr("joe:")));
    // Untouched, it would undo 1.1 all the same.
    EXPECT_THAT(joe.Refused({"checkin", "-m", "mine", name}), HasSubstr("revision 1.1 is newer"));
    // The payload is still cut short, but ann's copy is already 1.1 and no head has to be brought;
    // a lock left by joe would block her here.
    EXPECT_EQ(ann.Do({"lock", name}), name + ": locked 1.1\n");
}

}  // namespace
}  // namespace orvane::test
