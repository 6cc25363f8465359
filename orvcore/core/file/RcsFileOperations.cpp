// The six operations that change an archive, each between two calls of the operation filter.

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/file/SetAside.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// The user's registry values that say when the filter is called, in the order of `FilterTypes`.
constexpr std::array FilterModeValues{"FilterCreateOp", "FilterDeleteOp", "FilterRenameOp", "FilterLockOp",
                                      "FilterCheckInOp"};

// One filter serves all files. While it is null `GetFilterStatus` answers `Off`, which is why the
// operations may use it in their callbacks without a test.
std::shared_ptr<IRcsfilter> filter;
// Holds one mode for each name in `FilterModeValues`, at the same index.
std::array<FilterStatus, FilterModeValues.size()> filterModes{};

// Gives null for an object that cannot be created, one of another interface version and one that
// throws, so the caller has a single case to handle. A wrong version is reported here with both
// numbers, before the caller's general message.
std::shared_ptr<IRcsfilter> LoadFilter(std::string_view name) {
    try {
        std::shared_ptr<IRcsfilter> loaded = CreateObject<IRcsfilter>(name);
        if (!loaded) return nullptr;
        const int version = loaded->GetVersion();
        if (version == IRcsfilter::Version) return loaded;
        ShowError(Text::FilterVersionMismatch, IRcsfilter::Version, version);
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
    }
    return nullptr;
}

using Operation = std::function<OperationReturnState()>;
using FilterMethod = std::function<bool(const IRcsfilter::Call&)>;

/// `work` is a copy because the operation may rename the file.
OperationReturnState RunFiltered(FilterStatus mode, const std::string work, const FilterMethod& tell,
                                 const Operation& operation) {
    // A moment that the mode leaves out counts as consent, so an operation without a filter runs
    // unhindered.
    const auto call = [&](FilterStatus moment) {
        if (mode != moment && mode != FilterStatus::Both) return true;
        return tell({moment == FilterStatus::Before, RCSSetup::TheSetup().currentUser, work});
    };
    try {
        // A refusal ends the operation before anything is changed.
        if (!call(FilterStatus::Before)) return OperationReturnState::Failure;
        const OperationReturnState result = operation();
        // The filter hears of the end only after a success, and its answer is ignored, since the
        // archive has been changed by then.
        if (Succeeded(result)) call(FilterStatus::After);
        return result;
    } catch (const std::exception& error) {
        // No exception leaves this function: whether the filter or the operation threw, the caller
        // gets `Failure` and the trace gets the text.
        TraceAssertion(error.what());
    } catch (...) {
        TraceAssertion("an operation ended in an unknown exception");
    }
    return OperationReturnState::Failure;
}

}  // namespace

// Without a configured name nothing is loaded and the present filter stays. The modes are read
// only after a successful load; after a failed one the null filter already turns all calls off.
void RCSFile::SetFilter() {
    const std::string name = RCSSetup::GetUserKey("FilterName");
    if (name.empty()) return;
    filter = LoadFilter(name);
    if (!filter) {
        ShowError(Text::CannotLoadFilter, name);
        return;
    }
    for (std::size_t type = 0; type < filterModes.size(); ++type) {
        filterModes[type] = static_cast<FilterStatus>(RCSSetup::GetUserKey(FilterModeValues[type], 0));
    }
}

void RCSFile::ReleaseFilter() {
    // The callbacks of a running operation use this pointer, and its mode was fixed at the start,
    // so this must wait until no operation is under way.
    filter.reset();
}

FilterStatus RCSFile::GetFilterStatus(FilterTypes type) {
    // The types count from one and the array from zero: type 4 reads index 3, which was filled
    // from "FilterLockOp". `at` throws for a type outside the range.
    return filter ? filterModes.at(static_cast<std::size_t>(type) - 1) : FilterStatus::Off;
}

OperationReturnState RCSFile::Create(const CreateRequest& request) {
    return RunFiltered(
        GetFilterStatus(FilterTypes::Create), workFile_,
        [&](const IRcsfilter::Call& call) { return filter->Create(call, request); }, [&] { return DoCreate(request); });
}

OperationReturnState RCSFile::SetLock(bool lock, bool updateStatus) {
    return RunFiltered(
        GetFilterStatus(FilterTypes::Lock), workFile_,
        [&](const IRcsfilter::Call& call) { return filter->SetLock(call, lock); },
        [&] { return DoSetLock(lock, updateStatus, true); });
}

// The filter knows a check-out only as a change of the lock, so one that leaves the lock alone
// runs without asking it.
OperationReturnState RCSFile::CheckOut(const CheckOutRequest& request) {
    return RunFiltered(
        request.changeLock ? GetFilterStatus(FilterTypes::Lock) : FilterStatus::Off, workFile_,
        [&](const IRcsfilter::Call& call) { return filter->SetLock(call, request.lock); },
        [&] { return DoCheckOut(request, true); });
}

OperationReturnState RCSFile::CheckIn(const CheckInRequest& request) {
    return RunFiltered(
        GetFilterStatus(FilterTypes::CheckIn), workFile_,
        [&](const IRcsfilter::Call& call) { return filter->CheckIn(call, request); },
        [&] {
            // Done inside the operation, after the filter has agreed, so that a refused check-in
            // leaves the work file untouched, and before `DoCheckIn`, so that the stored text
            // holds the keyword.
            if (actions_ && (MayCheckin() || !request.revision.empty())) {
                // Must be read before the keyword is written, as that may give the file a new
                // time.
                const std::time_t edited = files::ModifiedTime(workFile_);
                MarkRevisionKeyword(request.revision);
                // Writing the tags is no edit: the revision is to be dated by the file as it came.
                if (request.useFileTime && files::ModifiedTime(workFile_) != edited) {
                    files::SetModifiedTime(workFile_, edited);
                }
            }
            return DoCheckIn(request);
        });
}

OperationReturnState RCSFile::SoftDelete(bool remove, std::string_view message) {
    return RunFiltered(
        GetFilterStatus(FilterTypes::Delete), workFile_,
        [&](const IRcsfilter::Call& call) { return filter->SoftDelete(call, remove, message); },
        [&] {
            const OperationReturnState result = WithHeadAsWorkFile([&] { return DoSoftDelete(remove, message); });
            // The reference folder follows the archive only after a success; otherwise it would
            // show a state that the archive never reached.
            if (!Succeeded(result) || !HasReferenceFolder()) return result;
            if (remove) {
                RemoveFromReference();
            } else {
                Work2Reference(false);
            }
            return result;
        });
}

OperationReturnState RCSFile::Rename(std::string_view newName, bool deleteOldWorkFile) {
    return RunFiltered(
        GetFilterStatus(FilterTypes::Rename), workFile_,
        [&](const IRcsfilter::Call& call) { return filter->Rename(call, newName); },
        [&] {
            // Copied because `DoRename` may change `workFile_`, while the reference copy to be
            // removed bears the old name.
            const std::string oldName = workFile_;
            const OperationReturnState result =
                WithHeadAsWorkFile([&] { return DoRename(newName, deleteOldWorkFile); });
            if (Succeeded(result) && HasReferenceFolder()) RCSFile(oldName).RemoveFromReference();
            return result;
        });
}

// Brings back a work file that an interrupted operation left aside. Each condition that is not met
// leaves both files where they are, so a later call can try again.
void RCSFile::TakeBackSetAsideWork() {
    const std::string aside = SetAside::LatestFor(workFile_);
    if (aside.empty()) return;
    std::optional<File> held = File::Open(aside);
    // A lock that is taken says that the operation which set the file aside is still at work.
    if (!held || !held->Lock(false)) return;
    // In its place is what that operation checked out, or an edit made since, which stays.
    if (files::Exists(workFile_) && WorkFileHasEdits()) return;
    // `held` lives to the end of the function, so the lock also covers the move.
    if (!files::Move(aside, workFile_, files::Existing::ReplaceReadOnly)) return;
    BypassListing();
    // What was known of the work file was learnt from the one just replaced, so its status has to
    // be judged anew.
    workTime_.Doubt();
}

// Runs `driver` while the head's text stands in for the user's work file. Any success of the
// driver comes back as `Success`, and every other course, from a missing archive to a failed
// driver, as `Failure`.
OperationReturnState RCSFile::WithHeadAsWorkFile(const std::function<OperationReturnState()>& driver) {
    // The test below relies on `status_`, which may be out of date until this call.
    UpdateStatus(false);
    if (status_ == RCSStatus::NotInArchive || status_ == RCSStatus::Unknown) return OperationReturnState::Failure;

    // Retrieving the head may change the recorded revision, so the old one is kept for the way
    // back.
    const std::string checkedOut = checkedOutRevision_;
    {
        SetAside work(workFile_);
        // The order matters: the head is retrieved only once the user's file is out of the way, or
        // it would be written over it.
        if (work.Cleared() && Succeeded(EnsureRetrieveHeadRevision())) {
            MarkRevisionKeyword({});
            if (Succeeded(driver())) {
                // The user's file is given up only here, once the driver has succeeded.
                work.Discard();
                return OperationReturnState::Success;
            }
        }
    }
    // Reached only after a failure, and after the block has ended, so the destructor of `work` has
    // run before the status is read again. The old revision is recorded once more, and the noted
    // time is dropped because the file was exchanged meanwhile.
    SetCoNum(checkedOut);
    workTime_.Forget();
    UpdateStatus(false);
    return OperationReturnState::Failure;
}

}  // namespace orvane
