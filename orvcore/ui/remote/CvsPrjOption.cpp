/*
 * Lets the user edit a CVS connection through a working model, options_, whose members are bound
 * to the controls. Data goes both ways: handlers call ReadFields before they use typed values, and
 * call Load after they change the model. Picking a server kind, a listed server or an XML
 * definition rewrites the model, while editing host or root discards the module list, which is
 * fetched again when its combo box is opened. OnSave ends the path by letting the model check and
 * store itself.
 */
#include "orvcore/ui/remote/CvsPrjOption.h"

#include <functional>
#include <utility>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/remote/QtConnectionDialogs.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Desktop.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

using Mode = CvsUtils::ServerMode;
using ServerKind = CvsProjectOptions::ServerKind;

constexpr int HelpTopic = 2998;
constexpr int Columns = 72;

/// An editable combo box that is filled only when the user opens it.
class LazyCombo : public QComboBox {
public:
    explicit LazyCombo(std::function<void()> fill) : fill_(std::move(fill)) { setEditable(true); }

    void showPopup() override {
        // An empty list, not a first-time flag, triggers the fill: clearing the items makes the
        // next opening fetch again, and so does a fetch that found nothing.
        if (count() == 0) fill_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> fill_;
};

void SetEntries(QComboBox& combo, const std::vector<std::string>& entries) {
    // clear() also empties the edit text of an editable combo box, and the first addItem selects
    // that entry, so the typed text is kept aside and put back last.
    const QString typed = combo.currentText();
    combo.clear();
    for (const std::string& entry : entries) {
        if (!entry.empty()) combo.addItem(ToQt(entry));
    }
    combo.setCurrentText(typed);
}

}  // namespace

CvsPrjOption::CvsPrjOption(CvsUtils& connection, CvsOptionFields& fields)
    : MDialog("CVS Project Parameters", HelpTopic),
      connection_(connection),
      fields_(fields),
      options_(connection),
      serverKinds_(RadioGroup(this, {"User defined", "Open-source community", "Hosting providers", "Load predefined"},
                              [this] { OnServerKindChosen(); })),
      servers_(Make<QComboBox>()),
      details_(Button("Details...", [this] { OnDetails(); })),
      modes_(RadioGroup(this, {"Pserver", "Sspi", "Sserver", "Ssh", "Rsh", "Ext", "Local"},
                        [this] {
                            // UpdateModeControls tests options_.mode, which still holds the former
                            // mode until the controls are read.
                            ReadFields();
                            UpdateModeControls();
                        })),
      host_(Make<COXHistoryCombo>("LastHosts")),
      root_(Make<COXHistoryCombo>("RepositoryValue")),
      module_(Make<LazyCombo>([this] { OnModuleDropDown(); })),
      extraOptions_(Make<QLineEdit>()) {
    options_.moduleRequired = fields.moduleRequired;
    Bind(serverKinds_, options_.serverKind);
    Bind(modes_, options_.mode);
    Bind(host_, options_.host);
    Bind(root_, options_.root);
    Bind(module_, options_.module);
    Bind(extraOptions_, options_.options);

    // activated reports only the user's own choice, so filling or deselecting the list in code
    // applies no definition.
    connect(servers_, &QComboBox::activated, this, [this] { OnServerSelected(); });
    for (QComboBox* const combo : {host_, root_})
        connect(combo, &QComboBox::editTextChanged, this, [this] { OnServerChanged(); });
    LayOut();
}

void CvsPrjOption::LayOut() {
    servers_->setAccessibleName("Server definition");
    servers_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    extraOptions_->setPlaceholderText("port=2401;proxy=...");
    QBoxLayout* const kinds = Row({});
    for (QAbstractButton* const kind : serverKinds_->buttons()) {
        kind->setEnabled(fields_.serverDefinitionsEnabled);
        kinds->addWidget(kind);
    }
    QBoxLayout* const modes = Row({});
    for (QAbstractButton* const mode : modes_->buttons()) modes->addWidget(mode);
    // Only a definition or a stored connection leads to it.
    modes_->button(static_cast<int>(Mode::Ext))->setEnabled(false);
    modes->addWidget(Button("Tips...", [this] { OnTips(); }));

    SetBody(Column({Group("Server", Column({kinds, Row({servers_, details_})})), Group("Repository mode", modes),
                    Group("Repository parameters", Form({{"Host:", host_},
                                                         {"CVS Root: ", root_},
                                                         {"Module: ", module_},
                                                         {"Advanced options (keywords)", extraOptions_}})),
                    Stretch}),
            Columns);
}

void CvsPrjOption::OnLoad() {
    // A local root is shown in display form and ReadFields turns it back with TypedPath, so the
    // two conversions have to stay a pair.
    if (options_.mode == Mode::Local) root_->setCurrentText(ToQt(DisplayPath(options_.root)));
    const bool builtIn =
        options_.serverKind == ServerKind::OpenSource || options_.serverKind == ServerKind::HostingProvider;
    servers_->setEnabled(builtIn);
    // "Load predefined" may have no definition yet, but its button must work, as it opens the file
    // dialog.
    details_->setEnabled(options_.ServerDefinition().valid || options_.serverKind == ServerKind::LoadPredefined);
    UpdateModeControls();
}

void CvsPrjOption::ReadFields() {
    ReadControls();
    if (options_.mode == Mode::Local) options_.root = TypedPath(Trim(options_.root));
}

bool CvsPrjOption::OnSave() {
    using Field = CvsProjectOptions::Field;
    ReadFields();
    // An empty result means success. A fault in neither host nor root sends the user to the
    // module.
    if (const std::optional<Field> fault = options_.Save()) {
        return Refuse(fault == Field::Host ? host_ : fault == Field::Root ? root_ : module_);
    }
    // Taken after Save, because the connection gets its new values only there.
    fields_.displayText = connection_.GetDisplayRep();
    host_->SaveContents();
    root_->SaveContents();
    return true;
}

void CvsPrjOption::UpdateModeControls() {
    const bool local = options_.mode == Mode::Local;
    // The text is not kept: going back to a remote mode enables the field but does not bring the
    // host back.
    if (local) host_->setCurrentText({});
    host_->setEnabled(!local && !fields_.serverFieldsFixed);
    root_->setEnabled(!fields_.serverFieldsFixed);
    module_->setEnabled(fields_.moduleRequired);
}

void CvsPrjOption::OnServerKindChosen() {
    ReadFields();
    servers_->clear();
    for (const CvsServerDef& definition : RCSSetup::GetCvsServerDefManager().Definitions()) {
        // Two separate enumerations are compared by number, so their values must stay aligned.
        if (static_cast<int>(definition.kind) == static_cast<int>(options_.serverKind))
            servers_->addItem(ToQt(definition.name));
    }
    // Adding to an empty combo box selects the first entry; -1 undoes that, so no server seems
    // chosen while the fields are reset.
    servers_->setCurrentIndex(-1);
    options_.ResetServerFields();
    Load();
}

void CvsPrjOption::OnServerSelected() {
    const CvsServerDef* const definition =
        RCSSetup::GetCvsServerDefManager().FindByName(FromQt(servers_->currentText()));
    if (definition != nullptr) ApplyServerDef(*definition);
}

void CvsPrjOption::ApplyServerDef(const CvsServerDef& definition) {
    options_.ApplyServerDef(definition);
    Load();
}

void CvsPrjOption::OnServerChanged() {
    // The modules belong to the former host and root. Emptying the combo box as well makes
    // LazyCombo ask again, while a typed module name survives.
    options_.modules.clear();
    SetEntries(*module_, {});
}

void CvsPrjOption::OnModuleDropDown() {
    ReadFields();
    options_.OfferModuleList();
    SetEntries(*module_, options_.modules);
}

void CvsPrjOption::OnDetails() {
    if (options_.serverKind != ServerKind::LoadPredefined) {
        if (!options_.ServerDefinition().url.empty()) OpenWithDesktop(options_.ServerDefinition().url);
        return;
    }
    const std::optional<std::string> file = BrowseForFile("Load predefined", {}, "Xml Files (*.xml);;All Files (*)");
    if (!file) return;
    CvsServerDef definition;
    // The file must both load and yield a valid definition; otherwise the fields stay as they
    // were.
    if (definition.LoadXml(*file) && definition.valid) return ApplyServerDef(definition);
    ShowError(Text::InvalidServerDefinition);
}

void CvsPrjOption::OnTips() {
    // The viewer outlives this call, so the file stays.
    const std::string tips = GetSystemTempFolder() + "cvsinfo.txt";
    // options_.mode is current without ReadFields, as a click on a mode reads the controls.
    if (Succeeded(CvsUtils().CallInfo(options_.mode, tips)))
        RCSSetup::TheSetup().LaunchUtility("RevisionHistory", {tips, "Tips"});
}

bool QtConnectionDialogs::EditCvs(CvsUtils& connection, CvsOptionFields& fields) {
    return CvsPrjOption(connection, fields).DoModal();
}

}  // namespace orvane
