/*
 * Wraps Qt's file and colour dialogs, translating paths and colours on the way in and out. The
 * file pickers share `Browse`, which returns an empty vector on cancel, and `First` turns that
 * into no value. `BrowseForFolder` also checks the pick against its root and asks again until it
 * fits or the user cancels.
 */
#include "orvcore/ui/kit/Pickers.h"

#include <QColorDialog>
#include <QFileDialog>

#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

std::vector<std::string> Browse(std::string_view title, QFileDialog::FileMode mode, std::string_view start,
                                std::string_view filter = {}) {
    // A start that has no host path becomes an empty one, which leaves the starting folder to Qt.
    QFileDialog dialog(CurrentWindow(), ToQt(title), ToQt(ToHostPath(start).value_or("")), ToQt(filter));
    dialog.setFileMode(mode);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (mode == QFileDialog::AnyFile) dialog.setAcceptMode(QFileDialog::AcceptSave);

    std::vector<std::string> paths;
    if (RunModal(dialog) != QDialog::Accepted) return paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(FromHostPath(FromQt(path)));
    return paths;
}

std::optional<std::string> First(const std::vector<std::string>& paths) {
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

/// `folder` spelled as a path below `root`, which may be on another volume that reaches the same place.
std::optional<std::string> Below(std::string_view root, std::string_view folder) {
    // The dialog returns the place where the root really lies. If root "X:\" comes back as
    // "D:\work", a picked "D:\work\src" leaves "\src", which is trimmed to "src" and joined to
    // "X:\". Picking the root itself leaves an empty remainder.
    const std::string rootAsPicked(TrimRight(FromHostPath(DisplayPath(root)), "\\"));
    if (!PathStartsWith(folder, rootAsPicked)) return std::nullopt;
    return JoinPath(root, TrimLeft(folder.substr(rootAsPicked.size()), "\\"));
}

}  // namespace

std::optional<std::string> BrowseForFolder(std::string_view title, std::string_view root) {
    while (true) {
        auto folder = First(Browse(title.empty() ? Text::ChooseFolder.text : title, QFileDialog::Directory, root));
        // Cancelling ends the loop even when a root is set; without a root any folder is taken as
        // picked.
        if (!folder || root.empty()) return folder;
        if (auto inside = Below(root, *folder)) return inside;
        ShowError(Text::FolderOutsideRoot, root);
    }
}

std::optional<std::string> BrowseForFile(std::string_view title, std::string_view startFolder,
                                         std::string_view filter) {
    return First(Browse(title, QFileDialog::ExistingFile, startFolder, filter));
}

std::vector<std::string> BrowseForFiles(std::string_view title, std::string_view startFolder) {
    return Browse(title, QFileDialog::ExistingFiles, startFolder);
}

std::optional<std::string> BrowseForNewFile(std::string_view title, std::string_view proposed) {
    return First(Browse(title, QFileDialog::AnyFile, proposed));
}

std::optional<std::uint32_t> PickColour(std::uint32_t current) {
    QColorDialog dialog(ToQtColour(current), CurrentWindow());
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return FromQtColour(dialog.selectedColor());
}

}  // namespace orvane
