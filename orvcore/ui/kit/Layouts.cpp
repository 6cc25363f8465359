/*
 * Builds the layouts and controls of dialogs from nested lists, and readies the finished window
 * for the keyboard. Texts come in without mnemonics, and ampersands that Qt would take for one are
 * doubled; PrepareForKeyboard later walks the layout in reading order, marks letters and sets the
 * tab order. New controls have no parent until a layout brings them into a window, so each must be
 * placed in one.
 */
#include "orvcore/ui/kit/Layouts.h"

#include <vector>

#include <QDialogButtonBox>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "orvcore/ui/kit/QtText.h"

namespace orvane {
namespace {

QString WithoutMnemonic(std::string_view text) {
    // Qt shows a doubled ampersand as one, so Cut & Paste stays as written instead of losing the
    // sign.
    return ToQt(text).replace('&', "&&");
}

QBoxLayout* Box(QBoxLayout::Direction direction, std::initializer_list<LayoutItem> items) {
    auto* box = Make<QBoxLayout>(direction);
    for (const LayoutItem& item : items) {
        if (auto* const* widget = std::get_if<QWidget*>(&item)) {
            box->addWidget(*widget);
        } else if (auto* const* layout = std::get_if<QLayout*>(&item)) {
            box->addLayout(*layout);
        } else {
            box->addStretch();
        }
    }
    return box;
}

/// The widgets of a layout in reading order, with plain containers opened.
void Collect(const QLayout* layout, std::vector<QWidget*>& widgets) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            widgets.push_back(widget);
            // A widget that takes no focus, such as a plain group box, is opened as a container; a
            // focusable one keeps its inner parts to itself.
            if (widget->focusPolicy() == Qt::NoFocus || qobject_cast<QDialogButtonBox*>(widget)) {
                Collect(widget->layout(), widgets);
            }
        } else {
            Collect(item->layout(), widgets);
        }
    }
}

QWidget* FirstControl(const LayoutItem& field) {
    if (auto* const* widget = std::get_if<QWidget*>(&field)) return *widget;
    std::vector<QWidget*> widgets;
    if (auto* const* layout = std::get_if<QLayout*>(&field)) Collect(*layout, widgets);
    return widgets.empty() ? nullptr : widgets.front();
}

/// Marks the first free letter, preferring one that begins a word.
QString WithMnemonic(QString text, QSet<QChar>& taken) {
    // With s taken, Save file becomes Save &file; with f taken as well, the second pass gives
    // S&ave file. If every letter is taken, the text stays unmarked.
    for (const bool initialsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool initial = i == 0 || text[i - 1].isSpace();
            if (!text[i].isLetter() || (initialsOnly && !initial) || taken.contains(text[i].toLower())) continue;
            taken.insert(text[i].toLower());
            return text.insert(i, '&');
        }
    }
    return text;
}

bool WantsMnemonic(QWidget* widget) {
    // A label's mnemonic moves the focus to its buddy, so without one it would do nothing.
    if (const auto* label = qobject_cast<QLabel*>(widget)) return label->buddy() != nullptr;
    return qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QDialogButtonBox*>(widget->parent());
}

class SpacedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& at) const override {
        // A font 14 high gives rows of at least 20; the width of 0 leaves the width alone.
        return QStyledItemDelegate::sizeHint(option, at).expandedTo({0, option.fontMetrics.height() * 10 / 7});
    }
};

}  // namespace

QBoxLayout* Row(std::initializer_list<LayoutItem> items) {
    return Box(QBoxLayout::LeftToRight, items);
}

QBoxLayout* Column(std::initializer_list<LayoutItem> items) {
    return Box(QBoxLayout::TopToBottom, items);
}

QBoxLayout* Indented(LayoutItem item) {
    constexpr int Indent = 22;
    QBoxLayout* row = Row({item});
    row->setContentsMargins(Indent, 0, 0, 0);
    return row;
}

QGroupBox* Group(std::string_view title, QLayout* content) {
    auto* group = Make<QGroupBox>(WithoutMnemonic(title));
    group->setLayout(content);
    return group;
}

QFormLayout* Form(std::initializer_list<FormRow> rows) {
    auto* form = Make<QFormLayout>();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const FormRow& row : rows) {
        QWidget* label = nullptr;
        if (auto* const* widget = std::get_if<QWidget*>(&row.label)) {
            label = *widget;
        } else {
            const auto* literal = std::get_if<const char*>(&row.label);
            const std::string_view text = literal ? *literal : std::get<std::string_view>(row.label);
            // In a row of an edit and a browse button, the edit becomes the buddy. An empty text
            // leaves the label cell blank.
            if (!text.empty()) label = Label(text, FirstControl(row.field));
        }
        if (auto* const* widget = std::get_if<QWidget*>(&row.field)) {
            form->addRow(label, *widget);
        } else {
            // A field must be a widget or a layout, as std::get throws for a stretch.
            form->addRow(label, std::get<QLayout*>(row.field));
        }
    }
    return form;
}

QLabel* Label(std::string_view text, QWidget* buddy) {
    // QLabel treats an ampersand as a mnemonic only when it has a buddy; doubling it otherwise
    // would show both.
    auto* label = Make<QLabel>(buddy ? WithoutMnemonic(text) : ToQt(text));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

QLabel* Note(std::string_view text) {
    QLabel* note = Label(text);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return note;
}

QPushButton* Button(std::string_view text, std::function<void()> onClick, const char* icon) {
    auto* button = Make<QPushButton>(WithoutMnemonic(text));
    // Otherwise Enter in a dialog could press this button instead of the default one.
    button->setAutoDefault(false);
    if (icon) button->setIcon(QIcon::fromTheme(icon));
    QObject::connect(button, &QPushButton::clicked, button, std::move(onClick));
    return button;
}

QAbstractButton* BrowseButton(std::string_view purpose, std::function<void()> onClick) {
    auto* button = Make<QToolButton>();
    button->setText("...");
    button->setToolTip(ToQt(purpose));
    button->setAccessibleName(ToQt(purpose));
    QObject::connect(button, &QToolButton::clicked, button, std::move(onClick));
    return button;
}

QCheckBox* CheckBox(std::string_view text, std::function<void()> onClick) {
    auto* box = Make<QCheckBox>(WithoutMnemonic(text));
    // The signal comes from a user's click and not from setChecked, so loading a dialog does not
    // call onClick.
    if (onClick) QObject::connect(box, &QCheckBox::clicked, box, std::move(onClick));
    return box;
}

QButtonGroup* RadioGroup(QObject* owner, std::initializer_list<std::string_view> texts, std::function<void()> onClick) {
    auto* group = Make<QButtonGroup>(owner);
    int number = 0;
    // Numbers follow the order of the texts, so an enumeration bound to the group must have its
    // values in the same order from 0. The group does not own its buttons; a layout must take
    // them.
    for (const std::string_view text : texts) group->addButton(Make<QRadioButton>(WithoutMnemonic(text)), number++);
    if (onClick) QObject::connect(group, &QButtonGroup::idClicked, group, std::move(onClick));
    return group;
}

void SpaceRows(QAbstractItemView& view) {
    // A view does not take ownership of its delegate, hence the view as parent.
    view.setItemDelegate(Make<SpacedRows>(&view));
}

void PrepareForKeyboard(QWidget& window) {
    // Call this once, with the whole layout in place: a second run would turn &Save into &&Save,
    // which shows an ampersand and has no mnemonic.
    std::vector<QWidget*> widgets;
    Collect(window.layout(), widgets);

    QWidget* previous = nullptr;
    QSet<QChar> taken;
    for (QWidget* widget : widgets) {
        if (WantsMnemonic(widget))
            widget->setProperty("text", WithMnemonic(widget->property("text").toString(), taken));
        if (!(widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QDialogButtonBox*>(widget)) continue;
        // Without this the order would follow how the widgets were created, not where they stand.
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace orvane
