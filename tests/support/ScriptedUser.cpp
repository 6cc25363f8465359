/*
 * Stands in for the user interface in tests: it records what is presented and replies from a
 * script. Replies and actions are kept by message id, and Present looks both up when a message
 * appears. Progress displays write their texts into the same object. One mutex guards all of this,
 * so that messages and progress may come from other threads than the test's.
 */
#include "tests/support/ScriptedUser.h"

#include <algorithm>

namespace orvane {

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of Message.
void PrintTo(const Message& message, std::ostream* out) {
    *out << message.id << ": " << message.text;
}

}  // namespace orvane

namespace orvane::test {

class ScriptedUser::Display : public ProgressDisplay {
public:
    explicit Display(ScriptedUser& user) : user_(user) {}

    bool Update(std::string_view text, std::uint64_t done, std::uint64_t /*total*/) override {
        const std::scoped_lock lock(user_.mutex_);
        // Repeated updates with an unchanged text add one entry; text_ starts unset, so even an
        // empty first text is noted.
        if (text_ != text) text_ = user_.progressTexts_.emplace_back(text);
        // With cancelAt_ at 100, an update at 99 goes on and one at 100 returns false.
        return !user_.cancelAt_ || done < *user_.cancelAt_;
    }

private:
    ScriptedUser& user_;
    std::optional<std::string> text_;
};

void ScriptedUser::Answer(TextId text, Message::Reply reply) {
    const std::scoped_lock lock(mutex_);
    answers_[text.id].push_back(reply);
}

void ScriptedUser::Answer(TextId text, std::initializer_list<Message::Reply> replies) {
    for (const Message::Reply& reply : replies) Answer(text, reply);
}

void ScriptedUser::WhenShown(TextId text, std::function<void()> act) {
    const std::scoped_lock lock(mutex_);
    acts_[text.id] = std::move(act);
}

void ScriptedUser::CancelProgressAt(std::uint64_t position) {
    const std::scoped_lock lock(mutex_);
    cancelAt_ = position;
}

std::vector<Message> ScriptedUser::Messages() const {
    const std::scoped_lock lock(mutex_);
    return messages_;
}

std::vector<int> ScriptedUser::Ids() const {
    std::vector<int> ids;
    for (const Message& message : Messages()) ids.push_back(message.id);
    return ids;
}

bool ScriptedUser::Saw(TextId text) const {
    return std::ranges::count(Ids(), text.id) > 0;
}

std::string ScriptedUser::LastText() const {
    const std::scoped_lock lock(mutex_);
    return messages_.empty() ? std::string() : messages_.back().text;
}

std::string ScriptedUser::Transcript() const {
    std::string transcript;
    for (const Message& message : Messages()) transcript += message.text + '\n';
    return transcript;
}

std::vector<std::string> ScriptedUser::ProgressTexts() const {
    const std::scoped_lock lock(mutex_);
    return progressTexts_;
}

// Queued answers, actions and the cancel position stay in force.
void ScriptedUser::Clear() {
    const std::scoped_lock lock(mutex_);
    messages_.clear();
    progressTexts_.clear();
}

Message::Reply ScriptedUser::Present(const Message& message) {
    std::unique_lock lock(mutex_);
    messages_.push_back(message);
    // The base class supplies the reply that stands when the queue for this id is empty.
    Message::Reply reply = UserInterface::Present(message);
    if (auto& queued = answers_[message.id]; !queued.empty()) {
        reply = queued.front();
        queued.pop_front();
    }
    // The action is copied and run without the lock, because it may call back into this object and
    // the mutex is not recursive. The reply is already chosen, so an answer that the action queues
    // counts from the next appearance.
    const std::function<void()> act = acts_[message.id];
    lock.unlock();
    if (act) act();
    return reply;
}

std::unique_ptr<ProgressDisplay> ScriptedUser::BeginProgress(std::string_view /*title*/) {
    return std::make_unique<Display>(*this);
}

}  // namespace orvane::test
