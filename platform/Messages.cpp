/*
 * Turns a message and its inserts into one text and puts it to the user through the installed
 * `UserInterface`. `Show`, `Ask` and `AskWithCheckBox` all end in `Deliver`, which first looks for
 * an answer kept in the registry under the number of a silenceable message and shows nothing when
 * there is one. A ticked box on such a message stores the answer there, until `EnableMessage`
 * deletes it.
 */
#include "platform/Messages.h"

#include <algorithm>
#include <optional>

#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/UserInterface.h"

namespace orvane {
namespace {

constexpr std::string_view SilenceLabel = "Don't show this message again";

/// One value for each silenced message, named by its number and holding the answer to keep.
RegKey SilencedMessages() {
    return ProductKey(Hive::User).SubKey("DontShowMessage");
}

/// Where an insert goes in a pattern.
struct Place {
    std::size_t insert;
    std::size_t length;
};

/// The place that `rest`, which begins with "%", begins with.
std::optional<Place> ReadPlace(std::string_view rest, std::size_t& nextInTurn) {
    // The turn is counted apart from numbered places, so "%2 %s" takes the second insert and then
    // the first.
    if (rest.starts_with("%s") || rest.starts_with("%d")) return Place{nextInTurn++, 2};
    if (rest.size() < 2 || rest[1] < '1' || rest[1] > '9') return std::nullopt;

    // "%1!d!" gives insert 0 and length 5; a type not listed here stays in the text after the
    // insert.
    Place place{static_cast<std::size_t>(rest[1] - '1'), 2};
    for (const std::string_view type : {"!d!", "!ld!", "!u!", "!c!", "!s!"}) {
        if (rest.substr(2).starts_with(type)) place.length += type.size();
    }
    return place;
}

Message::Reply Deliver(Message message) {
    const std::string number = std::to_string(message.id);
    if (message.silenceable) {
        if (const auto kept = SilencedMessages().FindDword(number)) return {.yes = *kept != 0};
        message.checkBox = SilenceLabel;
    }
    TraceEvent("message", number);
    const Message::Reply reply = Installed<UserInterface>().Present(message);
    // The tick of `AskWithCheckBox` is not kept here, as it clears `silenceable`; that tick is
    // handed to the caller instead.
    if (message.silenceable && reply.checked) SilencedMessages().SetBool(number, reply.yes);
    return reply;
}

}  // namespace

Insert::Insert(std::string_view text)
    : text_(NamesVolume(text) && !Contains(text, "\n") ? DisplayPath(text) : std::string(text)) {}

std::string FillInserts(std::string_view pattern, std::initializer_list<Insert> inserts) {
    std::string text;
    std::size_t nextInTurn = 0;
    while (!pattern.empty()) {
        // What comes before the next "%" stands for itself, and is taken whole.
        const std::size_t plain = std::min(pattern.find('%'), pattern.size());
        text.append(pattern.substr(0, plain));
        pattern.remove_prefix(plain);
        if (pattern.empty()) break;
        const auto place = ReadPlace(pattern, nextInTurn);
        if (place && place->insert < inserts.size()) {
            text += inserts.begin()[place->insert].Text();
            pattern.remove_prefix(place->length);
        } else {
            // Only the "%" is taken, so "%3!d!" with two inserts comes out whole.
            text += '%';
            pattern.remove_prefix(1);
        }
    }
    return text;
}

Message& Message::Silenceable() {
    // Number 0 is shared by all texts outside the table, so one tick would silence them all.
    silenceable = id != 0;
    return *this;
}

Message& Message::YesIsSafe() {
    safeAnswer = true;
    return *this;
}

void Message::Show() const {
    Deliver(*this);
}

bool Message::Ask() const {
    Message question = *this;
    question.isQuestion = true;
    return Deliver(question).yes;
}

Message::Reply Message::AskWithCheckBox(const TextEntry& label) const {
    Message question = *this;
    question.isQuestion = true;
    question.silenceable = false;
    question.checkBox = label.text;
    return Deliver(question);
}

void EnableMessage(const TextEntry& entry) {
    SilencedMessages().DeleteValue(std::to_string(entry.id));
}

void ShowError(std::string_view text) {
    Message(Severity::Error, text).Show();
}

void ShowWarning(std::string_view text) {
    Message(Severity::Warning, text).Show();
}

void ShowInformation(std::string_view text) {
    Message(Severity::Information, text).Show();
}

}  // namespace orvane
