#pragma once

#include <span>
#include <string_view>

namespace orvane {

// The values of these enumerations are stored.

enum class WorkingMode { SingleOwner = 0, ExclusiveLocks = 1, ConcurrentChanges = 2 };

/// How a work folder that several users share keeps them from each other's files.
enum class SharedWorkFolderMode { None = 0, NtfsPermissions = 1, WindowsPermissions = 2 };

/// Which time a checked-out file, or a checked-in revision, gets.
enum class TimeMode { CurrentTime = 0, ArchiveTime = 1 };

/// The options that a project takes from its master project unless it sets them itself.
struct ProjectOptions {
    /// Bit numbers of the mask that tells which options a project sets itself.
    enum class Fields {
        AskCreateParams = 0,
        CacheHeadRevision = 1,
        KeyExpand = 2,
        SharedWorkFolderMode = 3,
        UnixWorkFiles = 4,
        KeyExpandLT = 5,
        DisplayFnameFromTitle = 6,
        CoTimeMode = 7,
        CiTimeMode = 8,
        DoQuickLock = 10,
        WorkingMode = 11,
        IncludeSubFolders = 12,
        CreateBackupFiles = 13,
        ExpandMsWordKeywords = 14,
        UseGlobalPrjList = 15,
        ScanInCi = 16,
        UpdateStatusOnDocExpActivation = 17,
        KeywordScanLines = 18,
        InfoCacheTimeout = 19,
        WinExpIntegration = 20,
        StateIsLocal = 21,  ///< The workflow states as a whole.
        RecalcStatusOnScan = 24,
        ExBinaryLock = 25,
        CalcOnExpStartup = 26,
        SymbNameOnCI = 27,
        PrjSelectMaxFiles = 28,
        NetUsername = 30,  ///< Decides only whether the name is written; it is never inherited.
        ExpandOOWriterKeywords = 31,
    };

    // Locking
    WorkingMode workingMode = WorkingMode::ExclusiveLocks;
    bool exBinaryLock = true;  ///< Binary files are locked exclusively even under concurrent changes.
    bool doQuickLock = true;   ///< Locks are written straight into the archive, without running `rcs`.

    // Work files
    bool includeSubFolders = true;
    SharedWorkFolderMode sharedWorkFolderMode = SharedWorkFolderMode::None;
    bool unixWorkFiles = false;
    TimeMode coTimeMode = TimeMode::CurrentTime;
    TimeMode ciTimeMode = TimeMode::CurrentTime;
    bool createBackupFiles = true;
    bool askCreateParams = false;
    bool symbNameOnCI = false;  ///< A check-in asks for a symbolic name.
    bool displayFnameFromTitle = false;

    // Keywords
    bool keyExpand = false;
    bool keyExpandLT = true;    ///< Keywords show local time.
    int keywordScanLines = 50;  ///< Lines searched for keywords; with 0 every file counts as holding some.
    bool expandMsWordKeywords = true;
    bool expandOOWriterKeywords = true;

    // Status and caches
    bool cacheHeadRevision = true;
    int infoCacheTimeout = 5;      ///< Seconds for which a folder listing serves.
    bool useGlobalPrjList = true;  ///< The project's file list is kept in the repository, not on the workstation.
    int prjSelectMaxFiles = 5000;
    bool calcOnExpStartup = true;
    bool updateStatusOnDocExpActivation = false;
    bool recalcStatusOnScan = true;
    bool scanInCi = true;
    bool winExpIntegration = true;

    bool operator==(const ProjectOptions&) const = default;
};

/// One member of ProjectOptions, as files, inheritance and property pages see it: a named number.
struct ProjectOption {
    enum class Scope {
        Project,  ///< The same for everybody.
        PerUser,  ///< A user may override it on a workstation.
    };

    ProjectOptions::Fields field;
    std::string_view key;  ///< Its name in parameter files.
    Scope scope;
    int (*get)(const ProjectOptions& options);
    void (*set)(ProjectOptions& options, int value);
};

/// Every member of ProjectOptions, in the order of the parameter file.
std::span<const ProjectOption> AllProjectOptions();

/// Null for Fields::StateIsLocal and Fields::NetUsername, which are not numbers.
const ProjectOption* FindProjectOption(ProjectOptions::Fields field);

}  // namespace orvane
