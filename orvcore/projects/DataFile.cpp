/*
 * Reads a project's data files and keeps "missing" apart from "unreadable": the first is an empty
 * result, the second throws DataFileUnreadable.
 */
#include "orvcore/projects/DataFile.h"

#include "orvcore/projects/DataFileUnreadable.h"
#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"

namespace orvane {

std::optional<XmlElement> ReadDataFile(std::string_view path, SetupXml::Recovery recovery) {
    XmlResult result = SetupXml::ReadXml(path, {.recovery = recovery, .spelledAsMade = DataFilesSpelledAsMade(path)});
    // Only NotFound may pass as an empty result.
    if (!result.root && result.error != XmlError::NotFound) throw DataFileUnreadable(std::string(path));
    return std::move(result.root);
}

bool DataFilesSpelledAsMade(std::string_view path) {
    return files::ExistsAsSpelled(JoinPath(SplitPathView(path).folder, ProjectData::GroupsFileName));
}

std::optional<std::string> FetchDataFile(ProjectData& project, std::string_view name) {
    auto path = project.GetXmlDataFile(name);
    // The server is asked afresh. Any answer but NoSuchFile throws, also CannotTell, which the
    // base client gives.
    if (!path && project.prm.GetFtpClient().GetFileTime(name, true) != LsFileCache::NoSuchFile) {
        throw DataFileUnreadable(std::string(name));
    }
    return path;
}

}  // namespace orvane
