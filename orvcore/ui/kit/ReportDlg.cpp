/*
 * Lets the user edit a report request and opens a finished report with the desktop. The dialog
 * works directly on the caller's request: the format is written there as soon as it is chosen, the
 * columns and the order only in OnSave. Columns are known by their position in the list's
 * Columns(), and that number links the check boxes, the sort box and the request.
 */
#include "orvcore/ui/kit/ReportDlg.h"

#include <algorithm>
#include <array>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/Desktop.h"
#include "platform/Files.h"

namespace orvane {
namespace {

// The order must match the entries of the format box and the array in PartInFocus, because the
// box's index is used in all three.
constexpr std::array Formats{ReportFormat::Html, ReportFormat::Text, ReportFormat::Xml};
/// The topic of reports in general, for a list that has none of its own.
constexpr int ReportsTopic = 1790;

class ReportDlg : public MDialog {
public:
    ReportDlg(ReportList& list, ReportRequest& request)
        : MDialog(list.reportTitle, NoHelp, OkAndCancel | QDialogButtonBox::Help), list_(list), request_(request) {
        constexpr int Columns = 60;
        format_->addItems({"Web page (HTML)", "Plain text", "XML"});
        connect(format_, &QComboBox::activated, this, &ReportDlg::UpdateControls);
        file_->setPlaceholderText("Show without keeping");
        BindPath(file_, request_.output);
        Bind(links_, request_.hyperlinks);

        QAbstractButton* browse = BrowseButton("Choose the report file", [this] { ChooseFile(); });
        SetBody(Form({{"Format:", format_},
                      {"Save as:", Row({file_, browse})},
                      {"Columns:", columns_},
                      {"Sort by:", Row({sortColumn_, descending_})},
                      {"", Row({links_, configure_, Stretch})}}),
                Columns);
        // Hyperlink controls are hidden when the list has no function behind them. That also keeps
        // the "Links..." button from calling an empty `configure`.
        links_->setVisible(static_cast<bool>(list.hyperlinks.generate));
        configure_->setVisible(static_cast<bool>(list.hyperlinks.configure));
    }

private:
    void OnInitDialog() override {
        format_->setCurrentIndex(static_cast<int>(std::ranges::find(Formats, request_.format) - Formats.begin()));
        int number = 0;
        for (const ListColumn& column : list_.Columns()) {
            // An empty column list in the request means that no choice has been made yet, so each
            // column's own default applies.
            const bool chosen = request_.columns.empty() ? column.shown : std::ranges::count(request_.columns, number);
            columns_->AddCheckBox(number++, column.title, chosen);
            sortColumn_->addItem(ToQt(column.title));
        }
        const auto order = request_.order ? request_.order : list_.SortOrder();
        // Index -1 leaves the sort box blank, which stands for no order.
        sortColumn_->setCurrentIndex(order ? order->column : -1);
        descending_->setChecked(order && !order->ascending);
    }

    void OnLoad() override { UpdateControls(); }

    void UpdateControls() {
        request_.format = Formats.at(format_->currentIndex());
        // The links box comes first, because the next line reads its new state: hyperlinks can be
        // configured only for HTML and only when they are wanted.
        links_->setEnabled(request_.format == ReportFormat::Html);
        configure_->setEnabled(links_->isEnabled() && links_->isChecked());
    }

    void ChooseFile() {
        // The request is brought up to date before its path is used. Load then refreshes the
        // controls, since the new path has been put only into the request.
        ReadControls();
        // When no file is chosen, the former path stays.
        request_.output = BrowseForNewFile("Save Report", request_.output).value_or(request_.output);
        Load();
    }

    bool OnSave() override {
        request_.columns.clear();
        // The sort box has one entry per column, so its count is the number of columns. With boxes
        // 0 and 2 of three ticked, the request gets {0, 2}.
        for (int column = 0; column < sortColumn_->count(); ++column) {
            if (columns_->IsChecked(column)) request_.columns.push_back(column);
        }
        // An empty list must not be accepted, since OnInitDialog would read it as "use the
        // defaults".
        if (request_.columns.empty()) return Refuse(columns_, Text::ReportNeedsColumn);
        // Without a sort column the request keeps the order it came with.
        if (sortColumn_->currentIndex() >= 0) request_.order = {sortColumn_->currentIndex(), !descending_->isChecked()};

        const bool replaces = files::Exists(request_.output);
        // The question is asked only when the file exists, and saving is refused at the file field
        // only when the answer is no.
        return !replaces || Ask(Severity::Warning, Text::ReplaceReportFile, request_.output) || Refuse(file_);
    }

    void OnHelp() override {
        // The list may have help of its own for the part in focus; the general topic is the
        // fallback.
        if (!list_.ReportHelp(PartInFocus())) RCSSetup::DoContextHelp(ReportsTopic);
    }

    ReportList::ContextHelpId PartInFocus() const {
        using Part = ReportList::ContextHelpId;
        const QWidget* focus = focusWidget();
        if (focus == format_) return std::array{Part::Html, Part::Text, Part::Xml}.at(format_->currentIndex());
        if (focus == columns_) return Part::Columns;
        if (focus == sortColumn_ || focus == descending_) return Part::Sorting;
        return focus == links_ || focus == configure_ ? Part::Hyperlinks : Part::General;
    }

    ReportList& list_;
    ReportRequest& request_;
    QComboBox* format_ = Make<QComboBox>();
    QLineEdit* file_ = Make<QLineEdit>();
    MOptionTree* columns_ = Make<MOptionTree>("Columns");
    QComboBox* sortColumn_ = Make<QComboBox>();
    QCheckBox* descending_ = CheckBox("Descending");
    QCheckBox* links_ = CheckBox("Generate hyperlinks", [this] { UpdateControls(); });
    QPushButton* configure_ = Button("Links...", [this] { list_.hyperlinks.configure(); });
};

}  // namespace

bool QtReportWindows::ConfirmReport(ReportList& list, ReportRequest& request) {
    return ReportDlg(list, request).DoModal();
}

void QtReportWindows::ShowReport(std::string_view file) {
    if (!OpenWithDesktop(file)) ShowWarning(Text::CannotShowReport, file);
}

}  // namespace orvane
