// A file as one line of text: for the clients of a server, for a file list and for a branch view.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FileData.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/NextToken.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int LocalZone = -1;

std::string WithBlanksFor(std::string_view separators, std::string text) {
    std::ranges::replace_if(
        text, [&](char c) { return separators.find(c) != std::string_view::npos; }, ' ');
    return text;
}

template <class Number>
std::string Hex(Number number) {
    return fmt::format("{:x}", static_cast<std::uint32_t>(number));
}

/// A list calls a document by its base name or by its title, and has the other one at the end of the line.
struct ListNames {
    ListNames(const RCSFile& file, const std::string& description)
        : shown(file.BreakWorkName().base), other(WithBlanksFor("\t\r\n", description)) {
        if (file.GetPrm().displayFnameFromTitle && !other.empty()) shown.swap(other);
    }

    std::string shown;
    std::string other;
};

/// `zone` is UTC minus the reader's time, in seconds. A reader who is given a number shows it as our local time.
std::string TimeColumn(std::time_t time, bool asText, int zone, std::string_view dateFormat) {
    if (time > 0 && zone != LocalZone) time += GetZoneBias() - zone;
    if (!asText) return Hex(time);
    return time <= 0 || dateFormat.empty() ? DisplayDate(time) : FormatTime(time, std::string(dateFormat).c_str());
}

}  // namespace

std::string RCSFile::GetFileDataStr(std::size_t rootLength) {
    if (head_.revision.empty() || !project_) return {};
    if (rootLength == 0) rootLength = project_->WorkstationWorkRoot().size();
    const bool binary = IsBinary();
    return fmt::format("{}|{}|{}{:d}|{}", workFile_.substr(std::min(rootLength, workFile_.size())), archiveTime_.Time(),
                       head_.Pack(), binary, WithBlanksFor("\r\n", description_));
}

bool RCSFile::GetFileDataStrToFile(std::string_view path, std::size_t rootLength) {
    const std::string line = GetFileDataStr(rootLength);
    return !line.empty() && files::WriteText(path, line + '\n');
}

std::optional<FileData> RCSFile::ParseFileDataStr(std::string_view line) {
    std::array<std::string, 9> fields;
    for (std::string& field : fields) field = NextToken(line, "|", true);

    const auto& [path, archiveTime, revision, time, author, locker, state, binary, description] = fields;
    if (path.empty() || archiveTime.empty() || revision.empty() || time.empty() || author.empty()) return std::nullopt;
    return FileData{.relativePath = path,
                    .archiveTime = LeadingInt64(archiveTime),
                    .head = {revision, LeadingInt64(time), author, locker, state},
                    .binary = LeadingInt(binary) != 0,
                    .description = description};
}

std::string RCSFile::GetDisplayData(bool asText, int zone, std::string_view dateFormat, ProjectData& project,
                                    bool stateColumn) {
    if (!project_) return {};
    const WorkNameParts name = BreakWorkName();
    const ListNames names(*this, description_);
    std::vector<std::string> columns{names.shown,
                                     name.extension,
                                     name.folder,
                                     asText ? GetStatus() : Hex(GetDisplayStatus()),
                                     TimeColumn(statusTime_, asText, zone, dateFormat),
                                     head_.revision};
    if (stateColumn) {
        const bool comparable = !project.IsNull() && ProjectData::HaveSameStates(project, *project_);
        columns.push_back(Hex(GetPrm().StateToVisualEnum(comparable ? head_.state : StateInfo::Undetermined)));
    }
    columns.insert(columns.end(), {locker_, names.other});
    return Join(columns, "\t");
}

std::string RCSFile::GetFileBranchData(std::string_view branch) {
    const BranchMergeInfo& merge = GetBranchMergeInfo(branch);
    if (!merge.IsValid()) return {};

    const HeadInfo& own = merge.branchHead;
    const bool changed = merge.changeKind != BranchMergeInfo::ChangeKind::None;
    const bool oneHead = own.revision == merge.parentHead.revision && !IsCvsRepository();
    const HeadInfo parent = oneHead ? HeadInfo() : merge.parentHead;
    const WorkNameParts name = BreakWorkName();
    const ListNames names(*this, description_);
    return Join(
        std::array{names.shown, name.extension, name.folder, Hex(merge.changeKind),
                   Hex(changed ? std::max(own.time, merge.parentHead.time) : 0), Hex(merge.status), own.revision,
                   Hex(own.time), own.locker, parent.revision, Hex(parent.time), parent.locker, names.other},
        "\t");
}

}  // namespace orvane
