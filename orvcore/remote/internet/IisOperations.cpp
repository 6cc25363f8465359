// The requests about one document.

#include <cstdint>

#include <fmt/format.h>

#include "orvcore/remote/internet/IisUtils.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace orvane {

// The answer has to name a packed file, which GetIisAspReply fetches and unpacks; it takes a
// different text for a refusal and keeps that as the error.
Scratch IisUtils::GetHead(std::string_view file) {
    return GetIisAspReply(CallIisAsp("GetStatus", {Project(), {"fileName", file}, Worker()}));
}

// The reply's text is taken as the name of a packed file, which is downloaded and then unpacked
// onto request.outFile. An empty text is turned down by Download, and content without the gzip
// mark by UnpackGzip, both before outFile is touched.
bool IisUtils::CheckOut(std::string_view file, const CheckOutRequest& request) {
    constexpr int ProjectsTimeMode = -1;
    // An unset time mode is sent as -1, so the server receives a number in either case.
    const int timeMode = request.timeMode ? static_cast<int>(*request.timeMode) : ProjectsTimeMode;
    const Reply reply = CallIisAsp("CheckoutVer", {{"lock", Bool2Str(request.lock)},
                                                   Project(),
                                                   {"fileName", file},
                                                   {"rev", request.revision},
                                                   {"doRcsLock", Bool2Str(request.changeLock)},
                                                   {"timeMode", std::to_string(timeMode)},
                                                   {"keyExpand", Bool2Str(request.expandKeywords)},
                                                   Worker()});
    if (!Verify(DownloadAndUnPack(reply.text, request.outFile))) return false;
    // This has to follow the unpacking, which puts the file in place. Whatever lock was asked for,
    // the work file ends up writable.
    files::SetReadOnly(request.outFile, false);
    return true;
}

// packName must be what an earlier UploadFile returned for this content: the request carries no
// content, just the name under which the server holds it.
bool IisUtils::CheckIn(std::string_view file, std::string_view packName, const CheckInRequest& request) {
    return CallIisAsp("CheckInVer", {{"lock", Bool2Str(request.lock)},
                                     Project(),
                                     {"fileName", file},
                                     {"packName", packName},
                                     {"rev", request.revision},
                                     {"descr", request.message},
                                     {"useFileTime", Bool2Str(request.useFileTime)},
                                     {"symbolicName", request.symbolicName},
                                     {"state", request.state},
                                     Worker()})
        .IsOk();
}

// Locks and unlocks through one operation. Bool2Str turns true into "true" and false into an empty
// value, so unlocking sends "lock" with nothing after the equals sign.
bool IisUtils::DoLock(std::string_view file, bool lock) {
    return CallIisAsp("DoLock", {{"lock", Bool2Str(lock)}, Project(), {"fileName", file}, Worker()}).IsOk();
}

bool IisUtils::RemoveLockFile(std::string_view file) {
    return CallIisAsp("RemoveLockFile", {Project(), {"fileName", file}, Worker()}).IsOk();
}

bool IisUtils::DeleteRcsFile(std::string_view file) {
    return CallIisAsp("DeleteRcsFile", {Project(), {"fileName", file}, Worker()}).IsOk();
}

bool IisUtils::Rename(std::string_view file, std::string_view newFile, bool renameWorkFile) {
    return CallIisAsp("Rename", {Project(),
                                 {"fileName", file},
                                 {"newWorkFileName", newFile},
                                 {"renameWorkFile", Bool2Str(renameWorkFile)},
                                 Worker()})
        .IsOk();
}

// As with DoLock, one operation serves both directions: deleted as false sends an empty "del".
bool IisUtils::SoftDelete(std::string_view file, bool deleted, std::string_view message) {
    return CallIisAsp("SoftDelete",
                      {{"descr", message}, {"del", Bool2Str(deleted)}, Project(), {"fileName", file}, Worker()})
        .IsOk();
}

bool IisUtils::DoAdmin(std::string_view file, std::string_view option1, std::string_view option2) {
    return CallIisAsp("DoAdmin", {{"descr", option1}, {"descr2", option2}, Project(), {"fileName", file}, Worker()})
        .IsOk();
}

Scratch IisUtils::GetRevisionInfo(std::string_view file) {
    return GetIisAspReply(CallIisAsp("RevisionInfo", {Project(), {"fileName", file}, Worker()}));
}

Scratch IisUtils::DisplayRlog(std::string_view file) {
    return GetIisAspReply(CallIisAsp("DisplayRlog", {Project(), {"fileName", file}, Worker()}));
}

Scratch IisUtils::Annotate(std::string_view file, std::string_view revision, AnnotateColumns columns) {
    const Reply reply = CallIisAsp("Annotate", {Project(),
                                                {"rev", revision},
                                                {"annAuthor", Bool2Str(columns.author)},
                                                {"annRev", Bool2Str(columns.revision)},
                                                {"annDate", Bool2Str(columns.date)},
                                                {"fileName", file},
                                                Worker()});
    Scratch lines = Scratch::NewFile("ann");
    // Download and unpacking run while the condition is evaluated, so the file is complete when it
    // is moved out. If either fails, the scratch file is dropped and the caller gets an empty
    // Scratch.
    return lines && DownloadAndUnPack(reply.text, lines.Path()) ? std::move(lines) : Scratch();
}

Scratch IisUtils::GetMergeInfo(std::string_view file, std::string_view branch, std::time_t lastMergeTime) {
    // The time goes as unsigned 32-bit hexadecimal without a prefix: 255 becomes "ff", and -1
    // becomes "ffffffff". Parameter holds just a view of this string, so it must live until
    // CallIisAsp has built its URL.
    const std::string time = fmt::format("{:x}", static_cast<std::uint32_t>(lastMergeTime));
    return GetIisAspReply(CallIisAsp(
        "GetMergeInfo", {Project(), {"branch", branch}, {"lastMergeTime", time}, {"fileName", file}, Worker()}));
}

}  // namespace orvane
