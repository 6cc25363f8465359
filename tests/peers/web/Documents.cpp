// The operations on one document.

#include <ctime>
#include <optional>

#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/peers/web/Request.h"

namespace orvane::peer {
namespace {

// The right is looked up in the project of this very file, so two documents of one request can
// give different answers. A failed Require ends the operation, and its text becomes the answer to
// the client.
void RequireRight(const RCSFile& file, Right right) {
    Require(file.GetProjectData().HasPermission(right), "You lack the right to do that.");
}

/// A listing could not carry such a name, and one bad line spoils it for every user.
void RequireListableName(const RCSFile& file) {
    Require(file.WorkFileName().find_first_of("|\r\n") == std::string::npos, "That name cannot be used.");
}

/// Offers what `write` puts into a file.
template <class Write>
std::string Report(const Request& request, Write write) {
    // `write` gets the opened document and the path of a scratch file, and returns false when it
    // cannot fill it. The scratch file has to live until OfferPacked has read it, so it is a local
    // and not a temporary.
    RCSFile file = request.Document();
    const Scratch report = Scratch::NewFile("out");
    Require(write(file, report.Path()), "The archive cannot be read.");
    return request.OfferPacked(report.Path());
}

std::string GetStatus(const Request& request) {
    RCSFile file = request.Document();
    // Asked before the line is built, so that an unreadable archive is refused and not described.
    Require(file.Status() != RCSStatus::Unknown, "The archive cannot be read.");
    return request.OfferPackedText(file.GetFileDataStr(request.WorkRoot().size()));
}

std::string CheckoutVer(const Request& request) {
    // A negative number stands for no time mode: -1 becomes nullopt, while 0 and above are cast to
    // TimeMode.
    const int timeMode = LeadingInt(request["timeMode"]);
    return Report(request, [&](RCSFile& file, const std::string& out) {
        // Retrieve checks the right and the result itself and ends the operation on failure, so
        // the lambda has nothing left to report and returns true.
        Retrieve(file, {.revision = request["rev"],
                        .outFile = out,
                        .changeLock = request.Flag("doRcsLock"),
                        .lock = request.Flag("lock"),
                        .timeMode = timeMode < 0 ? std::nullopt : std::optional(static_cast<TimeMode>(timeMode)),
                        .expandKeywords = request.Flag("keyExpand")});
        return true;
    });
}

std::string CheckInVer(const Request& request) {
    RCSFile file = request.Document();
    const bool isNew = file.Status() == RCSStatus::NotInArchive && !IsBranchAnchor(request["rev"]);
    // The unpacked upload is a temporary that lasts to the end of this statement, so the move must
    // be complete by then.
    TakeAsWorkFile(file, request.Unpacked("packName").Path());
    if (isNew) {
        Add(file, {.message = request["descr"],
                   .symbolicName = request["symbolicName"],
                   .revision = request["rev"],
                   .lock = request.Flag("lock"),
                   .useFileTime = request.Flag("useFileTime")});
    } else {
        Store(file, {.lock = request.Flag("lock"),
                     .message = request["descr"],
                     .symbolicName = request["symbolicName"],
                     .revision = request["rev"],
                     .state = request["state"],
                     .useFileTime = request.Flag("useFileTime")});
    }
    return Ok();
}

std::string DoLock(const Request& request) {
    RCSFile file = request.Document();
    // Document is opened without naming a right here, because ChangeLock picks the right from the
    // direction of the change and the state of the lock.
    ChangeLock(file, request.Flag("lock"));
    return Ok();
}

std::string RemoveLockFile(const Request& request) {
    Require(request.Document(Right::Modify).RemoveLockFile(), "The lock file stays.");
    return Ok();
}

std::string DeleteRcsFile(const Request& request) {
    Require(request.Document(Right::PermanentDelete).DeleteRcsFile(), "The archive cannot be deleted.");
    return Ok();
}

std::string Rename(const Request& request) {
    RCSFile file = request.Document(Right::Rename);
    const RCSFile target = request.Open(request["newWorkFileName"]);
    // The new name may lie in a sub-project with rights of its own, so the right is required at
    // both ends. All checks come before the archive is touched.
    RequireRight(target, Right::Rename);
    RequireListableName(target);
    Require(file.Rename(target.WorkFileName(), request.Flag("renameWorkFile")), "The document cannot be renamed.");
    return Ok();
}

std::string SoftDelete(const Request& request) {
    Require(request.Document(Right::Delete).SoftDelete(request.Flag("del"), request["descr"]), "The archive refuses.");
    return Ok();
}

/// Other options of `rcs` read the server's files or destroy revisions.
Right RightFor(std::string_view option) {
    // In `rcs`, "-t-text" carries the title itself, while "-t" followed by a name reads it from a
    // file. The second dash must therefore stay part of the test.
    if (option.starts_with("-t-")) return Right::SetTitle;
    if (option.starts_with("-m")) return Right::ChangeHistory;
    // Names and states share one right. Whatever is not listed is refused, for example "-o1.2",
    // which would remove a revision.
    Require(option.starts_with("-n") || option.starts_with("-N") || option.starts_with("-s"), "Unknown option.");
    return Right::MarkRevision;
}

std::string DoAdmin(const Request& request) {
    RCSFile file = request.Document();
    // The two options can need different rights: "-m1.2:text" asks for ChangeHistory and
    // "-nREL:1.2" for MarkRevision. Both are checked before doAdmin runs either, and an empty one
    // is skipped.
    for (const std::string& option : {request["descr"], request["descr2"]}) {
        if (!option.empty()) RequireRight(file, RightFor(option));
    }
    Require(file.doAdmin(request["descr"], request["descr2"], false), "The archive refuses.");
    return Ok();
}

std::string RevisionInfo(const Request& request) {
    return Report(request,
                  [](RCSFile& file, const std::string& out) { return file.CreateRevisionInfoFile(out, true); });
}

std::string DisplayRlog(const Request& request) {
    return Report(request, [](RCSFile& file, const std::string& out) { return file.DisplayRlog(out); });
}

std::string Annotate(const Request& request) {
    const AnnotateColumns columns{request.Flag("annAuthor"), request.Flag("annRev"), request.Flag("annDate")};
    return Report(request,
                  [&](RCSFile& file, const std::string& out) { return file.DoAnnotate(out, request["rev"], columns); });
}

std::string GetMergeInfo(const Request& request) {
    constexpr int Hexadecimal = 16;
    // The time arrives in hexadecimal, so "10" means 16 seconds. Text that is no number counts as
    // 0.
    const std::time_t lastMerge = ParseNumber<std::time_t>(request["lastMergeTime"], Hexadecimal).value_or(0);
    return Report(request, [&](RCSFile& file, const std::string& out) {
        const std::optional<BranchHeads> heads = file.GetMergeInfo(request["branch"], lastMerge);
        // Without branch heads nothing is written, and the false result makes Report refuse.
        return heads && BranchMergeInfo::PackMergeInfoToFile(out, *heads);
    });
}

}  // namespace

void Retrieve(RCSFile& file, const CheckOutRequest& request) {
    // A checkout that changes the lock alters the archive and needs Modify; one that does not
    // needs only Read. The choice rests on `changeLock`, not on `lock`, which just gives the
    // direction.
    RequireRight(file, request.changeLock ? Right::Modify : Right::Read);
    Require(file.CheckOut(request), "The revision cannot be retrieved.");
}

void ChangeLock(RCSFile& file, bool lock) {
    // BreakLock is needed only to release a lock while IsBlocked is true. Setting a lock, or
    // releasing one otherwise, needs Modify.
    RequireRight(file, !lock && file.IsBlocked() ? Right::BreakLock : Right::Modify);
    Require(file.SetLock(lock, false), "The lock cannot be changed.");
}

void TakeAsWorkFile(const RCSFile& file, std::string_view content) {
    // `content` is the path of a file, not its text. That file is moved over the work file, so the
    // caller must not count on finding it at its old place.
    Require(MoveFileOver(content, file.WorkFileName()), "The upload cannot be stored.");
}

void Add(RCSFile& file, const CreateRequest& request) {
    RequireRight(file, Right::Create);
    // Checked before the archive is made, because from then on the name would appear in listings.
    RequireListableName(file);
    Require(file.Create(request), file.TitleName() + " cannot be added.");
}

void Store(RCSFile& file, const CheckInRequest& request) {
    RequireRight(file, Right::Modify);
    Require(file.CheckIn(request), file.TitleName() + " cannot be checked in.");
}

Operations DocumentOperations() {
    // The keys are the values of the request's "op" parameter, so renaming one cuts off the
    // clients that send it.
    return {{"GetStatus", GetStatus},
            {"CheckoutVer", CheckoutVer},
            {"CheckInVer", CheckInVer},
            {"DoLock", DoLock},
            {"RemoveLockFile", RemoveLockFile},
            {"DeleteRcsFile", DeleteRcsFile},
            {"Rename", Rename},
            {"SoftDelete", SoftDelete},
            {"DoAdmin", DoAdmin},
            {"RevisionInfo", RevisionInfo},
            {"DisplayRlog", DisplayRlog},
            {"Annotate", Annotate},
            {"GetMergeInfo", GetMergeInfo}};
}

}  // namespace orvane::peer
