/*
 * Holds the labels, folder prompts, refusals and questions of the property sheets, grouped by the
 * page that shows them. Values are marked in the syntax of the Windows FormatMessage function: a
 * plain %1 takes a string, while %1!d! takes an integer. Some entries are lists in a single text,
 * parted by tabs, where the place of a name is its meaning. Two entries may share a wording or
 * nearly so and still be separate, since they belong to different pages.
 */
#pragma once

#include "platform/TextEntry.h"

// The pages of the project sheets, and the dialogs that they open.
namespace orvane::Text {

// General

inline constexpr TextEntry KindCentral{163, "Central Orvane Repository"};
inline constexpr TextEntry KindAlternate{166, "Alternate RCS Repository"};
inline constexpr TextEntry KindCvs{190, "CVS Repository"};
inline constexpr TextEntry KindFtp{191, "Orvane Repository on FTP Server"};
// The note "(read-only)" is part of the name here and in KindTeamFoundation, so a comparison with
// the bare name of the repository kind would fail.
inline constexpr TextEntry KindSourceSafe{230, "Visual SourceSafe Repository (read-only)"};
inline constexpr TextEntry KindInternet{502, "Internet Repository"};
inline constexpr TextEntry KindTeamFoundation{518, "Team Foundation Repository (read-only)"};

inline constexpr TextEntry ModeSingleOwner{168, "Single Owner"};
inline constexpr TextEntry ModeExclusiveLocks{169, "Exclusive Locks"};
inline constexpr TextEntry ModeConcurrentChanges{170, "Concurrent Changes (CVS)"};

inline constexpr TextEntry SelectSubProjectRoot{150, "Select sub-project root within the repository tree."};
// Adds to SelectWorkRoot the reason why the choice matters for a central repository: archive files
// are found by their path relative to this root, so another root maps them to other places.
inline constexpr TextEntry SelectCentralWorkRoot{
    152, "Select working tree root. (The repository archive files are mapped relative to the working tree root.)"};
inline constexpr TextEntry SelectWorkRoot{167, "Select working tree root."};
inline constexpr TextEntry SelectRepositoryRoot{204, "Select project repository tree root."};
inline constexpr TextEntry ImportNotConfigured{227, "You must configure the SourceSafe import parameters!"};
inline constexpr TextEntry OptionsNotConfigured{231, "You must configure the option parameters!"};
inline constexpr TextEntry ConnectToExistingProject{
    328, "The project you defined already exists.\nDo you want to connect to existing project ?"};
// The limit of 248 is written into the text and not passed in as a value. If the check that leads
// here uses another limit, this text and CentralRootTooLong have to change with it.
inline constexpr TextEntry RootTooLong{490, "The path entered exceeds the maximum number of characters allowed in a "
                                            "legal path.\nPlease limit the path name to 248 characters."};
// Here the limit applies to the sum of two paths. A repository root of 200 characters with a work
// folder of 60 makes 260 and is too long, though each of them alone stays below 248.
inline constexpr TextEntry CentralRootTooLong{
    491, "The path entered exceeds the maximum number of characters allowed in a legal path.\nPlease note that the sum "
         "of characters in the repository root and the work folder may not exceed 248 characters."};
inline constexpr TextEntry CvsModeRecommended{
    3207, "For best performance, it is recommended to use the CVS work mode on CVS projects.\n(By default, Keldrin "
          "requires reserved locks on binary files in CVS work mode.)\nDo you want to continue?"};
inline constexpr TextEntry NoSourceSafeWorkFolder{3243, "Please specify the working directory in SourceSafe."};
// The option is quoted by its label, as it is in SharedFolderNotRecommended and in
// SuggestSharedWorkFolder of the project texts. If the label changes, these three have to follow.
inline constexpr TextEntry SharedFolderInCvsMode{
    3253, "It is highly recommended to turn off the \"Use shared workfolder\" feature\nwhen working in CVS mode."};

// Components, and choosing a project

inline constexpr TextEntry ProjectRootsSummary{
    147, "Repository root: %1\n\nDefault work directory root: %2\n\nLocal work directory root: %3"};
inline constexpr TextEntry ProjectNameColumn{148, "Project Name"};
inline constexpr TextEntry SelectComponentFolder{151, "Select component folder to add to project."};
inline constexpr TextEntry AddComponentFiles{171, "Add Component File(s) to the Project"};
// Needs an integer because of !d!: the value 100 gives "limited to 100 files." A string passed
// here would have its address printed as a number.
inline constexpr TextEntry TooManyComponentFiles{172, "The 'Add' command is limited to %1!d! files."};
inline constexpr TextEntry ComponentsReportTitle{174, "Project %1 Components Report"};
// Refuses a file that lies in no central or alternate archive. AddComponentFileNow is the milder
// case, which offers to add the file.
inline constexpr TextEntry ComponentFileNotMapped{
    175, "The file '%1' cannot be mapped to the Orvane repository.\n(You should select files archived in the Orvane "
         "central or alternate repositories only .) "};
inline constexpr TextEntry ComponentAlreadyDefined{188, "Component project '%1' already defined!"};
// Three types parted by tabs and known by place: Project is 0, Folder 1 and File 2.
inline constexpr TextEntry ComponentTypes{244, "Project\tFolder\tFile"};
inline constexpr TextEntry NameColumn{262, "Name"};
inline constexpr TextEntry TypeColumn{263, "Type"};
inline constexpr TextEntry AddComponentFileNow{
    461, "The file '%1' is not maintained by Orvane.\n\nDo you want to add it now ? "};
inline constexpr TextEntry ServerNotLoaded{462, "Orvane server cannot be loaded!"};
// Reports a component whose project is gone and leaves the removal to the user;
// ComponentFileMissing does the same for a single file.
inline constexpr TextEntry ComponentProjectMissing{476, "Component project '%1' does not exist. Please remove it!"};
inline constexpr TextEntry ComponentFileMissing{
    505, "Component file '%1'\ndoes not exist or is no longer mapped by rcs. Please remove this file."};

// Shadow and Work Folder

inline constexpr TextEntry FtpShadowPlaceholder{233, "           < Click ... to set the FTP parameters >"};
inline constexpr TextEntry SelectLocalWorkRoot{294, "Select Local Workstation Root"};

// Repository properties

inline constexpr TextEntry RepositoryRootTaken{3239,
                                               "Repository path conflict. Repository path '%1' is already defined!"};
// The name and the root of a repository are checked apart: a new root under a name already in use
// ends here, while a new name for a root already in use ends in RepositoryRootTaken.
inline constexpr TextEntry RepositoryNameTaken{3241,
                                               "Repository name conflict. Repository name '%1' is already defined!"};
inline constexpr TextEntry RepositoryRootMissing{
    3242, "Please enter repository root.(Press 'Option' button and enter the desired repository root) ."};
inline constexpr TextEntry RepositoriesNotSaved{9710, "The list of repositories could not be saved."};

// Advanced

inline constexpr TextEntry OptionTrue{101, "True"};
inline constexpr TextEntry OptionFalse{104, "False"};
inline constexpr TextEntry OptionArchiveTime{106, "ArchiveTime"};
inline constexpr TextEntry OptionCurrentTime{289, "CurrentTime"};
inline constexpr TextEntry OptionInherit{290, "Inherit"};
// A different value from OptionInherit, and a separate entry from DefaultProject, which has the
// same wording but names a project.
inline constexpr TextEntry OptionDefault{291, "Default"};
inline constexpr TextEntry ChangesAreGlobal{307, "***   Changes made will be applied globally   ***"};
// The counterpart of ChangesAreGlobal. The two state opposite scopes, so showing the wrong one
// misleads the user about who is affected by a change.
inline constexpr TextEntry ChangesAreLocal{308, "***   Changes made will apply to local workstation only   ***"};
inline constexpr TextEntry SharedFolderNotRecommended{
    3251, "It is recommended to enable the \"Use shared workfolder\" option only\nif you are planning on sharing the "
          "folder with other project users.\n\nDo you wish to proceed anyway?"};

// Security, Notification and the members of a group

inline constexpr TextEntry GroupColumn{177, "Group"};
// Takes the lower bound as an integer, and TooManyMembers takes the upper one. "user(s)" spares a
// separate singular: a bound of 1 gives "at least 1 user(s)."
inline constexpr TextEntry TooFewMembers{180, "Group must contain at least %1!d! user(s)."};
inline constexpr TextEntry TooManyMembers{184, "Group may not contain more than %1!d! user(s)."};
inline constexpr TextEntry PermissionsReportTitle{206, "Permissions Report of '%1'"};
inline constexpr TextEntry GroupOrUserColumn{261, "Group / User"};
inline constexpr TextEntry DiffMode{311, "Diff Mode"};
inline constexpr TextEntry FriendlyMode{312, "Friendly Mode"};
inline constexpr TextEntry EventLogRow{313, "Event Log"};
inline constexpr TextEntry ShowAllLines{314, "Show All"};
// Covers a group that loses Read but keeps another permission. Taking away the whole set at once
// is the way out that the text offers.
inline constexpr TextEntry ReadStillNeeded{
    369, "You have unselected the 'Read' permission for this group\nwhile leaving other permissions still "
         "available.\nPlease make sure to unselect all permissions."};
inline constexpr TextEntry MemberHasNoEmail{
    374, "There is no email address defined for the user '%1'.\nPlease ask your project administrator to define this "
         "value in order for the \nuser to be able to receive email notifications."};
// Three answers parted by tabs: No is 0, Yes 1 and Inherited 2. With the third answer this is no
// plain yes or no, so an index must not be reduced to true or false.
inline constexpr TextEntry NoYesInherited{493, "No\tYes\tInherited"};
inline constexpr TextEntry UserRow{494, "User: %1"};
inline constexpr TextEntry AdminColumn{504, "Admin"};
inline constexpr TextEntry ProjectColumn{3250, "Project"};
inline constexpr TextEntry GroupAlreadyDefined{9711, "The group '%1' is already defined!"};

// Workflow

inline constexpr TextEntry StateNameColumn{309, "State Name"};
inline constexpr TextEntry StateNameMissing{395, "Please enter a name for the current state"};
// %1 is the abbreviation as entered and %2 the proposed one, so the replacement has to be worked
// out before the question is asked.
inline constexpr TextEntry ConvertAbbreviation{399,
                                               "The state abbreviation you selected ('%1') already exists or contains "
                                               "illegal characters.\nDo you want Orvane to convert this to '%2' ?"};
inline constexpr TextEntry StateNameTaken{
    414, "The state name entered is reserved or already exists.\nPlease select a different name."};
inline constexpr TextEntry AbbreviationColumn{418, "Abbreviation"};
inline constexpr TextEntry CannotRemoveBaseState{
    455, "Unable to remove base state.\nPlease select a new base state before removing the selected state."};
// Unlike CannotRemoveBaseState, which refuses, this asks first and tells what the removal does to
// files that are in the state.
inline constexpr TextEntry RemoveState{456, "You are about to remove the state '%1'.\nAll files with this state will "
                                            "be changed to 'Unknown'.\n\n\n\nDo you want to continue ?"};
inline constexpr TextEntry StateReportTitle{495, "Workflow State Report - '%1'"};
inline constexpr TextEntry UserColumn{497, "User"};
inline constexpr TextEntry RevertWorkflow{3249, "Revert to default workflow settings?"};

// Opening a sheet

inline constexpr TextEntry NoRepositoryLoaded{9712, "No Orvane repository is loaded on this workstation."};
// Concerns the rights on a single project, which it names; MayNotEditSystem concerns the settings
// of the repository as a whole and takes no value.
inline constexpr TextEntry MayNotEditProject{9713, "You may not change the properties of the project '%1'."};
inline constexpr TextEntry MayNotEditSystem{
    9714, "Only an administrator of the repository may change the system properties."};

}  // namespace orvane::Text
