/*
 * Holds what is said while a project is defined, checked, loaded, saved, moved or rescanned. The
 * refusals name the rule that was broken, and the conflicts show both paths so that the user can
 * compare them. Most entries use numbered marks, which may repeat or change order within the text;
 * SwitchChildBranch uses %s and depends on the order of its arguments. Texts that end in a
 * question need an answer from the user, while the others only report.
 */
#pragma once

#include "platform/TextEntry.h"

// Defining, loading and saving projects.
namespace orvane::Text {

// Names and titles.
inline constexpr TextEntry SelectProjectTitle{42, "Select Project"};
inline constexpr TextEntry AllDocuments{113, "< All Documents >"};
inline constexpr TextEntry ProjectPropertiesTitle{162, "Project Properties (%1)"};
inline constexpr TextEntry DefaultProject{179, "Default"};
inline constexpr TextEntry NewProject{228, "New Project"};
inline constexpr TextEntry ComponentsLabel{282, "Components"};
inline constexpr TextEntry WorkstationPropertiesTitle{373, "Workstation Properties"};

// Definitions that are refused.
inline constexpr TextEntry ArchiveRootInUse{102, "Archive root directory already defined for project '%1'."};
inline constexpr TextEntry WorkRootInUse{103, "Work root directory already defined for project '%1'."};
// %1!c! takes a single character and not a string: with a slash the text reads "may not contain
// the '/' character."
inline constexpr TextEntry IllegalInProjectName{112, "Project name may not contain the '%1!c!' character."};
inline constexpr TextEntry ProjectAlreadyDefined{129, "Project '%1' is already defined!"};
// %1 is the project being defined and occurs twice, %2 is the unreadable definition and %3 the
// place it should be moved out of. The new definition is refused because the unreadable one may
// already hold a project of that name.
inline constexpr TextEntry DefinitionUnreadable{
    9262, "Project '%1' cannot be defined while the project definition '%2' cannot be read, nor its backup: it may "
          "define '%1' already, with archives and rights that a new definition would pass over. Put back a good copy "
          "of it from your own backup; if it defines no project that is still wanted, move it out of '%3' first."};
inline constexpr TextEntry ProjectNameMissing{149, "Please specify a project name."};
// The opposite of CentralRootOutsideRepository. With a central tree at /srv/repo, an archive root
// of /srv/repo/a breaks the rule for an alternate project but meets the one for a central project.
// A work root may not lie there in either case.
inline constexpr TextEntry AlternateRootInRepository{
    153, "\"Alternate repository\" project:\nArchive root must not be within the central repository tree."};
inline constexpr TextEntry WorkRootInRepository{154, "Work root must not be within the central repository tree."};
inline constexpr TextEntry CentralRootOutsideRepository{
    155, "\"Central repository\" project:\nArchive root must be within the central repository tree."};
inline constexpr TextEntry ReservedProjectName{185, "The name '%1' is a system reserved name."};

// Folders that are refused.
inline constexpr TextEntry FolderMissingFromForm{9201, "Please specify a folder."};
// Concerns a path such as src/a, which does not start from a root. A path such as /srv/../a does
// start from one but breaks the rule of FolderPathNotPlain.
inline constexpr TextEntry FolderNotAbsolute{9202, "'%1' is not the full path of a folder."};
inline constexpr TextEntry FolderPathNotPlain{
    9203, "The path of a folder may not contain '.', '..', empty names or control characters."};
inline constexpr TextEntry FolderIsAFile{9204, "'%1' is a file, not a folder."};
inline constexpr TextEntry FolderDoesNotExist{9205, "The folder '%1' does not exist."};
// The only refusal in this group with a second value: %2 stands on a line of its own and gives the
// reason for the failure.
inline constexpr TextEntry WorkFolderNotCreated{9206, "Unable to create the folder '%1'.\n%2"};

// Conflicts with what is defined.
inline constexpr TextEntry WorkPathConflict{
    123,
    "Project '%1' work path conflict.\nRCS work path: '%2'\nRequired path: '%3'\nTo resolve this, you must change the "
    "RCS project settings or remove the RCS project and retry.\nIf you choose to continue, files might be archived on "
    "a wrong RCS project.\n\nDo you want to continue?"};
// %2 stands alone after a blank line and has room for a whole text; OldAndNewProjectFile, once
// filled in, fits there and shows which file was dropped and which was kept.
inline constexpr TextEntry ProjectDuplicated{124, "Project '%1' is duplicated. Old project file removed!\n\n%2"};
inline constexpr TextEntry OldAndNewProjectFile{125, "Old project file '%1'.\nNew project file '%2'."};
inline constexpr TextEntry ProjectSettingChanged{
    126, "Project '%1' setting changed!\n\nCurrent work path: %2\nNew work path: %3"};
// Has the same three values as WorkPathConflict but ends without a question, so the user cannot
// choose to go on.
inline constexpr TextEntry RepositoryPathConflict{
    128,
    "Project '%1' repository path conflict.\nRCS repository path: '%2'\nRequired path: '%3'\nYou must change the RCS "
    "project settings or remove the RCS project and retry."};
// Takes five strings in order: the child, its branch, the parent, its branch, and the branch to
// switch to. The fifth has to be passed even when it repeats an earlier one, since %s cannot refer
// back.
inline constexpr TextEntry SwitchChildBranch{
    480,
    "The child project '%s' is currently on branch '%s',\nwhile the parent project '%s' in on branch '%s'.\nDo you "
    "want to switch to branch '%s' now ?"};
inline constexpr TextEntry SuggestSharedWorkFolder{
    3252,
    "It is recommended to set the \"Use shared workfolder\" option to NTFS permissions if\nyou are planning on sharing "
    "the network folder with other project users.\n\nWould you like to automatically set it now?"};

// Rights.
inline constexpr TextEntry ProjectAccessDenied{194,
                                               "User '%1' may not access Orvane project '%2' -- permission denied!"};
// %1 takes a finished message and not a name. ProjectAccessDenied, filled in first, fits there,
// and %2 then names the person to ask.
inline constexpr TextEntry AskProjectAdministrator{
    431,
    "%1\n\nPlease ask the project administrator ('%2') to add your name as a member of\nthe project security groups. "
    "(Note: The 'Everyone' group covers local users only.)"};
inline constexpr TextEntry MayNotAddSubProject{
    453,
    "You do not have permission to add a sub project to the project '%1'.\nPlease contact the project's administrator "
    "(%2)."};
inline constexpr TextEntry NoWebAccessToNetworkProjects{508,
                                                        "Lunder server cannot provide access to network projects."};

// Reading and writing.
inline constexpr TextEntry ProjectUpdatedByAnother{
    130,
    "Error while saving project '%1' - project database updated by another user.\n\nTo recover, re-enter your current "
    "form."};
inline constexpr TextEntry ProjectListNotSaved{
    186, "Error while saving project directory.\nPlease contact the Orvane system administrator.\n\nProject: %1\n%2"};
inline constexpr TextEntry ProjectUnreachable{363, "Unable to connect to project '%1'\nRepository: '%2'\n%3"};
inline constexpr TextEntry RemoteProjectUnreachable{368, "Unable to connect to remote project directory."};
// Promises that the old values come back, so it is true only if the caller puts them back after
// the failed write. ProjectFileNotWritten makes the same promise.
inline constexpr TextEntry ProjectFileNotReplaced{
    484,
    "An error occurred while writing to project setup.\nPlease make sure you have write access to repository.\nOld "
    "values will be restored."};
inline constexpr TextEntry ProjectFileNotWritten{
    485, "Unable to save project changes.\nPrevious settings will be restored."};
inline constexpr TextEntry ProjectNotActivated{503, "Error while saving project '%1'\nProject database unitialized."};

// A repository that moves.
inline constexpr TextEntry CopyToNewRoot{
    139,
    "The Orvane repository root has changed from '%1' to '%2'.\nWould you like to copy all RCS files?\n\n(Click 'NO' "
    "to create a link to the old repository files.)"};
// Takes no value and names no operation, so the user has to know from the step before what is
// about to start.
inline constexpr TextEntry ConfirmLongOperation{140, "This operation may be time consuming.\nAre you sure?"};
// %1 is the old root, which stays in use if the answer is yes. In CopyToNewRoot, likewise, No does
// not cancel: it links to the old files.
inline constexpr TextEntry MapToOldRoot{141,
                                        "Would you like to map all projects to the exiting repository files ('%1')?"};
inline constexpr TextEntry RepositoryNotCopied{9207, "Unable to copy the repository files from '%1' to '%2'.\n%3"};

// Rescanning.
inline constexpr TextEntry RetrieveProject{413, "Do you wish to retrieve the project '%1' ?"};
inline constexpr TextEntry RescanProjects{515, "Do you wish to rescan all projects ?"};
inline constexpr TextEntry PromptToRestore{516, "Prompt to restore deleted projects"};
// Asks again after PromptToRestore has been chosen, because checking the deleted projects makes
// the rescan slower.
inline constexpr TextEntry ConfirmRestoring{
    517, "You have selected to be prompted to restore deleted projects.\nThis operation may be time consuming as all "
         "deleted projects are checked.\nDo you want to continue ?"};

}  // namespace orvane::Text
