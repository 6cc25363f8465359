// Converting a binary archive to another store mode: every revision is checked into a new archive, which then takes
// the place of the old. It works through the back-ends, so the operation filter, the revision tags and the reference
// folder take none of this for a user's check-in.

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvcore/core/binary/BinRcsFileActions.h"
#include "orvcore/core/binary/RevisionStore.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/rcs/LockFile.h"
#include "runners/rcs/Runner.h"

namespace orvane {
namespace {

/// "plan_Back.vsd" for "plan.vsd", or "plan_Back2.vsd" and so on while that is somebody's file or document, or
/// another conversion has left something under that name.
std::string UnusedWorkName(std::string_view work) {
    const HeadAndTail name = SplitAtLastChar(work, '.', '\\');
    for (int attempt = 1;; ++attempt) {
        std::string candidate = Concat(name.head, "_Back", attempt == 1 ? "" : std::to_string(attempt), ".", name.tail);
        const std::string archive = RCSFile::GetRCSName(candidate);
        // A conversion that was killed leaves its lock file, which nobody else would take over.
        rcs::RemoveIfLeft(rcs::LockFileName(archive, RCSSetup::TheSetup().sysParam.rcsSuffix));
        const std::array taken{candidate, archive, SideFolder::PathOf(archive),
                               rcs::LockFileName(archive, RCSSetup::TheSetup().sysParam.rcsSuffix)};
        if (std::ranges::none_of(taken, [](const std::string& path) { return files::Exists(path); })) return candidate;
    }
}

/// Clears the two backup names of an archive, and puts back what had them unless it is told to keep the change.
class EarlierBackups {
public:
    explicit EarlierBackups(std::string_view archive)
        : names_{Concat(archive, ".bak"), SideFolder::BackupPathOf(archive)} {}
    EarlierBackups(const EarlierBackups&) = delete;
    ~EarlierBackups() {
        for (const std::string& name : moved_) Verify(files::Move(name + suffix_, name));
    }

    const std::string& ArchiveBackup() const { return names_.front(); }

    /// Both get the same number, so that they can still be told to belong together.
    bool MoveAside() {
        const auto isTaken = [&](const std::string& name) { return files::Exists(name + suffix_); };
        for (int number = 1; std::ranges::any_of(names_, isTaken); ++number) suffix_ = "." + std::to_string(number);
        for (const std::string& name : names_) {
            if (!files::Exists(name)) continue;
            if (!files::Move(name, name + suffix_)) return false;
            moved_.push_back(name);
        }
        return true;
    }

    void Keep() { moved_.clear(); }

private:
    std::vector<std::string> names_;
    std::vector<std::string> moved_;
    std::string suffix_;
};

class BinModeConverter {
public:
    BinModeConverter(BinRcsFileActions& source, BinFilesMode mode)
        : source_(source),
          work_(UnusedWorkName(source.GetWorkName())),
          newFile_(work_.Path()),
          newArchive_(newFile_.RcsFileName()),
          newFolder_(SideFolder::PathOf(newArchive_.Path())),
          target_(newFile_, mode) {
        newFile_.SetBinary(true);
    }

    bool Convert() {
        if (!Load() || !CreateNewArchive()) return false;
        for (const RevisionInfo& revision : revisions_) {
            if (!IsOnNamedLine(revision.revision))
                Skip(revision.revision);
            else if (!Verify(HandleRev(revision)))
                return false;
        }
        return Finish() && Swap();
    }

private:
    bool Load() {
        const auto onRevision = [&](const RevisionInfo& revision) { revisions_.push_back(revision); };
        const auto onSymbol = [&](std::string_view name, std::string_view number) {
            numberOfName_.emplace(name, number);
        };
        if (!files::Copy(source_.GetArchiveName(), snapshot_.Path())) return false;
        if (!source_.GetRevisionInfo(onRevision, onSymbol, facts_, false)) return false;
        std::ranges::sort(revisions_, runners::IsOlder, &RevisionInfo::revision);
        return true;
    }

    bool CreateNewArchive() {
        return Succeeded(target_.CreateArchive(true, true)) &&
               (facts_.description.empty() || Succeeded(target_.Admin("-t-" + ToLf(facts_.description), {})));
    }

    /// The first branch from a revision may go by that revision's name.
    bool IsOnNamedLine(std::string_view revision) const {
        const std::string_view branch = runners::Stem(revision);
        return runners::IsOnTrunk(revision) || std::ranges::any_of(numberOfName_, [&](const auto& symbol) {
                   return symbol.second == branch || (branch.ends_with(".1") && symbol.second == runners::Stem(branch));
               });
    }

    void Skip(std::string_view revision) {
        const std::string_view branch = runners::Stem(revision);
        if (skippedBranches_.emplace(branch).second)
            Message(Severity::Information, Text::UnnamedBranchSkipped, branch, source_.GetWorkName())
                .Silenceable()
                .Show();
    }

    /// Anchors are revisions like any other here, so every revision keeps its number.
    bool HandleRev(const RevisionInfo& old) {
        const CheckOutRequest checkOut{
            .revision = old.revision, .outFile = work_.Path(), .timeMode = TimeMode::ArchiveTime};
        if (!Succeeded(source_.CheckOut(checkOut))) return false;

        std::string& tip = tipOfLine_[runners::IsOnTrunk(old.revision) ? "" : std::string(runners::Stem(old.revision))];
        if (!tip.empty() && !Succeeded(target_.Admin("-l" + tip, {}))) return false;
        tip = old.revision;
        converted_.insert(old.revision);
        const std::string message = ToLf(old.description);
        const CheckInRequest checkIn{.message = message,
                                     .revision = old.revision,
                                     .state = old.state,
                                     .useFileTime = true,
                                     .author = old.author};
        return Succeeded(target_.CheckIn(checkIn, false));
    }

    /// Carries over the names and the locks of what was converted.
    bool Finish() {
        for (const auto& [name, number] : numberOfName_) {
            const std::string revision(runners::IsLine(number) ? runners::Stem(number) : number);
            const bool applies = revision.empty() || converted_.contains(revision);
            if (applies && !Succeeded(target_.Admin(Concat("-n", name, ":", number), {}))) return false;
        }
        return std::ranges::all_of(revisions_, [&](const RevisionInfo& old) {
            return old.locker.empty() || !converted_.contains(old.revision) || LockFor(old.locker, old.revision);
        });
    }

    /// `CallGnu` acts only in the name of the current user.
    bool LockFor(const std::string& user, const std::string& revision) const {
        const std::vector<std::string> parameters{
            "rcs", "-q", "-l" + revision, newArchive_.Path(), user, RCSSetup::TheSetup().sysParam.rcsSuffix};
        return rcs::Run(JoinParameters(parameters)) == 0;
    }

    bool Swap() {
        auto store = RevisionStore::Open(source_.GetArchiveName(), true);
        // Whoever is setting a lock or a name would put the old archive back, over the new payloads.
        if (!store || !store->Folder().IsSettled() || !source_.CreateLockFile()) return false;
        const bool swapped = SwapUnderLockFile(store->Folder());
        source_.RemoveLockFile();
        return swapped;
    }

    bool SwapUnderLockFile(SideFolder& folder) {
        const std::string& archive = source_.GetArchiveName();
        // What somebody checked in meanwhile is not in the new archive.
        if (!files::SameContent(snapshot_.Path(), archive)) return false;

        EarlierBackups earlier(archive);
        if (!earlier.MoveAside() || !files::Copy(archive, earlier.ArchiveBackup(), files::Existing::Keep)) return false;
        if (!folder.ReplaceWith(newArchive_.Path())) {
            ForceDeleteFile(earlier.ArchiveBackup());
            return false;
        }
        earlier.Keep();
        return true;
    }

    BinRcsFileActions& source_;
    Scratch snapshot_ = Scratch::NewFile("cnv");
    Scratch work_;
    RCSFile newFile_;
    Scratch newArchive_;
    Scratch newFolder_;
    BinRcsFileActions target_;

    ArchiveFacts facts_;
    std::vector<RevisionInfo> revisions_;  ///< Each after all that it grew from.
    std::map<std::string, std::string> numberOfName_;
    std::map<std::string, std::string> tipOfLine_;  ///< By branch number; the trunk's is empty.
    std::set<std::string> converted_;
    std::set<std::string> skippedBranches_;
};

}  // namespace

bool BinRcsFileActions::ConvertArchive(BinFilesMode mode) {
    const bool converted = BinModeConverter(*this, mode).Convert();
    GetFileCache().InvalidateDirOfFile(GetArchiveName());
    return converted;
}

bool RCSFile::ConvertBinMode(BinFilesMode mode) {
    if (!IsBinary()) return true;
    // Only a local repository has store modes.
    if (!dynamic_cast<BinRcsFileActions*>(actions_.get())) return false;
    const bool converted = BinRcsFileActions(*this, GetExtensionData().binMode).ConvertArchive(mode);
    InvalidateStatus();
    return converted;
}

}  // namespace orvane
