// Addresses, and the three kinds of exchange with the server: commands, downloads and uploads.

#include "orvcore/remote/internet/IisUtils.h"

#include <array>
#include <random>

#include "orvcore/pack/FilePacker.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/InternetTexts.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/net/InternetDownload.h"

namespace orvane {
namespace {

using Status = net::AspCommand::Status;

// The two page addresses below begin with this folder, so ValidateHost removes it from a typed
// address to keep it from appearing twice.
constexpr std::string_view PagesFolder = "/asp";
constexpr std::string_view CommandPage = "/asp/inc/ProcessCommand.asp";
constexpr std::string_view UploadPage = "/asp/uploader.asp";
// Used in both directions: UploadFile adds it to the name it sends, and GetIisAspReply expects it
// on the name it receives.
constexpr std::string_view PackedSuffix = ".gz";
constexpr std::string_view Http = "http://";
constexpr std::string_view Https = "https://";

std::string_view WithoutScheme(std::string_view url) {
    for (const std::string_view scheme : {Http, Https}) {
        if (StartsWithNoCase(url, scheme)) return url.substr(scheme.size());
    }
    return url;
}

// Both are views into the address that was split, and hold no longer than it does.
struct HostAndFolder {
    std::string_view host;
    std::string_view folder;
};

// Splits at the last slash: "srv/orv" gives the host "srv" and the folder "orv". Without a slash
// the whole text is the folder and the host is empty.
HostAndFolder BreakHostName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    if (slash == url.npos) return {{}, url};
    return {WithoutScheme(url.substr(0, slash)), url.substr(slash + 1)};
}

/// The packer passes anything else through unchanged, and that could be a proxy's error page.
bool UnpackGzip(std::string_view packed, std::string_view target) {
    constexpr std::array<char, 2> GzipMark{'\x1f', '\x8b'};
    // Starts as zeroes, so a file of fewer than two bytes cannot match the mark.
    std::array<char, 2> start{};
    std::optional<File> file = File::Open(packed);
    if (file && file->Read(start) && start == GzipMark && FilePacker().Unpack(packed, target)) return true;
    TraceEvent("Fail", packed);
    return false;
}

// A known kind gets its own folder below Temp, "file" being the one whose folder has another name,
// "listfile". For an unknown kind the result is root itself. The folder is created even if the
// caller wants no more than a path.
std::string TransferFolder(std::string_view kind, std::string_view root) {
    std::string folder(root);
    if (EqualsNoCase(kind, "file")) folder += "\\Temp\\listfile\\";
    for (const std::string_view known : {"project", "history", "description", "compare"}) {
        if (EqualsNoCase(kind, known)) folder += Concat("\\Temp\\", known, "\\");
    }
    files::CreateDirectory(folder);
    return folder;
}

}  // namespace

std::string IisUtils::ValidateHost(std::string_view url, bool ssl) {
    std::string address = ToSlashes(Trim(url));
    if (!Verify(!address.empty())) return address;
    // The slash has to go before the suffix test, or "srv/orv/asp/" would not be seen to end in
    // "/asp". Both cuts leave "srv/orv", which then gets its scheme.
    if (address.ends_with('/')) address.pop_back();
    if (EndsWithNoCase(address, PagesFolder)) address.resize(address.size() - PagesFolder.size());
    const std::string_view scheme = ssl ? Https : Http;
    // An address that already has the wanted scheme stays as typed; the other scheme is replaced,
    // not preceded.
    return StartsWithNoCase(address, scheme) ? address : Concat(scheme, WithoutScheme(address));
}

std::string IisUtils::GetPureHost() const {
    return std::string(BreakHostName(server_.Host).host);
}

std::string IisUtils::GetUploadHandlerUrl() const {
    return Concat(BreakHostName(server_.Host).folder, UploadPage);
}

bool IisUtils::Reply::IsOk() const {
    return EqualsNoCase(text, "OK");
}

// Each exchange that runs a server operation passes through here. error_ is set anew on each call,
// so it tells of the latest request, and methods that read it must do so before they send another.
IisUtils::Reply IisUtils::CallIisAsp(std::string_view operation, std::initializer_list<Parameter> parameters,
                                     std::chrono::seconds timeOut) {
    std::string url = Concat(server_.Host, CommandPage, "?op=", PercentEncode(operation));
    std::string tracedUrl = url;
    for (const auto& [name, value] : parameters) {
        const std::string key = Concat("&", PercentEncode(name), "=");
        url += key + PercentEncode(value);
        // The traced copy differs from the real address in one way: the value of "pass" is left
        // out.
        tracedUrl += name == "pass" ? key : key + PercentEncode(value);
    }
    const TraceFunction trace("IisUtils::CallIisAsp");
    TraceEvent("Op", operation);
    TraceEvent("Url", tracedUrl);

    net::AspCommand command(url);
    command.SetTimeOut(timeOut);
    const Status status = command.Execute();
    // In these three cases the server answered. An invalid session still sets error_, though its
    // reply is returned like the others. A plain refusal leaves error_ empty here, and it is up to
    // the caller to judge the text.
    if (status == Status::File || status == Status::Text || status == Status::InvalidSession) {
        error_ = status == Status::InvalidSession ? Format(Text::InvalidWebSession) : "";
        TraceEvent("Result", command.Reply());
    } else {
        // At login, an unreadable answer is taken as a sign of a wrong address, so the message
        // names the address that was tried.
        const bool wrongAddress = status == Status::Unreadable && operation == "LoginEx";
        error_ =
            wrongAddress ? Format(Text::WebAnswerUnreadable, Concat(server_.Host, PagesFolder)) : command.GetErrorStr();
        if (error_.empty()) error_ = Format(Text::UnknownDownloadError);
        TraceEvent("Error", error_);
    }
    return {status, command.Reply()};
}

// Must be given the reply of this client's latest request, because it looks at error_ to see
// whether a reason is already known. If there is none, the text of the refusal becomes the error.
Scratch IisUtils::GetIisAspReply(const Reply& reply) {
    if (!Verify(reply.status == Status::File && EndsWithNoCase(reply.text, PackedSuffix))) {
        if (error_.empty()) error_ = reply.text;
        return {};
    }
    Scratch file = Scratch::NewFile("iis");
    return file && DownloadAndUnPack(reply.text, file.Path()) ? std::move(file) : Scratch();
}

Scratch IisUtils::Download(std::string_view name) {
    // An empty name would ask for the base folder itself. It is also what a request without an
    // answer leaves in Reply::text, so callers may pass that on unchecked.
    if (!Verify(!name.empty())) return {};
    const std::string url = Concat(server_.Host, "/", PercentEncode(ToSlashes(name), "/"));
    const TraceFunction trace("IisUtils::Download");
    TraceEvent("Url", url);

    Scratch file = Scratch::NewFile("dnl");
    net::InternetDownload download;
    if (!file || !download.GetFile(url, file.Path())) {
        error_ = download.GetErrorStr();
        TraceEvent("Fail", error_);
        return {};
    }
    TraceEvent("OutFile", file.Path());
    return file;
}

bool IisUtils::DownloadAndUnPack(std::string_view name, std::string_view target) {
    // The packed copy is a scratch file that has to live until the unpacking is done, hence the
    // named variable.
    const Scratch packed = Download(name);
    const TraceFunction trace("IisUtils::UnPackFile");
    return packed && UnpackGzip(packed.Path(), target);
}

std::string IisUtils::PackFile(std::string_view path, bool deleteSource) {
    const TraceFunction trace("IisUtils::PackFile");
    const std::optional<std::string> packed = FilePacker().PackFile(path);
    if (!packed) TraceEvent("Fail", path);
    if (deleteSource) ForceDeleteFile(path);
    return packed.value_or("");
}

std::string IisUtils::UnPackFile(std::string_view path) {
    const TraceFunction trace("IisUtils::UnPackFile");
    const std::string target = SplitAtLastChar(path, '.', '\\').head;
    // A path without an extension gives a target equal to path; unpacking would then write onto
    // its own source, so it counts as a failure.
    const bool unpacked = target != path && UnpackGzip(path, target);
    ForceDeleteFile(path);
    return unpacked ? target : std::string();
}

std::optional<std::string> IisUtils::UploadFile(std::string_view path) {
    const TraceFunction trace("IisUtils::UploadFile");
    TraceEvent("localFileName", path);
    // Beside the file, the pack name may be that of another document.
    const Scratch folder = Scratch::NewFolder("upl");
    // "a.txt" is packed as "a.txt.gz" in a new folder. Post sends a file under its own name, so
    // the name returned here is the one the server received.
    const std::string packName = Concat(GetNameOfPath(path), PackedSuffix);
    if (Verify(folder && FilePacker().Pack(path, folder / packName)) && Post(folder / packName)) return packName;
    TraceEvent("Fail", path);
    return std::nullopt;
}

bool IisUtils::Post(std::string_view path) {
    return net::InternetUploadFile(path, GetNameOfPath(path), Concat(server_.Host, UploadPage));
}

// A given name is joined to the folder without a look at what exists. Otherwise random numbers are
// tried until one is unused, and after 100 taken ones the fixed "temp.txt" is returned. The file
// itself is not created.
std::string IisUtils::GetTempPathA(std::string_view kind, std::string_view root, std::string_view name) {
    constexpr int Attempts = 100;
    const std::string folder = TransferFolder(kind, root);
    if (!name.empty()) return JoinPath(folder, name);
    std::random_device random;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string path = JoinPath(folder, std::to_string(random()) + ".zip");
        if (!files::Exists(path)) return path;
    }
    return JoinPath(folder, "temp.txt");
}

std::string IisUtils::GetTempDirectory(std::string_view kind, std::string_view root) {
    // Release lets the new folder outlive the temporary Scratch, so removing it is left to the
    // caller.
    return Scratch::NewFolder("dnl", TransferFolder(kind, root)).Release();
}

}  // namespace orvane
