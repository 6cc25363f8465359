#pragma once

#include <QIcon>
#include <QWidget>

// The pictures of the "Merge Status" dialog. No icon theme has them, so they are drawn, in the colours of `owner`.
namespace orvane {

/// A sheet of paper: one version.
QIcon VersionIcon(const QWidget& owner);
/// An arrow that is turned clockwise by `degrees` from pointing right.
QIcon ArrowIcon(const QWidget& owner, int degrees, bool twoHeads = false);

}  // namespace orvane
