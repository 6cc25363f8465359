/*
 * Sends one mail over SMTP through libcurl and turns a failure into the stage at which it came.
 * Send checks the server name and the addresses, then runs one transaction per recipient on a
 * shared Session. Transact sets up the handle anew and uploads ready text or, with attachments, a
 * Multipart. While the transfer runs, libcurl calls Observe with commands and replies; these move
 * refusal_ and answered_, from which Perform then picks the result.
 */
#include "platform/net/SmtpClient.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/net/Curl.h"

namespace orvane::net {
namespace {

constexpr std::chrono::seconds Patience(30);

/// A message of several parts, which libcurl encodes while it sends.
class Multipart {
public:
    explicit Multipart(const Mail& mail) : mime_(Curl()->mimeInit(nullptr), Curl()->mimeFree) {
        for (const std::string& header : MailHeaders(mail)) headers_.Add(header);
        // Quoted-printable keeps a CR LF pair as a line break but encodes a lone LF as data, so
        // the body's line ends are made uniform first.
        Add(ToCrLf(mail.body), MailBodyType, "quoted-printable");
        for (const MailAttachment& attachment : mail.attachments) {
            curl_mimepart* part = Add(attachment.content, attachment.contentType.c_str(), "base64");
            // The name goes into a header of the part, so each CR and LF becomes a space: a name
            // of "a", LF, "b.txt" is sent as "a b.txt".
            Curl()->mimeFilename(part, ReplaceAll(ReplaceAll(attachment.name, "\r", " "), "\n", " ").c_str());
        }
    }

    // libcurl keeps only pointers to the list and the parts, so this object must live until the
    // transfer is over.
    void GiveTo(CurlHandle& curl) const {
        curl.Set(CURLOPT_HTTPHEADER, headers_.Get());
        curl.Set(CURLOPT_MIMEPOST, mime_.get());
    }

private:
    curl_mimepart* Add(const std::string& content, const char* type, const char* encoding) {
        curl_mimepart* part = Curl()->mimeAddpart(mime_.get());
        Curl()->mimeData(part, content.data(), content.size());
        Curl()->mimeType(part, type);
        Curl()->mimeEncoder(part, encoding);
        return part;
    }

    CurlList headers_;
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime_;
};

// Hands libcurl the next piece and shortens the caller's view by it. With 20 bytes left and room
// for 16, the calls return 16, 4 and then 0, which ends the upload.
std::size_t ReadFromText(char* buffer, std::size_t, std::size_t size, void* source) {
    auto& rest = *static_cast<std::string_view*>(source);
    const std::size_t count = rest.copy(buffer, size);
    rest.remove_prefix(count);
    return count;
}

/// One connection. libcurl has one error for a refused MAIL, RCPT and DATA, so the dialogue is followed here.
class Session {
public:
    explicit Session(const SmtpClient& client) : client_(client) {}

    SmtpResult Transact(const Mail& mail, const Mailbox& recipient) {
        CurlList envelope;
        envelope.Add(recipient.address);
        curl_.Reset(Patience);
        curl_.Set(CURLOPT_URL, Concat("smtp://", client_.server, "/", PercentEncode(client_.domain)));
        curl_.Set(CURLOPT_PROXY, "");
        curl_.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(Patience.count()));
        curl_.Set(CURLOPT_MAIL_FROM, mail.from.address);
        curl_.Set(CURLOPT_MAIL_RCPT, envelope.Get());
        curl_.Set(CURLOPT_DEBUGFUNCTION, &Observe);
        curl_.Set(CURLOPT_DEBUGDATA, this);
        curl_.Set(CURLOPT_VERBOSE, 1L);
        return mail.attachments.empty() ? SendPlain(mail) : SendMultipart(mail);
    }

private:
    SmtpResult SendPlain(const Mail& mail) {
        const std::string text = PlainMailText(mail);
        std::string_view rest = text;
        curl_.Set(CURLOPT_UPLOAD, 1L);
        curl_.Set(CURLOPT_READFUNCTION, &ReadFromText);
        curl_.Set(CURLOPT_READDATA, &rest);
        return Perform();
    }

    SmtpResult SendMultipart(const Mail& mail) {
        const Multipart parts(mail);
        parts.GiveTo(curl_);
        return Perform();
    }

    SmtpResult Perform() {
        refusal_ = SmtpResult::GreetingRefused;
        const CURLcode code = curl_.Perform();
        if (code == CURLE_OK) return SmtpResult::Sent;
        Trace("Error: ", CurlHandle::Describe(code));

        if (code == CURLE_URL_MALFORMAT || code == CURLE_COULDNT_RESOLVE_HOST) return SmtpResult::UnknownHost;
        // Still at the greeting: a connect time above zero, or a reply, shows that the server was
        // there.
        if (refusal_ == SmtpResult::GreetingRefused) {
            const bool connected = code != CURLE_COULDNT_CONNECT && curl_.Get<curl_off_t>(CURLINFO_CONNECT_TIME_T) > 0;
            return connected || answered_ ? SmtpResult::GreetingRefused : SmtpResult::NoConnection;
        }
        if (answered_) return refusal_;
        return code == CURLE_SEND_ERROR ? SmtpResult::SendFailed : SmtpResult::NoReply;
    }

    static int Observe(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
        Session& session = *static_cast<Session*>(self);
        const std::string_view line = TrimRight({data, size});
        if (type == CURLINFO_HEADER_OUT) session.NoteCommand(line);
        if (type == CURLINFO_HEADER_IN) session.NoteReply(line);
        return 0;
    }

    void NoteCommand(std::string_view line) {
        Trace("> ", line);
        // QUIT belongs to closing the connection and must not clear answered_, which still
        // describes the command before it.
        if (line == "QUIT") return;
        if (line.starts_with("MAIL")) refusal_ = SmtpResult::NotAccepted;
        if (line.starts_with("RCPT")) refusal_ = SmtpResult::RecipientRefused;
        if (line.starts_with("DATA")) refusal_ = SmtpResult::DataRefused;
        answered_ = false;
    }

    void NoteReply(std::string_view line) {
        Trace("< ", line);
        // After DATA, 354 is no verdict but a request for the text. The stage moves on to the
        // message itself: a later 550 then gives NotAccepted, and silence gives NoReply.
        const bool awaitsText = refusal_ == SmtpResult::DataRefused && line.starts_with("354");
        if (awaitsText) refusal_ = SmtpResult::NotAccepted;
        answered_ = !awaitsText;
    }

    void Trace(std::string_view mark, std::string_view line) const {
        const std::string text = Concat(mark, line);
        client_.trace ? client_.trace(text) : TraceEvent("SMTP", text);
    }

    const SmtpClient& client_;
    SmtpResult refusal_ = SmtpResult::GreetingRefused;  ///< What a refusal would mean at this stage.
    bool answered_ = false;                             ///< The server has replied at this stage.
    CurlHandle curl_;                                   ///< Last, because closing it may still call `Observe`.
};

}  // namespace

SmtpResult SmtpClient::Send(const Mail& mail) const {
    // Any of these would move part of the server's name into another part of the URL; in "a@b",
    // only b would be the host.
    if (server.find_first_of("/@?#") != std::string::npos) return SmtpResult::UnknownHost;
    if (!std::ranges::all_of(mail.to, IsMailAddress, &Mailbox::address)) return SmtpResult::InvalidAddress;
    if (!IsMailAddress(mail.from.address)) return SmtpResult::NotAccepted;
    if (!Curl()) return SmtpResult::NoConnection;

    Session session(*this);
    SmtpResult overall = SmtpResult::Sent;
    for (const Mailbox& recipient : mail.to) {
        const SmtpResult result = session.Transact(mail, recipient);
        if (result == SmtpResult::Sent) continue;
        // With three recipients and the second refused, the third still gets its turn and the call
        // returns RecipientRefused. After any other failure the rest are not tried.
        if (result != SmtpResult::RecipientRefused) return result;
        overall = result;
    }
    return overall;
}

}  // namespace orvane::net
