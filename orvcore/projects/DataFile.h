#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/setup/SetupXml.h"
#include "platform/Xml.h"

namespace orvane {

class ProjectData;

/// The document in a data file, restored from its backup if `recovery` allows. Nothing when there is neither.
/// Throws DataFileUnreadable when the file exists, or may exist, but cannot be read: for now, or because it is
/// damaged and nothing replaced it.
std::optional<XmlElement> ReadDataFile(std::string_view path,
                                       SetupXml::Recovery recovery = SetupXml::Recovery::FromBackup);

/// Whether the folder of the data file `path` holds the project's groups file in the spelling that Orvane gives it, in
/// letters of both cases. Orvane alone writes a project's data files, under the names it gives them; beside one so
/// spelled, another spelling of any of them would be a copy made by hand. So a data file missing in its own spelling
/// there is missing, with no listing of the folder, which for the data folder of a project's top folder would list
/// every archive of that folder.
bool DataFilesSpelledAsMade(std::string_view path);

/// The local path of one of the project's data files, which an FTP project fetches first. Nothing when the server is
/// known not to have it. Throws DataFileUnreadable when it cannot be fetched for any other reason.
std::optional<std::string> FetchDataFile(ProjectData& project, std::string_view name);

}  // namespace orvane
