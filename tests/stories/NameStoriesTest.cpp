// Names that the repository takes for one, though their bytes differ: in letter case, or in Unicode's normal form.
// A work file is the document whose name it has, byte for byte; any other is a file of its own.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/Ascii.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/AddsAtOnceStory.h"

namespace orvane::test {
namespace {

/// The names in a host folder, byte for byte, as the file system holds them.
std::set<std::string> NamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

std::set<std::string> ArchivesIn(const std::filesystem::path& folder) {
    std::set<std::string> archives;
    for (const std::string& name : NamesIn(folder)) {
        if (name.ends_with(",v")) archives.insert(name);
    }
    return archives;
}

struct AtDesk {
    const Desk& desk;
    Desk::Words words;
};

std::pair<Said, Said> AtOnce(const AtDesk& first, const AtDesk& second) {
    return SaidAtOnce([&] { return first.desk.Apart(first.words); }, [&] { return second.desk.Apart(second.words); });
}

struct Names {
    const char* title;
    std::string stored;  ///< Ann's, which she adds first.
    std::string other;   ///< Joe's, the same name to the repository.
    const char* extension;
    const char* differs;  ///< What tells them apart.
};

// "café" composed (U+00E9) and decomposed (e, U+0301); "Übersicht" and "übersicht"; "Σύνοψη" and "σύνοψη".
const Names NameCases[] = {
    {"case_txt", "Report", "report", "txt", "letter case"},
    {"case_docx", "Report", "report", "docx", "letter case"},
    {"umlaut_txt",
     "\xc3\x9c"
     "bersicht",
     "\xc3\xbc"
     "bersicht",
     "txt", "letter case"},
    {"sigma_docx", "\xce\xa3\xcf\x8d\xce\xbd\xce\xbf\xcf\x88\xce\xb7",
     "\xcf\x83\xcf\x8d\xce\xbd\xce\xbf\xcf\x88\xce\xb7", "docx", "letter case"},
    {"form_txt", "caf\xc3\xa9", "cafe\xcc\x81", "txt", "Unicode normal form, the way its accented letters are encoded"},
    {"both_docx", "Caf\xc3\xa9", "cafe\xcc\x81", "docx", "letter case and Unicode normal form"},
};

std::vector<const Names*> NameCasePointers() {
    std::vector<const Names*> cases;
    for (const Names& each : NameCases) cases.push_back(&each);
    return cases;
}

class NameStories : public ThreeWorkstations,
                    public testing::WithParamInterface<std::tuple<const char*, const Names*>> {
protected:
    const char* Mode() const { return std::get<0>(GetParam()); }
    const Names& Case() const { return *std::get<1>(GetParam()); }
    std::string Stored() const { return Concat(Case().stored, ".", Case().extension); }
    std::string Other() const { return Concat(Case().other, ".", Case().extension); }
    bool IsText() const { return Case().extension == std::string_view("txt"); }
    /// The first, second or third version of the document.
    std::string Version(int version) const {
        if (!IsText()) return OfficeDocuments::Version(Case().extension, version);
        return Concat("version ", std::to_string(version), " of the report\n");
    }
    std::string Differs() const { return Concat("differs from ", Stored(), " only in ", Case().differs); }

    static std::set<std::string> OnDisk(const std::string& folder) { return NamesIn(OnHost(folder)); }
    /// Text byte for byte, by the stock `co` too; a document part by part, as its store gives it back.
    void ExpectEachRevision(const Desk& desk) {
        if (IsText()) return ExpectEveryRevision(desk, Stored());
        for (const auto& [revision, version] : {std::pair{"1.0", 0}, {"1.1", 2}}) {
            const std::string original = repository.Path(Concat("versions\\", revision, "\\", Stored()));
            const std::string back = repository.Path(Concat("back\\", revision, "\\", Stored()));
            Put(original, Version(version));
            Put(back, Retrieved(desk, Stored(), revision));
            EXPECT_EQ(StockParts(back), StockParts(original)) << revision;
            EXPECT_TRUE(StockUnzips(back)) << revision;
        }
    }
    std::set<std::string> ArchivesOnDisk() const {
        return ArchivesIn(std::filesystem::path(Archive(Stored())).parent_path());
    }
};

TEST_P(NameStories, AWorkFileNamedAlikeIsAFileOfItsOwnThatEveryVerbRefuses) {
    Start(Mode());
    ann.Write(Stored(), Version(0));
    EXPECT_EQ(ann.Do({"add", Stored()}), Stored() + ": added as 1.0\n");
    Note(Stored(), "1.0", Version(0));

    // Joe never checked out Ann's document: his file is his own.
    joe.Write(Other(), Version(1));
    const std::string refusal = Concat("orvane: ", Other(), ": ", Differs(), "\n");
    const std::vector<Desk::Words> verbs = {
        {"status", Other()},
        {"add", Other()},
        {"lock", Other()},
        {"checkin", "-m", "x", Other()},
        {"checkout", Other()},
        {"unlock", Other()},
        {"log", Other()},
        {"diff", Other()},
        {"merge", Other()},
        {"remove", Other()},
        {"rename", Other(), "notes.txt"},
        {"status"},
        {"add", "."},
        {"checkout", "."},
    };
    for (const Desk::Words& words : verbs) EXPECT_EQ(joe.Refused(words), refusal) << testing::PrintToString(words);
    EXPECT_TRUE(joe.Read(Other()) == Version(1));
    EXPECT_EQ(OnDisk(joe.Path()), (std::set<std::string>{Other()}));
    // The document as Joe would type it is not his file.
    EXPECT_EQ(joe.Refused({"checkout", Stored()}),
              Concat("orvane: ", Stored(), ": the file here is ", Other(), ", which ", Differs(), "\n"));
    EXPECT_TRUE(joe.Read(Other()) == Version(1));

    // Nothing of Joe's went into Ann's archive, nor into one of its own.
    EXPECT_EQ(ArchivesOnDisk(), (std::set<std::string>{Stored() + ",v"}));
    EXPECT_EQ(StockRevisions(Stored()), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(StatusOf(ann, Stored()), "Archived\t1.0");

    // Typed in the other spelling, the name finds the document, whose work file keeps the stored spelling.
    EXPECT_EQ(kim.Do({"checkout", Other()}), Stored() + ": checked out 1.0\n");
    EXPECT_EQ(OnDisk(kim.Path()), (std::set<std::string>{Stored()}));
    EXPECT_EQ(kim.Do({"status"}), Concat("Archived\t1.0\t", Stored(), "\n"));
    // A second file beside it is refused too.
    kim.Write(Other(), Version(2));
    EXPECT_EQ(kim.Refused({"add", Other()}), refusal);
    EXPECT_EQ(ArchivesOnDisk(), (std::set<std::string>{Stored() + ",v"}));

    // Once Joe has moved his file aside, each is a document of its own.
    std::filesystem::rename(OnHost(joe.Path(Other())), OnHost(joe.Path(Concat("joe.", Case().extension))));
    EXPECT_EQ(joe.Do({"checkout", Stored()}), Stored() + ": checked out 1.0\n");
    EXPECT_EQ(joe.Do({"add", Concat("joe.", Case().extension)}), Concat("joe.", Case().extension, ": added as 1.0\n"));
    if (Mode() != std::string_view("concurrent")) joe.Do({"lock", Stored()});
    CheckIn(joe, Stored(), Version(2));
    EXPECT_EQ(OnDisk(joe.Path()), (std::set<std::string>{Stored(), Concat("joe.", Case().extension)}));
    EXPECT_EQ(StockRevisions(Stored()), (std::vector<std::string>{"1.1", "1.0"}));
    ExpectEachRevision(ann);
}

/// A document's own name and another's alike to it, both work files in one folder.
struct Beside {
    std::string document;
    std::string other;
    const char* differs;
};

// Documents named in capitals and in small letters, composed and decomposed, so that whichever of each pair a
// folder's listing gives first, one pair or another has the document second.
const Beside PairsBeside[] = {
    {"caf\xc3\xa9.txt", "cafe\xcc\x81.txt", "Unicode normal form, the way its accented letters are encoded"},
    {"list.txt", "List.txt", "letter case"},
    {"memo.txt", "Memo.txt", "letter case"},
    {"Plan.txt", "PLAN.txt", "letter case"},
    {"Report.txt", "report.txt", "letter case"},
    {"the\xcc\x81.txt", "th\xc3\xa9.txt", "Unicode normal form, the way its accented letters are encoded"},
    {"\xc3\x9c"
     "ber.txt",
     "\xc3\xbc"
     "ber.txt",
     "letter case"},
    {"\xc3\x9cnit.txt", "u\xcc\x88nit.txt", "letter case and Unicode normal form"},
    {"\xc3\xa9t\xc3\xa9.txt", "\xc3\x89t\xc3\xa9.txt", "letter case"},
};

class AlikeInOneFolder : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

// Joe has Ann's documents and, beside each, a file of his own named alike. Every walk refuses his file by its name,
// never the document, and names the document it differs from; where no name has an archive yet, an add takes the
// composed name, else the first in the order of bytes, and refuses the other by its name.
TEST_P(AlikeInOneFolder, TheFileBesideTheDocumentIsTheOneRefused) {
    Start(GetParam());
    std::string statusLines;
    std::vector<std::string> archives;
    for (const Beside& pair : PairsBeside) {
        ann.Write(pair.document, Concat("ann's ", pair.document, "\n"));
        EXPECT_EQ(ann.Do({"add", pair.document}), pair.document + ": added as 1.0\n");
        statusLines += Concat("Archived\t1.0\t", pair.document, "\n");
        archives.push_back(pair.document + ",v");
    }
    joe.Do({"checkout", "."});
    std::map<std::string, std::string, LessNoCase> refusals;
    for (const Beside& pair : PairsBeside) {
        joe.Write(pair.other, Concat("joe's ", pair.other, "\n"));
        refusals[pair.other] =
            Concat("orvane: ", pair.other, ": differs from ", pair.document, " only in ", pair.differs, "\n");
    }
    const auto refused = [&refusals] {
        std::string all;
        for (const auto& [name, refusal] : refusals) all += refusal;
        return all;
    };

    EXPECT_EQ(joe.Apart({"status"}), (Said{statusLines, refused(), 1}));
    EXPECT_EQ(joe.Apart({"add", "."}), (Said{"", refused(), 1}));
    EXPECT_EQ(joe.Apart({"checkout", "."}), (Said{"", refused(), 1}));
    for (const Beside& pair : PairsBeside) {
        EXPECT_EQ(joe.Read(pair.other), Concat("joe's ", pair.other, "\n"));
        EXPECT_EQ(joe.Read(pair.document), Concat("ann's ", pair.document, "\n"));
        EXPECT_EQ(StockRevisions(pair.document), (std::vector<std::string>{"1.0"})) << pair.document;
        EXPECT_EQ(StockCo(pair.document, "1.0"), Concat("ann's ", pair.document, "\n"));
    }
    EXPECT_EQ(ArchivesIn(std::filesystem::path(Archive("any")).parent_path()),
              std::set<std::string>(archives.begin(), archives.end()));

    // Names that no archive has yet: the composed one, else capitals first, is added.
    const std::string naive = "na\xc3\xafve.txt", naiveApart = "nai\xcc\x88ve.txt";
    const std::string oil = "\xc3\x96l.txt", oilSmall = "\xc3\xb6l.txt";
    for (const std::string& name :
         {std::string("Draft.txt"), std::string("draft.txt"), naive, naiveApart, oil, oilSmall})
        joe.Write(name, Concat("joe's ", name, "\n"));
    refusals["draft.txt"] = "orvane: draft.txt: differs from Draft.txt only in letter case\n";
    refusals[oilSmall] = Concat("orvane: ", oilSmall, ": differs from ", oil, " only in letter case\n");
    refusals[naiveApart] = Concat("orvane: ", naiveApart, ": differs from ", naive,
                                  " only in Unicode normal form, the way its accented letters are encoded\n");
    EXPECT_EQ(
        joe.Apart({"add", "."}),
        (Said{Concat("Draft.txt: added as 1.0\n", naive, ": added as 1.0\n", oil, ": added as 1.0\n"), refused(), 1}));
    EXPECT_EQ(StockCo("Draft.txt", "1.0"), "joe's Draft.txt\n");
    EXPECT_EQ(StockCo(naive, "1.0"), Concat("joe's ", naive, "\n"));
    EXPECT_EQ(StockCo(oil, "1.0"), Concat("joe's ", oil, "\n"));
    archives.insert(archives.end(), {"Draft.txt,v", naive + ",v", oil + ",v"});
    EXPECT_EQ(ArchivesIn(std::filesystem::path(Archive("any")).parent_path()),
              std::set<std::string>(archives.begin(), archives.end()));
    EXPECT_EQ(joe.Read("draft.txt"), "joe's draft.txt\n");
    EXPECT_EQ(joe.Read(naiveApart), Concat("joe's ", naiveApart, "\n"));
    EXPECT_EQ(joe.Read(oilSmall), Concat("joe's ", oilSmall, "\n"));
}

INSTANTIATE_TEST_SUITE_P(Modes, AlikeInOneFolder, testing::Values("single", "exclusive", "concurrent"));

using TwoAddsAtOnce = ThreeWorkstations;

// Each round, Ann and Joe add names alike at the same moment, in letter case or in normal form.
TEST_F(TwoAddsAtOnce, NeverMakeTwoArchivesOfNamesAlikeAndLoseNothing) {
    constexpr int Rounds = 50;
    Start("exclusive");
    std::set<std::string> stored;
    for (int round = 0; round < Rounds; ++round) {
        const std::string number = std::to_string(round);
        const NamesAlike names("Race", round);
        const std::string &annName = names.ann, &joeName = names.joe;
        ann.Write(annName, "ann's " + number + "\n");
        joe.Write(joeName, "joe's " + number + "\n");
        const auto [annSaid, joeSaid] = AtOnce({ann, {"add", annName}}, {joe, {"add", joeName}});

        const bool annFirst = annSaid == Said{annName + ": added as 1.0\n", "", 0};
        const std::string& winner = annFirst ? annName : joeName;
        const std::string& loser = annFirst ? joeName : annName;
        EXPECT_EQ(annFirst ? joeSaid : annSaid, (Said{"", names.Refusal(loser, winner), 1}))
            << "round " << round << ": " << annSaid;
        EXPECT_EQ(annFirst ? annSaid : joeSaid, (Said{winner + ": added as 1.0\n", "", 0})) << "round " << round;
        EXPECT_EQ(StockCo(winner, "1.0"), Concat(annFirst ? "ann's " : "joe's ", number, "\n")) << "round " << round;
        // Nothing of either is lost: each keeps the file as it was.
        EXPECT_EQ(ann.Read(annName), "ann's " + number + "\n");
        EXPECT_EQ(joe.Read(joeName), "joe's " + number + "\n");
        stored.insert(winner + ",v");
    }
    EXPECT_EQ(ArchivesIn(std::filesystem::path(Archive("any")).parent_path()), stored);

    kim.Do({"checkout", "."});
    std::set<std::string> checkedOut;
    for (const std::string& archive : stored) checkedOut.insert(archive.substr(0, archive.size() - 2));
    EXPECT_EQ(NamesIn(OnHost(kim.Path())), checkedOut);
}

class AddsOfOneName : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

// Ann and Joe add a document of the same name at the same moment, each with a text of their own. One is added; the
// other is told who was first, and keeps the file as it was.
TEST_P(AddsOfOneName, AtOnceTellTheLaterWhoWasFirst) {
    constexpr int Rounds = 10;
    Start(GetParam());
    std::set<std::string> stored;
    for (int round = 0; round < Rounds; ++round) {
        const std::string name = Concat("Minutes", std::to_string(round), ".txt");
        ann.Write(name, "ann's minutes\n");
        joe.Write(name, "joe's minutes\n");
        const auto [annSaid, joeSaid] = AtOnce({ann, {"add", name}}, {joe, {"add", name}});

        const Said added{name + ": added as 1.0\n", "", 0};
        const bool annFirst = annSaid == added;
        const std::string winner = annFirst ? "ann" : "joe";
        EXPECT_EQ(annFirst ? annSaid : joeSaid, added) << "round " << round;
        // Told so while its add ran, or, where it came a moment later, as any add of a document is.
        const Said& later = annFirst ? joeSaid : annSaid;
        const Said atOnce{"",
                          Concat("orvane: ", name, ": cannot be added: ", winner,
                                 " has just added a document of this name, as 1.0; your file is left as it was\n"),
                          1};
        const Said after{"",
                         Concat("orvane: ", name,
                                ": is in the way of the document of this name: it was never checked out here, so it "
                                "is not taken for a copy of it; move it aside, and 'orvane checkout ",
                                name, "' brings the document\n"),
                         1};
        EXPECT_TRUE(later == atOnce || later == after) << "round " << round << ": " << later;
        EXPECT_EQ(StockRevisions(name), (std::vector<std::string>{"1.0"})) << "round " << round;
        EXPECT_EQ(StockCo(name, "1.0"), winner + "'s minutes\n") << "round " << round;
        EXPECT_EQ(ann.Read(name), "ann's minutes\n");
        EXPECT_EQ(joe.Read(name), "joe's minutes\n");
        stored.insert(name + ",v");
    }
    EXPECT_EQ(ArchivesIn(std::filesystem::path(Archive("any")).parent_path()), stored);
}

INSTANTIATE_TEST_SUITE_P(Modes, AddsOfOneName, testing::Values("single", "exclusive", "concurrent"));

class RenamesAlike : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

// Ann renames documents to names that differ only in letter case or normal form: the archive itself takes the new
// name. Joe's copies follow at his next checkout, as copies of other renamed documents do, and Kim's edits go with
// hers; nothing is left under a name that no document has.
TEST_P(RenamesAlike, MoveTheArchiveAndTheOtherWorkstationsCopiesFollow) {
    Start(GetParam());
    const std::string composed = "caf\xc3\xa9.txt", decomposed = "cafe\xcc\x81.txt";
    ann.Write("Memo.txt", "memo 1\n");
    ann.Write(composed, "menu 1\n");
    ann.Do({"add", "Memo.txt", composed});
    joe.Do({"checkout", "."});
    kim.Do({"checkout", "."});
    EXPECT_EQ(ann.Apart({"rename", "Memo.txt", "memo.txt"}), (Said{"Memo.txt: renamed to memo.txt\n", "", 0}));
    EXPECT_EQ(ann.Apart({"rename", composed, decomposed}),
              (Said{composed + ": renamed to " + decomposed + "\n", "", 0}));
    // One archive each, under the new name, with its history.
    const std::filesystem::path archives = std::filesystem::path(Archive("any")).parent_path();
    EXPECT_EQ(ArchivesIn(archives), (std::set<std::string>{decomposed + ",v", "memo.txt,v"}));
    EXPECT_THAT(StockRlog("memo.txt"), testing::HasSubstr("Working file: memo.txt\nhead: 1.0\n"));
    EXPECT_EQ(StockRevisions(decomposed), (std::vector<std::string>{"1.0"}));
    if (GetParam() != std::string_view("concurrent")) ann.Do({"lock", "memo.txt"});
    CheckIn(ann, "memo.txt", "memo 2\n");
    EXPECT_EQ(StockRevisions("memo.txt"), (std::vector<std::string>{"1.1", "1.0"}));
    EXPECT_EQ(StockCo("memo.txt", "1.1"), "memo 2\n");

    // Joe's copies wait under the old spelling, told as renamed, and are no file of his own.
    const std::string waiting = Concat("Archived; renamed to ", decomposed, "\t1.0\t", composed,
                                       "\nUpdated; renamed to memo.txt\t1.1\tMemo.txt\n");
    EXPECT_EQ(joe.Apart({"status"}), (Said{waiting, "", 0}));
    EXPECT_EQ(joe.Apart({"lock", "Memo.txt"}),
              (Said{"",
                    "orvane: Memo.txt: renamed to memo.txt; 'orvane checkout .' in its folder gives the copy here that "
                    "name\n",
                    1}));
    const std::string followed = Concat(composed, ": renamed to ", decomposed, "; the copy here went with it\n",
                                        "Memo.txt: renamed to memo.txt; the copy here went with it\n");
    EXPECT_EQ(joe.Apart({"checkout", "."}), (Said{followed + "memo.txt: checked out 1.1\n", "", 0}));
    EXPECT_EQ(NamesIn(OnHost(joe.Path())), (std::set<std::string>{decomposed, "memo.txt"}));
    EXPECT_EQ(joe.Read("memo.txt"), "memo 2\n");
    EXPECT_EQ(joe.Read(decomposed), "menu 1\n");
    EXPECT_EQ(joe.Apart({"status"}),
              (Said{Concat("Archived\t1.0\t", decomposed, "\nArchived\t1.1\tmemo.txt\n"), "", 0}));

    // Kim's edits go with her copy, to be merged as edits of an older revision are.
    kim.Write("Memo.txt", "kim's edit of memo 1\n");
    EXPECT_EQ(kim.Apart({"checkout", "."}),
              (Said{followed,
                    "orvane: memo.txt: has changes, but revision 1.1 is newer than what they were made to; merge them "
                    "into it with 'orvane merge memo.txt', or discard them with 'checkout -f'\n",
                    1}));
    EXPECT_EQ(NamesIn(OnHost(kim.Path())), (std::set<std::string>{decomposed, "memo.txt"}));
    EXPECT_EQ(kim.Read("memo.txt"), "kim's edit of memo 1\n");
    EXPECT_EQ(kim.Apart({"status"}),
              (Said{Concat("Archived\t1.0\t", decomposed, "\nUpdated; edited\t1.1\tmemo.txt\n"), "", 0}));
    EXPECT_EQ(ArchivesIn(archives), (std::set<std::string>{decomposed + ",v", "memo.txt,v"}));
    Note("memo.txt", "1.0", "memo 1\n");
    ExpectEveryRevision(ann, "memo.txt");
}

// The same in letter case beyond A to Z.
TEST_P(RenamesAlike, InLetterCaseBeyondAToZMoveTheArchiveAndTheOtherWorkstationsCopiesFollow) {
    Start(GetParam());
    const std::string capital = "\xc3\x9c"
                                "bersicht.txt",
                      small = "\xc3\xbc"
                              "bersicht.txt";
    ann.Write(capital, "overview 1\n");
    ann.Do({"add", capital});
    joe.Do({"checkout", "."});
    EXPECT_EQ(ann.Apart({"rename", capital, small}), (Said{capital + ": renamed to " + small + "\n", "", 0}));
    const std::filesystem::path archives = std::filesystem::path(Archive("any")).parent_path();
    EXPECT_EQ(ArchivesIn(archives), (std::set<std::string>{small + ",v"}));
    EXPECT_EQ(StockRevisions(small), (std::vector<std::string>{"1.0"}));

    EXPECT_EQ(joe.Apart({"status"}), (Said{Concat("Archived; renamed to ", small, "\t1.0\t", capital, "\n"), "", 0}));
    EXPECT_EQ(joe.Apart({"checkout", "."}),
              (Said{Concat(capital, ": renamed to ", small, "; the copy here went with it\n"), "", 0}));
    EXPECT_EQ(NamesIn(OnHost(joe.Path())), (std::set<std::string>{small}));
    EXPECT_EQ(joe.Read(small), "overview 1\n");
    EXPECT_EQ(joe.Apart({"status"}), (Said{Concat("Archived\t1.0\t", small, "\n"), "", 0}));
}

INSTANTIATE_TEST_SUITE_P(Modes, RenamesAlike, testing::Values("single", "exclusive", "concurrent"));

class FoldersAlike : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

// Joe's folders named alike to the project's are folders of his own: no walk goes into them and no verb takes their
// files for the documents of the project's folder, which before took his text in over Ann's.
TEST_P(FoldersAlike, AreFoldersOfTheirOwnThatNoVerbTakesForTheProjects) {
    Start(GetParam());
    const std::string composed = "caf\xc3\xa9", decomposed = "cafe\xcc\x81";
    ann.Write("Sub/plan.txt", "ann's plan\n");
    ann.Write(composed + "/menu.txt", "ann's menu\n");
    ann.Do({"add", "Sub/plan.txt", composed + "/menu.txt"});
    joe.Write("sub/plan.txt", "joe's plan\n");
    joe.Write("sub/notes.txt", "joe's notes\n");
    joe.Write(decomposed + "/menu.txt", "joe's menu\n");

    const std::string refusals = Concat("orvane: ", decomposed, "/: differs from ", composed,
                                        "/ only in Unicode normal form, the way its accented letters are encoded\n",
                                        "orvane: sub/: differs from Sub/ only in letter case\n");
    for (const char* walk : {"status", "add", "checkout"}) {
        const Desk::Words words = walk == std::string_view("status") ? Desk::Words{walk} : Desk::Words{walk, "."};
        EXPECT_EQ(joe.Apart(words), (Said{"", refusals, 1})) << walk;
    }
    const std::vector<Desk::Words> named = {
        {"status", "sub/plan.txt"},
        {"add", "sub/notes.txt"},
        {"lock", "sub/plan.txt"},
        {"checkout", "sub/plan.txt"},
        {"checkin", "-m", "x", "sub/plan.txt"},
    };
    for (const Desk::Words& words : named) {
        EXPECT_EQ(
            joe.Apart(words),
            (Said{"", Concat("orvane: ", words.back(), ": its folder sub differs from Sub only in letter case\n"), 1}))
            << testing::PrintToString(words);
    }
    EXPECT_EQ(joe.Apart({"lock", decomposed + "/menu.txt"}),
              (Said{"",
                    Concat("orvane: ", decomposed, "/menu.txt: its folder ", decomposed, " differs from ", composed,
                           " only in Unicode normal form, the way its accented letters are encoded\n"),
                    1}));
    // Nothing of Joe's went into the project's folders, and nothing of theirs over his.
    EXPECT_EQ(StockRevisions("Sub/plan.txt"), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(StockCo("Sub/plan.txt", "1.0"), "ann's plan\n");
    EXPECT_EQ(StockRevisions(composed + "/menu.txt"), (std::vector<std::string>{"1.0"}));
    const std::filesystem::path archives = std::filesystem::path(Archive("any")).parent_path();
    EXPECT_EQ(ArchivesIn(archives / "Sub"), (std::set<std::string>{"plan.txt,v"}));
    EXPECT_EQ(NamesIn(archives), (std::set<std::string>{"MstData.cpb", "MstData.stp", "Sub", "UsgData.cpb",
                                                        "UsgData.stp", composed, "prjprm.cpb", "prjprm.stp"}));
    EXPECT_EQ(joe.Read("sub/plan.txt"), "joe's plan\n");
    EXPECT_EQ(joe.Read("sub/notes.txt"), "joe's notes\n");
    EXPECT_EQ(NamesIn(OnHost(joe.Path())), (std::set<std::string>{decomposed, "sub"}));

    // Once Joe has moved his folders aside, the project's come, and his files are documents of their own.
    std::filesystem::rename(OnHost(joe.Path()) + "/sub", OnHost(joe.Path()) + "/mine");
    std::filesystem::rename(OnHost(joe.Path()) + "/" + decomposed, OnHost(joe.Path()) + "/menus");
    EXPECT_EQ(joe.Apart({"checkout", "."}),
              (Said{Concat(composed, "/menu.txt: checked out 1.0\nSub/plan.txt: checked out 1.0\n"), "", 0}));
    EXPECT_EQ(
        joe.Apart({"add", "."}),
        (Said{"menus/menu.txt: added as 1.0\nmine/notes.txt: added as 1.0\nmine/plan.txt: added as 1.0\n", "", 0}));
    EXPECT_EQ(joe.Read("Sub/plan.txt"), "ann's plan\n");
    EXPECT_EQ(StockCo("mine/plan.txt", "1.0"), "joe's plan\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, FoldersAlike, testing::Values("single", "exclusive", "concurrent"));

using ArchivesAlike = ThreeWorkstations;

// Two adds at once could make archives of names alike before they were kept apart. Each stays its own document, and
// the work file named as one of them is that one.
TEST_F(ArchivesAlike, MadeBeforeStayEachItsOwnDocument) {
    Start("exclusive");
    for (const char* name : {"Report.txt", "caf\xc3\xa9.txt"}) {
        ann.Write(name, Concat(name, " of ann\n"));
        ann.Do({"add", name});
    }
    const std::filesystem::path archives = std::filesystem::path(Archive("any")).parent_path();
    std::filesystem::copy_file(archives / "Report.txt,v", archives / "report.txt,v");
    std::filesystem::copy_file(archives / "caf\xc3\xa9.txt,v", archives / "cafe\xcc\x81.txt,v");

    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tcaf\xc3\xa9.txt\nArchived\t1.0\tReport.txt\n");
    for (const char* name : {"report.txt", "cafe\xcc\x81.txt"}) {
        EXPECT_EQ(joe.Do({"checkout", name}), Concat(name, ": checked out 1.0\n"));
        EXPECT_EQ(joe.Do({"status", name}), Concat("Archived\t1.0\t", name, "\n"));
    }
    EXPECT_EQ(joe.Do({"status"}), "Archived\t1.0\tcafe\xcc\x81.txt\nArchived\t1.0\treport.txt\n");
    EXPECT_EQ(NamesIn(OnHost(joe.Path())), (std::set<std::string>{"cafe\xcc\x81.txt", "report.txt"}));
    // Where neither is a work file, one of each pair is shown, as only one can be checked out into a folder here.
    const std::string kims = kim.Do({"status"});
    EXPECT_EQ(std::ranges::count(kims, '\n'), 2) << kims;
}

INSTANTIATE_TEST_SUITE_P(Modes, NameStories,
                         testing::Combine(testing::Values("single", "exclusive", "concurrent"),
                                          testing::ValuesIn(NameCasePointers())),
                         [](const auto& info) {
                             return Concat(std::get<0>(info.param), "_", std::get<1>(info.param)->title);
                         });

}  // namespace
}  // namespace orvane::test
