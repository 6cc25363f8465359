/*
 * Adds one item to a message's file list, worded from a path and its revision in round brackets.
 */
#include "orvcore/notify/EmailMsg.h"

#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"

namespace orvane {

void EmailMsg::AddFile(std::string_view path, std::string_view revision) {
    const auto [base, extension] = SplitAtLastChar(path, '.', '\\');
    fileNames.push_back(Concat(base, ".", extension, " (", revision, ")"));
}

}  // namespace orvane
