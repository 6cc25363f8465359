// The operations on many documents.

#include <optional>

#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Zip.h"
#include "tests/peers/web/Request.h"

namespace orvane::peer {
namespace {

using Names = std::vector<std::string>;

/// Makes the files of the uploaded zip the user's passing copies.
Names Unzipped(const Request& request, Right right) {
    // Called for its check alone: WorkRoot asks only for Read, so the stronger right must be
    // settled before anything is unpacked.
    request.Project(right);
    const std::optional<Names> names = Unzip(request.Upload("packName").Path(), request.WorkRoot());
    Require(names.has_value(), "The zip is damaged.");
    return *names;
}

Names Listed(const Request& request, const std::string& parameter) {
    Names names;
    Require(IisUtils::GetFiles(request.Unpacked(parameter).Path(), names), "The list cannot be read.");
    return names;
}

// Retrieves each document into a scratch folder, then zips that folder under the same relative
// names. The request is taken by value, so outFile can change for each document while the lock
// choices stay the same for all.
std::string OfferHeads(const Request& request, const Names& names, CheckOutRequest how) {
    const Scratch folder = Scratch::NewFolder("co");
    Names entries;
    for (const std::string& name : names) {
        RCSFile file = request.Open(name);
        entries.emplace_back(IisUtils::RelativeName({}, name));
        const std::string copy = folder / entries.back();
        how.outFile = copy;
        Retrieve(file, how);
    }
    const Scratch zip = Scratch::NewFile("out", ".zip");
    Require(ZipEntries(zip.Path(), folder.Path(), entries), "The zip cannot be written.");
    // Offer copies the zip into the session folder while the scratch zip still exists; the answer
    // names that copy.
    return request.Offer(zip.Path());
}

std::string UnZipFile(const Request& request) {
    Unzipped(request, Right::Modify);
    return Say("0");
}

std::string AddFiles(const Request& request) {
    // Unzipping comes first, so Open updates the status with the new passing copies in place. A
    // Refusal at one name skips the rest.
    for (const std::string& name : Unzipped(request, Right::Create)) {
        RCSFile file = request.Open(name);
        Add(file, {.description = request["descr"],
                   .message = request["comment"],
                   .symbolicName = request["symbolicName"],
                   .revision = request["rev"],
                   .lock = request.Flag("lock")});
    }
    return Ok();
}

std::string CheckInFiles(const Request& request) {
    for (const std::string& name : Unzipped(request, Right::Modify)) {
        RCSFile file = request.Open(name);
        // The message comes from descr here, while AddFiles takes it from comment and uses descr
        // as the description.
        Store(file,
              {.lock = request.Flag("lock"), .message = request["descr"], .symbolicName = request["symbolicName"]});
    }
    return Ok();
}

std::string CoFiles(const Request& request) {
    const Names names = Listed(request, "packName");
    if (request.Flag("dwnl")) {
        return OfferHeads(request, names, {.changeLock = request.Flag("dolock"), .lock = request.Flag("lock")});
    }
    for (const std::string& name : names) {
        RCSFile file = request.Open(name);
        // dolock says whether to change the lock, lock says which way: dolock=true without
        // lock=true passes false. Without dolock the names are still opened, so a bad one is
        // refused.
        if (request.Flag("dolock")) ChangeLock(file, request.Flag("lock"));
    }
    return Ok();
}

std::string FilterModifiedFiles(const Request& request) {
    std::string modified;
    for (const std::string& name : Listed(request, "fileList")) {
        // One name to a line, the last one ended too. With nothing modified the answer is still a
        // packed text, but an empty one.
        if (request.Open(name).WorkfileIsDiff()) modified += name + '\n';
    }
    return request.OfferPackedText(modified);
}

std::string DownloadFiles(const Request& request) {
    return OfferHeads(request, Listed(request, "fileList"), {});
}

}  // namespace

Operations TransferOperations() {
    return {{"UnZipFile", UnZipFile},
            {"AddFiles", AddFiles},
            {"CheckInFiles", CheckInFiles},
            {"CoFiles", CoFiles},
            {"FilterModifiedFiles", FilterModifiedFiles},
            {"DownloadFiles", DownloadFiles}};
}

}  // namespace orvane::peer
