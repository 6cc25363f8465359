// A project's four data files and the user's rights, as one text file.

#include <array>
#include <cstdint>

#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Begins the header lines of a bundle. The first header carries the rights as a number, the later
// ones a file name: "***STP = 5" gives rights 5, and "***STP = prjprm.stp" starts that file's
// text.
constexpr std::string_view HeaderMark = "***STP = ";
constexpr std::array<std::string_view, 4> BundledFiles{"prjprm.stp", "UsgData.stp", "MstData.stp", "StateLst.stp"};

// `name` is a view into the bundle text that is being parsed, so a part must not outlive that
// text; `text` is the part's own.
struct BundledFile {
    std::string_view name;
    std::string text;
};

// The name comes out of the bundle and is joined to a local folder, so it has to be one path
// component: "", "a\b" and "a/b" are refused, and so is ".." anywhere, even inside "a..b".
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/") == name.npos && !Contains(name, "..") && StaysInsideFolder(name);
}

// Gives the empty path by which `GetStpFilesInOneFile` reports failure, for a source file that
// cannot be read as well as for the bundle itself.
std::string CannotOpen(std::string_view path) {
    TraceEvent("GetStpFilesInOneFile connot open:", path);
    TraceAssertion();
    return {};
}

}  // namespace

std::string IisUtils::GetStpFilesInOneFile(std::string_view folder, UserGroup::Permissions rights,
                                           std::string_view rootFolder) {
    const TraceFunction trace("GetStpFilesInOneFile");
    std::string path = JoinPath(rootFolder, "IisStp\\StpFiles.Stp");
    CreateFolderOfFile(path);
    ForceDeleteFile(path);

    // The bits go out as a signed number: 0xFFFFFFFF is written as -1, and the cast to 32 unsigned
    // bits in `CreateAllStpFiles` turns -1 back into 0xFFFFFFFF.
    const std::string rightsLine = Concat(HeaderMark, std::to_string(static_cast<std::int32_t>(rights.Bits())), "\n");
    if (!files::Write(path, rightsLine)) return CannotOpen(path);
    for (const std::string_view name : BundledFiles) {
        const std::optional<std::string> text = files::ReadText(JoinPath(folder, name));
        if (!text) return CannotOpen(JoinPath(folder, name));
        // The line break after the text keeps the next header at the start of a line even when the
        // file does not end with one. The empty line that this can add is dropped on reading.
        if (!files::Append(path, Concat(HeaderMark, name, "\n", *text, "\n"))) return CannotOpen(path);
    }
    return path;
}

// Parses the whole bundle before it writes a part, so a refused name leaves the files in `folder`
// as they were.
bool IisUtils::CreateAllStpFiles(std::string_view bundle, std::string_view folder, UserGroup::Permissions& rights) {
    const std::string text = files::Read(bundle).value_or("");
    const std::vector<std::string_view> lines = Lines(text);
    const auto number = lines.empty() ? std::nullopt : AfterPrefix(lines.front(), HeaderMark);
    // A bundle that cannot be read counts as empty text and stops here for want of a number. The
    // return also guarantees a first line, which `lines.begin() + 1` below relies on.
    if (!Verify(files::CreateDirectory(folder) && number)) return false;
    rights = UserGroup::Permissions::FromBits(static_cast<std::uint32_t>(LeadingInt64(*number)));

    std::vector<BundledFile> parts;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        if (const auto name = AfterPrefix(*line, HeaderMark)) {
            if (!Verify(IsPlainName(*name))) return false;
            parts.push_back({*name, {}});
        } else if (!line->empty() && !parts.empty()) {
            // Empty lines are dropped and the rest end in CR LF: "a\n\nb\n" is stored as
            // "a\r\nb\r\n". Text ahead of the first file name belongs to no part and is skipped.
            parts.back().text.append(*line).append("\r\n");
        }
    }
    for (const BundledFile& part : parts) {
        if (!Verify(files::Replace(JoinPath(folder, part.name), part.text))) return false;
    }
    return Verify(parts.size() == BundledFiles.size());
}

bool IisUtils::DownloadStpFiles(UserGroup::Permissions& rights) {
    const TraceFunction trace("IisUtils::DownloadStpFiles");
    if (!Login()) return false;
    // A login that succeeds can still leave the server's explanation in `error_`, so it is shown
    // as information and the download goes on.
    if (!error_.empty()) ShowInformation(error_);
    const Scratch bundle = GetIisAspReply(CallIisAsp("dwnloadstpfile", {Worker(), Project()}));
    return bundle && CreateAllStpFiles(bundle.Path(), server_.StpLocalPath(), rights);
}

// Two requests: the upload yields a pack name, and the second call passes that name so that the
// server can find what was sent.
bool IisUtils::UploadStpFile(std::string_view path) {
    const std::optional<std::string> packName = UploadFile(path);
    return Verify(packName.has_value()) && HandleStpFileUploaded(*packName);
}

bool IisUtils::HandleStpFileUploaded(std::string_view packName) {
    // The operation is named from the server's point of view.
    return CallIisAsp("DownloadStpFile", {Project(), {"packName", packName}, Worker()}).IsOk();
}

}  // namespace orvane
