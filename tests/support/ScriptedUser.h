#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Seam.h"
#include "platform/UserInterface.h"

namespace orvane {
void PrintTo(const Message& message, std::ostream* out);
}

namespace orvane::test {

inline constexpr Message::Reply Yes{.yes = true};
inline constexpr Message::Reply No{.yes = false};
/// With the check box ticked, whether that is "don't show again" or the question's own.
inline constexpr Message::Reply YesAndTick{.yes = true, .checked = true};

/// The user for as long as it lives: notes every message, and answers as told. A question for which no answer is left
/// gets its safe answer.
///
///     user.Answer(Text::ArchiveInUse, {Yes, No});
///     ...
///     EXPECT_THAT(user.Ids(), ElementsAre(137, 137));
///     EXPECT_THAT(user.Transcript(), HasSubstr("is in use!"));
class ScriptedUser : public UserInterface {
public:
    /// A text of the table, or its number.
    struct TextId {
        TextId(int number) : id(number) {}
        TextId(const TextEntry& entry) : id(entry.id) {}
        int id;
    };

    /// Queues answers, each good for one appearance of the message.
    void Answer(TextId text, Message::Reply reply);
    void Answer(TextId text, std::initializer_list<Message::Reply> replies);
    /// Runs `act` whenever the message appears, for what happens while the user is reading it.
    void WhenShown(TextId text, std::function<void()> act);
    /// Cancels every operation with a progress display once it has reached this position.
    void CancelProgressAt(std::uint64_t position);

    // What was shown, oldest first. Paths among the inserts are host paths.
    std::vector<Message> Messages() const;
    std::vector<int> Ids() const;
    bool Saw(TextId text) const;
    /// The text of the latest message; empty when there was none.
    std::string LastText() const;
    /// All texts, each followed by a line end.
    std::string Transcript() const;
    /// The text of each progress display, and of each of its later stages.
    std::vector<std::string> ProgressTexts() const;
    /// Forgets what was shown.
    void Clear();

    Message::Reply Present(const Message& message) override;
    std::unique_ptr<ProgressDisplay> BeginProgress(std::string_view title) override;

private:
    class Display;

    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::vector<std::string> progressTexts_;
    std::map<int, std::deque<Message::Reply>> answers_;
    std::map<int, std::function<void()>> acts_;
    std::optional<std::uint64_t> cancelAt_;
    Installation<UserInterface> installation_{*this};
};

}  // namespace orvane::test
