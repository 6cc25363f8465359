/*
 * Decides how files of an extension are stored and shown, and keeps the records of those
 * decisions. A new record goes through `InitExt`, which takes the role from the name lists or,
 * failing these, from the file's content, and then lets `DoFixup` choose tools that suit that
 * role. Changes to a record are made by reading a whole extensions file, editing its list and
 * writing it back. The user's list of executable types is shared by all threads under a mutex, and
 * until `SetTools` has loaded it the built-in list applies.
 */
#include "orvcore/setup/ExtensionData.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/File.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view BinaryTypes =
    "doc;rtf;dot;wri;prj;mdp;xls;xlw;mdb;ppt;obj;exe;dll;mic;wpd;vep;dfm;vsd;lib;frx;res;pdf;psd;pfx";
constexpr std::string_view TextTypes = "txt;c";
constexpr std::string_view WordTypes = "doc;rtf;dot;docx;docm;dotx;dotm";
constexpr std::string_view OpenOfficeTypes = "odt;sxw;ods;sxc";
constexpr std::string_view CompressedTypes = "zip;rar;tar;gz;tgz;bz2;ace;cab;iso;z;sit;arg;arc;lzj;7z;"
                                             "gif;jpg;jpeg;png;mp3;mp4;avi;mpg;mpeg;mov;wmv;wma;asf;asx;ra";
constexpr std::string_view UncompressedMediaTypes = "bmp;wav;dib";
constexpr std::string_view PackageTypes =
    "docx;docm;dotx;dotm;xlsx;xlsm;xltx;xltm;xlsb;xlam;pptx;pptm;potx;potm;ppam;ppsx;ppsm;sldx;sldm;thmx;"
    "odt;ott;oth;odm;odg;otg;odp;otp;ods;ots;odc;odf;odb;odi;sxw;stw;sxc;stc;sxd;std;sxi;sti;sxg;sxm";
constexpr std::string_view DefaultExecutableTypes = "reg;bat;exe;pif;com;scr;eml;dll;rc";

// The spelling is part of the registry path; correcting it would lose sight of the settings stored
// there.
constexpr std::string_view ExtensionsKey = "Extentions";

// Compares whole entries and case, so "doc" does not match "docx" and callers lower the case first
// where it may vary.
bool IsListed(std::string_view extension, std::string_view list) {
    return std::ranges::count(Tokens(list, ";"), extension) > 0;
}

std::mutex executablesMutex;
std::string usersExecutableTypes;

bool IsExecutable(std::string_view extension) {
    // The lock has to last through the search, which reads the string in place while `SetTools`
    // could be replacing it.
    const std::scoped_lock lock(executablesMutex);
    // The user's list replaces the default one and does not add to it.
    return IsListed(extension, usersExecutableTypes.empty() ? DefaultExecutableTypes : usersExecutableTypes);
}

// An empty result also tells `InitExt` that the name alone does not settle the role. For example,
// "PNG" is stored complete, "bmp" zipped and "docx" as a delta of its zipped XML, while "txt"
// gives nothing.
std::optional<BinFilesMode> KnownBinMethod(std::string_view extension) {
    const std::string key = ToLower(extension);
    if (IsListed(key, CompressedTypes)) return BinFilesMode::StoreCompleteRevision;
    if (IsListed(key, UncompressedMediaTypes)) return BinFilesMode::StoreZippedRevision;
    if (IsListed(key, PackageTypes)) return BinFilesMode::StoreZippedXmlsDelta;
    return std::nullopt;
}

/// Empty when the file cannot be read.
std::optional<FileRole> RoleByContent(std::string_view path) {
    constexpr int linesExamined = 10000;
    constexpr int longestTextLine = 1024;
    constexpr char endOfText = 0x1A;

    auto file = File::Open(path);
    if (!file) return std::nullopt;
    std::array<char, 16 * 1024> buffer;
    int lines = 0;
    int column = 0;
    char previous = '\n';
    while (const auto count = file->Read(buffer)) {
        // The end of the file came with no sign of binary data, so an empty file counts as text.
        if (*count == 0) return FileRole::Text;
        for (const char c : std::span(buffer).first(*count)) {
            // An end-of-text character is accepted as the very last one only; anything that
            // follows it makes the file binary.
            if (c == '\0' || previous == endOfText) return FileRole::Binary;
            previous = c;
            if (c == '\n') {
                // The 10000th line feed settles the matter, and the rest of a long file is not
                // read.
                if (++lines == linesExamined) return FileRole::Text;
                column = 0;
            } else if (++column > longestTextLine) {
                // `column` carries over from one buffer to the next. A line of 1024 characters
                // passes, and the 1025th makes the file binary.
                return FileRole::Binary;
            }
        }
    }
    // Reached only when a read fails, so a file read in part is not classified.
    return std::nullopt;
}

std::optional<FileRole> DetectRole(std::string_view path) {
    const std::string asWritten = GetFileExtension(path);
    if (IsListed(asWritten, BinaryTypes)) return FileRole::Binary;
    if (IsListed(asWritten, TextTypes)) return FileRole::Text;
    return RoleByContent(path);
}

/// Reads, changes and writes back one extensions file. One that cannot be read just now is left alone.
template <class Change>
bool EditExtensionsFile(bool shared, Change change) {
    ExtensionList list;
    // Going on with an empty list would overwrite the file and lose its other records.
    if (SetupXml::ReadLocalExtensions(list, shared) == SetupXml::Reading::Unreadable) return false;
    change(list.records);
    return SetupXml::SaveExtensionList(list, shared);
}

}  // namespace

std::string ExtensionData::getExtension(std::string_view path) {
    const HeadAndTail last = SplitAtLastChar(path, '.', '\\');
    if (last.tail.empty()) return std::string(NoExtension);
    // "plan.doc.lnk" gives "doc", but "plan.lnk" has no inner extension and stays "lnk".
    if (EqualsNoCase(last.tail, "lnk")) {
        if (const std::string target = GetFileExtension(last.head); !target.empty()) return ToLower(target);
    }
    return ToLower(last.tail);
}

bool ExtensionData::IsMSWordDoc(std::string_view extension) {
    return IsListed(ToLower(extension), WordTypes);
}

BinFilesMode ExtensionData::GetBinMethod(std::string_view extension) {
    return KnownBinMethod(extension).value_or(BinFilesMode::StoreZippedRevision);
}

void ExtensionData::SetTools() {
    const std::scoped_lock lock(executablesMutex);
    usersExecutableTypes =
        RCSSetup::InvokedFromIis() ? "" : ProductKey(Hive::User).SubKey(ExtensionsKey).GetString("Executables");
}

void ExtensionData::InitExt(std::string_view path) {
    const std::string extension = getExtension(path);
    binMode = GetBinMethod(extension);
    // A known storage method means binary without opening the file, and it overrides even an
    // ignored role.
    if (KnownBinMethod(extension)) {
        role = FileRole::Binary;
    } else if (!IgnoreType()) {
        // A file that cannot be read leaves the role as it was.
        role = DetectRole(path).value_or(role);
    }
    // Must follow the choice of role, on which the tools depend.
    DoFixup(extension, true);
    if (role == FileRole::Binary) supportKeyword = false;
}

void ExtensionData::DoFixup(std::string_view extension, bool force) {
    if (extension.empty()) return;

    // Without `force` a tool that is already set stays. With it, Word and OpenOffice types get
    // their own tool whatever was set.
    if (force || diffTool == DiffToolType::NotSet) {
        if (IsMSWordDoc(extension)) {
            diffTool = DiffToolType::Word;
        } else if (IsListed(ToLower(extension), OpenOfficeTypes)) {
            diffTool = DiffToolType::OpenOffice;
        } else if (diffTool == DiffToolType::NotSet) {
            diffTool = isBinary() ? DiffToolType::Binary : DiffToolType::Text;
        }
    }

    // Viewing an executable through its association would run it.
    const bool executable = IsExecutable(extension);
    if (executable && viewerTool == ViewerToolType::Association) viewerTool = ViewerToolType::RevisionViewer;

    // An ignored type stops here, although `isBinary` holds for it too.
    if (role != FileRole::Binary) return;
    if (!executable && viewerTool == ViewerToolType::RevisionViewer) viewerTool = ViewerToolType::Association;
    // A "dfm" file is listed as binary yet compared as text: a new record gets Binary above and is
    // turned back to Text here.
    if (force && extension == "dfm") {
        diffTool = DiffToolType::Text;
    } else if (force && diffTool == DiffToolType::Text) {
        diffTool = DiffToolType::Binary;
    }
}

bool ExtensionData::UpdateExt(std::string_view extension, const ExtensionData& record, bool shared) {
    return EditExtensionsFile(shared, [&](auto& records) { records[std::string(extension)] = record; });
}

bool ExtensionData::RemoveExt(std::string_view extension, bool shared) {
    // Removing an extension that has no entry is no error; the file is written back all the same.
    return EditExtensionsFile(shared, [&](auto& records) { records.erase(std::string(extension)); });
}

bool ExtensionData::SaveLocalSettings(std::string_view extension) const {
    const bool written = UpdateExt(extension, *this, false);
    // Done even when the file was not written, so the setting still holds in this process.
    RCSSetup::TheSetup().UpdateLocalExt(extension, *this);
    return written;
}

RegKey ExtensionData::GetRegKey(std::string_view extension) {
    return RegKey(Hive::User, ProductKeyPath).SubKey(ExtensionsKey).SubKey(extension);
}

bool ExtensionData::LoadLocalSettings(std::string_view extension) {
    if (extension.empty() || RCSSetup::InvokedFromIis()) return false;
    const RegKey key = GetRegKey(extension);
    // This value marks an override as present. Without it the record is left unchanged.
    const auto viewer = key.FindDword("m_viewOpt");
    if (!viewer) return false;

    viewerTool = static_cast<ViewerToolType>(*viewer);
    viewerLongNamesTag = key.GetBool("m_viewUseLong");
    // The present command is passed as the default, so a missing value keeps it; the same goes for
    // the other two commands.
    userViewer = key.GetString("m_userView", userViewer);
    diffTool = static_cast<DiffToolType>(key.GetInt("m_diffOpt"));
    diffLongNames = key.GetBool("m_diffUseLong");
    userDiff = key.GetString("m_userDiff", userDiff);
    mergeTool = static_cast<MergeToolType>(key.GetInt("m_mergeOpt"));
    mergeLongNames = key.GetBool("m_mergeUseLong");
    userMerge = key.GetString("m_userMerge", userMerge);
    return true;
}

void ExtensionData::RemoveLocalRegistrySettings(std::string_view extension) {
    if (!extension.empty()) GetRegKey(extension).DeleteAllValues();
}

}  // namespace orvane
