#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/setup/AddOn.h"

namespace orvane {

/// Knows which add-ons this user has, and installs others from zip packages in a folder. It downloads nothing, having
/// no way to tell a genuine package from a forged one. Safe between threads.
class AddOnMannager {
public:
    /// An entry of the catalogue.
    struct StaticData {
        std::string package;
        std::string setupProgram;  ///< Run after unpacking, if the installation folder then has it.
        std::string installFolder;
        std::string infoPage;
        std::string descriptionFile;  ///< XML whose element `Version` gives the version of the package.
        std::string setupPrm;         ///< The command line of the setup program.
    };

    /// The user sees these numbers.
    enum class Error { None = 0, NotInCatalogue = 1, NotAFolder = 2, BadPackage = 3, SetupFailed = 4, NotRecorded = 5 };

    void SetStaticData(AddOn::Id id, StaticData data);
    /// Empty for an add-on that is not in the catalogue.
    StaticData GetStaticData(AddOn::Id id) const;
    void SetSetupPrm(AddOn::Id id, std::string_view parameters);
    /// The command line that would upgrade the product.
    std::string GetSetupActive() const;

    // The database. Every change is written to the file that was last named here.

    /// When the file cannot be read, only the built-in add-ons count as installed.
    bool ReadDynamicXmlData(std::string_view file);
    bool CreatDynamicXmlFile(std::string_view file);
    /// Whether the database knows the product itself.
    bool CheckDynamicData() const { return IsInstalled(AddOn::Id::Orvane); }
    /// Records an add-on as installed, unless it is already.
    void SetInstall(AddOn::Id id, std::string_view version, std::time_t time);
    void SetVersion(AddOn::Id id, std::string_view version);
    std::string GetVersion(AddOn::Id id) const;

    bool IsInstalled(AddOn::Id id) const;
    /// After a failure `GetErr` says why.
    bool Install(AddOn::Id id);
    /// Deletes the files that `Install` brought. The product itself is left to its set-up program.
    bool UnInstall(AddOn::Id id);
    Error GetErr() const;

    /// Puts off the next look for upgrades by a whole interval.
    void InitAllUpgradeTimers();
    /// At most once in an interval, offers a newer package of an installed add-on. True when it was installed.
    bool UpgradeAddon(AddOn::Id id);

private:
    struct Record {
        bool installed = false;
        std::string version;
        std::time_t installTime = 0;
        std::time_t lastUpgradeCheck = 0;
        std::vector<std::string> files;

        bool operator==(const Record&) const = default;
    };

    Record RecordOf(AddOn::Id id) const;
    bool Store(AddOn::Id id, const Record& record);
    bool Write() const;
    Error Unpack(AddOn::Id id, Record& record) const;

    mutable std::recursive_mutex mutex_;
    std::map<AddOn::Id, StaticData> catalogue_;
    std::map<AddOn::Id, Record> records_;
    std::string file_;
    Error error_ = Error::None;
};

}  // namespace orvane
