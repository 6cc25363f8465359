#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/backend/Requests.h"

namespace orvane {

class RCSFile;

/// What the user wants done with a revision.
struct ViewRevisionChoice {
    enum class Action { Edit = 0, View = 1, Breakdown = 2 };
    enum class Viewer { Association = 0, BuiltIn = 1, User = 2 };

    Action action = Action::View;
    Viewer viewer = Viewer::Association;
    std::string userViewer{};   ///< The command, for `Viewer::User`.
    AnnotateColumns columns{};  ///< Of a breakdown.
};

/// Which cells of a revision list's HTML report link to a file of their own.
struct RevisionLinks {
    bool modificationReport = false;  ///< The check-in date, to the differences from the revision before.
    bool sourceFile = false;          ///< The revision number, to the revision.
    bool description = false;         ///< A description of several lines, to its whole text.
};

/// The dialogs about a file's history (see Seam.h). Each gives nothing when it is cancelled.
class HistoryWindows {
public:
    virtual ~HistoryWindows() = default;

    virtual std::optional<ViewRevisionChoice> AskViewRevision(RCSFile& /*file*/, std::string_view /*revision*/,
                                                              bool /*editable*/) {
        return std::nullopt;
    }
    virtual std::optional<RevisionLinks> AskRevisionLinks(const RevisionLinks& /*links*/) { return std::nullopt; }
};

}  // namespace orvane
