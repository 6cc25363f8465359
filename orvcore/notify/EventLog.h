#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/notify/MessageFile.h"
#include "orvcore/util/list/ReportList.h"

namespace orvane {

class ProjectData;

/// The log in the project's repository folder. A project on a server has no such folder.
std::optional<MessageFile> EventLogOf(const ProjectData& project);

/// A project's event log as a list, with one row for each file of each action. `LogList` shows it.
class EventList : public ReportList {
public:
    enum Column { User, Date, Action, FileName, Description };

    explicit EventList(std::string_view projectName);

    /// Fills the list; that of an Internet project from its server. False, with no rows, when there is no log to read.
    bool InitList();

    /// Whether the current user has the right to reset the log.
    bool MayReset() const;
    /// Once the user has agreed, sets the log aside, in place of the one set aside before, and empties the list.
    bool Reset();

private:
    void GetLogLines(const XmlElement& log);

    std::string projectName_;
};

}  // namespace orvane
