/*
 * Holds the texts for loading and saving the setup, for bringing damaged files back from a backup,
 * for logging on and for starting other programs. Several of them are built to be combined: a
 * reason or a piece of advice is filled in first and then becomes a value of a larger message.
 * Numeric values are marked with !d! and need integers, while the plain marks take strings.
 */
#pragma once

#include "platform/TextEntry.h"

// Loading and saving the setup, logging on, and starting programs.
namespace orvane::Text {

inline constexpr TextEntry ProductName{41, "Orvane"};
// Starts with a backslash and ends without one, so it is appended to a base that has no closing
// backslash: C:\Data becomes C:\Data\Varnholt\Orvane.
inline constexpr TextEntry ProductFolder{109, "\\Varnholt\\Orvane"};

inline constexpr TextEntry SetupLoadError{114,
                                          "Setup file load error #%1!d!.\nPlease contact your system administrator."};
// Takes two strings and then two integers, in that order. With the codes 5 and 32 the last line
// reads "(code  5;32)."
inline constexpr TextEntry SetupReadError{118, "Setup file read error: %1\nFile name:'%2'\n(code  %3!d!;%4!d!)."};
// Opens with the same line as SetupLoadError, so the two are told apart by the advice: here the
// remedy is to upgrade the product.
inline constexpr TextEntry SetupTooNew{122,
                                       "Setup file load error #%1!d!.\nPlease upgrade to the current product version."};
inline constexpr TextEntry SetupConflict{
    127, "Project setup conflict! (internal error).\n\nPlease contact Orvane technical support."};
inline constexpr TextEntry SetupAccessDenied{131,
                                             "Setup file access denied.\nFile name:'%1'\n"
                                             "Please verify you have read/write access to the repository directory."};
inline constexpr TextEntry SetupLoadTraced{
    487, "Unexpected error while loading setup files!\n\nPlease email the trace file '%1' to Varnholt support!"};

// The Help buttons and F1 of every window.
inline constexpr TextEntry NoHelpFile{
    9960, "There is no help to open for this window: Orvane's help file %1 is not installed.\n\n"
          "What each command does is told by 'orvane --help' and 'orvane VERB --help', how the project sheet is opened "
          "by 'vhprop --help', and the README that comes with Orvane shows the sheet and its pages."};
// Here the help file exists but the desktop failed to open it; NoHelpFile is for a file that is
// not installed.
inline constexpr TextEntry HelpFileNotOpened{
    9961, "The help file %1 could not be opened: the desktop could not be asked to open it. Open the file by hand."};

inline constexpr TextEntry SetupWriteError{119, "Setup file write error: %1"};
// Like SetupNotWritten, it tells the user that the earlier state returns, which holds only if the
// caller restores it.
inline constexpr TextEntry SetupNotReplaced{482, "An error occurred while writing to setup.\n"
                                                 "Please make sure you have write access to repository.\n"
                                                 "Old values will be restored."};
inline constexpr TextEntry SetupNotWritten{483, "Unable to save setup changes.\nPrevious settings will be restored."};

// A file of a setup or project that is damaged or missing, and its backup, which holds the save before.
inline constexpr TextEntry FileCameBack{9940, "'%1' was damaged, and has been brought back from its backup, saved %2. "
                                              "What was saved after that is lost. The damaged file is now '%3'."};
// Takes one value less than FileCameBack: a missing file leaves no damaged copy behind whose name
// could be given.
inline constexpr TextEntry MissingFileCameBack{
    9941, "'%1' was missing, and has been brought back from its backup, saved %2. What was saved after that is lost."};
// Says that nothing is saved over the damaged file, so a caller that shows this must not write the
// file afterwards. BackupDamagedToo extends the same promise to the backup.
inline constexpr TextEntry DamagedWithoutBackup{
    9942, "'%1' is damaged, and there is no backup to bring it back from. It stays as it is, and nothing is saved "
          "over it: put back a good copy from your own backup."};
inline constexpr TextEntry BackupDamagedToo{
    9943, "'%1' is damaged or missing, and so is its backup '%2'. Both stay as they are, and nothing is saved over "
          "them: put back a good copy from your own backup."};
// The exception to FileCameBack: a file of rights is not restored by itself, since an older save
// may still grant a right that was withdrawn. %3 names the backup and %2 its time, so that an
// administrator can decide.
inline constexpr TextEntry RightsFileDamaged{
    9944, "'%1' is damaged. It says who may do what, so it does not come back from its backup by itself: its backup "
          "may grant what the last save took away. Until a good copy is back, the project stays unavailable. The "
          "previous save, of %2, is '%3': an administrator who finds it right may copy it over the damaged file."};
// %2 takes the names as one string, for example "ann, ben", because the number of users varies and
// the marks are fixed.
inline constexpr TextEntry UsersLostWithDamagedList{
    9945, "These users were in the damaged list of users '%1' and are not in its backup: %2. Admit them again if they "
          "should stay."};

// A hive file of the registry that was found damaged and set aside: the file, why (one of the three after it), where
// its bytes are kept, and what to run should it have lost something (one of the two after those, or nothing).
inline constexpr TextEntry HiveSetAside{9980, "%1 was damaged (%2), and is kept as %3; what could be read of it is in "
                                              "use%4"};
// Goes into the brackets of HiveSetAside as %2, hence the small first letter and the missing full
// stop: "was damaged (it ends in the middle of a line), and is kept as".
inline constexpr TextEntry HiveEndsInALine{9981, "it ends in the middle of a line"};
inline constexpr TextEntry HiveLacksItsEnd{9982, "it was cut short at the end of a line"};
inline constexpr TextEntry HiveHoldsForeignBytes{9983, "it holds bytes that no registry file holds"};
// Follows the last word of HiveSetAside directly as %4, which is why it begins with a full stop
// and a blank; with an empty %4 the message simply ends at "in use". Its own %1, the command to
// run, has to be filled in before the text is inserted there.
inline constexpr TextEntry UserHiveRejoin{9984,
                                          ". A work folder that this workstation no longer knows is joined to its "
                                          "project again with %1 in that folder"};
inline constexpr TextEntry MachineHiveRejoin{9985,
                                             ". If this workstation no longer knows its repository, join it again "
                                             "with %1 in each work folder"};

inline constexpr TextEntry UserNotAuthorized{115,
                                             "'%1' is not an authorized user of Orvane.\n"
                                             "Please log on as a different user or contact your system administrator."};
// Concerns a name that was left out, as EnterWebPassword does for the password. InvalidPassword is
// for one that was given and refused.
inline constexpr TextEntry EnterUserName{218, "Please enter the username!"};
inline constexpr TextEntry EnterWebPassword{3222, "Please enter the password!"};
inline constexpr TextEntry InvalidPassword{3231, "Invalid password for user '%1'"};
inline constexpr TextEntry NoWebAccess{
    3232, "User '%1' may not access projects from the Internet!\nPlease contact your Orvane administrator."};

inline constexpr TextEntry CacheFolderNotWritable{329, "Must have read-write access to cache folder:\n'%1'"};
inline constexpr TextEntry WebWorkFolderNotWritable{
    3221, "Cannot write to work directory. Registry value of ExternalUserRoot is '%1'"};
inline constexpr TextEntry WebTempFolderNotWritable{
    3234, "Cannot write to temp directory. The path of the temp directory is '%1'."};

inline constexpr TextEntry CannotLaunch{238, "Cannot launch:\n%1"};
inline constexpr TextEntry ToolNotOnHost{9975, "The program %1 is not on this host."};
// %1 opens the text as a full sentence, so it takes a finished message; ToolNotOnHost with its
// program filled in fits. UseOwnViewer is built the same way.
inline constexpr TextEntry UseOwnDiffTool{
    9976, "%1\n\nGive the file type tools of your own: a user-defined difference tool (UserDiff), such as meld or "
          "kdiff3, and a user-defined merge tool (UserMerge)."};
inline constexpr TextEntry UseOwnViewer{
    9977, "%1\n\nGive the file type a viewer of your own: a user-defined viewer (UserViewer), such as xdg-open."};
// Needs the error code as an integer: 5 gives "Error code = 5".
inline constexpr TextEntry CannotCreateDemoProject{500, "Cannot create project. Error code = %1!d!"};

}  // namespace orvane::Text
