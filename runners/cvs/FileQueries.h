#pragma once

#include <string>
#include <string_view>

#include "runners/History.h"
#include "runners/cvs/Client.h"

namespace orvane::cvs {

/// Asks the server for the history of a file in the client's folder.
runners::History FetchHistory(Client& client, const std::string& name);

/// As `History::Select`, but a branch that has no revision of its own yet stands at its branch point.
/// Throws `CommandError` when there is no such revision.
const runners::Revision& SelectRevision(const runners::History& history, std::string_view name);

}  // namespace orvane::cvs
