#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEntry.h"

// What the library tells and asks the user. It all reaches the host through `UserInterface`.
//
//     ShowError(Text::ProjectAlreadyDefined, name);
//     if (!Ask(Text::ArchiveInUse, archive)) return false;
//     if (Message(Severity::Warning, Text::KeepMailQueued, reason).Silenceable().YesIsSafe().Ask()) ...
namespace orvane {

/// A text, number or character for "%1", "%1!d!" or "%1!c!". A Windows path appears as people read it (`DisplayPath`).
class Insert {
public:
    Insert(std::string_view text);
    Insert(const std::string& text) : Insert(std::string_view(text)) {}
    Insert(const char* text) : Insert(std::string_view(text)) {}
    Insert(const TextEntry& entry) : text_(entry.text) {}
    Insert(char character) : text_(1, character) {}
    template <std::integral Number>
    Insert(Number number) : text_(std::to_string(number)) {}

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

/// Fills "%1" to "%9", with or without a type as in "%1!d!"; each "%s" or "%d" takes the next insert in turn.
/// Any other "%" stands for itself, as does a place for which no insert is given. Inserts are not searched for places.
std::string FillInserts(std::string_view pattern, std::initializer_list<Insert> inserts);

/// A text of the string table with its inserts filled.
template <class... Inserts>
std::string Format(const TextEntry& entry, const Inserts&... inserts) {
    return FillInserts(entry.text, {Insert(inserts)...});
}

enum class Severity { Question = 0, Information = 1, Warning = 2, Error = 3 };

/// One message box.
struct Message {
    template <class... Inserts>
    Message(Severity kind, const TextEntry& entry, const Inserts&... inserts)
        : severity(kind), id(entry.id), text(Format(entry, inserts...)), inserts{Insert(inserts).Text()...} {}
    /// A text that is not in the table, such as a server's. It is shown as it stands and cannot be silenced.
    Message(Severity kind, std::string_view plainText) : severity(kind), text(plainText) {}

    /// Offers "Don't show this message again". Once the user ticks it the message no longer appears for that user,
    /// and a question keeps the answer given then.
    Message& Silenceable();
    /// For a question on which No would lose something: the answer is Yes when nobody is there to ask.
    Message& YesIsSafe();

    void Show() const;
    /// True for Yes.
    bool Ask() const;

    struct Reply {
        bool yes = false;
        bool checked = false;  ///< The state of the check box, where there is one.
    };
    /// Asks with a check box that is clear at first.
    Reply AskWithCheckBox(const TextEntry& label) const;

    Severity severity;
    int id = 0;  ///< Of the text; 0 for one that is not in the table.
    std::string text;
    /// What filled the text's places, in order, as they appear in it; none for a text that is not in the table.
    std::vector<std::string> inserts;
    bool isQuestion = false;  ///< Has Yes and No, not just OK.
    bool safeAnswer = false;  ///< Also the answer of a box that is closed without a button.
    bool silenceable = false;
    std::string checkBox;  ///< The label of the check box; empty for none.
};

/// Lets a message that the user has silenced appear again.
void EnableMessage(const TextEntry& entry);

template <class... Inserts>
void ShowError(const TextEntry& entry, const Inserts&... inserts) {
    Message(Severity::Error, entry, inserts...).Show();
}
template <class... Inserts>
void ShowWarning(const TextEntry& entry, const Inserts&... inserts) {
    Message(Severity::Warning, entry, inserts...).Show();
}
template <class... Inserts>
void ShowInformation(const TextEntry& entry, const Inserts&... inserts) {
    Message(Severity::Information, entry, inserts...).Show();
}
void ShowError(std::string_view text);
void ShowWarning(std::string_view text);
void ShowInformation(std::string_view text);

/// A Yes/No question; true for Yes. No when nobody is there to ask, so a loop that offers to try again ends.
template <class... Inserts>
bool Ask(const TextEntry& entry, const Inserts&... inserts) {
    return Message(Severity::Question, entry, inserts...).Ask();
}
/// The same, looking like a warning or an error.
template <class... Inserts>
bool Ask(Severity severity, const TextEntry& entry, const Inserts&... inserts) {
    return Message(severity, entry, inserts...).Ask();
}

}  // namespace orvane
