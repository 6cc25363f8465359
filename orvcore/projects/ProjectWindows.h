#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/FlagField.h"

namespace orvane {

struct RepData;

/// The project that the General page sets up to name the SourceSafe project to import from.
inline constexpr std::string_view ImportStagingProject = "__SSImport__";

enum class SheetPage { General, Components, Security, Shadow, Notification, Workflow, Advanced, WorkFolder };

/// The fields of the General page: what it opens with and, once the sheet is confirmed, what the user left in it.
struct GeneralPageFields {
    std::string name;
    std::string repositoryRoot;
    std::string workRoot;
    std::string description;
    WorkingMode workMode = WorkingMode::ExclusiveLocks;
    bool includeSubFolders = true;
    bool isCentral = true;  ///< The central repository is the chosen kind.

    bool nameEditable = true;
    bool rootsEditable = true;
    bool kindEditable = true;
    std::string repositoryName;  ///< The repository record in which the project is being created, if any.
};

/// A folder of this user's own for one branch. An empty folder returns to the shared one.
struct LocalWorkFolder {
    std::string branch;
    std::string folder;
};

/// A property sheet over the parameters of a project or of the root project. The pages change `prm` in place.
struct ProjectSheet {
    ProjectSheet(std::string_view project, ProjectPrm& edited)
        : projectName(project), securityName(project), prm(edited) {}

    std::string title;
    std::vector<SheetPage> pages;
    SheetPage startPage = SheetPage::General;  ///< The first page opens when this one is not among them.
    std::string projectName;                   ///< Empty for a new project.
    std::string securityName;                  ///< What the Security page calls the project.
    bool sharedOptions = true;                 ///< The Advanced page edits everybody's options, not this user's own.
    ProjectPrm& prm;

    GeneralPageFields general;
    /// The pages on which the user changed `prm`; filled however the sheet ends.
    FlagField<SheetPage> changed;
    /// Set when the user chose another folder on the Work Folder page.
    std::optional<LocalWorkFolder> newWorkRoot;
};

/// A question that is answered with one item of a tree.
struct TreeSelection {
    std::string title;
    std::string message;
    ItemTree tree;
    bool mayCancel = true;
};

/// The modal windows that the project model opens (see Seam.h). With nobody to ask, each is cancelled.
class ProjectWindows {
public:
    virtual ~ProjectWindows() = default;

    /// True when the user confirmed the sheet.
    virtual bool RunSheet(ProjectSheet& /*sheet*/) { return false; }
    /// The name of the chosen item.
    virtual std::optional<std::string> SelectFromTree(const TreeSelection& /*selection*/) { return std::nullopt; }
    /// The "Rename" dialog: the name that the user typed.
    virtual std::optional<std::string> AskProjectName(std::string_view /*oldName*/) { return std::nullopt; }
    /// The "Repository properties" dialog, for a new record when `record` is null. It saves the table itself.
    virtual bool EditRepository(const RepData* /*record*/) { return false; }
};

}  // namespace orvane
