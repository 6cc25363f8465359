/*
 * Gives the wording for mail notifications, their test and failure messages, the columns of the
 * event log and the outcome of a delivery. Dialog texts mark their values with %1, while the
 * notification bodies use printf-style %s, so the two need different formatting. MailStatusTexts
 * pairs delivery codes with texts, and MailStatusUnknown stands beside it without a code.
 */
#pragma once

#include "platform/TextEntry.h"

namespace orvane::Text {

inline constexpr TextEntry ConfirmResetLog{
    310, "You are about to remove the log file for the project '%1'.\nAre you sure you want to continue ?"};
inline constexpr TextEntry EmailTestPerformed{343, "Email test performed.\nStatus: %1"};
// TestMailBody carries the same sentence, so a change of wording has to be made in both to keep
// them alike.
inline constexpr TextEntry PleaseReplyToTestMail{
    356,
    "Please notify the sender that this message was received by pressing the 'Reply' button in your email client."};
// Ends with a line break after the colon, so the reasons can be appended directly, just as the
// original message can follow ReceiptMessageBody.
inline constexpr TextEntry ReceiptReasons{375, "Unable to send message due to the following reason(s):\n"};
inline constexpr TextEntry ReceiptMessageBody{376, "Original message body:\n\n\n"};
inline constexpr TextEntry ReceiptSubject{377, "Unable to send email notification"};
inline constexpr TextEntry NoEmailAddress{378, "No email address defined for user '%1'"};
inline constexpr TextEntry OfferMailLog{
    397, "We recommend that you send the test log to Varnholt Support.\nLog file: '%1'\n\n\n\n"
         "Do you wish to view the log file ?"};
inline constexpr TextEntry KeepMailQueued{
    471, "Orvane has attempted to send an email notification repeatedly without success.\n\"%1\"\n\n\n\n"
         "Do you want to leave this message in the mail queue and keep trying?"};
inline constexpr TextEntry TestMailBody{
    3225,
    "This is a test message from Orvane Pro.\r\n\r\n"
    "Please notify the sender that this message was received by pressing the 'Reply' button in your email client.\r\n"};
// Takes four strings in this order: the project, the action and the two parts of the time. %s is
// filled by position, so moving a line here means moving its argument too. The text stops after
// the File(s) heading, which leaves room for the names to be appended.
inline constexpr TextEntry NotificationBody{
    3226, "This is a notification from Orvane Pro.\r\n====================================\r\n\r\n"
          "Project: %s\r\n\r\nAction Performed: %s\r\n\r\nTime: %s %s\r\n\r\nFile(s):\r\n"};
inline constexpr TextEntry NotificationDescription{3227, "Description:\n%s\r\n\r\n"};

// The columns of the event log.
inline constexpr TextEntry EventUserColumn{9760, "User Name"};
inline constexpr TextEntry EventDateColumn{9761, "Date"};
inline constexpr TextEntry EventActionColumn{9762, "Action"};
inline constexpr TextEntry EventFileColumn{9763, "File Name"};
inline constexpr TextEntry EventDescriptionColumn{9764, "Change Description"};
// Seven names parted by tabs, so the place of a name carries its meaning: split at the tabs,
// Create is 0, Rename 5 and Unknown 6. A name inserted in the middle shifts those after it.
inline constexpr TextEntry EventActionNames{9765, "Create\tCheck In\tLock\tUnlock\tDelete\tRename\tUnknown"};
inline constexpr TextEntry EventReportTitle{9766, "Project Log Report"};

// A row of the table below. The codes rise but leave gaps (3 is followed by 11, 17 by 12002), so a
// code has to be searched for and cannot serve as an index: code 11 sits at index 5.
struct MailStatusText {
    int code;
    // Has a number of its own that is unrelated to the code: success is code 0 with text number
    // 9771.
    TextEntry text;
};

/// How an attempt to deliver mail ended.
inline constexpr MailStatusText MailStatusTexts[] = {
    {-2, {9770, "Exception"}},
    {0, {9771, "Success"}},
    {1, {9772, "Invalid SMTP server address"}},
    {2, {9773, "Unable to connect to server"}},
    {3, {9774, "HELO command was rejected or not responded to by the server"}},
    {11, {9775, "Unable to establish connection"}},
    {12, {9776, "Invalid host name"}},
    {13, {9777, "Server not responding"}},
    {14, {9778, "Invalid recipient address"}},
    {15, {9779, "The DATA command failed"}},
    {16, {9780, "Winsock send command failed"}},
    {17, {9781, "Process terminated by user "}},
    {12002, {9782, "The request has timed out"}},
    {12004, {9783, "An internal error has occurred"}},
    {12005, {9784, "The URL is invalid"}},
    {12007, {9785, "The server name could not be resolved"}},
    {12008, {9786, "The requested protocol could not be located"}},
    {12016, {9787, "The requested operation is invalid"}},
    {12020, {9788, "The request cannot be made via a proxy"}},
    {12023, {9789, "Direct network access cannot be made at this time"}},
    {12026, {9790, "The required operation could not be completed because one or more requests are pending"}},
    {12029, {9791, "The attempt to connect to the server failed"}},
};
inline constexpr TextEntry MailStatusUnknown{9792, "Unknown"};

}  // namespace orvane::Text
