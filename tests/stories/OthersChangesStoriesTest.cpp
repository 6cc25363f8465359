// What others did to a document, told at the workstation where a copy of it still holds edits, and followed by a
// check-out of the folder: on a local repository, on CVS and on FTP alike.

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/stories/EachRepository.h"
#include "tests/support/OfficeDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class OthersChanges : public EachRepository {
protected:
    /// Ann adds documents of these names and texts, and Joe checks them out.
    void AddedAndCheckedOut(const std::vector<std::pair<std::string, std::string>>& documents) {
        for (const auto& [name, text] : documents) ann.Write(name, text);
        ann.Do({"add", "."});
        joe.Do({"checkout", "."});
    }
};

TEST_P(OthersChanges, AnEditedCopyOfAnOlderRevisionSaysSoInEveryStatus) {
    ann.Write("lease.txt", "rent 900\n-\none year\n");
    EXPECT_EQ(ann.Do({"add", "lease.txt"}), "lease.txt: added as " + First() + "\n");
    EXPECT_EQ(ann.Do({"lock", "lease.txt"}), "lease.txt: locked " + First() + "\n");
    ann.Write("lease.txt", "rent 950\n-\none year\n");
    EXPECT_EQ(ann.Do({"checkin", "-m", "raise", "lease.txt"}), "lease.txt: checked in as " + Second() + "\n");

    joe.Do({"checkout", "-r", First(), "lease.txt"});
    EXPECT_EQ(joe.Do({"status"}), "Updated\t" + Second() + "\tlease.txt\n");
    joe.Write("lease.txt", "rent 900\n-\ntwo years\n");
    const std::string edited = "Updated; edited\t" + Second() + "\tlease.txt\n";
    EXPECT_EQ(joe.Do({"status"}), edited);
    EXPECT_EQ(joe.Do({"status", "lease.txt"}), edited);
    // The status says what lock and check-in then find.
    const std::string older = Concat("orvane: lease.txt: has changes, but revision ", Second(),
                                     " is newer than what they were made to; merge them into it with 'orvane merge "
                                     "lease.txt', or discard them with 'checkout -f'\n");
    EXPECT_EQ(joe.Refused({"lock", "lease.txt"}), older);
    EXPECT_EQ(joe.Refused({"checkin", "-m", "two years", "lease.txt"}), older);
    // Bringing the head meets them too, and is told the same way on.
    for (const char* named : {".", "lease.txt"}) {
        const ProcessResult checkout = joe.Run({"checkout", named});
        EXPECT_EQ(checkout.output, "");
        EXPECT_EQ(checkout.errors, older);
        EXPECT_EQ(checkout.status, 1);
    }
    ann.Do({"lock", "lease.txt"});
    EXPECT_EQ(joe.Do({"status"}), "Updated; edited; Blocked by ann\t" + Second() + "\tlease.txt\n");
    ann.Do({"unlock", "lease.txt"});

    EXPECT_EQ(joe.Do({"merge", "lease.txt"}), "lease.txt: merged " + Second() + "\n");
    EXPECT_EQ(joe.Read("lease.txt"), "rent 950\n-\ntwo years\n");
    EXPECT_EQ(joe.Do({"status"}), "Modified (Unlocked)\t" + Second() + "\tlease.txt\n");
    EXPECT_THAT(joe.Do({"checkin", "-m", "two years", "lease.txt"}), HasSubstr("checked in as"));
    EXPECT_THAT(StockRlog("lease.txt"), HasSubstr("two years"));
}

TEST_P(OthersChanges, AnEditedCopyOfARenamedDocumentIsToldWhereItWentAndKept) {
    AddedAndCheckedOut({{"a.txt", "one\n"}});
    EXPECT_EQ(ann.Do({"rename", "a.txt", "b.txt"}), "a.txt: renamed to b.txt\n");
    joe.Write("a.txt", "one\nmine\n");

    EXPECT_EQ(joe.Do({"status"}),
              Concat("Deleted; renamed to b.txt; edited\t", Second(), "\ta.txt\nNew\t", First(), "\tb.txt\n"));
    const std::string refusal =
        "orvane: a.txt: renamed to b.txt, and the changes here are not checked in; they stay here: make them in b.txt "
        "('orvane checkout b.txt' brings it) and check that in; then 'orvane remove -f a.txt' deletes this copy\n";
    for (const Person::Words& words :
         {Person::Words{"checkin", "-m", "mine", "a.txt"}, {"lock", "a.txt"}, {"checkout", "a.txt"}}) {
        EXPECT_EQ(joe.Refused(words), refusal) << words.front();
    }
    // Nor does a removal take the edits unasked, nor an add make a second document of them: the document lives on.
    EXPECT_EQ(joe.Refused({"remove", "a.txt"}), refusal);
    EXPECT_EQ(joe.Refused({"add", "a.txt"}), refusal);
    // The edits to carry over can be seen, against the revision that the copy was made from.
    const ProcessResult edits = joe.Run({"diff", "a.txt"});
    EXPECT_EQ(edits.output, "1a2\n> mine\n");
    EXPECT_EQ(edits.errors, "");
    EXPECT_EQ(edits.status, 1);
    EXPECT_EQ(joe.Do({"checkout", "."}), refusal.substr(8) + "b.txt: checked out " + First() + "\n");
    EXPECT_EQ(joe.Read("a.txt"), "one\nmine\n");

    // The log names the new document as the user does, and so does what is stored; an FTP server keeps its own name.
    const std::string log = joe.Do({"log", "a.txt"});
    EXPECT_THAT(log, HasSubstr(GetParam() == RepositoryKind::Cvs ? "    Renamed to b.txt\n"
                                                                 : "    Outdated (renamed to 'b.txt').\n"));
    EXPECT_THAT(log, Not(HasSubstr(":\\")));
    EXPECT_THAT(log, Not(HasSubstr(",v")));
    const std::string stored = GetParam() == RepositoryKind::Cvs   ? "Renamed to b.txt\n"
                               : GetParam() == RepositoryKind::Ftp ? "Outdated (renamed to 'b.txt.ORV').\n"
                                                                   : "Outdated (renamed to 'b.txt').\n";
    EXPECT_THAT(StockRlog("a.txt"), HasSubstr(stored));

    // Carried over by hand, the edits go in under the new name, and the old copy goes when the user says so.
    joe.Do({"lock", "b.txt"});
    joe.Write("b.txt", joe.Read("a.txt"));
    EXPECT_EQ(joe.Do({"checkin", "-m", "mine", "b.txt"}), "b.txt: checked in as " + Second() + "\n");
    EXPECT_EQ(joe.Refused({"unlock", "a.txt"}), refusal);
    EXPECT_EQ(joe.Do({"checkout", "."}), refusal.substr(8));
    const ProcessResult discarded = joe.Run({"remove", "-f", "a.txt"});
    EXPECT_EQ(discarded.output, "a.txt: renamed to b.txt by ann; the copy here went, with the changes that it held\n");
    EXPECT_EQ(discarded.errors, "");
    EXPECT_EQ(discarded.status, 0);
    EXPECT_FALSE(joe.Has("a.txt"));
    EXPECT_EQ(joe.Do({"checkout", "."}), "");
    EXPECT_EQ(joe.Do({"status"}), "Archived\t" + Second() + "\tb.txt\n");
    EXPECT_EQ(ann.Do({"status"}), "Updated\t" + Second() + "\tb.txt\n");
}

TEST_P(OthersChanges, ACheckOutOfTheFolderFollowsRemovalsAndRenamesAndKeepsEdits) {
    AddedAndCheckedOut({{"a.txt", "a.txt\n"}, {"c.txt", "c.txt\n"}, {"d.txt", "d.txt\n"}, {"keep.txt", "keep.txt\n"}});
    EXPECT_EQ(ann.Do({"rename", "a.txt", "sub/b.txt"}), "a.txt: renamed to sub/b.txt\n");
    EXPECT_EQ(ann.Do({"remove", "c.txt"}), "c.txt: removed\n");
    EXPECT_EQ(ann.Do({"remove", "d.txt"}), "d.txt: removed\n");
    joe.Write("d.txt", "d.txt\nmine\n");
    const std::string dead = Second();

    EXPECT_EQ(joe.Do({"status"}), Concat("Deleted; renamed to sub/b.txt\t", dead, "\ta.txt\n",  //
                                         "Deleted\t", dead, "\tc.txt\n",                        //
                                         "Deleted; edited\t", dead, "\td.txt\n",                //
                                         "Archived\t", First(), "\tkeep.txt\n",                 //
                                         "New\t", First(), "\tsub/b.txt\n"));
    EXPECT_EQ(joe.Do({"checkout", "."}),
              Concat("a.txt: renamed to sub/b.txt; the copy here went with it\n",
                     "c.txt: removed; the copy here went with it\n",
                     "d.txt: removed, and the changes here are not checked in; they stay here: 'orvane add d.txt' "
                     "restores it with them, and 'orvane remove -f d.txt' discards them\n",
                     "sub/b.txt: checked out ", First(), "\n"));
    EXPECT_FALSE(joe.Has("a.txt"));
    EXPECT_FALSE(joe.Has("c.txt"));
    EXPECT_EQ(joe.Read("d.txt"), "d.txt\nmine\n");
    EXPECT_EQ(joe.Read("sub/b.txt"), "a.txt\n");

    // Nothing more is said of what is gone from here, unless it is asked for by name.
    const std::string after = Concat("Deleted; edited\t", dead, "\td.txt\n", "Archived\t", First(), "\tkeep.txt\n",
                                     "Archived\t", First(), "\tsub/b.txt\n");
    EXPECT_EQ(joe.Do({"status"}), after);
    EXPECT_EQ(joe.Do({"checkout", "."}), Concat("d.txt: removed, and the changes here are not checked in; they stay "
                                                "here: 'orvane add d.txt' restores it with them, and 'orvane remove -f "
                                                "d.txt' discards them\n"));
    EXPECT_EQ(joe.Do({"status", "c.txt"}), Concat("Deleted\t", dead, "\tc.txt\n"));
    EXPECT_EQ(ann.Do({"status"}),
              Concat("Archived\t", First(), "\tkeep.txt\n", "Archived\t", First(), "\tsub/b.txt\n"));

    // The edits come back with the document.
    EXPECT_THAT(joe.Do({"add", "d.txt"}), HasSubstr("d.txt: restored as "));
    EXPECT_THAT(StockRlog("d.txt"), HasSubstr("state: Exp"));
}

// A file of the user's own under the name that another workstation gave a document is not a copy of the document: no
// verb takes it for one, and a check-out of the folder keeps both it and the old copy until it is moved aside.
TEST_P(OthersChanges, AFileOfOnesOwnUnderARenamedDocumentsNewNameIsNotTakenForItsCopy) {
    AddedAndCheckedOut({{"x1.txt", "ann's text\n"}});
    EXPECT_EQ(ann.Do({"rename", "x1.txt", "y1.txt"}), "x1.txt: renamed to y1.txt\n");
    joe.Write("y1.txt", "joe's own notes\n");

    EXPECT_EQ(joe.Do({"status"}), Concat("Deleted; renamed to y1.txt\t", Second(), "\tx1.txt\n",  //
                                         "New; in the way\t", First(), "\ty1.txt\n"));
    const std::string inTheWay =
        "orvane: y1.txt: is in the way of the document of this name: it was never checked out here, so it is not "
        "taken for a copy of it; move it aside, and 'orvane checkout y1.txt' brings the document\n";
    for (const Person::Words& words : {Person::Words{"lock", "y1.txt"},
                                       {"checkout", "y1.txt"},
                                       {"checkout", "-r", First(), "y1.txt"},
                                       {"merge", "y1.txt"},
                                       {"rename", "y1.txt", "z1.txt"},
                                       {"remove", "-f", "y1.txt"},
                                       {"add", "y1.txt"}}) {
        EXPECT_EQ(joe.Refused(words), inTheWay) << Join(words, " ");
    }
    EXPECT_EQ(joe.Refused({"checkin", "-m", "notes", "y1.txt"}),
              inTheWay.substr(0, inTheWay.size() - 1) + ", or store it over the document with 'checkin -f'\n");
    // Trouble, to diff, as to the stock program.
    const ProcessResult diff = joe.Run({"diff", "y1.txt"});
    EXPECT_EQ(diff.output, "");
    EXPECT_EQ(diff.errors, inTheWay);
    EXPECT_EQ(diff.status, 2);
    const ProcessResult checkout = joe.Run({"checkout", "."});
    EXPECT_EQ(checkout.output,
              "x1.txt: renamed to y1.txt, but y1.txt here is another file, in the way; the copy here stays until that "
              "file is moved aside\n");
    EXPECT_EQ(checkout.errors, inTheWay);
    EXPECT_EQ(checkout.status, 1);
    EXPECT_EQ(joe.Read("y1.txt"), "joe's own notes\n");
    EXPECT_EQ(joe.Read("x1.txt"), "ann's text\n");
    EXPECT_THAT(StockRlog("y1.txt"), Not(HasSubstr("author: joe")));

    // Moved aside, it makes way for the document.
    ASSERT_TRUE(files::Move(joe.Path("y1.txt"), joe.Path("mine.txt"), files::Existing::Keep));
    EXPECT_EQ(joe.Do({"checkout", "."}),
              Concat("x1.txt: renamed to y1.txt; the copy here went with it\ny1.txt: checked out ", First(), "\n"));
    EXPECT_EQ(joe.Read("y1.txt"), "ann's text\n");
    EXPECT_EQ(joe.Read("mine.txt"), "joe's own notes\n");
    EXPECT_FALSE(joe.Has("x1.txt"));
    // What comes under the old name once the copy has followed the document is a new file, and a new document.
    joe.Write("x1.txt", "joe's list\n");
    EXPECT_EQ(joe.Do({"status", "x1.txt"}), Concat("Deleted; renamed to y1.txt; new file\t", Second(), "\tx1.txt\n"));
    EXPECT_EQ(joe.Do({"add", "x1.txt"}), Concat("x1.txt: added as ", Third(), "\n"));
}

// What the refusal of a file in the way offers does what it says: stored on purpose, the file becomes the next
// revision of the document whose name it has, whether that came by a rename or by an add at another workstation.
TEST_P(OthersChanges, AFileInTheWayIsStoredOverTheDocumentByAForcedCheckIn) {
    AddedAndCheckedOut({{"x1.txt", "ann's text\n"}});
    ann.Do({"rename", "x1.txt", "y1.txt"});
    joe.Write("y1.txt", "joe's own notes\n");
    joe.Write("m3.txt", "joe's list\n");
    ann.Write("m3.txt", "ann's list\n");
    ann.Do({"add", "m3.txt"});

    for (const std::string name : {"y1.txt", "m3.txt"}) {
        EXPECT_EQ(joe.Do({"status", name}), Concat("New; in the way\t", First(), "\t", name, "\n"));
        EXPECT_EQ(joe.Do({"checkin", "-f", "-m", "joe's own", name}), Concat(name, ": checked in as ", Second(), "\n"));
        EXPECT_EQ(joe.Read(name), name == "y1.txt" ? "joe's own notes\n" : "joe's list\n");
        EXPECT_EQ(joe.Do({"status", name}), Concat("Archived\t", Second(), "\t", name, "\n"));
        EXPECT_THAT(StockRlog(name), HasSubstr("joe's own"));
        EXPECT_EQ(ann.Do({"checkout", name}), Concat(name, ": checked out ", Second(), "\n"));
        EXPECT_EQ(ann.Read(name), joe.Read(name));
    }
}

// A file written under the old name of a renamed document is a new document, which takes up the old name's archive
// after the rename; a copy of the renamed one elsewhere, with edits, is told where they belong, and keeps them.
TEST_P(OthersChanges, ANewDocumentUnderARenamedOnesOldNameIsNewAndEditsOfTheOldOneGoWhereItWent) {
    AddedAndCheckedOut({{"memo.txt", "old memo\n"}, {"plan.txt", "old plan\n"}});
    ann.Do({"rename", "memo.txt", "memo-2025.txt"});
    ann.Do({"rename", "plan.txt", "plan-old.txt"});
    ann.Write("plan.txt", "new plan\n");
    EXPECT_EQ(ann.Do({"status", "plan.txt"}),
              Concat("Deleted; renamed to plan-old.txt; new file\t", Second(), "\tplan.txt\n"));
    EXPECT_EQ(ann.Refused({"checkin", "-m", "new", "plan.txt"}),
              "orvane: plan.txt: renamed to plan-old.txt; the file here is a new one, not a copy of it: 'orvane add "
              "plan.txt' makes it a new document\n");
    EXPECT_EQ(ann.Do({"add", "plan.txt"}), Concat("plan.txt: added as ", Third(), "\n"));
    ann.Write("memo.txt", "new memo\n");
    EXPECT_EQ(ann.Do({"add", "memo.txt"}), Concat("memo.txt: added as ", Third(), "\n"));
    EXPECT_THAT(StockRlog("plan.txt"), HasSubstr(GetParam() == RepositoryKind::Cvs   ? "Renamed to plan-old.txt\n"
                                                 : GetParam() == RepositoryKind::Ftp ? "renamed to 'plan-old.txt.ORV'"
                                                                                     : "renamed to 'plan-old.txt'"));

    joe.Write("plan.txt", "old plan\njoe's part\n");
    EXPECT_EQ(joe.Do({"status"}), Concat("New\t", First(), "\tmemo-2025.txt\n",                           //
                                         "Updated; renamed to memo-2025.txt\t", Third(), "\tmemo.txt\n",  //
                                         "New\t", First(), "\tplan-old.txt\n",                            //
                                         "Updated; renamed to plan-old.txt; edited\t", Third(), "\tplan.txt\n"));
    const std::string fate =
        "plan.txt: renamed to plan-old.txt, and a new document took its name; the changes here are not checked in; "
        "they stay here: make them in plan-old.txt ('orvane checkout plan-old.txt' brings it) and check that in; then "
        "'orvane checkout -f plan.txt' brings the new document in their place\n";
    for (const Person::Words& words : {Person::Words{"lock", "plan.txt"},
                                       {"checkin", "-m", "mine", "plan.txt"},
                                       {"checkout", "plan.txt"},
                                       {"merge", "plan.txt"},
                                       {"remove", "-f", "plan.txt"},
                                       {"add", "plan.txt"}}) {
        EXPECT_EQ(joe.Refused(words), "orvane: " + fate) << Join(words, " ");
    }
    EXPECT_EQ(joe.Do({"checkout", "."}), Concat("memo-2025.txt: checked out ", First(), "\n",  //
                                                "memo.txt: checked out ", Third(), "\n",       //
                                                "plan-old.txt: checked out ", First(), "\n",   //
                                                fate));
    EXPECT_EQ(joe.Read("memo.txt"), "new memo\n");
    EXPECT_EQ(joe.Read("memo-2025.txt"), "old memo\n");
    EXPECT_EQ(joe.Read("plan.txt"), "old plan\njoe's part\n");

    // Carried over, the edits go into the renamed document, and the new one can come.
    joe.Do({"lock", "plan-old.txt"});
    joe.Write("plan-old.txt", joe.Read("plan.txt"));
    EXPECT_EQ(joe.Do({"checkin", "-m", "joe's part", "plan-old.txt"}),
              "plan-old.txt: checked in as " + Second() + "\n");
    EXPECT_EQ(joe.Do({"checkout", "-f", "plan.txt"}), "plan.txt: checked out " + Third() + "\n");
    EXPECT_EQ(joe.Read("plan.txt"), "new plan\n");
    EXPECT_EQ(ann.Do({"checkout", "."}), "plan-old.txt: checked out " + Second() + "\n");
    EXPECT_EQ(ann.Read("plan-old.txt"), "old plan\njoe's part\n");
    EXPECT_EQ(ann.Read("plan.txt"), "new plan\n");
}

// What others did is told by the name that the document has now, however often it was renamed, and a removal that
// another made already is said to be so, not made again.
TEST_P(OthersChanges, ARenamedDocumentIsToldByItsLastNameAndARemovalIsNotMadeTwice) {
    AddedAndCheckedOut({{"a.txt", "a.txt\n"}, {"e.txt", "e.txt\n"}, {"gone.txt", "gone.txt\n"}});
    ann.Do({"rename", "a.txt", "b.txt"});
    EXPECT_EQ(ann.Do({"rename", "b.txt", "f.txt"}), "b.txt: renamed to f.txt\n");
    ann.Do({"rename", "e.txt", "g.txt"});
    ann.Do({"remove", "gone.txt"});
    joe.Write("a.txt", "a.txt\nmine\n");
    const std::string dead = Second();

    EXPECT_EQ(joe.Do({"status"}), Concat("Deleted; renamed to f.txt; edited\t", dead, "\ta.txt\n",  //
                                         "Deleted; renamed to g.txt\t", dead, "\te.txt\n",          //
                                         "New\t", First(), "\tf.txt\n",                             //
                                         "New\t", First(), "\tg.txt\n",                             //
                                         "Deleted\t", dead, "\tgone.txt\n"));
    EXPECT_EQ(joe.Do({"status", "b.txt"}), Concat("Deleted; renamed to f.txt\t", dead, "\tb.txt\n"));
    const std::string edited =
        "orvane: a.txt: renamed to f.txt, and the changes here are not checked in; they stay here: make them in f.txt "
        "('orvane checkout f.txt' brings it) and check that in; then 'orvane remove -f a.txt' deletes this copy\n";
    EXPECT_EQ(joe.Refused({"checkin", "-m", "mine", "a.txt"}), edited);
    EXPECT_EQ(joe.Refused({"remove", "a.txt"}), edited);
    EXPECT_EQ(joe.Refused({"checkout", "b.txt"}),
              "orvane: b.txt: renamed to f.txt; 'orvane checkout f.txt' brings it\n");

    // A rename is no removal: the document lives on, and the copy here stays until a check-out of the folder.
    const std::string renamed = "orvane: e.txt: renamed to g.txt by ann, so it is not removed; 'orvane remove g.txt' "
                                "removes it\n";
    EXPECT_EQ(joe.Refused({"remove", "e.txt"}), renamed);
    EXPECT_EQ(joe.Refused({"remove", "-f", "e.txt"}), renamed);
    EXPECT_TRUE(joe.Has("e.txt"));
    // A removal made already leaves only the copy here to go.
    EXPECT_EQ(joe.Do({"remove", "gone.txt"}), "gone.txt: removed already, by ann; the copy here went with it\n");
    EXPECT_FALSE(joe.Has("gone.txt"));
    EXPECT_EQ(joe.Do({"remove", "gone.txt"}), "gone.txt: removed already, by ann\n");
    EXPECT_EQ(ann.Do({"remove", "gone.txt"}), "gone.txt: removed already, by ann\n");
    EXPECT_THAT(StockRlog("gone.txt"), HasSubstr("total revisions: 2"));

    EXPECT_EQ(joe.Do({"checkout", "."}),
              Concat(edited.substr(8), "e.txt: renamed to g.txt; the copy here went with it\n", "f.txt: checked out ",
                     First(), "\n", "g.txt: checked out ", First(), "\n"));
}

// A document renamed by one and then by another is told by the name it has now, and by who gave it that name.
TEST_P(OthersChanges, ARemovalOfADocumentRenamedTwiceNamesWhoGaveItItsLastName) {
    AddedAndCheckedOut({{"k.txt", "k\n"}});
    EXPECT_EQ(joe.Do({"rename", "k.txt", "k2.txt"}), "k.txt: renamed to k2.txt\n");
    ann.Do({"checkout", "k2.txt"});
    EXPECT_EQ(ann.Do({"rename", "k2.txt", "k3.txt"}), "k2.txt: renamed to k3.txt\n");

    EXPECT_EQ(ann.Refused({"remove", "k.txt"}),
              "orvane: k.txt: renamed to k3.txt by ann, so it is not removed; 'orvane remove k3.txt' removes it\n");
    EXPECT_EQ(joe.Refused({"remove", "k2.txt"}),
              "orvane: k2.txt: renamed to k3.txt by ann, so it is not removed; 'orvane remove k3.txt' removes it\n");
}

// An Office document's copy whose bytes changed is the user's own, even where its parts are still the revision's: a
// check-out of the folder deletes or writes over only what is just a revision.
TEST_P(OthersChanges, ACopyWhoseBytesChangedIsKeptThoughItsPartsAreTheRevisions) {
    const std::vector<std::string> drafts = MadeByLibreOffice("docx", {{"rent 900"}, {"rent 950"}});
    AddedAndCheckedOut(
        {{"gone.docx", drafts[0]}, {"moved.docx", drafts[0]}, {"old.docx", drafts[0]}, {"same.docx", drafts[0]}});
    // One byte more, at a time of its own, as a program that appends would leave it.
    for (const char* name : {"gone.docx", "moved.docx", "old.docx"}) {
        joe.Write(name, drafts[0] + "x");
        ASSERT_TRUE(files::SetModifiedTime(joe.Path(name), files::ModifiedTime(joe.Path(name)) + 5));
    }
    EXPECT_EQ(ann.Do({"remove", "gone.docx"}), "gone.docx: removed\n");
    EXPECT_EQ(ann.Do({"rename", "moved.docx", "new.docx"}), "moved.docx: renamed to new.docx\n");
    ann.Do({"lock", "old.docx"});
    ann.Write("old.docx", drafts[1]);
    ann.Do({"checkin", "-m", "raise", "old.docx"});

    const std::string dead = Second();
    EXPECT_EQ(joe.Do({"status"}), Concat("Deleted; edited\t", dead, "\tgone.docx\n",                        //
                                         "Deleted; renamed to new.docx; edited\t", dead, "\tmoved.docx\n",  //
                                         "New\t", First(), "\tnew.docx\n",                                  //
                                         "Updated; edited\t", Second(), "\told.docx\n",                     //
                                         "Archived\t", First(), "\tsame.docx\n"));
    const ProcessResult checkout = joe.Run({"checkout", "."});
    EXPECT_EQ(checkout.output,
              "gone.docx: removed, and the changes here are not checked in; they stay here: 'orvane add gone.docx' "
              "restores it with them, and 'orvane remove -f gone.docx' discards them\n"
              "moved.docx: renamed to new.docx, and the changes here are not checked in; they stay here: make them "
              "in new.docx ('orvane checkout new.docx' brings it) and check that in; then 'orvane remove -f "
              "moved.docx' deletes this copy\n"
              "new.docx: checked out " +
                  First() + "\n");
    EXPECT_EQ(checkout.errors,
              Concat("orvane: old.docx: has changes, but revision ", Second(),
                     " is newer than what they were made to; Orvane merges only text, so make the changes of ",
                     Second(), " here by hand ('orvane checkout -r ", Second(), " -o OUT old.docx' takes ", Second(),
                     " out) and store the result with 'checkin -f', or discard them with 'checkout -f'\n"));
    EXPECT_EQ(checkout.status, 1);
    for (const char* name : {"gone.docx", "moved.docx", "old.docx"})
        EXPECT_TRUE(joe.Read(name) == drafts[0] + "x") << name;
    EXPECT_TRUE(joe.Read("new.docx") == drafts[0]);
}

// A document that Orvane cannot merge is merged by hand; the check-in that the user then forces stores the result over
// the head, where CVS, too, takes it for the next revision.
TEST_P(OthersChanges, ADocumentMergedByHandIsStoredOverTheHeadWhenForced) {
    const std::vector<std::string> drafts =
        MadeByLibreOffice("docx", {{"rent 900"}, {"rent 950"}, {"rent 950", "two"}});
    AddedAndCheckedOut({{"lease.docx", drafts[0]}});
    ann.Do({"lock", "lease.docx"});
    ann.Write("lease.docx", drafts[1]);
    ann.Do({"checkin", "-m", "raise", "lease.docx"});
    joe.Write("lease.docx", drafts[2]);

    const ProcessResult merge = joe.Run({"merge", "lease.docx"});
    EXPECT_EQ(merge.output, "");
    EXPECT_EQ(merge.errors,
              Concat("orvane: lease.docx: Orvane merges only text, so make the changes of revision ", Second(),
                     " here by hand ('orvane checkout -r ", Second(), " -o OUT lease.docx' takes ", Second(),
                     " out), then store the result with 'orvane checkin -f lease.docx'\n"));
    EXPECT_EQ(merge.status, 1);
    const std::string third = GetParam() == RepositoryKind::Cvs ? "1.3" : "1.2";
    EXPECT_EQ(joe.Do({"checkin", "-f", "-m", "two years", "lease.docx"}), "lease.docx: checked in as " + third + "\n");
    EXPECT_TRUE(joe.Read("lease.docx") == drafts[2]);
    EXPECT_EQ(joe.Do({"status"}), "Archived\t" + third + "\tlease.docx\n");
    EXPECT_THAT(StockRlog("lease.docx"), HasSubstr("two years"));
    EXPECT_EQ(ann.Do({"checkout", "lease.docx"}), "lease.docx: checked out " + third + "\n");
    EXPECT_TRUE(ann.Read("lease.docx") == drafts[2]);
    EXPECT_FALSE(joe.Has("lease.docx.mine"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OthersChanges,
                         testing::Values(RepositoryKind::Local, RepositoryKind::Cvs, RepositoryKind::Ftp),
                         EachRepository::NameOf);

/// Joe's work folder, carried to a new Orvane home (a new laptop, or a home made anew): the records of the old home,
/// which named the revision of each copy, stay behind. CVS keeps its own in the work folder.
class CarriedWorkFolder : public EachRepository {
protected:
    void JoeJoinsFromANewHome() const {
        std::filesystem::rename(sandbox.HostPath("homes/joe"), sandbox.HostPath("homes/joe.old"));
        const bool ftp = GetParam() == RepositoryKind::Ftp;
        const std::string repository =
            ftp ? Concat("ftp://writer@", FtpHost(), "/docs") : sandbox.HostPath("repository");
        Person::Words words{"init", "--repository", repository, "--project", "Docs"};
        if (ftp) words.emplace_back("--password-stdin");
        const ProcessResult joined = joe.Run(words, Concat(FtpServer::Password, "\n"));
        ASSERT_EQ(joined.status, 0) << joined.errors;
    }
};

// Its untouched copies hold older revisions byte for byte, and are out of date; a file of Joe's own under a document's
// name is still in the way.
TEST_P(CarriedWorkFolder, ItsUntouchedCopiesOfOlderRevisionsAreOutOfDate) {
    const std::vector<std::string> drafts = MadeByLibreOffice("docx", {{"rent 900"}, {"rent 950"}});
    ann.Write("lease.txt", "rent 900\n");
    ann.Write("offer.docx", drafts[0]);
    ann.Do({"add", "."});
    joe.Do({"checkout", "."});
    ann.Write("notes.txt", "ann's notes\n");
    ann.Do({"add", "notes.txt"});
    joe.Write("notes.txt", "joe's notes\n");
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"lease.txt", "rent 950\n"}, {"offer.docx", drafts[1]}}) {
        ann.Do({"lock", name});
        ann.Write(name, text);
        EXPECT_EQ(ann.Do({"checkin", "-m", "raise", name}), Concat(name, ": checked in as ", Second(), "\n"));
    }

    JoeJoinsFromANewHome();
    EXPECT_EQ(joe.Do({"status"}), Concat("Updated\t", Second(), "\tlease.txt\nNew; in the way\t", First(),
                                         "\tnotes.txt\nUpdated\t", Second(), "\toffer.docx\n"));
    const ProcessResult checkout = joe.Run({"checkout", "."});
    EXPECT_EQ(checkout.output,
              Concat("lease.txt: checked out ", Second(), "\noffer.docx: checked out ", Second(), "\n"));
    EXPECT_EQ(checkout.errors,
              "orvane: notes.txt: is in the way of the document of this name: it was never checked out here, so it is "
              "not taken for a copy of it; move it aside, and 'orvane checkout notes.txt' brings the document\n");
    EXPECT_EQ(checkout.status, 1);
    EXPECT_EQ(joe.Read("lease.txt"), "rent 950\n");
    EXPECT_TRUE(joe.Read("offer.docx") == drafts[1]);
    EXPECT_EQ(joe.Read("notes.txt"), "joe's notes\n");
    EXPECT_EQ(joe.Do({"status", "lease.txt", "offer.docx"}),
              Concat("Archived\t", Second(), "\tlease.txt\nArchived\t", Second(), "\toffer.docx\n"));
    EXPECT_THAT(StockRlog("lease.txt"), HasSubstr(Concat("head: ", Second(), "\n")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarriedWorkFolder, testing::Values(RepositoryKind::Local, RepositoryKind::Ftp),
                         EachRepository::NameOf);

/// CVS keeps its own record of which revision a work file came from, and a forced check-in of an edited older copy
/// moves that record on to the head.
class ForcedCheckIn : public EachRepository {};

// Killed where the check-in next renames a file onto the document, or where it writes the folder's CVS record, joe's
// bytes are still in his file, and the check-in, done or done again, stores them.
TEST_P(ForcedCheckIn, KilledOnItsWayItLeavesTheEditInTheWorkFile) {
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string asan = Concat(given ? given : "", given && *given ? ":" : "", "verify_asan_link_order=0");
    for (const std::string name : {"kf1.txt", "kf2.txt"}) {
        const std::string point = name == "kf1.txt" ? "rename kf1.txt" : "rename Entries";
        ann.Write(name, "one\n");
        ann.Do({"add", name});
        joe.Do({"checkout", name});
        ann.Do({"lock", name});
        ann.Write(name, "one\ntwo\n");
        ann.Do({"checkin", "-m", "two", name});
        joe.Write(name, "joe's\n");

        const ProcessResult killed = joe.Run({"checkin", "-f", "-m", "joe's", name}, {},
                                             {{"LD_PRELOAD", ORVANE_KILL_POINT},
                                              {"ASAN_OPTIONS", asan},
                                              {"ORVANE_KILL_AT", point},
                                              {"ORVANE_KILL_NOTE", sandbox.HostPath("killed")}});
        EXPECT_NE(killed.status, 0) << point;
        EXPECT_TRUE(joe.Read(name) == "joe's\n") << point;
        if (const std::string status = joe.Do({"status", name});
            status != Concat("Archived\t", Third(), "\t", name, "\n")) {
            EXPECT_EQ(status, Concat("Updated; edited\t", Second(), "\t", name, "\n")) << point;
            EXPECT_EQ(joe.Do({"checkin", "-f", "-m", "joe's", name}), Concat(name, ": checked in as ", Third(), "\n"));
        }
        EXPECT_TRUE(joe.Read(name) == "joe's\n") << point;
        EXPECT_FALSE(joe.Has(name + ".mine")) << point;
        EXPECT_THAT(StockRlog(name), HasSubstr(Concat("revision ", Third(), "\n"))) << point;
        ann.Do({"checkout", name});
        EXPECT_TRUE(ann.Read(name) == "joe's\n") << point;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForcedCheckIn, testing::Values(RepositoryKind::Cvs, RepositoryKind::CvsServer),
                         EachRepository::NameOf);

}  // namespace
}  // namespace orvane::test
