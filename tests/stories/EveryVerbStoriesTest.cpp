// One road through every verb, for each kind of content in each working mode: add, check-out of the head and of an
// older revision, check-in, lock and unlock, diff and log, rename, removal and restoring, a branch and its merge,
// edits made at two places at once, and a state set with the lock kept.

#include <functional>

#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

enum class Kind { Text, Package, Binary };

/// A kind of content: what is written as each version, and what the work files and the archive then hold.
struct Material {
    std::string name;     ///< Of the case.
    std::string file;     ///< The work file's name.
    std::string renamed;  ///< What it is renamed to.
    /// A text is judged by `co` as well, and `merge -b` merges it. A package that is rebuilt from its stored parts has
    /// the same parts in another zip, so `unzip` judges it.
    Kind kind;
    std::function<std::string(int version, bool stored)> bytes;
};

std::string LeaseText(int version, std::string_view end) {
    return Concat("Lease", end, "The rent is ", std::to_string(900 + 50 * version), ".", end, "One year.", end);
}

/// 20 MB, edited in the middle and then made longer.
const std::string& Film(int version) {
    static const std::vector<std::string> versions = [] {
        std::vector<std::string> made{RandomBytes(20 * 1024 * 1024, 7)};
        made.push_back(made.back());
        made.back().replace(made.back().size() / 2, 5, "edit!");
        made.push_back(made.back() + "the end");
        return made;
    }();
    return versions.at(version);
}

const Material Materials[] = {
    {"lf", "lease.txt", "Verträge/lease 2027.txt", Kind::Text, [](int v, bool) { return LeaseText(v, "\n"); }},
    // A project made by `orvane init` keeps its work files with LF.
    {"crlf", "minutes.txt", "minutes-old.txt", Kind::Text,
     [](int v, bool stored) { return LeaseText(v, stored ? "\n" : "\r\n"); }},
    {"utf8", "契約/Mietvertrag für Müller.txt", "契約/Müller 2027.txt", Kind::Text,
     [](int v, bool) { return Concat("Miete: ", std::to_string(900 + 50 * v), " €\n家賃\n"); }},
    {"docx", "lease.docx", "lease-2027.docx", Kind::Package,
     [](int v, bool) { return OfficeDocuments::Version("docx", v); }},
    {"xlsx", "rents.xlsx", "rents-2027.xlsx", Kind::Package,
     [](int v, bool) { return OfficeDocuments::Version("xlsx", v); }},
    {"odt", "lease.odt", "Müller.odt", Kind::Package, [](int v, bool) { return OfficeDocuments::Version("odt", v); }},
    {"small", "logo.png", "media/logo.png", Kind::Binary, [](int v, bool) { return RandomBytes(3000, v + 1); }},
    {"large", "media/film.bin", "film.bin", Kind::Binary, [](int v, bool) { return Film(v); }},
};

struct Case {
    const Material* material;
    const char* mode;
};

class EveryVerb : public ThreeWorkstations, public testing::WithParamInterface<Case> {
protected:
    const Material& C() const { return *GetParam().material; }
    std::string Version(int version, bool stored = true) const { return C().bytes(version, stored); }

    /// Writes a version at `desk` and checks it in; the archive must then hold `revision`.
    void CheckInVersion(const Desk& desk, const std::string& name, int version, const std::string& revision) {
        desk.Write(name, Version(version, false));
        EXPECT_EQ(desk.Do({"checkin", "-m", Concat(desk.User(), "'s edit"), name}),
                  Concat(name, ": checked in as ", revision, "\n"));
        Note(name, revision, Version(version));
    }

    bool IsText() const { return C().kind == Kind::Text; }

    /// Whether the work file holds the version: byte for byte, or for a package rebuilt from its parts, part for part.
    void ExpectHolds(const Desk& desk, const std::string& name, int version) {
        if (desk.Read(name) == Version(version)) return;
        if (C().kind != Kind::Package) {
            ADD_FAILURE() << name << " at " << desk.User() << " is not version " << version;
            return;
        }
        const std::string original = repository.Path(Concat("versions\\", std::to_string(version), "\\", name));
        Put(original, Version(version));
        EXPECT_EQ(StockParts(desk.Path(name)), StockParts(original)) << name << " at " << desk.User();
        EXPECT_TRUE(StockUnzips(desk.Path(name))) << name << " at " << desk.User();
    }

    /// Every revision comes back: through `checkout -r -o` as noted, and through `checkout -r` as `ExpectHolds` judges.
    void ExpectEveryVersion(const std::string& name, const std::vector<std::pair<std::string, int>>& revisions) {
        if (C().kind != Kind::Package) {
            for (const Desk* desk : {&ann, &kim}) ExpectEveryRevision(*desk, name, IsText());
        }
        for (const auto& [revision, version] : revisions) {
            SCOPED_TRACE(revision);
            kim.Do({"checkout", "-r", revision, name});
            ExpectHolds(kim, name, version);
        }
        kim.Do({"checkout", name});
    }
};

TEST_P(EveryVerb, EveryRevisionAndStatusHoldsAtEachStep) {
    Start(GetParam().mode);
    const std::string name = C().file;
    ann.Write(name, Version(0, false));
    EXPECT_EQ(ann.Do({"add", name}), name + ": added as 1.0\n");
    Note(name, "1.0", Version(0));
    EXPECT_EQ(StatusOf(joe, name), "New\t1.0");

    EXPECT_EQ(joe.Do({"checkout", name}), name + ": checked out 1.0\n");
    ExpectHolds(joe, name, 0);
    EXPECT_EQ(StatusOf(joe, name), "Archived\t1.0");
    CheckInVersion(joe, name, 1, "1.1");
    EXPECT_EQ(StatusOf(joe, name), "Archived\t1.1");
    EXPECT_EQ(StatusOf(ann, name), "Updated\t1.1");
    EXPECT_THAT(joe.Do({"log", name}), HasSubstr("joe's edit"));
    EXPECT_THAT(kim({"diff", "-r", "1.0", "-r", "1.1", name}), IsText() ? HasSubstr("950") : HasSubstr("differ"));
    EXPECT_EQ(ann.Do({"checkout", name}), name + ": checked out 1.1\n");
    ExpectHolds(ann, name, 1);

    // An older revision is out of date; a plain check-out brings the head again.
    EXPECT_EQ(kim.Do({"checkout", "-r", "1.0", name}), name + ": checked out 1.0\n");
    ExpectHolds(kim, name, 0);
    EXPECT_EQ(StatusOf(kim, name), "Updated\t1.1");
    EXPECT_EQ(kim.Do({"checkout", name}), name + ": checked out 1.1\n");
    ExpectHolds(kim, name, 1);
    EXPECT_EQ(StatusOf(kim, name), "Archived\t1.1");
    EXPECT_EQ(kim.Do({"checkout", "-r", "1.1", name}), name + ": checked out 1.1\n");
    EXPECT_EQ(StatusOf(kim, name), "Archived\t1.1");

    // A lock shows at the others, with its holder, and goes again.
    EXPECT_EQ(ann.Do({"lock", name}), name + ": locked 1.1\n");
    EXPECT_EQ(StatusOf(ann, name), "Locked\t1.1");
    EXPECT_EQ(StatusOf(joe, name), "Blocked by ann\t1.1");
    EXPECT_EQ(StockLocker(name), "ann");
    EXPECT_THAT(kim.Refused({"lock", name}), HasSubstr("Blocked by ann"));
    EXPECT_EQ(ann.Do({"unlock", name}), name + ": unlocked\n");
    EXPECT_EQ(StockLocker(name), "");

    // Renamed, the history goes with it.
    const std::string renamed = C().renamed;
    EXPECT_EQ(ann.Do({"rename", name, renamed}), Concat(name, ": renamed to ", renamed, "\n"));
    EXPECT_FALSE(ann.Has(name));
    ExpectHolds(ann, renamed, 1);
    EXPECT_EQ(StatusOf(ann, renamed), "Archived\t1.1");
    EXPECT_EQ(StatusOf(kim, renamed), "New\t1.1");
    Note(renamed, "1.0", Version(0));
    Note(renamed, "1.1", Version(1));
    ExpectEveryVersion(renamed, {{"1.0", 0}, {"1.1", 1}});

    // Removed and restored, the head's text comes back.
    joe.Do({"checkout", renamed});
    EXPECT_EQ(ann.Do({"remove", renamed}), renamed + ": removed\n");
    EXPECT_FALSE(ann.Has(renamed));
    EXPECT_EQ(StatusOf(kim, renamed), "Deleted\t1.2");
    EXPECT_EQ(StatusOf(joe, renamed), "Deleted\t1.2");
    EXPECT_EQ(ann.Do({"add", renamed}), renamed + ": restored as 1.3\n");
    ExpectHolds(ann, renamed, 1);
    Note(renamed, "1.2", Version(1));
    Note(renamed, "1.3", Version(1));
    // Joe's copy holds the same text as the restored head.
    EXPECT_EQ(StatusOf(joe, renamed), "Archived\t1.3");

    // A branch beside the trunk.
    EXPECT_EQ(ann.Do({"branch", "Renewal"}), "created branch Renewal\n");
    EXPECT_EQ(joe.Do({"switch", "Renewal"}), "on branch Renewal\n");
    ExpectHolds(joe, renamed, 1);
    CheckInVersion(joe, renamed, 2, "1.3.1.1");
    Note(renamed, "1.3.1.0", Version(1));
    EXPECT_EQ(StatusOf(joe, renamed), "Archived\t1.3.1.1");
    EXPECT_EQ(StatusOf(ann, renamed), "Archived\t1.3");
    EXPECT_EQ(joe.Do({"switch", "trunk"}), "on the trunk\n");
    ExpectHolds(joe, renamed, 1);
    EXPECT_EQ(StatusOf(joe, renamed), "Archived\t1.3");
    // The trunk has not moved since, so even a binary takes the branch's revision.
    EXPECT_EQ(ann.Do({"merge", "-b", "Renewal", renamed}), renamed + ": merged 1.3.1.1\n");
    ExpectHolds(ann, renamed, 2);
    EXPECT_EQ(StatusOf(ann, renamed), "Modified (Unlocked)\t1.3");
    ann.Do({"checkin", "-m", "renewal", renamed});
    Note(renamed, "1.4", Version(2));
    ExpectEveryVersion(renamed, {{"1.0", 0}, {"1.1", 1}, {"1.3", 1}, {"1.3.1.1", 2}, {"1.4", 2}});

    // Edits made at two places: the later is refused until it is merged, and a merge that cannot be made loses nothing.
    const std::string next = "1.5";
    joe.Do({"checkout", renamed});
    CheckInVersion(kim, renamed, 0, next);
    // An editor may write the text with CR LF.
    const auto signedOn = [&](int version, bool stored) {
        return Version(version, stored) + (C().name == "crlf" && !stored ? "Signed.\r\n" : "Signed.\n");
    };
    const std::string mine = IsText() ? signedOn(2, false) : Version(1);
    joe.Write(renamed, mine);
    EXPECT_EQ(StatusOf(joe, renamed), "Updated; edited\t" + next);
    EXPECT_THAT(joe.Refused({"checkin", "-m", "mine", renamed}), HasSubstr("newer than what they were made to"));
    EXPECT_THAT(joe.Refused({"lock", renamed}), HasSubstr("newer than what they were made to"));
    EXPECT_EQ(StockLocker(renamed), "");
    if (IsText()) {
        EXPECT_EQ(joe.Do({"merge", renamed}), Concat(renamed, ": merged ", next, "\n"));
        EXPECT_EQ(joe.Read(renamed), signedOn(0, false));
        EXPECT_EQ(StatusOf(joe, renamed), "Modified (Unlocked)\t" + next);
        EXPECT_EQ(joe.Do({"checkin", "-m", "signed", renamed}), renamed + ": checked in as 1.6\n");
        Note(renamed, "1.6", signedOn(0, true));
        ExpectEveryRevision(ann, renamed);
    } else {
        EXPECT_THAT(joe.Refused({"merge", renamed}), HasSubstr("Orvane merges only text"));
        EXPECT_TRUE(joe.Read(renamed) == mine);
        EXPECT_EQ(joe.Do({"checkout", "-f", renamed}), Concat(renamed, ": checked out ", next, "\n"));
        ExpectHolds(joe, renamed, 0);
    }

    // A state set on the head, with the lock kept.
    const std::string last = IsText() ? "1.6" : "1.5";
    const std::string marked = IsText() ? "1.7" : "1.6";
    EXPECT_EQ(ann.Do({"checkout", "-l", renamed}), Concat(renamed, ": checked out ", last, ", locked\n"));
    EXPECT_EQ(ann.Do({"checkin", "-l", "-s", "Rel", "-m", "released", renamed}),
              Concat(renamed, ": checked in as ", marked, "\n"));
    EXPECT_THAT(StockRlog(renamed), HasSubstr(Concat("revision ", marked, "\tlocked by: ann;")));
    EXPECT_THAT(StockRlog(renamed), HasSubstr("state: Rel;"));
    // Joe's copy holds the text of the head, whose state alone is new.
    EXPECT_EQ(StatusOf(joe, renamed), "Blocked by ann\t" + marked);
    EXPECT_EQ(StatusOf(ann, renamed), "Locked\t" + marked);
    EXPECT_EQ(ann.Do({"unlock", renamed}), renamed + ": unlocked\n");
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Material& material : Materials) {
        for (const char* mode : {"single", "exclusive", "concurrent"}) {
            // The large one takes long; BinaryStories walks it with locks.
            if (material.name != "large" || std::string_view(mode) == "concurrent") cases.push_back({&material, mode});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Contents, EveryVerb, testing::ValuesIn(Cases()), [](const testing::TestParamInfo<Case>& info) {
    return Concat(info.param.material->name, "_", info.param.mode);
});

}  // namespace
}  // namespace orvane::test
