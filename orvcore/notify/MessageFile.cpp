/*
 * Stores messages in an XML file and reads them back, even after an append was cut short.
 * `PutMessage` stamps a message and picks a way: `AddMessage` writes it as text over the closing
 * root tag, without parsing the file, while `AddNewMessage` adds it to a parsed or fresh tree that
 * `Save` writes out whole. The two ways word a file item differently, and `GetMessageData` reads
 * both. `Load` mends a torn file in memory only; a later append then rewrites it.
 */
#include "orvcore/notify/MessageFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Access.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

namespace Tag {
constexpr std::string_view User = "UsrName";
constexpr std::string_view Project = "ProjectName";
constexpr std::string_view Action = "Action";
constexpr std::string_view Description = "Description";
constexpr std::string_view Time = "Time";
constexpr std::string_view Files = "FileList";
constexpr std::string_view File = "File";
constexpr std::string_view Attachments = "AttachmentList";
constexpr std::string_view Attachment = "Attachment";
constexpr std::string_view Retry = "SendRetry";
}  // namespace Tag

// `AddMessage` looks for exactly these 8 bytes at the end of the file; a file that ends otherwise
// is loaded and rewritten.
constexpr std::string_view Ending = "</XML>\r\n";
constexpr std::string_view SectionStart = "<![CDATA[";
constexpr std::string_view SectionEnd = "]]>";
/// No file of this size can hold a message.
constexpr std::uint64_t LargestEmptyFile = 50;

std::string Enclosed(std::string_view tag, std::string_view content) {
    return Concat("<", tag, ">\n", content, "</", tag, ">\n");
}

std::string TextElement(std::string_view tag, std::string_view text) {
    // A section cannot hold its own end mark, so the mark is split: its two square brackets end up
    // in one section and its angle bracket in the next.
    return Enclosed(tag, Concat(SectionStart, ReplaceAll(text, SectionEnd, "]]]]><![CDATA[>"), SectionEnd));
}

std::string ValueElement(std::string_view tag, std::string_view value) {
    return Concat("<", tag, " value=\"", EscapeMarkup(value), "\"/>\n");
}

std::string ValueElements(std::string_view tag, const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += ValueElement(tag, value);
    return text;
}

std::string AttachmentList(const std::vector<std::string>& paths) {
    if (paths.empty()) return ValueElement(Tag::Attachments, "0");
    return Concat("<", Tag::Attachments, " value=\"", std::to_string(paths.size()), "\">\n",
                  ValueElements(Tag::Attachment, paths), "</", Tag::Attachments, ">\n");
}

std::string AppendedForm(const EmailMsg& message) {
    return Enclosed(
        MessageFile::MessageTag,
        Concat(ValueElement(Tag::User, message.userName), TextElement(Tag::Project, message.projectName),
               ValueElement(Tag::Action, message.action), TextElement(Tag::Description, message.description),
               Enclosed(Tag::Files, ValueElements(Tag::File, message.fileNames)),
               ValueElement(Tag::Time, std::to_string(message.time)),
               message.sendRetry > 0 ? ValueElement(Tag::Retry, std::to_string(message.sendRetry)) : "",
               AttachmentList(message.attachments)));
}

/// The length up to the end of the last whole message, or else of the root's start tag.
std::size_t WholeLength(std::string_view bytes) {
    constexpr std::string_view MessageEnd = "</Message>";
    // With no root tag the inner search gives `npos`, and a search from there finds nothing
    // either, so that case also gives 0.
    const std::size_t rootEnd = bytes.find('>', bytes.find("<XML"));
    if (rootEnd == std::string_view::npos) return 0;

    std::size_t whole = rootEnd + 1;
    // Steps from one angle bracket to the next and jumps over text sections. If the root tag fills
    // bytes 0 to 4, `whole` starts at 5, and a message's end tag at 95 moves it to 105. A section
    // that was cut off has no end, which makes `at` `npos` and ends the search.
    for (std::size_t at = whole; (at = bytes.find('<', at)) != std::string_view::npos;) {
        const std::string_view rest = bytes.substr(at);
        if (rest.starts_with(MessageEnd)) whole = at + MessageEnd.size();
        // A description may quote any markup.
        at = rest.starts_with(SectionStart) ? bytes.find(SectionEnd, at) : at + 1;
    }
    return whole;
}

std::string DataOf(const XmlElement& message, std::string_view tag) {
    const std::vector<const XmlElement*> found = message.FindAll(tag);
    return found.empty() ? "" : found.back()->GetData();
}

std::vector<std::string> ItemsOf(const XmlElement& message, std::string_view tag) {
    std::vector<std::string> items;
    for (const XmlElement* item : message.FindAll(tag)) {
        if (!item->GetData().empty()) items.push_back(item->GetData());
    }
    return items;
}

}  // namespace

bool MessageFile::PutMessage(EmailMsg message) const {
    message.time = Now();
    message.userName = RCSSetup::TheSetup().currentUser;
    std::erase(message.fileNames, "");
    std::erase(message.attachments, "");

    const std::optional<files::Info> info = files::Examine(path_);
    // Only a file that is not there may be begun anew. Any other error stops here, so that a file
    // which merely could not be examined is not replaced by one with a single message.
    if (!info && files::LastError() != files::Error::NotFound) return false;
    // The limit also lets `AddMessage` subtract the 8 bytes of the ending without going below
    // zero.
    return info && info->size > LargestEmptyFile ? AddMessage(message)
                                                 : AddNewMessage(message, SetupXml::NewDocument());
}

bool MessageFile::AddMessage(const EmailMsg& message) const {
    std::optional<File> file = File::Open(path_, File::Mode::Update);
    if (!file) return false;
    // Kept for the way back: if the write fails, cutting the file to this size and writing the
    // ending again restores it, as nothing else was overwritten.
    const std::uint64_t size = file->Size();
    const std::uint64_t ending = size - Ending.size();
    if (!file->Seek(ending)) return false;

    if (file->ReadRest() != Ending) {
        XmlResult document = Load();
        return document.root && AddNewMessage(message, std::move(*document.root));
    }
    // `ReadRest` has moved the position, hence the second seek. The message covers the old ending
    // and brings a new one: in a file of 1000 bytes it starts at 992.
    if (file->Seek(ending) && file->Write(Concat(AppendedForm(message), Ending))) return file->Close();

    // Should this fail too, the file is torn, which `Load` copes with.
    if (file->Truncate(size) && file->Seek(ending)) file->Write(Ending);
    return false;
}

bool MessageFile::AddNewMessage(const EmailMsg& message, XmlElement document) const {
    XmlElement& element = document.Add(MessageTag);
    element.AddValue(Tag::User, message.userName);
    element.AddText(Tag::Project, message.projectName);
    element.AddValue(Tag::Action, message.action);
    element.AddText(Tag::Description, message.description);
    element.AddValue(Tag::Time, message.time);

    XmlElement& items = element.Add(Tag::Files);
    for (const std::string& item : message.fileNames) items.Add(Tag::File).SetAttribute("name", item);

    XmlElement& attachments = element.AddValue(Tag::Attachments, std::ssize(message.attachments));
    if (kind_ == Kind::Queue) {
        for (const std::string& path : message.attachments) attachments.Add(Tag::Attachment).SetAttribute("name", path);
    }
    if (message.sendRetry > 0) SetSendRetry(element, message.sendRetry);
    return Save(document);
}

bool MessageFile::Save(const XmlElement& document) const {
    std::optional<StagedFile> staged = StagedFile::For(path_);
    if (!staged) return false;
    // Everybody who works in the folder appends to a log, whatever the umask of the one who began it.
    if (kind_ == Kind::EventLog && !files::Exists(path_)) ShareLike(staged->Content(), GetFolderOfPath(path_));
    return staged->Content().Write(FormatXml(document)) && staged->Commit(false);
}

XmlResult MessageFile::Load() const {
    XmlResult document = ReadXmlFile(path_);
    if (document.root || document.error != XmlError::Damaged) return document;

    const std::optional<std::string> bytes = files::Read(path_);
    if (!bytes) return {std::nullopt, XmlError::Unreadable};
    // With its ending in place the file is not torn, so nothing is cut away.
    if (bytes->ends_with(Ending)) return ParseXml(*bytes);
    return ParseXml(Concat(std::string_view(*bytes).substr(0, WholeLength(*bytes)), Ending));
}

EmailMsg MessageFile::GetMessageData(const XmlElement& element) {
    EmailMsg message;
    message.userName = DataOf(element, Tag::User);
    message.projectName = DataOf(element, Tag::Project);
    message.action = DataOf(element, Tag::Action);
    message.description = DataOf(element, Tag::Description);
    // XML parsers turn line ends into a bare line feed, so they are put back here; a text that
    // holds a full pair is left alone.
    if (!Contains(message.description, "\r\n")) message.description = ToCrLf(message.description);
    message.time = static_cast<std::uint32_t>(LeadingInt64(DataOf(element, Tag::Time)));
    message.sendRetry = LeadingInt(DataOf(element, Tag::Retry));
    message.fileNames = ItemsOf(element, Tag::File);

    message.attachments = ItemsOf(element, Tag::Attachment);
    const auto count = static_cast<std::size_t>(std::max(0, LeadingInt(DataOf(element, Tag::Attachments))));
    // The count can only shorten the list: with 2 and three paths the first two stay, and with 5
    // nothing is added.
    if (count < message.attachments.size()) message.attachments.resize(count);
    return message;
}

void MessageFile::SetSendRetry(XmlElement& element, int attempts) {
    // Old counters go first, so that a message holds one at most.
    element.Children().remove_if([](const XmlElement& child) { return child.Name() == Tag::Retry; });
    element.AddValue(Tag::Retry, attempts);
}

}  // namespace orvane
