/*
 * Serves a version database kept as plain folders. Below "data", beside the ini file, a project is
 * a folder, and so is a file, which holds its history and one content file per version, named by
 * number. Open checks the login and publishes a Session, without which VSSItem throws. Items share
 * that Session and read the history from disk anew on each call, so they see what others have
 * checked in. Edits of a history pass through Change, which holds a lock around the read, the edit
 * and the write.
 */
#include "orvcore/remote/sourcesafe/FolderDatabase.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "orvcore/remote/sourcesafe/FolderHistory.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

namespace orvane {

// Filled in Open and const afterwards. Items share ownership, so they keep their login after the
// database object is gone or opened again.
struct FolderDatabase::Session {
    std::string iniPath;
    std::string user;
    /// By the project's path below "$/", with backslashes.
    std::map<std::string, std::string, LessNoCase> workingFolders;
};

namespace {

using Session = FolderDatabase::Session;

void Require(bool condition, std::string_view subject, std::string_view problem) {
    if (!condition) throw AutomationError(Concat(subject, " ", problem));
}

/// For the result of a call into `files`.
void RequireFile(bool succeeded, std::string_view path) {
    if (!succeeded) throw AutomationError(Concat(DisplayPath(path), ": ", files::LastErrorText()));
}

/// What follows "$/", with single backslashes.
std::string PathOfSpec(std::string_view itemPath) {
    // Either slash separates: "$/a/plan.txt" and "$\a\plan.txt" both give "a\plan.txt", and "$/"
    // gives the empty path of the root project. A parent component is refused because the path is
    // later appended to the data folder.
    const std::vector<std::string_view> names = Tokens(itemPath, "/\\");
    Require(!names.empty() && names.front() == "$" && !HasParentComponent(itemPath), itemPath,
            "is not a valid item name.");
    return Join(std::vector<std::string>(names.begin() + 1, names.end()), "\\");
}

class FolderItem : public IVSSItem {
public:
    /// Without `version` the item follows the newest.
    FolderItem(std::shared_ptr<const Session> session, std::string path, std::optional<int> version = std::nullopt)
        : session_(std::move(session)), path_(std::move(path)), version_(version) {
        Require(files::IsFolder(Folder()), FolderItem::Spec(), "is not an existing file or project.");
    }

    Type GetType() const override {
        // A folder counts as a file exactly when it holds a history.
        return files::IsFile(JoinPath(Folder(), FolderHistory::FileName)) ? Type::File : Type::Project;
    }

    std::string Spec() const override { return "$/" + ToSlashes(path_); }

    std::string LocalSpec() const override {
        // Tries the item's own path, then each project above it, so the nearest working folder
        // wins. With "a" mapped to "C:\w", the item "a\b\plan.txt" misses twice, matches at "a"
        // and gives "C:\w\b\plan.txt". The empty path of the root project is tried last.
        for (std::string project = path_;; project = GetFolderOfPath(project)) {
            const auto found = session_->workingFolders.find(project);
            if (found != session_->workingFolders.end()) {
                return JoinPath(found->second, TrimLeft(std::string_view(path_).substr(project.size()), "\\"));
            }
            if (project.empty()) return {};
        }
    }

    int Count() override { return static_cast<int>(Children().size()); }

    std::unique_ptr<IVSSItem> Item(int index) override {
        // Count fills the cached list that is read below, so both see the same children; index 1
        // is element 0.
        Require(index >= 1 && index <= Count(), Spec(), "has no such item.");
        return std::make_unique<FolderItem>(session_, JoinPath(path_, Children()[index - 1].name));
    }

    int VersionNumber() const override { return History().NewestNumber(); }
    std::vector<VssVersion> Versions() const override { return History().NewestFirst(); }

    std::unique_ptr<IVSSItem> Version(std::string_view number) const override {
        // Text that is not a number becomes 0, which FindVersion refuses like an unknown number.
        return std::make_unique<FolderItem>(session_, path_, FindVersion(ParseNumber(number).value_or(0)).number);
    }

    void Get(std::string_view local, int flags) const override {
        // A file without versions has newest number 0, so this throws before anything local is
        // touched.
        const VssVersion version = FindVersion(version_ ? *version_ : VersionNumber());
        const std::string target = LocalFile(local);
        Require(files::IsFile(Content(version.number)), Spec(), "has lost the content of that version.");
        RequireFile(CreateFolderOfFile(target) &&
                        files::Copy(Content(version.number), target, files::Existing::ReplaceReadOnly) &&
                        files::SetReadOnly(target, false),
                    target);
        SetTime(target, version, flags);
    }

    CheckoutState IsCheckedOut() const override {
        const FolderHistory history = History();
        if (history.checkedOutBy.empty()) return CheckoutState::NotCheckedOut;
        return IsMine(history) ? CheckoutState::ByMe : CheckoutState::ByAnother;
    }

    std::vector<std::string> Checkouts() const override {
        const std::string user = History().checkedOutBy;
        return user.empty() ? std::vector<std::string>() : std::vector{user};
    }

    void Checkout(std::string_view /*comment*/, std::string_view local, int flags) override {
        Change([&](FolderHistory& history) {
            Require(history.checkedOutBy.empty(), Spec(), Concat("is checked out by ", history.checkedOutBy, "."));
            const std::string target = LocalFile(local);
            // A writable file may hold edits, so it is kept; a missing or read-only one is
            // fetched. Get runs before the user is recorded, so when it throws, the history is not
            // written and the file stays free.
            const bool mayHoldEdits = files::Exists(target) && !files::IsReadOnly(target);
            if (!mayHoldEdits) Get(target, flags);
            history.checkedOutBy = session_->user;
        });
    }

    /// The local file keeps its edits.
    void UndoCheckout(std::string_view /*local*/, int /*flags*/) override {
        Change([&](FolderHistory& history) {
            Require(IsMine(history), Spec(), "is not checked out by you.");
            history.checkedOutBy.clear();
        });
    }

    void Checkin(std::string_view comment, std::string_view local, int flags) override {
        const std::string source = LocalFile(local);
        const bool keep = (flags & VssFlags::KeepCheckedOut) != 0;
        Change([&](FolderHistory& history) {
            Require(IsMine(history), Spec(), "is not checked out by you.");
            const VssVersion version{history.NewestNumber() + 1, session_->user, Now(), {}, std::string(comment)};
            // The content is stored before the history names it. If a later step throws, the stray
            // content stays unlisted, and the next check-in takes the same number and replaces it.
            RequireFile(files::Copy(source, Content(version.number), files::Existing::ReplaceReadOnly), source);
            SetTime(source, version, flags);
            history.entries.push_back(version);
            if (!keep) history.checkedOutBy.clear();
        });
        files::SetReadOnly(source, !keep);
    }

    void Label(std::string_view label, std::string_view comment) override {
        Change([&](FolderHistory& history) {
            // FolderHistory::Read rejects a label ahead of the first version, so storing one would
            // make the history unreadable.
            Require(history.NewestNumber() > 0, Spec(), "has no version to label.");
            history.entries.push_back(
                {FolderHistory::LabelOnly, session_->user, Now(), std::string(label), std::string(comment)});
        });
    }

private:
    std::string Folder() const { return JoinPath(JoinPath(GetFolderOfPath(session_->iniPath), "data"), path_); }
    std::string Content(int number) const { return JoinPath(Folder(), std::to_string(number)); }
    FolderHistory History() const { return FolderHistory::Read(Folder()); }
    bool IsMine(const FolderHistory& history) const { return EqualsNoCase(history.checkedOutBy, session_->user); }

    const std::vector<files::Entry>& Children() {
        if (children_) return *children_;
        Require(GetType() == Type::Project, Spec(), "is not a project.");
        children_ = files::List(Folder());
        // A failed listing leaves children_ without a value, so the next call tries again.
        RequireFile(children_.has_value(), Folder());
        // A link could lead in a circle.
        std::erase_if(*children_, [](const files::Entry& entry) { return !entry.isFolder || entry.isLink; });
        return *children_;
    }

    VssVersion FindVersion(int number) const {
        const FolderHistory history = History();
        const VssVersion* const version = history.Find(number);
        Require(version != nullptr, Spec(), "has no such version.");
        // Returned as a copy, because Find points into the local history, which ends with this
        // call.
        return *version;
    }

    std::string LocalFile(std::string_view local) const {
        std::string file = local.empty() ? LocalSpec() : std::string(local);
        Require(!file.empty(), Spec(), "has no working folder.");
        return file;
    }

    static void SetTime(std::string_view file, const VssVersion& version, int flags) {
        // TimeOfVersion (12) contains the bit of TimeNow (4), so a non-zero test would not tell
        // them apart: 4 & 12 is 4, not 12, and the file gets the present time, as it does without
        // a time flag.
        const bool ofVersion = (flags & VssFlags::TimeOfVersion) == VssFlags::TimeOfVersion;
        RequireFile(files::SetModifiedTime(file, ofVersion ? version.date : Now()), file);
    }

    /// Reads, edits and writes the history while no other writer of the database can.
    void Change(const std::function<void(FolderHistory&)>& edit) {
        // One lock on the ini file covers the whole database, and guard holds it until after
        // Write. The history is read only under the lock, so two check-ins cannot take the same
        // number. An edit that throws skips Write and leaves the stored history as it was.
        std::optional<File> guard = File::Open(session_->iniPath, File::Mode::Update);
        RequireFile(guard && guard->Lock(true), session_->iniPath);
        FolderHistory history = History();
        edit(history);
        history.Write(Folder());
    }

    std::shared_ptr<const Session> session_;
    std::string path_;
    std::optional<int> version_;
    std::optional<std::vector<files::Entry>> children_;  ///< Listed once, so that their indexes hold.
};

}  // namespace

void FolderDatabase::Open(std::string_view iniPath, std::string_view user, std::string_view password) {
    // Dropped first, so a failed Open leaves the database closed and not on the earlier login.
    session_.reset();
    const XmlResult users = ReadXmlFile(JoinPath(GetFolderOfPath(iniPath), "users.xml"));
    Require(files::IsFile(iniPath) && users.root, DisplayPath(iniPath), "is not a database that Orvane can read.");

    const std::vector<const XmlElement*> accounts = users.root->FindAll("User");
    const auto account = std::ranges::find_if(accounts, [&](const XmlElement* candidate) {
        const XmlElement* const stored = candidate->Find("Password");
        // The name ignores case, the password does not. An account without a Password element
        // takes only an empty one.
        return EqualsNoCase(candidate->Attribute("name"), user) && password == (stored ? stored->Text() : "");
    });
    // An empty user is refused, since a check-out under an empty name would read as no check-out
    // at all.
    Require(!user.empty() && account != accounts.end(), user, "is unknown, or has another password.");

    Session session{std::string(iniPath), (*account)->Attribute("name"), {}};
    for (const XmlElement* folder : (*account)->FindAll("WorkingFolder")) {
        // Keys take the same form as the item paths that LocalSpec looks up. A project listed
        // twice keeps the later folder.
        session.workingFolders[PathOfSpec(folder->Attribute("project"))] = TypedPath(folder->Text());
    }
    session_ = std::make_shared<const Session>(std::move(session));
}

std::unique_ptr<IVSSItem> FolderDatabase::VSSItem(std::string_view itemPath) const {
    Require(session_ != nullptr, "The database", "is not open.");
    return std::make_unique<FolderItem>(session_, PathOfSpec(itemPath));
}

}  // namespace orvane
