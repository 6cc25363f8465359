#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/UserGroup.h"

namespace orvane::cli {

using Event = UserGroup::GroupNotification;

/// What one run of the program has done, for the projects' mail and event logs. Files of one project that had the same
/// done to them go into one message.
class Announcements {
public:
    void Add(const RCSFile& file, Event event, std::string_view description);
    /// The file's new revision has the workflow state with this abbreviation.
    void AddState(const RCSFile& file, std::string_view state, std::string_view description);

    /// Queues and logs them, then sends all that the queues hold. A failure is reported, but the actions stand.
    void Publish();

private:
    /// The project, what happened, and the description.
    template <class What>
    using Subject = std::tuple<std::string, What, std::string>;

    std::map<Subject<Event>, std::list<RCSFile>> events_;
    std::map<Subject<int>, std::vector<std::string>> states_;
    bool acted_ = false;
};

}  // namespace orvane::cli
