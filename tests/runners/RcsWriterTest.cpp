// The runner's own writer beside the stock program: the same histories, written by each, must give back the same.

#include <array>
#include <map>
#include <random>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Host.h"
#include "platform/Strings.h"
#include "runners/DateOption.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/RevisionText.h"
#include "runners/rcs/Writer.h"
#include "tests/runners/RcsRunnerFixture.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;

constexpr std::time_t NewYear2026 = 1'767'225'600;

/// Random edits of a text, with what makes archives awkward: repeated lines, which give a differ choices, long lines,
/// empty lines and files, no final line end, "@", NUL bytes, CR LF, CR CR LF, lone CRs and keywords, "$Log$" and
/// "$Locker$" among them.
class Editor {
public:
    explicit Editor(unsigned seed) : random_(seed) {}

    std::string Edit(std::string text, bool keywords) {
        std::vector<std::string> lines;
        for (std::string_view rest = text; !rest.empty();) {
            const std::size_t length = std::min(rest.find('\n'), rest.size() - 1) + 1;
            lines.emplace_back(rest.substr(0, length));
            rest.remove_prefix(length);
        }
        if (!lines.empty() && !lines.back().ends_with('\n')) lines.back() += '\n';
        if (Chance(60)) lines.clear();
        for (int edits = 1 + Pick(4); edits > 0; --edits) {
            const std::size_t at = lines.empty() ? 0 : Pick(lines.size());
            switch (Pick(3)) {
            case 0: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line()); break;
            case 1:
                if (!lines.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                if (!lines.empty()) lines[at] = Line();
            }
        }
        static const std::array<const char*, 3> Keywords{"$Id$ and $Revision$\n", "$Locker$ of $Id$\n",
                                                         "$Id$\n$Log$\n"};
        if (keywords) lines.insert(lines.begin(), Keywords[Pick(Keywords.size())]);
        std::string edited = Join(lines, "");
        if (Chance(15) && !edited.empty()) edited.pop_back();
        return edited;
    }

    /// Work files have CR LF, except those with a NUL byte, which are left as they are.
    static std::string Work(const std::string& text) {
        return Contains(text, "\0"s) ? text : ReplaceAll(text, "\n", "\r\n");
    }

    bool Chance(unsigned oneIn) { return Pick(oneIn) == 0; }
    std::size_t Pick(std::size_t count) { return random_() % count; }

private:
    std::string Line() {
        switch (Pick(25)) {
        case 0: return std::string(Chance(8) ? 3000 + Pick(5000) : 100 + Pick(300), 'x') + "\n";
        case 1: return "\n";
        case 2: return "@ sign and @@ two\n";
        case 3: return "nul \0 byte\n"s;
        case 4: return "carriage\rreturn\n";
        // CR CR LF in the work file, and a lone CR at its end once the last LF goes.
        case 5: return "carriage return\r\n";
        default: return Concat("line ", std::to_string(Pick(12)), "\n");
        }
    }

    std::mt19937 random_;
};

/// Two archives of one history: one written through the runner, one by the stock program alone. Every call of the
/// stock program that the runner makes is counted, by a stand-in on the search path that passes it on.
class TwoWriters : public RcsRunner {
protected:
    TwoWriters() {
        files::CreateDirectory(home.Path("stock"));
        files::CreateDirectory(home.Path("bin"));
        const std::string stand = home.Path("bin\\rcs");
        Put(stand, Concat("#!/bin/sh\necho \"$*\" >> '", OnHost(home.Path("calls")), "'\nexec ", real_, " \"$@\"\n"));
        files::SetReadOnly(stand, false);
        ::chmod(OnHost(stand).c_str(), 0755);
    }

    /// Checks `work` in through the runner and its stored form through the stock program, each with the options
    /// that the library and the runner would give.
    void CheckIn(const std::string& workText, const Words& options, const std::string& line, bool keepLock,
                 std::time_t date) {
        const std::string target = !line.empty()                                      ? line
                                   : files::Exists(archive) && !Head().number.empty() ? "1"
                                                                                      : "1.0";
        Put(work, workText);
        Words ours{"ci", "-q", keepLock ? "-l" : "-u", "-d" + runners::StockDate(date)};
        ours.insert(ours.end(), options.begin(), options.end());
        if (!line.empty()) ours.push_back("-r" + line);
        ASSERT_EQ(OnPair(ours), 0) << Join(ours, " ") << ": " << rcs::TakeLastFailure();

        Put(stockWork_, binary_ ? workText : runners::Convert(workText, runners::LineEnds::Stored));
        Words stock{"ci", "-q", (keepLock ? "-l" : "-u") + target, "-d" + runners::StockDate(date)};
        stock.insert(stock.end(), options.begin(), options.end());
        StockRun(stock);
    }

    /// Both hold a lock on the tip of `line` afterwards.
    void EnsureLock(const std::string& line) {
        if (Head(line).locker == "ann") return;
        ASSERT_EQ(Run({"rcs", "-q", "-l" + line, archive}), 0) << line << ": " << rcs::TakeLastFailure();
        StockRun({"rcs", "-q", "-l" + line});
    }

    /// Neither holds a lock on the tip of `line` afterwards.
    void Unlock(const std::string& line) {
        const runners::Revision tip = Head(line);
        if (tip.locker != "ann") return;
        ASSERT_EQ(Run({"rcs", "-q", "-u" + tip.number, archive}), 0);
        StockRun({"rcs", "-q", "-u" + tip.number});
    }

    /// Random binary revisions checked in by both on archives that are alike to begin with: empty, or with one
    /// revision that holds `text`.
    void CheckInBinaryRevisions(unsigned seed, int revisions, std::string text = {}) {
        binary_ = true;
        Editor editor(seed);
        const bool hadRevision = !text.empty();
        long leftToStock = 0;
        for (int step = 0; step < revisions; ++step) {
            const std::string before =
                std::exchange(text, editor.Edit(text, false) + (editor.Chance(3) ? "\r\n\0\xff"s : ""));
            const bool onARevision = step > 0 || hadRevision;
            leftToStock += onARevision && before == text ? 1 : 0;
            if (onARevision) EnsureLock("");
            CheckIn(text, {"-m-"}, "", editor.Chance(2), NewYear2026 + step);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(StockCheckIns(), leftToStock) << Content(home.Path("calls"));
        ExpectTheSameHistories();
    }

    void StockRun(Words words) {
        const std::string command = words.front();
        words.erase(words.begin());
        words.insert(words.begin(), command == "rcs" ? "frob" : command);
        words.push_back(OnHost(stockArchive_));
        const ProcessResult result = RunProgram({.program = real_,
                                                 .arguments = words,
                                                 .folder = home.Path("stock"),
                                                 .environment = {{"LOGNAME", "ann"}, {"RCSINIT", std::nullopt}}});
        ASSERT_EQ(result.status, 0) << Join(words, " ") << ": " << result.errors;
    }

    std::string StockOutput(const std::string& archivePath, Words words) const {
        words.push_back(OnHost(archivePath));
        const ProcessResult result = RunProgram({.program = real_, .arguments = words, .folder = home.Path()});
        EXPECT_EQ(result.status, 0) << Join(words, " ") << ": " << result.errors;
        return result.output;
    }

    /// What stock `rlog` says, without the lines that name the files.
    std::string Report(const std::string& archivePath) const {
        std::string report;
        const std::string output = StockOutput(archivePath, {"log"});
        for (const std::string_view line : Split(output, '\n')) {
            if (!line.starts_with("RCS file:") && !line.starts_with("Working file:")) report += Concat(line, "\n");
        }
        return report;
    }

    /// The numbers, lockers and names of both, as the runner reads them, which finds about where they part.
    void ExpectTheSameHeader(int step) const {
        const auto summary = [](const std::string& path) {
            const rcs::Archive read = rcs::Archive::Read(path, rcs::Extent::Revisions);
            std::string text;
            for (const runners::Revision& revision : read.history.revisions) {
                text += Concat(revision.number, " ", revision.locker, " ", revision.author, " ", revision.state, "\n");
            }
            for (const rcs::Archive::Lock& lock : read.locks)
                text += Concat("lock ", lock.user, ":", lock.number, "\n");
            for (const runners::Symbol& symbol : read.history.symbols)
                text += Concat(symbol.name, ":", symbol.number, "\n");
            return text;
        };
        const std::string ours = summary(archive);
        ASSERT_EQ(ours, summary(stockArchive_)) << "after step " << step << " from\n" << previous_;
        previous_ = ours;
    }

    /// Every revision, as stock `co` gives it from each archive, and what stock `rlog` says of both.
    void ExpectTheSameHistories() {
        EXPECT_EQ(Report(archive), Report(stockArchive_));
        const runners::History history = Log();
        for (const runners::Revision& revision : history.revisions) {
            const Words co{"co", "-q", "-p", "-ko", "-r" + revision.number};
            ASSERT_TRUE(StockOutput(archive, co) == StockOutput(stockArchive_, co)) << revision.number;
        }
    }

    /// How often the runner left a check-in to the stock program.
    long StockCheckIns() const {
        const std::string calls = files::Exists(home.Path("calls")) ? Content(home.Path("calls")) : "";
        return std::ranges::count_if(Split(calls, '\n'), [](std::string_view call) { return call.starts_with("ci "); });
    }

    mutable std::string previous_;
    bool binary_ = false;
    const std::string real_ = *FindHostProgram("rcs");
    const ScopedEnvironment path_{"PATH", Concat(OnHost(home.Path("bin")), ":", host::Environment("PATH"))};
    const std::string stockWork_ = home.Path("stock\\plan.txt");
    const std::string stockArchive_ = home.Path("stock\\plan.txt,v");
};

TEST_F(TwoWriters, TwoThousandRevisionsOnTheTrunkAndBranchesComeBackAlike) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitized build runs each of the two programs many times slower; the release build walks the whole history.
    constexpr int Revisions = 300;
#else
    constexpr int Revisions = 2000;
#endif
    const std::vector<std::string> messages{"plain",           "trailing blanks  \t\n", "two\nlines", "at @ sign",
                                            "cr lf\r\ninside", "  leading blanks",      "tab\tinside"};
    Editor editor(24);
    std::map<std::string, std::string> texts{{"", ""}};
    std::vector<std::string> branches;
    std::string lastLine;
    long leftToStock = 0;
    for (int step = 0; step < Revisions; ++step) {
        std::string line;
        bool newBranch = false;
        if (step > 5 && editor.Chance(12)) {
            const std::string fromTheHead = Concat(Head().number, ".1");
            newBranch = (branches.empty() || editor.Chance(4)) && !texts.contains(fromTheHead);
            if (newBranch) {
                line = fromTheHead;
                texts[line] = texts[""];
                branches.push_back(line);
            } else {
                line = branches[editor.Pick(branches.size())];
            }
        }
        const bool keywords = editor.Chance(80);
        std::string& text = texts[line];
        // Now and then the next text grows from the work file as the last check-in left it, its keywords expanded.
        const bool fromWorkFile = step > 0 && line == lastLine && editor.Chance(4);
        const std::string base = fromWorkFile ? runners::Convert(Content(work), runners::LineEnds::Stored) : text;
        const std::string before = std::exchange(text, editor.Edit(base, keywords));
        // An unchanged text would make no branch, which later steps then could not find.
        const bool force = editor.Chance(30) || newBranch;
        const bool unchanged = step > 0 && !force && Editor::Work(before) == Editor::Work(text);
        leftToStock += rcs::MayHoldKeyword(text) || newBranch || unchanged ? 1 : 0;

        Words options{"-m" + messages[editor.Pick(messages.size())]};
        if (step == 0) options.emplace_back("-t-");
        if (editor.Chance(5)) options.emplace_back("-sRel");
        if (editor.Chance(7)) options.emplace_back("-wjoe");
        if (editor.Chance(10)) options.emplace_back(Concat("-Nv", std::to_string(step)));
        if (force) options.emplace_back("-f");
        if (step > 0) EnsureLock(newBranch ? "" : line);
        const bool keepLock = !editor.Chance(6);
        CheckIn(Editor::Work(text), options, line, keepLock, NewYear2026 + step * 61);
        if (HasFatalFailure()) return;
        lastLine = line;
        // A lock given back leaves "$Locker$" in the work file as the check-in expanded it.
        if (keepLock && editor.Chance(8)) Unlock(line);
        if (HasFatalFailure()) return;
        if (step % 50 == 0) ExpectTheSameHeader(step);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(StockCheckIns(), leftToStock) << Content(home.Path("calls"));
    ExpectTheSameHistories();
}

TEST_F(TwoWriters, BinaryHistoriesComeBackAlike) {
    ASSERT_EQ(OnPair({"rcs", "-q", "-i", "-t-", "-kb"}), 0);
    EXPECT_FALSE(files::Exists(home.Path("calls")));
    StockRun({"rcs", "-q", "-i", "-t-", "-kb"});
    CheckInBinaryRevisions(7, 200);
}

TEST_F(TwoWriters, CheckInsOnABinaryArchiveThatStockCiMadeComeBackAlike) {
    const std::string first = "made\0by stock ci\r\n"s;
    Put(stockWork_, first);
    StockRun({"rcs", "-q", "-i", "-t-", "-kb"});
    StockRun({"ci", "-q", "-u", "-mfirst", "-d" + runners::StockDate(NewYear2026 - 60)});
    ASSERT_TRUE(files::Copy(stockArchive_, archive));
    CheckInBinaryRevisions(9, 100, first);
}

TEST_F(TwoWriters, WhatTheWriterDeclinesTheStockProgramDoes) {
    // A comment leader of its own, a revision beyond the next, and a new branch.
    archive = home.Path("repository\\plan.c,v");
    work = home.Path("plan.c");
    Put(work, "int a;\r\n");
    ASSERT_EQ(OnPair({"ci", "-q", "-l", "-m<>", "-t-"}), 0);
    EXPECT_EQ(StockCheckIns(), 1);
    EXPECT_THAT(Content(archive), testing::HasSubstr("comment\t@ * @;"));

    archive = home.Path("repository\\plan.txt,v");
    work = home.Path("plan.txt");
    Commit("one\r\n");
    Commit("two\r\n", "1.5");
    Commit("three\r\n", "1.5.1");
    EXPECT_EQ(StockCheckIns(), 3);
    Commit("four\r\n", "1.5.1");
    ASSERT_EQ(Lock(), 0);
    Commit("five\r\n");
    EXPECT_EQ(StockCheckIns(), 3);
    EXPECT_EQ(Retrieve({"-r1.5.1.2"}), "four\r\n");
    EXPECT_EQ(Retrieve({"-r1.6"}), "five\r\n");
    EXPECT_THAT(Stock({"log", "-r1.5"}), testing::HasSubstr("branches:  1.5.1;"));
}

TEST_F(TwoWriters, ANewArchiveHasTheModeOfItsWorkFileWithoutWrite) {
    // Who may read the archive, and whether a check-out runs, is what the work file said when it was first stored:
    // by our writer, by the stock program where ours declines (".c"), and by "rcs -i".
    struct Case {
        std::string name;
        Words ours;
        Words stock;
        long stockCalls;
    };
    const std::vector<Case> cases{
        {"plan.txt", {"ci", "-q", "-l", "-m<>", "-t-"}, {"ci", "-q", "-l1.1", "-m<>", "-t-"}, 0},
        {"plan.c", {"ci", "-q", "-l", "-m<>", "-t-"}, {"ci", "-q", "-l1.1", "-m<>", "-t-"}, 1},
        {"plan.txt", {"rcs", "-q", "-i", "-t-"}, {"rcs", "-q", "-i", "-t-"}, 0},
    };
    for (const Case& test : cases) {
        for (const ::mode_t mode : {0750, 0640, 0604}) {
            SCOPED_TRACE(Concat(test.name, " ", test.ours.front(), " ", std::to_string(mode)));
            archive = home.Path(Concat("repository\\", test.name, ",v"));
            work = home.Path(test.name);
            ::unlink(OnHost(archive).c_str());
            ::unlink(OnHost(stockArchive_).c_str());
            ::unlink(OnHost(home.Path("calls")).c_str());
            Put(work, "one\n");
            Put(stockWork_, "one\n");
            ASSERT_EQ(::chmod(OnHost(work).c_str(), mode), 0);
            ASSERT_EQ(::chmod(OnHost(stockWork_).c_str(), mode), 0);
            ASSERT_EQ(OnPair(test.ours), 0);
            StockRun(test.stock);
            struct stat ours {
            }, stock{};
            ASSERT_EQ(::stat(OnHost(archive).c_str(), &ours), 0);
            ASSERT_EQ(::stat(OnHost(stockArchive_).c_str(), &stock), 0);
            EXPECT_EQ(ours.st_mode & 07777, stock.st_mode & 07777);
            EXPECT_EQ(ours.st_mode & 07777, mode & ~0222U);
            EXPECT_EQ(StockCheckIns(), test.stockCalls);
        }
    }
}

TEST_F(TwoWriters, AnArchiveReachedThroughALinkIsHeldWhereTheLinkLeads) {
    // The stock program takes the lock file beside the archive itself: a writer that takes it beside the link would
    // write while the stock program does.
    Commit("one\n");
    files::CreateDirectory(home.Path("elsewhere"));
    const std::string real = home.Path("elsewhere\\plan.txt,v");
    ASSERT_EQ(::rename(OnHost(archive).c_str(), OnHost(real).c_str()), 0);
    ASSERT_EQ(::symlink(OnHost(real).c_str(), OnHost(archive).c_str()), 0);
    const std::string before = Content(real);

    Put(home.Path("elsewhere\\,plan.txt,"), "");
    Put(work, "two\n");
    EXPECT_NE(OnPair({"ci", "-q", "-l", "-m<>"}), 0);
    EXPECT_EQ(Content(real), before);

    files::Delete(home.Path("elsewhere\\,plan.txt,"));
    ASSERT_EQ(OnPair({"ci", "-q", "-l", "-m<>"}), 0);
    EXPECT_EQ(Retrieve({"-r1.1"}), "two\r\n");
}

/// Documents written ahead in one batch, each in its own archive.
class WrittenAhead : public TwoWriters {
protected:
    void Document(std::size_t number) {
        work = home.Path(Concat("d", std::to_string(number), ".txt"));
        archive = home.Path(Concat("repository\\d", std::to_string(number), ".txt,v"));
    }

    /// "ci" of a new document with the options that the library gives, or "stage" with the same.
    int Store(const std::string& command) const {
        Words words{command, "-q", "-u", "-m<>", "-sExp", "-f1.0", "-t-", "-d" + runners::StockDate(NewYear2026)};
        return OnPair(words);
    }

    std::vector<files::Entry> Scratches() const { return files::Find(home.Path("repository"), ".orvane*"); }
    /// Without the files of ended claims that the batch keeps for the next ones until it ends.
    std::vector<files::Entry> StagedScratches() const {
        std::vector<files::Entry> staged = Scratches();
        std::erase_if(staged, [](const files::Entry& each) { return each.name.starts_with(".orvane-spare"); });
        return staged;
    }
};

TEST_F(WrittenAhead, ArchivesAreThoseThatTheirCheckInsWouldWriteAlone) {
    const std::vector<std::string> texts{"one\r\ntwo\r\n",    "",
                                         "no final line end", "@ sign and @@ two\r\n",
                                         "nul \0 byte\n"s,    std::string(100'000, 'x') + "\r\n"};
    std::vector<std::string> ahead;
    {
        rcs::NewArchives batch;
        for (std::size_t number = 0; number < texts.size(); ++number) {
            Document(number);
            Put(work, texts[number]);
            ASSERT_EQ(Store("stage"), 0);
            EXPECT_FALSE(files::Exists(archive)) << "an archive is named before it is on disk";
        }
        batch.MakeDurable();
        for (std::size_t number = 0; number < texts.size(); ++number) {
            Document(number);
            ASSERT_EQ(Store("ci"), 0) << rcs::TakeLastFailure();
            ahead.push_back(Content(archive));
        }
    }
    EXPECT_EQ(StockCheckIns(), 0);
    EXPECT_THAT(Scratches(), testing::IsEmpty());
    for (std::size_t number = 0; number < texts.size(); ++number) {
        SCOPED_TRACE(number);
        Document(number);
        EXPECT_TRUE(StockOutput(archive, {"co", "-q", "-p", "-ko"}) ==
                    runners::Convert(texts[number], runners::LineEnds::Stored));
        ASSERT_TRUE(files::ForceDelete(archive));
        Put(work, texts[number]);
        ASSERT_EQ(Store("ci"), 0);
        EXPECT_TRUE(Content(archive) == ahead[number]);
    }
}

// Where the file system makes files without a name, what is written ahead has none until its check-in names it.
TEST_F(WrittenAhead, WhatChangedSinceGoesInAndWhatWasNotCheckedInGoes) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "files without a name" : "named scratch files");
        std::optional<NoUnnamedFiles> named;
        if (!unnamed) named.emplace();
        const std::size_t first = unnamed ? 0 : 3;
        std::optional<rcs::NewArchives> batch;
        batch.emplace();
        for (std::size_t number = first; number < first + 3; ++number) {
            Document(number);
            Put(work, "staged\r\n");
            ASSERT_EQ(Store("stage"), 0);
        }
        batch->MakeDurable();

        // An edit after the write-ahead.
        Document(first);
        Put(work, "edited since\r\n");
        ASSERT_EQ(Store("ci"), 0);
        EXPECT_EQ(Retrieve({"-r1.0"}), "edited since\r\n");

        // Another writer's archive, made meanwhile, stays as it is.
        Document(first + 1);
        Put(work, "theirs\r\n");
        Stock({"ci", "-q", "-u", "-mtheirs", "-t-"}, "bob");
        const std::string theirs = Content(archive);
        Put(work, "staged\r\n");
        EXPECT_NE(Store("ci"), 0);
        EXPECT_EQ(Content(archive), theirs);

        // The third is never checked in, and the end of the batch takes its scratch file away.
        EXPECT_THAT(StagedScratches(), testing::SizeIs(unnamed ? 0 : 1));
        batch.reset();
        EXPECT_THAT(Scratches(), testing::IsEmpty());
        Document(first + 2);
        EXPECT_FALSE(files::Exists(archive));
    }
}

}  // namespace
}  // namespace orvane::test
