/*
 * Builds the window for one merge: a triangle of buttons for the two versions and their ancestor,
 * a line of information and a choice of actions. It decides nothing itself; commands go to the
 * MergeStatusDlg, which also says what is allowed. The view and compare buttons get their state
 * once, during construction, while Go is checked again whenever another action is chosen.
 */
#include "orvcore/ui/merge/MergeStatusWindow.h"

#include <functional>
#include <string>

#include <QGridLayout>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/ui/merge/MergeIcons.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Messages.h"

namespace orvane {
namespace {

constexpr int MergeStatusTopic = 1600;

/// Where an arrow points, in degrees.
enum Direction { Right = 0, DownRight = 45, DownLeft = 135 };

QSize IconSize(const QWidget& widget, int lines) {
    // A square as high as the given number of text lines, so icons grow with the font: at a font
    // height of 16, two lines give 32 by 32.
    return QSize(lines, lines) * widget.fontMetrics().height();
}

QLabel* Picture(const QIcon& icon) {
    auto* label = Make<QLabel>();
    label->setPixmap(icon.pixmap(IconSize(*label, 1) * 1.4));
    return label;
}

}  // namespace

// `merge` is kept by reference and used by the buttons, so it must outlive the window.
MergeStatusWindow::MergeStatusWindow(MergeStatusDlg& merge)
    : MDialog(Format(Text::MergeStatusCaption, merge.File().WorkFileName()), MergeStatusTopic,
              QDialogButtonBox::NoButton),
      merge_(merge),
      texts_(merge.InitTexts()) {
    constexpr int Columns = 86;
    SetBody(Column({Group("View / Compare", Triangle()),
                    Group(Format(Text::MergeStatusIs, merge.StatusText()), Information()), Group("Actions", Actions()),
                    Stretch}),
            Columns);
    // Needed once by hand: the action box was filled before its signal was connected, so its first
    // entry has not set the state of Go.
    UpdateControls();
    go_->setDefault(true);
    actions_->setFocus();
}

QPushButton* MergeStatusWindow::PictureButton(const QIcon& picture, std::string_view tip, Command command,
                                              bool enabled) {
    // The command is a pointer to a member function, copied into the handler and called on
    // `merge_` at each click.
    QPushButton* button = Button({}, [this, command] { std::invoke(command, merge_); });
    button->setIcon(picture);
    button->setIconSize(IconSize(*button, 2));
    button->setToolTip(ToQt(tip));
    // The button has no text, so the tip also serves as its name for screen readers.
    button->setAccessibleName(ToQt(tip));
    button->setEnabled(enabled);
    return button;
}

QLayout* MergeStatusWindow::Triangle() {
    auto* grid = Make<QGridLayout>();
    // Each corner has two rows and two of the six columns; each side lies between its corners.
    const auto corner = [&](int row, int column, const std::string& label, Command view, bool enabled) {
        QPushButton* button = PictureButton(VersionIcon(*this), Format(Text::PressToView, label), view, enabled);
        grid->addWidget(button, row, column, 1, 2, Qt::AlignCenter);
        grid->addWidget(Label(label), row + 1, column, 1, 2, Qt::AlignCenter);
    };
    const auto side = [&](int row, int column, Direction direction, const std::string& tip, Command compare,
                          bool enabled) {
        // Only the horizontal arrow, between left and right, gets two heads; those from the
        // ancestor point one way.
        QPushButton* button = PictureButton(ArrowIcon(*this, direction, direction == Right), tip, compare, enabled);
        grid->addWidget(button, row, column, 1, 2, Qt::AlignCenter);
    };
    const std::string base = Format(Text::BaseRevisionLabel, merge_.AncestorRevision());

    // The ancestor takes rows 0 and 1 in columns 2 and 3. Its two sides share row 2, and the lower
    // corners start in row 3 at columns 0 and 4, with the side between them in columns 2 and 3.
    corner(0, 2, texts_.ancestor, &MergeStatusDlg::ViewAncestor, merge_.MayViewAncestor());
    side(2, 1, DownLeft, Format(Text::PressToCompare, texts_.changeRange, texts_.left),
         &MergeStatusDlg::CompareAncestorLeft, merge_.MayCompare());
    side(2, 3, DownRight, Format(Text::PressToCompare, base, texts_.right), &MergeStatusDlg::CompareAncestorRight,
         merge_.MayCompareAncestorRight());
    corner(3, 0, texts_.left, &MergeStatusDlg::ViewLeft, merge_.MayView());
    side(3, 2, Right, Format(Text::PressToCompare, texts_.right, texts_.left), &MergeStatusDlg::CompareLeftRight,
         merge_.MayCompare());
    corner(3, 4, texts_.right, &MergeStatusDlg::ViewRight, merge_.MayView());

    // Equal stretch for all six columns keeps the ancestor centred above the other two, however
    // long the labels are.
    for (int column = 0; column < grid->columnCount(); ++column) grid->setColumnStretch(column, 1);
    return grid;
}

QLayout* MergeStatusWindow::Information() {
    QPushButton* output = Button("View Merge Output", [this] { merge_.MergeToOutput(); });
    output->setEnabled(merge_.File().MergeSupported());

    return Column({Row({Label("Change range:"), Label(texts_.changeRange), Picture(ArrowIcon(*this, Right)),
                        Label(texts_.left), Stretch}),
                   Row({Picture(ArrowIcon(*this, DownRight)), Picture(VersionIcon(*this)), Label(texts_.right), Stretch,
                        Picture(ArrowIcon(*this, Right)), Picture(VersionIcon(*this)), output})});
}

QLayout* MergeStatusWindow::Actions() {
    // The entries must stand in the order of MergeStatusDlg::Action, because ChosenAction casts
    // the index to it.
    actions_->addItems(
        {ToQt(Text::VisualMerge), ToQt(Text::RawMerge), ToQt(texts_.useOtherVersion), ToQt(texts_.useOwnVersion)});
    actions_->setAccessibleName("Action");
    actions_->setEnabled(merge_.MergeAllowed());
    actions_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(actions_, &QComboBox::currentIndexChanged, this, &MergeStatusWindow::UpdateControls);
    return Row({actions_, go_});
}

MergeStatusDlg::Action MergeStatusWindow::ChosenAction() const {
    // Meaningful only while an entry is chosen. UpdateControls tests the index before it calls
    // this, and disables Go when there is none.
    return static_cast<MergeStatusDlg::Action>(actions_->currentIndex());
}

void MergeStatusWindow::UpdateControls() {
    go_->setEnabled(actions_->currentIndex() >= 0 && merge_.MayRun(ChosenAction()));
}

void MergeStatusWindow::OnGo() {
    // The window stays open when the action reports false, so that another can be chosen.
    if (merge_.OnGo(ChosenAction())) accept();
}

}  // namespace orvane
