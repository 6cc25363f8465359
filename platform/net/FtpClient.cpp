#include "platform/net/FtpClient.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/net/Curl.h"
#include "platform/net/Unreachable.h"

namespace orvane {

namespace {

using Sink = std::function<bool(std::string_view)>;

/// libcurl would send what follows a line break as a command of its own.
bool IsOneLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::size_t WriteToSink(char* data, std::size_t, std::size_t size, void* sink) {
    return !sink || (*static_cast<const Sink*>(sink))({data, size}) ? size : 0;
}

std::size_t ReadFromFile(char* buffer, std::size_t, std::size_t size, void* file) {
    return static_cast<File*>(file)->Read({buffer, size}).value_or(CURL_READFUNC_ABORT);
}

int TraceDialogue(CURL*, curl_infotype type, char* data, std::size_t size, void*) {
    const std::string_view line = TrimRight({data, size});
    if (type == CURLINFO_HEADER_IN) TraceEvent("FTP reply", line);
    if (type == CURLINFO_HEADER_OUT) {
        const bool isSecret = line.starts_with("PASS") || line.starts_with("ACCT");
        TraceEvent("FTP command", isSecret ? Concat(line.substr(0, 4), " *") : std::string(line));
    }
    return 0;
}

}  // namespace

/// libcurl reopens a connection that was lost, in the login folder. So the current folder is kept here, and every
/// path is sent in its absolute form.
class FtpClient::Session {
public:
    Session(FtpLogin login, std::chrono::seconds patience) : login_(std::move(login)), patience_(patience) {}

    FtpConnectResult LogIn() {
        if (!IsOneLine(Concat(login_.user, login_.password, login_.account))) return FtpConnectResult::LoginRefused;
        if (login_.host.find_first_of("/@?#") != std::string::npos) return Unreached(FtpConnectResult::UnknownHost);
        Prepare("/");
        curl_.Set(CURLOPT_NOBODY, 1L);
        const auto began = std::chrono::steady_clock::now();
        const CURLcode code = curl_.Perform();
        // To the nearest second: libcurl's timers may end a wait a little before the whole second.
        waited_ = std::chrono::round<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
        switch (code) {
        case CURLE_OK: break;
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST: return Unreached(FtpConnectResult::UnknownHost);
        case CURLE_FAILED_INIT:
        case CURLE_COULDNT_CONNECT: return Unreached(FtpConnectResult::NoConnection, code);
        case CURLE_WEIRD_SERVER_REPLY: return Unreached(FtpConnectResult::BadGreeting, code);
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_PASS_REPLY: return FtpConnectResult::LoginRefused;
        default: return Unreached(FtpConnectResult::NoGreeting, code);
        }
        net::NoteReached();
        if (const char* entry = curl_.Get<const char*>(CURLINFO_FTP_ENTRY_PATH)) folder = Absolute(entry);
        return FtpConnectResult::Connected;
    }

    std::string Absolute(std::string_view path) const {
        std::string absolute = path.starts_with('/') || folder == "/" ? "" : folder;
        for (const std::string_view part : Tokens(path, "/")) {
            if (part == "..") {
                absolute.resize(absolute.empty() ? 0 : absolute.rfind('/'));
            } else if (part != ".") {
                absolute.append("/").append(part);
            }
        }
        return absolute.empty() ? "/" : absolute;
    }

    bool Command(std::initializer_list<std::string> commands) {
        Prepare("/");
        curl_.Set(CURLOPT_NOBODY, 1L);
        return PerformAfter(commands);
    }

    bool List(const Sink& sink) {
        Prepare(folder == "/" ? folder : folder + "/", &sink);
        // A bare LIST: servers take an argument for a pattern. libcurl skips its own CWD when it believes that the
        // server is still in that folder, which it cannot know.
        curl_.Set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        return PerformAfter({"CWD " + folder});
    }

    bool Download(std::string_view remote, const Sink& sink) {
        Prepare(Absolute(remote), &sink);
        return curl_.Perform() == CURLE_OK;
    }

    bool Upload(File& file, std::string_view remote) {
        Prepare(Absolute(remote));
        curl_.Set(CURLOPT_UPLOAD, 1L);
        curl_.Set(CURLOPT_READFUNCTION, &ReadFromFile);
        curl_.Set(CURLOPT_READDATA, &file);
        curl_.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.Size()));
        return curl_.Perform() == CURLE_OK;
    }

    std::string folder = "/";

private:
    void Prepare(std::string_view absolutePath, const Sink* sink = nullptr) {
        curl_.Reset(patience_);
        // Otherwise libcurl waits two minutes at most for each answer of the server, whatever the patience.
        curl_.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(patience_.count()));
        // Without the encoded slash the path would start at the login folder. libcurl refuses control characters.
        curl_.Set(CURLOPT_URL, Concat("ftp://", login_.host, "/%2F", PercentEncode(absolutePath.substr(1), "/"),
                                      absolutePath == "/" ? "/" : ""));
        curl_.Set(CURLOPT_PROXY, "");
        curl_.Set(CURLOPT_USERNAME, login_.user);
        curl_.Set(CURLOPT_PASSWORD, login_.password);
        if (!login_.account.empty()) curl_.Set(CURLOPT_FTP_ACCOUNT, login_.account);
        curl_.Set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_.Set(CURLOPT_WRITEFUNCTION, &WriteToSink);
        curl_.Set(CURLOPT_WRITEDATA, sink);
        curl_.Set(CURLOPT_DEBUGFUNCTION, &TraceDialogue);
        curl_.Set(CURLOPT_VERBOSE, FunctionTraceIsOn() ? 1L : 0L);
    }

    bool PerformAfter(std::initializer_list<std::string> commands) {
        if (!std::ranges::all_of(commands, IsOneLine)) return false;
        net::CurlList list;
        for (const std::string& command : commands) list.Add(command);
        curl_.Set(CURLOPT_QUOTE, list.Get());
        return curl_.Perform() == CURLE_OK;
    }

    /// Notes why the server could not be reached, for the host to say once.
    FtpConnectResult Unreached(FtpConnectResult result, CURLcode code = CURLE_OK) const {
        net::Unreachable what{.where = "the FTP server " + login_.host};
        const long error = code == CURLE_OK ? 0 : curl_.Get<long>(CURLINFO_OS_ERRNO);
        if (result == FtpConnectResult::UnknownHost) {
            what.why = "no such host is known";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            what.why = "it gave no answer";
            // How long it really waited, which is the patience unless something else ended the wait.
            what.silentSeconds = static_cast<int>(std::max<std::chrono::seconds::rep>(waited_.count(), 1));
        } else {
            what.why = error != 0 ? std::strerror(static_cast<int>(error)) : net::CurlHandle::Describe(code);
        }
        net::NoteUnreachable(std::move(what));
        return result;
    }

    FtpLogin login_;
    std::chrono::seconds patience_;
    std::chrono::seconds waited_{0};  ///< By the last login.
    net::CurlHandle curl_;
};

FtpClient::FtpClient() = default;
FtpClient::~FtpClient() = default;

void FtpClient::SetPatience(std::chrono::seconds patience) {
    patience_ = patience;
}

FtpConnectResult FtpClient::Connect(const FtpLogin& login) {
    session_ = std::make_unique<Session>(login, patience_);
    const FtpConnectResult result = session_->LogIn();
    if (result != FtpConnectResult::Connected) Close();
    return result;
}

void FtpClient::Close() {
    session_.reset();
}

std::string FtpClient::CurrentFolder() const {
    return session_ ? session_->folder : "";
}

bool FtpClient::ChDir(std::string_view folder) {
    if (!session_ || !session_->Command({"CWD " + session_->Absolute(folder)})) return false;
    session_->folder = session_->Absolute(folder);
    return true;
}

bool FtpClient::MkDir(std::string_view folder) {
    return session_ && session_->Command({"MKD " + session_->Absolute(folder)});
}

bool FtpClient::RmDir(std::string_view folder) {
    return session_ && session_->Command({"RMD " + session_->Absolute(folder)});
}

std::optional<std::vector<FtpDirEntry>> FtpClient::List() {
    std::string listing;
    const auto collect = [&](std::string_view piece) {
        listing += piece;
        return true;
    };
    if (!session_ || !session_->List(collect)) return std::nullopt;
    return ParseFtpListing(listing, Now());
}

bool FtpClient::Rename(std::string_view from, std::string_view to) {
    return session_ && session_->Command({"RNFR " + session_->Absolute(from), "RNTO " + session_->Absolute(to)});
}

bool FtpClient::SetModificationTime(std::string_view remote, std::time_t time) {
    return session_ && session_->Command({Concat("MFMT ", FormatTime(time, "%Y%m%d%H%M%S", Zone::Utc), " ",
                                                 session_->Absolute(remote))});
}

bool FtpClient::Delete(std::string_view remote) {
    return session_ && session_->Command({"DELE " + session_->Absolute(remote)});
}

bool FtpClient::Receive(std::string_view remote, std::string_view local) {
    auto staged = StagedFile::For(local);
    const auto store = [&](std::string_view piece) { return staged->Content().Write(piece); };
    return session_ && staged && session_->Download(remote, store) && staged->Commit();
}

bool FtpClient::Send(std::string_view local, std::string_view remote) {
    auto file = File::Open(local);
    return session_ && file && session_->Upload(*file, remote);
}

}  // namespace orvane
