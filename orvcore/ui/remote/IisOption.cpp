/*
 * Lets the user name a web server and project, and accepts OK only after a login. The address
 * comes from typing, the history, the demo choice or an XML definition, and IisUtils::ValidateHost
 * puts it into its final form before a login. PickProject and OnSave share LogIn, which writes the
 * accepted user and password back to the members, so a later login can reuse them. With
 * projectRequired, OnSave also looks the project up and lets the user decide when it is missing.
 */
#include "orvcore/ui/remote/IisOption.h"

#include <optional>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsServerDef.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/BuildSettings.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/ui/remote/QtConnectionDialogs.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/InternetTexts.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "orvcore/util/text/SourceSafeTexts.h"
#include "platform/Desktop.h"
#include "platform/Progress.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int HelpTopic = 3072;
constexpr int Columns = 60;
constexpr std::string_view PlaceholderUrl = "http://<YOUR HOST>/Lunder";

bool IsSecure(std::string_view url) {
    return StartsWithNoCase(Trim(url), "https://");
}

IisUtils::Credentials DemoLogin() {
    constexpr std::string_view Published = "ravel";
    const RegKey settings = ProductKey(Hive::Machine);
    // Values in the machine's registry take precedence over the built-in ones, each on its own.
    return {settings.GetString("DemoUser", Published), settings.GetString("DemoPassword", Published)};
}

void OpenDemoProjectPage() {
    OpenWithDesktop(DemoProjectPageUrl);
}

}  // namespace

IisOption::IisOption(const InternetOptionFields& fields)
    : MDialog("IIS Project Options", HelpTopic), InternetOptionFields(fields) {
    Bind(url_, serverUrl);
    Bind(project_, project);
    Bind(ssl_, ssl);
    choice_->button(UserDefined)->setChecked(true);
    connect(url_, &QComboBox::textActivated, this, [this](const QString& url) {
        // The box is only ticked here, not cleared: picking an http address leaves a tick in
        // place.
        if (IsSecure(url.toStdString())) ssl_->setChecked(true);
    });
    QPushButton* const createDemo = Button("Create demo project on Varnholt repository", OpenDemoProjectPage);
    SetBody(Column({Group("Options", Column({Row({choice_->button(Demo), Stretch, createDemo}),
                                             choice_->button(UserDefined), choice_->button(Predefined)})),
                    Group("Server parameters",
                          Form({{"Server URL :", url_}, {"Project name:", Row({project_, pick_})}, {"", ssl_}})),
                    Stretch}),
            Columns);
}

void IisOption::OnLoad() {
    if (serverUrl.empty()) ShowUrl(std::string(PlaceholderUrl));
    if (IsSecure(serverUrl)) ssl_->setChecked(true);
    url_->setEnabled(!urlFixed);
    project_->setEnabled(projectRequired);
    pick_->setEnabled(projectRequired);
}

void IisOption::ShowUrl(const std::string& url) {
    url_->setCurrentText(QString::fromStdString(url));
}

void IisOption::OnChoice() {
    const bool demo = choice_->checkedId() == Demo;
    // urlFixed holds for every choice, so leaving the demo choice must not unlock a fixed address.
    url_->setEnabled(!demo && !urlFixed);
    ssl_->setEnabled(!demo);
    if (demo) {
        ShowUrl(std::string(DemoServerUrl));
        ssl_->setChecked(IsSecure(DemoServerUrl));
        IisUtils::SetDefaultUser(DemoServerUrl, DemoLogin(), true);
    }
    if (choice_->checkedId() == Predefined) LoadPredefined();
}

void IisOption::LoadPredefined() {
    const std::optional<std::string> file = BrowseForFile("Load predefined", {}, "Xml Files (*.xml);;All Files (*)");
    if (!file) return;
    CvsServerDef definition;
    if (!definition.LoadXml(*file) || !definition.valid) return ShowError(Text::InvalidServerDefinition);

    // The box has to be set first, because ValidateHost takes its state on the next line.
    if (IsSecure(definition.host)) ssl_->setChecked(true);
    const std::string url = IisUtils::ValidateHost(definition.host, ssl_->isChecked());
    ShowUrl(url);
    project_->setText(QString::fromStdString(definition.module));
    IisUtils::SetDefaultUser(url, {definition.user, definition.password}, true);
}

bool IisOption::LogIn(IisUtils& server) {
    // The login is forced until one succeeds, so OK after PickProject does not force it a second
    // time. With a fixed address it is not forced at all.
    if (!server.Login(forceLogin_ && !urlFixed)) {
        ShowError(server.Error().empty() ? Format(Text::WebLoginFailed) : server.Error());
        return false;
    }
    forceLogin_ = false;
    user = server.Server().User;
    password = server.Server().Password;
    return true;
}

void IisOption::PickProject() {
    // Reads the controls, since the bound members may still hold older values.
    const std::string url = IisUtils::ValidateHost(url_->currentText().toStdString(), ssl_->isChecked());
    if (url.empty()) return ShowError(Text::EnterHostName);
    IisUtils server({url, user, password, {}});
    if (!LogIn(server)) return;
    const Scratch list = server.GetProjectListEx();
    if (!list) return ShowError(Text::NoWebProjectList);

    ItemTree tree;
    ProjectData::InitProjectMenuRep(tree, list.Path(), url);
    TreeSelect dialog(Text::SelectProjectTitle.text, tree);
    if (!dialog.DoModal()) return;
    // The top item stands for the server.
    const std::string chosen = dialog.GetSelected();
    if (!chosen.empty() && chosen != url) project_->setText(QString::fromStdString(chosen));
}

bool IisOption::OnSave() {
    if (Trim(serverUrl).empty()) return Refuse(url_, Text::EnterHostName);
    // The validated address replaces the typed one in the member and in the combo box, whose
    // contents are saved to the history at the end.
    serverUrl = IisUtils::ValidateHost(serverUrl, ssl);
    ShowUrl(serverUrl);
    if (projectRequired && project.empty()) return Refuse(project_, Text::EnterRemoteProject);

    const SysWaitCursor wait;
    IisUtils server({serverUrl, user, password, project});
    if (!LogIn(server)) return Refuse(url_);
    // A login can succeed and still leave a message, which is shown without stopping OK.
    if (!server.Error().empty()) ShowInformation(server.Error());
    if (projectRequired) {
        projectExists = server.ConnectToExistingPrj();
        // A missing project is no failure if the user agrees to its creation; projectExists then
        // stays false and tells the caller.
        if (!projectExists && !AcceptMissingProject()) return Refuse(project_);
    }
    url_->SaveContents();
    return true;
}

bool IisOption::AcceptMissingProject() const {
    // True means that the project may be created. On the demo server the answer only decides
    // whether the web page opens, and OK is refused either way.
    if (!EqualsNoCase(serverUrl, DemoServerUrl)) return Ask(Severity::Warning, Text::CreateWebProject, project);
    if (Ask(Severity::Warning, Text::CreateDemoProject)) OpenDemoProjectPage();
    return false;
}

bool QtConnectionDialogs::EditInternet(InternetOptionFields& fields) {
    return EditInDialog<IisOption>(fields);
}

}  // namespace orvane
