#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/compare/report/RenderSettings.h"
#include "orvcore/setup/AddOn.h"

namespace orvane {

class CArchive;
class RegKey;

enum class FileRole {
    Text = 0,
    Binary = 1,
    Ignored = 2,  ///< Files of the type are not put under revision control.
};

enum class ViewerToolType { RevisionViewer = 0, Association = 1, UserCommand = 2 };

enum class DiffToolType {
    NotSet = 0,
    UserCommand = 1,
    Text = 2,
    Word = 3,
    Html = 4,
    Xml = 5,
    Excel = 6,
    Binary = 7,
    OpenOffice = 8,
};

/// The order in which a user's merge command takes the files a, b and c of `DisplayCustomeMerge`.
enum class MergeToolType { None = 0, OrderAbc = 1, OrderBac = 2, OrderBca = 3 };

/// How the revisions of a binary document are stored.
enum class BinFilesMode {
    None = 0,
    StoreCompleteRevision = 1,
    StoreZippedRevision = 2,
    StoreZippedDelta = 3,
    StoreZippedXmlsDelta = 4,
};

/// How the files of one extension are stored, viewed, compared and merged. Ask `RCSSetup::getExtensionData` for the
/// record of a file.
class ExtensionData {
public:
    FileRole role = FileRole::Text;
    bool supportKeyword = true;
    ViewerToolType viewerTool = ViewerToolType::Association;
    bool viewerLongNamesTag = true;  ///< Each "long names" switch: the user's command takes quoted file names.
    std::string userViewer;
    DiffToolType diffTool = DiffToolType::NotSet;
    bool diffLongNames = true;
    std::string userDiff;  ///< A program, optionally followed by a blank and switches.
    MergeToolType mergeTool = MergeToolType::None;
    bool mergeLongNames = true;
    std::string userMerge;
    BinFilesMode binMode = BinFilesMode::None;

    bool operator==(const ExtensionData&) const = default;

    bool isBinary() const { return role != FileRole::Text; }
    bool IgnoreType() const { return role == FileRole::Ignored; }
    DiffToolType DiffTool() const { return diffTool; }
    MergeToolType MergeTool() const { return mergeTool; }
    bool IsCustomMerge() const { return mergeTool != MergeToolType::None; }

    // Classifying.

    /// The key of files that have no extension.
    static constexpr std::string_view NoExtension = "???";

    /// The key of every lookup: the extension in lower case. A shortcut, "plan.doc.lnk", has its document's key.
    static std::string getExtension(std::string_view path);
    static bool IsMSWordDoc(std::string_view extension);
    static BinFilesMode GetBinMethod(std::string_view extension);
    /// Loads the user's list of executable extensions, which never open through their association.
    static void SetTools();

    /// Classifies an extension that has no record yet, by its name or else by the content of the file.
    void InitExt(std::string_view path);
    /// Chooses a difference tool where none is set, or with `force` where a better one is known, and a safe viewer.
    void DoFixup(std::string_view extension, bool force);

    // Storing.

    /// Sets or removes one entry of the shared extensions file, or of this user's. The setup's table is not changed.
    static bool UpdateExt(std::string_view extension, const ExtensionData& record, bool shared);
    static bool RemoveExt(std::string_view extension, bool shared);
    /// Makes this record the current user's override, in memory and in the user's file. False when that is not written.
    bool SaveLocalSettings(std::string_view extension) const;

    /// Applies the override that old builds kept in the registry. False when there is none.
    bool LoadLocalSettings(std::string_view extension);
    static void RemoveLocalRegistrySettings(std::string_view extension);
    static RegKey GetRegKey(std::string_view extension);

    /// Reads a record of a legacy binary setup file. The default record has an empty `extension`.
    void Serialize(CArchive& archive, std::uint32_t version, std::string_view extension);

    // Comparing and merging.

    /// Which of the two files the difference program deletes when it closes.
    enum class RemoveCode { None = 0, First = 1, Second = 2, Both = 3 };

    struct ProgramAndSwitches {
        std::string program;
        std::string switches;
    };

    /// Shows the differences in this extension's tool. An absent title or work file is left off its command line.
    /// For the product's own tools, true only when the tool was waited for and succeeded.
    bool DisplayDiffs(std::string_view first, std::string_view second, std::optional<std::string_view> firstTitle,
                      std::optional<std::string_view> secondTitle, RemoveCode remove = RemoveCode::None,
                      bool merge = false, bool wait = false, bool editable = false,
                      std::optional<std::string_view> workFile = std::nullopt) const;
    /// Runs the user's merge command to its end. False when there is none or it cannot be started.
    bool DisplayCustomeMerge(std::string_view a, std::string_view b, std::string_view c) const;
    /// Writes a difference report, or a page that says why it cannot. A negative `context` shows the whole file.
    /// `sides` are what the report's title and heading name.
    bool CreateDiffReport(std::string_view base, std::string_view modified, std::string_view report, bool raw = false,
                          int context = -1, const ReportSides& sides = {}) const;

    /// Offers the add-on that compares this extension better. True when it was installed: ask for the record again.
    bool CheckExtTool(std::string_view extension) const;
    static ProgramAndSwitches GetAppSwitches(std::string_view command);
    /// Whether the add-on that the tool needs is installed.
    static bool DiffToolValid(DiffToolType tool, bool showMessage);
    /// Switches the add-on's extensions to its tool, if the user agrees, or away from it.
    static void InstallAddOn(AddOn::Id id);
    static void UninstallAddOn(AddOn::Id id);
};

}  // namespace orvane
