#pragma once

#include <atomic>

namespace orvane {

namespace detail {
template <class Interface>
inline std::atomic<Interface*> installed{nullptr};
}  // namespace detail

/// The process's implementation of an interface that a lower layer declares and a higher one supplies.
/// With none installed it is `Interface` itself, whose default bodies give the answer that loses nothing.
template <class Interface>
Interface& Installed() {
    if (Interface* supplied = detail::installed<Interface>.load(std::memory_order_acquire)) return *supplied;
    static Interface fallback;
    return fallback;
}

/// Makes an implementation the installed one for as long as this object lives. Installations nest.
template <class Interface>
class Installation {
public:
    explicit Installation(Interface& implementation)
        : previous_(detail::installed<Interface>.exchange(&implementation)) {}
    ~Installation() { detail::installed<Interface>.store(previous_); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    Interface* previous_;
};

/// An implementation that is installed for as long as it lives.
template <class Interface, class Implementation>
struct Supplied {
    Implementation implementation;
    Installation<Interface> installation{implementation};
};

}  // namespace orvane
