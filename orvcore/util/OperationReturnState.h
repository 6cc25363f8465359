#pragma once

namespace orvane {

/// The result of an operation or of an external command.
enum class OperationReturnState {
    Success = 0,
    Failure = 1,
    AlreadyDone = 4,  ///< Nothing had to be done: the user holds the lock, or what was to be created exists.
};

constexpr OperationReturnState SuccessIf(bool succeeded) {
    return succeeded ? OperationReturnState::Success : OperationReturnState::Failure;
}

constexpr bool Succeeded(OperationReturnState state) {
    return state == OperationReturnState::Success;
}

}  // namespace orvane
