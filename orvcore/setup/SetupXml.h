#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/setup/ExtensionData.h"
#include "orvcore/util/CStrMap.h"
#include "platform/Xml.h"

namespace orvane {

class RCSSetup;

/// What an extensions file holds.
struct ExtensionList {
    CStrMap<ExtensionData> records;
    std::optional<ExtensionData> defaultRecord;
};

/// Reads and writes the XML files of a setup. `ReadXml` and `WriteSafe` serve the files of projects too.
class SetupXml {
public:
    enum class Reading {
        Done,
        Absent,      ///< There is neither the file nor its backup.
        Unreadable,  ///< It may be perfectly good, or it is damaged and nothing could replace it: either way it must
                     ///< not be written over.
    };

    /// What becomes of a damaged file whose backup is good.
    enum class Recovery {
        FromBackup,  ///< The backup replaces it, and the user is told.
        ByHand,      ///< It stays, and the user is shown the backup. For files of rights: the save before may have
                     ///< granted what the last one took away. A missing file still comes back.
    };
    struct Expectation {
        bool mayBeLegacy = false;  ///< A file in another format is left alone and reported as `XmlError::NotXml`.
        Recovery recovery = Recovery::FromBackup;
        std::string_view root;  ///< When set, a document with another root counts as damaged.
        /// When set, a document that it refuses counts as damaged.
        bool (*accepts)(const XmlElement& document) = nullptr;
        /// The file and its backup bear the names that Orvane gives them, in a folder whose files are spelled so:
        /// where one is missing in that spelling, no other is looked for.
        bool spelledAsMade = false;
    };

    /// What the master file says about itself.
    struct MasterStamp {
        std::uint32_t version = 0;
        std::string setupDate;
        std::uint32_t setupDateCheck = 0;
        std::uint32_t dateCheck = 0;
    };

    explicit SetupXml(RCSSetup& setup) : setup_(setup) {}

    /// A file in the repository root, or else in the user's data folder.
    static std::string FilePath(std::string_view name, bool shared);
    static std::string UsersFileName();

    /// The root element that every file of a setup or project has: `<XML enc="0" Ver="...">`.
    static XmlElement NewDocument();
    /// `ReplaceKeepingBackup`, with a message when it fails. `changed` tells whether the content differed.
    static bool WriteSafe(const XmlElement& document, std::string_view file, bool* changed = nullptr);
    /// Reads a file; a missing or damaged one is restored from its backup first, the damaged one being set aside in
    /// "Recycled\Invalid", and the user is told which file came back from which save. A damaged file that no good
    /// backup replaces stays where it is, and reads as `XmlError::Damaged` after a message that names it.
    static XmlResult ReadXml(std::string_view file, const Expectation& expectation);
    static XmlResult ReadXml(std::string_view file) { return ReadXml(file, Expectation()); }
    /// A file that stays damaged is named once until this is called, which each load of the setup does.
    static void ForgetReports();
    /// Where `ReadXml` sets a damaged file aside.
    static std::string DamagedCopyName(std::string_view file);
    /// The same without recovery.
    static XmlResult DoReadXml(std::string_view file, bool spelledAsMade = false);
    static Reading ReadingOf(const XmlResult& result);

    /// Where this thread's reads are traced; nowhere while the name is empty.
    static void SetTraceFile(std::string_view file);
    static void Trace(std::string_view event, std::string_view detail = {});

    /// The two values that guard the creation time and its text against edits, in both forms of the master file.
    static std::uint32_t CheckOfTime(std::time_t createTime);
    static std::uint32_t CheckOfText(std::string_view setupDate);

    /// The master file with the root project's data files, then the users file.
    bool SaveSetup();
    bool WriteMaster(bool* changed = nullptr);
    /// Fills the setup and `Stamp`. Returns why it could not.
    std::optional<XmlError> ReadMaster();
    const MasterStamp& Stamp() const { return stamp_; }

    bool SaveUsers(bool* changed = nullptr);
    Reading ReadUsers();

    /// Writes the shared file. What the user overrides is written as everybody else has it, and so is what
    /// others have changed in the file meanwhile.
    bool SaveExtensions();
    /// Reads the shared file and lays the user's over it.
    Reading ReadExtensions();
    /// Only the shared file takes the default record.
    static bool SaveExtensionList(const ExtensionList& list, bool shared);
    static Reading ReadLocalExtensions(ExtensionList& list, bool shared);

    /// Writes the repository records of the calling context's setup.
    static bool SaveReps();
    Reading ReadReps();

private:
    /// False, after a message, when the users file may be good but cannot be read just now.
    bool CatchUpWithUsersFile();

    RCSSetup& setup_;
    MasterStamp stamp_;
};

}  // namespace orvane
