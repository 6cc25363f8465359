// The commands that only read, held against the stock program.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include <fmt/core.h>

#include "platform/ContentStamp.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/Lexer.h"
#include "runners/rcs/RevisionText.h"
#include "runners/rcs/StoredTexts.h"
#include "tests/runners/RcsRunnerFixture.h"
#include "tests/support/TestClock.h"

namespace orvane::test {
namespace {

using runners::Revision;
using testing::HasSubstr;

/// As CVS and older programs write them: a vendor branch, a magic branch number, commit ids, two-digit years and each
/// optional phrase of the header.
constexpr std::string_view ForeignArchive = R"(head 1.1; branch 1.1.1; access ann joe;
symbols start:1.1.1.1 vendor:1.1.1 side:1.1.0.2; locks; strict; integrity @@; comment @# @; expand @kv@;
1.1 date 99.12.31.23.59.59; author ann; state Exp; branches 1.1.1.1; next ; commitid 100ABC;
1.1.1.1 date 2000.01.01.00.00.00; author joe; state Exp; branches; next ;
desc @mail@@host
@
1.1 log @Initial@ text @a
b@
1.1.1.1 log @Import@ text @d2 1
a2 1
c
@
)";

// The seed is the test parameter, and the choices in SetUp come from the one generator it starts,
// so both tests see the same history for a seed. A draw added, dropped or moved changes the draws
// after it, and with them the rest of the history.
class GeneratedHistory : public RcsRunner, public testing::WithParamInterface<unsigned> {
protected:
    /// Lets the stock program build thirty revisions on the trunk and on nested branches.
    void SetUp() override {
        // "-U" turns strict locking off, so the check-ins below need no lock. The description
        // holds "@", a line end and ";", which come back right only if a quoted string is read to
        // its real end.
        Stock({"frob", "-q", "-i", "-U", "-t-about @\n;"});
        // The lines that a check-in may go to; "1" is the trunk.
        Words lines{"1"};
        Words revisions;
        for (int count = 0; count < 30; ++count) {
            // The round's count ends the branch number, so no two branches share one: revision 1.3
            // drawn in round 7 gives branch 1.3.7, whose first revision is 1.3.7.1. Round 0 has no
            // revision to branch from, and its test comes first because Pick(0) would divide by
            // zero.
            if (count > 0 && Pick(4) == 0) lines.push_back(fmt::format("{}.{}", revisions[Pick(count)], count));
            // Half the time the newest line is taken, which lets branches grow on branches;
            // otherwise it is any line, the newest included.
            const std::string& line = Pick(2) == 0 ? lines.back() : lines[Pick(lines.size())];
            Put(work, Edit());
            // "-f" stores a revision even when Edit changed nothing, so thirty rounds give thirty
            // revisions. The years run from 1990 to 2019, so each check-in is later than its
            // predecessor, as "ci" demands, and the archive holds dates from both sides of 2000.
            // The closing "x" keeps a message from ending in a blank or line end, which "ci" would
            // strip.
            Stock({"ci", "-q", "-f" + line, "-m" + Bytes() + "x", "-wuser" + std::to_string(Pick(3)),
                   Pick(2) == 0 ? "-sExp" : "-sdead", fmt::format("-d{}-03-05 12:00:00", 1990 + count)});
            // The stock program chose the number within the line, so the runner is asked for it.
            // The list must grow before the next step, which draws from count + 1 entries.
            revisions.push_back(Head(line).number);
            if (Pick(3) == 0) Stock({"frob", "-q", fmt::format("-nname{}:{}", count, revisions[Pick(count + 1)])});
        }
        // Two locks of another user, so that the comparison of lockers has something to find.
        Stock({"frob", "-q", "-l" + revisions[5], "-l" + revisions[20]}, "joe");
    }

    // Gives 0 to count - 1; `count` must not be zero. The plain remainder gives the same values
    // with any standard library, which a distribution would not promise.
    std::size_t Pick(std::size_t count) { return random_() % count; }

    // One to twelve bytes, the first being "m", so the result is never empty. The drawn bytes
    // include the quoting "@", the separators of the archive format, and "a", "d" and "1", which
    // can make a line of text look like an edit command.
    std::string Bytes() {
        constexpr std::string_view Odd = "@@;: \t\n\xe4\xff\x01\"ad1";
        std::string bytes = "m";
        for (std::size_t count = Pick(12); count > 0; --count) bytes += Odd[Pick(Odd.size())];
        return bytes;
    }

    // Makes up to three replacements in the one running text, whichever line it is then checked in
    // to, so neighbours on a branch may differ widely. The position may equal the size, which
    // appends and also serves the empty text at the start; a length that reaches past the end is
    // cut by `replace`.
    std::string Edit() {
        for (std::size_t count = Pick(4); count > 0; --count) {
            text_.replace(Pick(text_.size() + 1), Pick(10), Bytes() + "\n" + Bytes());
        }
        return text_;
    }

private:
    std::mt19937 random_{GetParam()};
    std::string text_;
};

TEST_P(GeneratedHistory, RecordsAndTextsAgreeWithTheStockProgram) {
    const std::string report = Stock({"log"});
    const runners::History history = Log();
    ASSERT_EQ(history.revisions.size(), 30U);
    EXPECT_THAT(report, HasSubstr("description:\n" + history.description));
    for (const runners::Symbol& symbol : history.symbols) {
        EXPECT_THAT(report, HasSubstr("\t" + symbol.name + ": " + symbol.number + "\n"));
    }

    for (const Revision& revision : history.revisions) {
        // The runner writes work files with CR LF while "co -p" prints the stored LF, hence the
        // conversion. No generated text holds a CR, so it cannot blur a difference.
        EXPECT_EQ(Retrieve({"-r" + revision.number}), ToCrLf(Stock({"co", "-p" + revision.number})));
        // The stock report overlooks some branches of branches.
        if (Split(revision.number, '.').size() > 4 && !Contains(report, "revision " + revision.number)) continue;

        const std::string lock = revision.locker.empty() ? "" : "\tlocked by: " + revision.locker + ";";
        std::string entry =
            fmt::format("revision {}{}\ndate: {};  author: {};  state: {};", revision.number, lock,
                        FormatTime(revision.date, "%Y/%m/%d %H:%M:%S", Zone::Utc), revision.author, revision.state);
        // The first revision has no predecessor to count lines against, so its entry carries no
        // such figures.
        if (revision.number != "1.1")
            entry += fmt::format("  lines: +{} -{}", revision.linesAdded, revision.linesDeleted);
        // A report on this revision alone, so that the entry of another one cannot satisfy the
        // match.
        const std::string stockEntry = Stock({"log", "-r" + revision.number});
        EXPECT_THAT(stockEntry, HasSubstr(entry));
        // The "=====" of the closing rule pins the end of the message: one that was read too short
        // would not stand directly before it.
        EXPECT_THAT(stockEntry, HasSubstr("\n" + revision.log + "====="));
    }
}

TEST_P(GeneratedHistory, TextsReadInMemoryAreThoseThatTheStockProgramChecksOut) {
    // The empty name asks for the default revision, and the "1" added last asks for the tip of the
    // trunk as a branch.
    std::vector<std::string> names{""};
    // The loop may run over a member of the returned History because binding to a data member
    // keeps the whole temporary alive. An accessor function in its place would not, before C++23.
    for (const Revision& revision : Log().revisions) names.push_back(revision.number);
    for (const runners::Symbol& symbol : Log().symbols) names.push_back(symbol.name);
    names.emplace_back("1");
    const std::optional<std::vector<std::string>> texts = rcs::StoredTexts(archive, names);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), names.size());
    for (std::size_t name = 0; name < names.size(); ++name) {
        // Answers stand in the order of the names. Both sides are the stored form with LF, so
        // nothing is converted here.
        EXPECT_EQ(texts->at(name), Stock({"co", "-p" + names[name]})) << names[name];
    }
    // One unknown number fails the whole request, although 1.1 exists.
    EXPECT_FALSE(rcs::StoredTexts(archive, {"1.1", "9.9"}));
    EXPECT_FALSE(rcs::StoredTexts(home.Path("repository\\missing.txt,v"), {""}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedHistory, testing::Values(1, 2, 3));

// A text can be taken from memory only if a check-out would give the same bytes. A keyword in the
// text asked for rules it out, and so does the "-kb" mode of the archive.
TEST_F(RcsRunner, TextsThatACheckOutWouldChangeAreNotReadInMemory) {
    Commit("$Id$\n");
    EXPECT_FALSE(rcs::StoredTexts(archive, {""}));
    Commit("plain\n");
    // The older revision still holds "$Id$"; only the text that is asked for counts.
    EXPECT_EQ(rcs::StoredTexts(archive, {""}), std::vector<std::string>{"plain\n"});
    ASSERT_EQ(Run({"rcs", "-q", "-kb", archive}), 0);
    // The same text was given a moment ago, so the refusal comes from the mode alone.
    EXPECT_FALSE(rcs::StoredTexts(archive, {""}));
}

TEST_F(RcsRunner, ReadsForeignArchivesWithoutStartingAProcess) {
    Put(archive, ForeignArchive);
    // With no program to be found on the search path, a step that fell back on the stock program
    // would fail.
    const ScopedEnvironment noPrograms("PATH", "/nowhere");
    // The header names 1.1.1 as the default branch, so its tip is the head and not the trunk's
    // 1.1.
    EXPECT_EQ(Head().number, "1.1.1.1");
    // 1999-12-31 23:59:59 UTC, one second before 946,684,800; the stored year is just "99".
    EXPECT_EQ(Head("1.1").date, 946'684'799);
    EXPECT_EQ(Log().description, "mail@host\n");
    EXPECT_EQ(Retrieve({"-rstart"}), "a\r\nc\r\n");
    EXPECT_EQ(Run({"ann", archive, home.Path("annotated"), "111r"}), 0);
}

TEST_F(RcsRunner, AnArchiveReadBeforeIsReadAgainOnceItChangesHoweverLittle) {
    Commit("one\n");
    // Until its last change lies behind the clock, nothing read of it is kept; that is a few milliseconds.
    const auto settled = [&] {
        // Gives up after 2000 looks of at least a millisecond each, so a file that never settles
        // fails the test instead of hanging it.
        for (int look = 0; look < 2000; ++look) {
            if (ContentStamp::Of(*File::Open(archive))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    ASSERT_TRUE(settled());
    ASSERT_EQ(Head().locker, "ann");
    // Asked twice, so that the second answer can come from what the first one kept.
    ASSERT_EQ(Head().locker, "ann");

    // Changed in place, to as many bytes and the same time, to the nanosecond.
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(OnHost(archive));
    std::string text = Content(archive);
    // Only the lock entry changes, and both names have three letters, so the size stays the same.
    text.replace(text.find("ann:1.0"), 7, "joe:1.0");
    ASSERT_TRUE(files::SetReadOnly(archive, false));
    {
        // The block closes the file before its time is set back, so that no write through it can
        // move the time again.
        auto file = File::Open(archive, File::Mode::Update);
        ASSERT_TRUE(file && file->Write(text));
    }
    ASSERT_TRUE(files::SetReadOnly(archive, true));
    std::filesystem::last_write_time(OnHost(archive), time);
    EXPECT_EQ(Head().locker, "joe");

    // Replaced by another file of as many bytes and the same time, once that has settled.
    ASSERT_TRUE(settled());
    ASSERT_EQ(Head().locker, "joe");
    text.replace(text.find("joe:1.0"), 7, "bob:1.0");
    Put(home.Path("repository\\other"), text);
    std::filesystem::last_write_time(OnHost(home.Path("repository\\other")), time);
    // The archive was made read-only above, so the move must be told to replace such a file.
    ASSERT_TRUE(files::Move(home.Path("repository\\other"), archive, files::Existing::ReplaceReadOnly));
    ASSERT_TRUE(settled());
    EXPECT_EQ(Head().locker, "bob");
    // Both changes touched only the lock, so the text must still be the one first checked in.
    EXPECT_EQ(Retrieve({}), "one\r\n");
}

TEST_F(RcsRunner, ADefaultBranchWithoutRevisionsLeavesTheTrunkInCharge) {
    Commit("one\n", "1.1");
    Stock({"frob", "-q", "-u", "-b1.1.1"});
    // Makes sure that the header does name the empty branch; without that the checks below would
    // prove nothing.
    ASSERT_THAT(Stock({"rlog"}), HasSubstr("head: 1.1\nbranch: 1.1.1\n"));
    EXPECT_EQ(Head().number, "1.1");
    EXPECT_EQ(Log().revisions.size(), 1U);
    EXPECT_EQ(Retrieve({}), "one\r\n");
    // Lock and Commit name no revision here, so both must settle on the trunk as well: the lock
    // lands on 1.1 and the check-in becomes 1.2, not 1.1.1.1.
    ASSERT_EQ(Lock(), 0);
    Commit("two\n");
    EXPECT_THAT(Stock({"rlog"}), HasSubstr("head: 1.2\n"));
}

TEST_F(RcsRunner, StatusStopsReadingAfterTheDescription) {
    // Texts that no reader could take, in an archive that ends as a whole one does.
    Put(archive, Concat(ForeignArchive.substr(0, ForeignArchive.find("log @Initial")), "junk @\n"));
    EXPECT_EQ(Head().number, "1.1.1.1");
    // "log" needs the texts, so its failure shows that the junk really is unreadable and that
    // "status" never got to it.
    EXPECT_NE(Run({"log", archive, home.Path("records")}), 0);
}

// Counting the "@" at the end does not tell a whole archive from a cut one. "more@@" ends in two
// and is cut, "@@@@@@" has six and is whole because the run includes the opening quote, and
// "@x@@@" ends in three and is whole: one escaped pair, then the closing quote.
TEST_F(RcsRunner, AHeadReadOfAnArchiveCutShortFailsWhereverTheCutFalls) {
    const struct Cut {
        std::string bytes;
        bool whole;
    } cuts[] = {
        {std::string(ForeignArchive), true},
        {std::string(ForeignArchive.substr(0, ForeignArchive.find("a2 1"))), false},         // inside the last text
        {std::string(ForeignArchive.substr(0, ForeignArchive.find("log @Import"))), false},  // between two revisions
        {Concat(ForeignArchive, "more@@"), false},                   // after an "@" within a text
        {Concat(ForeignArchive, "1.2 log @@ text @@@@@@\n"), true},  // a text of two "@"
        {Concat(ForeignArchive, "1.2 log @@ text @x@@@\n"), true},   // a text that ends in "@"
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.bytes.substr(cut.bytes.size() - std::min<std::size_t>(cut.bytes.size(), 30)));
        Put(archive, cut.bytes);
        try {
            rcs::Archive::Read(archive, rcs::Extent::Revisions);
            EXPECT_TRUE(cut.whole) << "a cut archive was read";
        } catch (const runners::CommandError& error) {
            EXPECT_FALSE(cut.whole) << error.what();
            EXPECT_STREQ(error.what(), "damaged archive: it is cut short");
        }
    }
}

TEST(RcsLexer, TheTokensDoNotDependOnThePiecesInWhichTheArchiveArrives) {
    // Feeds the lexer `pieceSize` bytes at a time; once the text is used up the pieces are empty,
    // which marks the end. Pieces of one byte split each word and each "@@".
    const auto tokens = [](std::size_t pieceSize, std::size_t sizeTold = 0) {
        std::string_view rest = ForeignArchive;
        rcs::Lexer lexer(
            [&] {
                const std::string_view piece = rest.substr(0, pieceSize);
                rest.remove_prefix(piece.size());
                return piece;
            },
            sizeTold);
        std::vector<std::pair<rcs::Lexer::Kind, std::string>> read;
        for (auto token = lexer.Next(); token.kind != rcs::Lexer::Kind::End; token = lexer.Next()) {
            read.emplace_back(token.kind, std::move(token.text));
        }
        return read;
    };
    const auto whole = tokens(ForeignArchive.size());
    // Guards against comparing one empty list with another.
    ASSERT_GT(whole.size(), 50U);
    for (const std::size_t pieceSize : {1, 2, 7}) {
        EXPECT_EQ(tokens(pieceSize), whole) << pieceSize;
        // A size that is right makes room for strings at once; a wrong one must not change what is read.
        for (const std::size_t size : {ForeignArchive.size(), std::size_t{9}}) {
            EXPECT_EQ(tokens(pieceSize, size), whole) << pieceSize << " of " << size;
        }
    }
}

TEST(DamagedArchive, FailsCleanly) {
    // Parsing alone need not apply the edit scripts, so each revision is annotated too, which
    // brings out commands that do not fit their text.
    const auto read = [](std::string_view content) {
        const rcs::Archive archive = rcs::Archive::Parse(content, rcs::Extent::Texts);
        for (const Revision& revision : archive.history.revisions) rcs::Annotate(archive, revision);
    };
    // Stops one short of dropping just the final line end, since an archive without it is still
    // whole. The longest cut tried also loses the closing "@".
    for (std::size_t length = 0; length + 1 < ForeignArchive.size(); ++length) {
        EXPECT_THROW(read(ForeignArchive.substr(0, length)), runners::CommandError) << length;
    }
    const std::pair<const char*, const char*> damages[] = {
        {"head 1.1", "head 1.7"},
        {"next ; commitid", "next 1.1; commitid"},
        {"branches;", "branches 1.1;"},
        {"1.1.1.1 log", "1.1 log"},
        {"d2 1", "d2 9"},
        {"d2 1", "d0 1"},
        {"a2 1", "a2 99999999999"},
        {"a2 1", "x"},
        {"99.12.31.", ""},
        {"start:1.1.1.1", "start"},
    };
    for (const auto& [good, bad] : damages) {
        EXPECT_THROW(read(ReplaceAll(ForeignArchive, good, bad)), runners::CommandError) << bad;
    }
}

TEST_F(RcsRunner, AnArchiveIsReadAsTheStockProgramReadsItAndWhatThatRefusesIsDamaged) {
    const struct Case {
        const char* good;
        const char* bad;
        const char* problem;  ///< Empty where the archive is sound.
    } cases[] = {
        {"access ann joe;", "access;", ""},
        {"branch 1.1.1;", "branch;", ""},
        {"locks; strict;", "locks;", ""},
        {"integrity @@; ", "", ""},
        {"comment @# @;", "comment;", ""},
        {"expand @kv@;", "", ""},
        {"commitid 100ABC;", "", ""},
        {"access ann joe;", "acces ann joe;", "the access list is missing"},
        {"symbols start", "symbol start", "the symbolic names are missing"},
        {"locks; strict;", "lock; strict;", "the locks are missing"},
        {"comment @# @;", "coment @# @;", "the phrase \"coment\" is unknown"},
        {"expand @kv@;", "expand @kv@; owner @a;b@ : 5;", "the phrase \"owner\" is unknown"},
        {"comment @# @; expand @kv@;", "expand @kv@; comment @# @;", "the phrase \"comment\" is out of place"},
        {"strict; integrity @@;", "integrity @@; strict;", "the phrase \"strict\" is out of place"},
        {"access ann joe;", "access ann joe; branch 1.1.1;", "the symbolic names are missing"},
        {"author ann;", "auther ann;", "a revision lacks its author"},
        {"state Exp; branches 1.1.1.1;", "branches 1.1.1.1;", "a revision lacks its state"},
        {"branches;", "", "a revision lacks its branches"},
        {"next ; commitid", "nxt ; commitid", "a revision lacks its \"next\""},
        {"commitid 100ABC;", "commitid 100ABC; kopt kv;", "the phrase \"kopt\" is unknown"},
        {"1.1 log @Initial@ text", "1.1 log @Initial@ deltatype text; text", "the phrase \"deltatype\" is unknown"},
        {"desc @mail", "dsc @mail", "the phrase \"dsc\" is unknown"},
        {"head 1.1;", "head 1.1 1.2;", "the phrase \"head\" is malformed"},
        {"author ann;", "author ann joe;", "the phrase \"author\" is malformed"},
        {"state Exp; branches 1.1.1.1;", "state; branches 1.1.1.1;", "the phrase \"state\" is malformed"},
        {"comment @# @;", "comment x;", "the phrase \"comment\" is malformed"},
        {"strict;", "strict x;", "the phrase \"strict\" is malformed"},
        {"commitid 100ABC;", "commitid;", "the phrase \"commitid\" is malformed"},
        {"next ;", "next 1.1.1.1 1.1;", "the phrase \"next\" is malformed"},
        {"symbols start:1.1.1.1", "symbols start", "a name lacks its number"},
    };
    for (const auto& [good, bad, problem] : cases) {
        SCOPED_TRACE(bad);
        // A change to the sample that removes `good` would leave the archive sound and the case
        // without meaning, so it fails here.
        ASSERT_THAT(ForeignArchive, HasSubstr(good));
        Put(archive, ReplaceAll(ForeignArchive, good, bad));
        // Run directly because Stock expects success, and here a refusal is often the right
        // answer.
        const ProcessResult stock = RunProgram({.program = "rlog", .arguments = {OnHost(archive)}});
        std::string read;
        try {
            rcs::Archive::Read(archive, rcs::Extent::Texts);
        } catch (const runners::CommandError& error) {
            read = error.what();
        }
        // `read` stays empty when nothing was thrown, so one comparison covers sound and damaged
        // archives.
        EXPECT_EQ(read, *problem == '\0' ? "" : Concat("damaged archive: ", problem));
        EXPECT_EQ(stock.Succeeded(), *problem == '\0') << stock.errors;
    }
}

// As a full disk or a crash leaves it: wherever the archive ends, it is told as cut, never as a phrase that nobody
// knows or one that is missing, and the stock program refuses it too. A reading of the head alone looks at the last
// bytes only, and may take a file that ends with a whole string for a whole one.
TEST_F(RcsRunner, AnArchiveCutAnywhereIsToldAsCut) {
    const std::set<std::string> cut{"damaged archive: it is empty", "damaged archive: it is cut short",
                                    "damaged archive: it ends inside a phrase",
                                    "damaged archive: it ends inside a string"};
    // Without the final line end the archive is still whole, so it is trimmed first; each shorter
    // size then loses something that matters.
    const std::string_view whole = TrimRight(ForeignArchive);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(Concat("cut to ", std::to_string(size), ": ...",
                            whole.substr(size > 12 ? size - 12 : 0, size > 12 ? 12 : size)));
        Put(archive, whole.substr(0, size));
        for (const rcs::Extent extent : {rcs::Extent::Header, rcs::Extent::Texts}) {
            try {
                rcs::Archive::Read(archive, extent);
                // Only the reading of the header may get through a cut; reading the texts has to
                // throw.
                EXPECT_EQ(extent, rcs::Extent::Header) << "read whole";
            } catch (const runners::CommandError& error) {
                EXPECT_TRUE(cut.contains(error.what())) << error.what();
            }
        }
        EXPECT_FALSE(RunProgram({.program = "rlog", .arguments = {OnHost(archive)}}).Succeeded());
    }
}

TEST_F(RcsRunner, StatusFindsTheHeadOfTheLineItIsGiven) {
    for (const char* revision : {"1.0", "1.1", "10.1", "1.1.1.0", "1.1.1.1"}) Commit(revision, revision);
    ASSERT_EQ(Run({"rcs", "-q", "-NB_draft:1.1.1", archive}), 0);
    // A leading dot gives a line by number, without it the word is a symbolic name. Numbers match
    // by whole parts: ".1" finds 1.1 and not 10.1, although "10" begins with "1".
    const std::pair<const char*, const char*> cases[] = {
        {"", "10.1"},  {"B_draft", "1.1.1.1"},  {".1.1.1", "1.1.1.1"},  {".10", "10.1"},
        {".1", "1.1"}, {"B_other", "<failed>"}, {".1.0.1", "<failed>"},
    };
    for (const auto& [branch, head] : cases) EXPECT_EQ(Head(branch).number, head) << branch;
}

TEST_F(RcsRunner, BranchStatusGivesTheBasesOfTheLastMerge) {
    const ScopedEnvironment zone("TZ", "EST5");
    tzset();
    TestClock clock;
    // Commit passes no date, so the stopped clock supplies the one that the revision gets.
    const auto commitAt = [&](int hour, const std::string& revision) {
        clock.StopAt(*FromCivil({2004, 3, 5, hour}));
        Commit(revision, revision);
    };
    const auto status = [&](const char* date) { return Query("brstatus", {"B_draft", date})->BranchStatus(); };

    commitAt(1, "1.0");
    commitAt(3, "1.1");
    commitAt(4, "1.1.1.0");
    // The "-l" without a number locks the tip of the trunk, 1.1, on which the later check-in of
    // 1.2 builds.
    ASSERT_EQ(Run({"rcs", "-q", "-NB_draft:1.1.1", "-l", archive}), 0);
    EXPECT_EQ(status("0"), "1.1.1.0 1.1 1.1.1.0 1.1");

    commitAt(5, "1.1.1.1");
    commitAt(6, "1.2");
    commitAt(7, "1.1.1.2");
    commitAt(8, "1.3");
    // The reply gives the tips of branch and trunk, then the base on each. For date "0" the bases
    // stay at the branch's first revision and the one it sprang from, however far both lines move
    // on.
    EXPECT_EQ(status("0"), "1.1.1.2 1.3 1.1.1.0 1.1");
    // At 02:00 the branch did not exist yet, so the bases are the same as for "0", and not the
    // trunk's 1.0 of that hour.
    EXPECT_EQ(status("2004.03.05.02.00.00"), "1.1.1.2 1.3 1.1.1.0 1.1");
    EXPECT_EQ(status("2004.03.05.06.00.00"), "1.1.1.2 1.3 1.1.1.1 1.2");
    EXPECT_FALSE(Query("brstatus", {"B_other", "0"}));
    EXPECT_FALSE(Query("brstatus", {"", "0"}));
}

TEST_F(RcsRunner, AnnotationNamesTheRevisionThatBroughtInEachLine) {
    TestClock clock;
    clock.StopAt(*FromCivil({2004, 3, 5, 12}));
    Commit("a\r\nb\r\nc\r\n");
    Commit("a\r\nB\r\nc\r\n");
    Commit("gone\r\n");
    // Joe's first revision repeats the text of 1.1, so it brings in no line and must not appear in
    // the annotation.
    Commit("a\r\nB\r\nc\r\n", "1.1.1.0", "joe");
    Commit("a\r\nB\r\nnew: x\r\nc\r\nend", "1.1.1.1", "joe");
    const auto annotated = [&](const char* flags) {
        return Run({"ann", archive, home.Path("annotated"), flags}) == 0 ? Content(home.Path("annotated")) : "<failed>";
    };
    // The three digits switch user, revision and date on or off, and the number after "r" picks
    // the revision. A column that is off keeps its colon, so the text starts after the third one
    // even when it holds a colon itself, as "new: x" does. The last line gains the line end it
    // lacked.
    EXPECT_EQ(annotated("110r1.1.1.1"),
              "ann:1.0::a\r\nann:1.1::B\r\njoe:1.1.1.1::new: x\r\nann:1.0::c\r\njoe:1.1.1.1::end\r\n");
    // Without a number after "r" the tip of the trunk is annotated, here 1.2 with its single line.
    EXPECT_EQ(annotated("001r"), "::2004-03-05:gone\r\n");
    EXPECT_EQ(annotated("111r1.9"), "<failed>");
}

}  // namespace
}  // namespace orvane::test
