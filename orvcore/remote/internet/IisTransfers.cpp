// Many documents in one exchange: as a zip, or as a list of names.

#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Zip.h"

namespace orvane {

// Checks each path before doing any work, then zips the files under names relative to root and
// posts the zip. The name returned is what the next request must quote as packName.
std::optional<std::string> IisUtils::UploadOp(const Paths& paths, std::string_view root) {
    Paths names;
    for (const std::string& path : paths) {
        // The prefix test alone would accept "C:\work\..\other.txt", hence the second test for
        // parent components. Root is trimmed so that it matches with or without a trailing slash.
        // One path that fails refuses the whole batch.
        if (!PathStartsWith(path, TrimRight(root, "\\/")) || HasParentComponent(path)) return std::nullopt;
        names.push_back(ToBackslashes(RelativeName(root, path)));
    }
    // One step for zipping and one for posting. A Step that returns false ends the upload; after
    // the second, the zip has been posted but no name is returned to use it by.
    constexpr int Steps = 2;
    Progress progress("Upload", server_.Host, Steps);
    const Scratch zip = Scratch::NewFile("upl", ".zip");
    if (names.empty() || !zip || !ZipEntries(zip.Path(), root, names) || !progress.Step()) return std::nullopt;
    if (!Post(zip.Path()) || !progress.Step()) return std::nullopt;
    return GetNameOfPath(zip.Path());
}

bool IisUtils::UploadAndUnzip(const Paths& paths, std::string_view root, std::string& reply) {
    const std::optional<std::string> packName = UploadOp(paths, root);
    // When the upload fails, reply keeps the value that the caller gave it.
    return packName && UnzipServerFile(*packName, reply);
}

bool IisUtils::UnzipServerFile(std::string_view packName, std::string& reply) {
    reply = CallIisAsp("UnZipFile", {{"packName", packName}, Project(), Worker()}).text;
    // Success is a reply that begins with "0", not "OK". An empty reply, as after a failed
    // request, counts as failure, and the caller has the full text in reply.
    return reply.starts_with('0');
}

bool IisUtils::AddFiles(const Paths& paths, std::string_view root, const CreateRequest& request) {
    const std::optional<std::string> packName = UploadOp(paths, root);
    if (!packName) return false;
    const Reply reply = CallIisAsp("AddFiles",
                                   {{"packName", *packName},
                                    {"lock", Bool2Str(request.lock)},
                                    Project(),
                                    {"descr", request.description},
                                    {"symbolicName", request.symbolicName},
                                    {"comment", request.message},
                                    {"rev", request.revision},
                                    Worker()},
                                   LongTimeOut);
    // A refusal has a text of its own, which is shown as it came. An empty text means that no
    // answer arrived, and then error_ holds the reason.
    if (!reply.IsOk()) ShowError(reply.text.empty() ? error_ : reply.text);
    return Verify(reply.IsOk());
}

bool IisUtils::CheckInFiles(const Paths& paths, std::string_view root, const CheckInRequest& request,
                            TimeMode timeMode) {
    const std::optional<std::string> packName = UploadOp(paths, root);
    if (!packName) return false;
    const Reply reply = CallIisAsp("CheckInFiles",
                                   {{"packName", *packName},
                                    {"lock", Bool2Str(request.lock)},
                                    Project(),
                                    {"descr", request.message},
                                    {"useFileTime", std::to_string(static_cast<int>(timeMode))},
                                    {"symbolicName", request.symbolicName},
                                    Worker()},
                                   LongTimeOut);
    return Verify(reply.IsOk());
}

// Sends the names as an uploaded text file, one per line, and not in the URL, whose length would
// grow with the number of documents. If a download is wanted, the reply names a zip that is
// unpacked over root.
bool IisUtils::CoFiles(const Paths& paths, std::string_view root, const CoFilesRequest& request) {
    const TraceFunction trace("IisUtils::CoFiles");
    std::string names;
    for (const std::string& path : paths) {
        names += Concat(request.relativePaths ? RelativeName(root, path) : std::string_view(path), "\n");
    }
    const Scratch list = Scratch::NewFile("tmp", ".txt");
    TraceEvent("List", list.Path());
    // An empty list stops here, before anything is sent.
    if (!Verify(!names.empty() && files::Write(list.Path(), names))) return false;
    const std::optional<std::string> packName = UploadFile(list.Path());
    if (!Verify(packName.has_value())) return false;

    const Reply reply = CallIisAsp("CoFiles",
                                   {{"packName", *packName},
                                    {"dolock", Bool2Str(request.changeLock)},
                                    {"lock", Bool2Str(request.lock)},
                                    {"dwnl", Bool2Str(request.download)},
                                    Project(),
                                    Worker()},
                                   LongTimeOut);
    // The reply means different things in the two modes: without a download it is "OK" or a
    // refusal, and with one it is the name of a zip, for which IsOk would be false.
    if (!request.download) return reply.IsOk();
    const Scratch zip = Download(reply.text);
    const std::optional<Paths> entries = zip ? Unzip(zip.Path(), root) : std::nullopt;
    if (entries) TraceEvent("Zip", Join(*entries, ", "));
    return Verify(entries.has_value());
}

// The list goes up and the answer comes back packed, as a file with one name per line. Names
// already in modified stay, and are not compared with the new ones.
bool IisUtils::FilterModifiedFiles(Paths& modified, std::string_view listFile) {
    const std::optional<std::string> packName = UploadFile(listFile);
    if (!Verify(packName.has_value())) return false;
    const Scratch answer =
        GetIisAspReply(CallIisAsp("FilterModifiedFiles", {Project(), {"fileList", *packName}, Worker()}, LongTimeOut));
    return answer && GetFiles(answer.Path(), modified);
}

Scratch IisUtils::DownloadFiles(std::string_view listFile) {
    const std::optional<std::string> packName = UploadFile(listFile);
    if (!Verify(packName.has_value())) return {};
    const Reply reply = CallIisAsp("DownloadFiles", {Project(), {"fileList", *packName}, Worker()}, LongTimeOut);
    // Deleted after the request and before the download, whatever the server answered. If the
    // upload fails, the method returns earlier and the list is still there.
    ForceDeleteFile(listFile);
    return Download(reply.text);
}

bool IisUtils::GetFiles(std::string_view listFile, Paths& lines) {
    const std::optional<std::string> text = files::Read(listFile);
    if (!Verify(text.has_value())) return false;
    // Both characters separate lines, so "a.txt\r\n\r\nb.txt" adds two entries and no empty one.
    for (const std::string_view line : Tokens(*text, "\r\n")) lines.emplace_back(line);
    return true;
}

bool IisUtils::UploadFileTimes(std::string_view text) {
    const Scratch file = Scratch::NewFile("tmp", ".log");
    // Just the success of the upload is reported; the pack name is dropped.
    return Verify(file && files::Write(file.Path(), text)) && UploadFile(file.Path());
}

std::string IisUtils::GetFileSignuture(std::string_view path) {
    const std::optional<files::Info> info = files::Examine(path);
    return std::to_string(info ? info->modified : -1);
}

}  // namespace orvane
