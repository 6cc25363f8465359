/*
 * Presents an item of a SourceSafe database as an archive with revisions. OpenItem finds the item
 * from the archive path and caches its versions. Reading the head or the revisions opens it
 * afresh, while locking, check-out and check-in use the item already open and fail without one.
 * Versions must be turned into revisions newest first, because ReadVersionHead compares each with
 * the last one it accepted.
 */
#include "orvcore/remote/sourcesafe/SsFileActions.h"

#include <functional>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using enum OperationReturnState;

constexpr std::size_t LongestName = 199;
constexpr std::size_t LongestComment = 3999;

/// The item that an archive path names: `...\$\a\plan.txt,v` is `$\a\plan.txt`.
std::optional<std::string_view> SpecOfArchive(std::string_view archive) {
    const std::size_t root = archive.rfind('$');
    // The dollar must be a whole folder name, with a backslash on both sides. A root of 0 is ruled
    // out first, because root - 1 would wrap around.
    if (root == std::string_view::npos || root == 0 || !archive.substr(root - 1).starts_with("\\$\\")) {
        return std::nullopt;
    }
    const std::string_view itemPath = archive.substr(root);
    return itemPath.substr(0, itemPath.size() - RCSSetup::SuffixLength());
}

int TimeFlag(std::optional<TimeMode> mode) {
    return mode == TimeMode::ArchiveTime ? VssFlags::TimeOfVersion : VssFlags::TimeNow;
}

/// Makes calls to the server, and only traces its failure.
bool Quietly(const std::function<void()>& calls) {
    // When this returns false, the calls may have run in part, so what they fill needs a sensible
    // starting value.
    try {
        calls();
        return true;
    } catch (const AutomationError& error) {
        TraceAssertion(error.what());
        return false;
    }
}

/// The same, showing it to the user.
bool OrShowError(const std::function<void()>& calls) {
    try {
        calls();
        return true;
    } catch (const AutomationError& error) {
        ShowComError(error);
        return false;
    }
}

}  // namespace

SSFileActions::SSFileActions(RCSFile& owner) : GnuRcsFileActions(owner) {
    // A failure here leaves item_ null, which the later methods test.
    OpenItem();
}

bool SSFileActions::OpenItem() {
    item_.reset();
    versions_.clear();
    lastVersion_.reset();

    const RemoteFolderParams& remote = Owner().GetPrm().remote;
    // The connection is kept across calls, so a login is made only while there is none.
    if (!database_) database_ = SSOpenDatabase(remote);
    if (!database_) {
        return FailToOpen(
            Concat("Cannot open DB ", DisplayPath(SSIniFile(remote.Host)), "\nUser: '", remote.User, "'"));
    }
    const std::optional<std::string_view> itemPath = SpecOfArchive(GetArchiveName());
    if (!itemPath) {
        return FailToOpen(
            Concat("VSS: Illigal file name: ", GetArchiveName(), " ; Project ", Owner().GetProjectName()));
    }
    std::unique_ptr<IVSSItem> item = SSFindItem(*database_, *itemPath);
    if (!item) return FailToOpen(Concat("get_VSSItem Failed.\nfile name: ", *itemPath));
    if (!Quietly([&] { versions_ = item->Versions(); })) return FailToOpen("get_Versions Failed.");
    if (!Quietly([&] { versionNumber_ = item->VersionNumber(); })) return FailToOpen("get_VersionNumber Failed.");
    // Assigned last, so a non-null item_ means that versions_ and versionNumber_ were both read.
    item_ = std::move(item);
    return true;
}

bool SSFileActions::FailToOpen(std::string_view reason) {
    errorText_ = reason;
    TraceAssertion(reason);
    return false;
}

HeadInfo SSFileActions::ReadVersionHead(const VssVersion& version) {
    // An entry above the newest number, or not below the last accepted one, only sets a label and
    // gets an empty revision. With versionNumber_ 2, the numbers 3, 2, 2, 1 give empty, "2",
    // empty, "1". Each entry must pass through here once, in order, after OpenItem has reset
    // lastVersion_.
    const bool isVersion = version.number <= versionNumber_ && (!lastVersion_ || version.number < *lastVersion_);
    if (isVersion) lastVersion_ = version.number;
    return {.revision = isVersion ? std::to_string(version.number) : std::string(),
            .time = version.date,
            .author = version.user.substr(0, LongestName),
            .locker = {},
            .state = "Exp"};
}

RevisionInfo SSFileActions::ReadVersionInfo(const VssVersion& version) {
    const HeadInfo head = ReadVersionHead(version);
    return {.revision = head.revision,
            .symbolicNames = version.label.empty() ? "" : MakeValidSymName(version.label.substr(0, LongestName)),
            .time = head.time,
            .author = head.author,
            .locker = {},
            .state = head.state,
            .description = version.comment.substr(0, LongestComment)};
}

std::string SSFileActions::GetLocker() const {
    std::string locker;
    // An error on the way leaves the locker empty, as for a file that nobody has checked out.
    Quietly([&] {
        const IVSSItem::CheckoutState state = item_->IsCheckedOut();
        if (state == IVSSItem::CheckoutState::ByMe) locker = GetUserName();
        if (state != IVSSItem::CheckoutState::ByAnother) return;
        if (const std::vector<std::string> users = item_->Checkouts(); !users.empty()) locker = users.front();
    });
    return locker;
}

std::optional<HeadInfo> SSFileActions::GetHeadInfo(ArchiveFacts& facts) {
    if (!OpenItem() || versions_.empty()) return std::nullopt;
    HeadInfo head = ReadVersionHead(versions_.front());
    // The first entry may be a label above the newest version, which has no revision of its own.
    if (head.revision.empty()) head.revision = std::to_string(versionNumber_);
    head.locker = GetLocker();
    facts.binary = false;
    return head;
}

bool SSFileActions::GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol,
                                    ArchiveFacts& facts, bool /*detailed*/) {
    if (!OpenItem()) {
        facts.description = errorText_;
        return false;
    }
    // A callback may ask this back-end again, which would end the walk.
    std::vector<RevisionInfo> records;
    for (const VssVersion& version : versions_) records.push_back(ReadVersionInfo(version));

    std::vector<std::string> pendingLabels;
    for (RevisionInfo& record : records) {
        // In this order labels come before the version they belong to, so they wait for the next
        // real revision.
        if (record.revision.empty()) {
            pendingLabels.push_back(record.symbolicNames);
            continue;
        }
        std::vector<std::string> names = std::exchange(pendingLabels, {});
        // A revision is reported once per name, its own label first: own label R1 with R3 and R2
        // waiting gives three calls, R1, R3, R2. With no name at all there is still one call, with
        // an empty name.
        if (!record.symbolicNames.empty() || names.empty()) names.insert(names.begin(), record.symbolicNames);
        for (const std::string& name : names) {
            record.symbolicNames = name;
            if (onRevision) onRevision(record);
            if (onSymbol && !name.empty()) onSymbol(name, record.revision);
        }
    }
    facts.binary = false;
    return true;
}

OperationReturnState SSFileActions::SetLock(bool lock) {
    if (!item_) return Failure;
    if (lock) return SuccessIf(OrShowError([&] { item_->Checkout({}, item_->LocalSpec(), 0); }));
    return SuccessIf(Quietly([&] { item_->UndoCheckout(item_->LocalSpec(), 0); }));
}

bool SSFileActions::LockIsAlready(bool locked) const {
    bool mine = false;
    // A query that fails gives false, so CheckOut goes on to SetLock. A file held by another user
    // counts as not locked, so a request to unlock it changes nothing.
    return Quietly([&] { mine = item_->IsCheckedOut() == IVSSItem::CheckoutState::ByMe; }) && mine == locked;
}

OperationReturnState SSFileActions::CheckOut(const CheckOutRequest& request) {
    if (!item_) return Failure;
    // The lock comes first, because a check-out on the server may itself write the newest content,
    // and the Get below must have the last word.
    if (request.changeLock && !LockIsAlready(request.lock) && !Succeeded(SetLock(request.lock))) return Failure;

    const std::string number =
        request.revision.empty() ? std::to_string(versionNumber_) : std::string(request.revision);
    std::unique_ptr<IVSSItem> version;
    if (!Quietly([&] { version = item_->Version(number); })) return Failure;
    return SuccessIf(OrShowError([&] {
        version->Get(request.outFile.empty() ? item_->LocalSpec() : std::string(request.outFile),
                     TimeFlag(request.timeMode));
    }));
}

OperationReturnState SSFileActions::CheckIn(const CheckInRequest& request, bool /*newArchive*/) {
    if (!item_) return Failure;
    const ProjectPrm& prm = Owner().GetPrm();
    const std::string& work = GetWorkName();

    // The server may expand keywords in the work file, so a project that wants none gets its text back afterwards.
    const std::string backup = UnusedPath(work + ".bak");
    // If the copy fails, backedUp is false and the work file stays as the server leaves it.
    const bool backedUp = !prm.keyExpand && !Owner().IsBinary() && files::Copy(work, backup, files::Existing::Keep);

    const int flags = (request.lock ? VssFlags::KeepCheckedOut : VssFlags::Release) | TimeFlag(prm.coTimeMode);
    const bool checkedIn = OrShowError(
        [&] { item_->Checkin(request.message.empty() ? RCSFile::EmptyDescrMark : request.message, {}, flags); });
    // The label goes to the newest version, so it must follow the check-in. A failed label is
    // shown but does not make the check-in fail.
    if (checkedIn && !request.symbolicName.empty()) OrShowError([&] { item_->Label(request.symbolicName, {}); });

    // Done after a failed check-in as well, or the backup would be left behind.
    if (backedUp) {
        Verify(files::Move(backup, work, files::Existing::ReplaceReadOnly));
        // The move has put another file in place, so the read-only mark of a released file is set
        // again.
        if (checkedIn && !request.lock) files::SetReadOnly(work, true);
    }
    // Refreshes the cached versions, which lack the new one until now.
    if (checkedIn) OpenItem();
    return SuccessIf(checkedIn);
}

std::string SSFileActions::OpenProject(const ProjectPrm& prm) {
    const std::shared_ptr<IVSSDatabase> database = SSOpenDatabase(prm.remote);
    const std::string module = ToBackslashes(prm.remote.Module);
    // What stands before the dollar is dropped: "x/$/a" asks the database for "$\a".
    const std::size_t root = module.rfind('$');
    if (!database || root == std::string::npos || !module.substr(root).starts_with("$\\")) return {};

    std::string folder;
    Quietly([&] { folder = database->VSSItem(module.substr(root))->LocalSpec(); });
    return folder;
}

bool SSFileActions::EnumProjectItems(const ProjectData& project, const SpecCallback& report,
                                     const CStrMap<int>* exclusions) {
    const ProjectPrm& prm = project.prm;
    const std::shared_ptr<IVSSDatabase> database = SSOpenDatabase(prm.remote);
    // With no callback for unreadable projects, a sub-project that cannot be read is passed over
    // and the result can still be true.
    return database && SSWalkProject(*database, prm.remote.Module,
                                     {.recurse = prm.includeSubFolders, .onFile = report, .exclusions = exclusions});
}

}  // namespace orvane
