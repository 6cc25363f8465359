#pragma once

#include <cstdint>

namespace orvane {

/// A constant word that an object holds from construction to destruction. Hosts keep raw pointers to the
/// library's objects across calls; a pointer to an object that is already destroyed, or to memory that never
/// held one, then fails `Holds` instead of being believed. A copy carries a word of its own.
template <std::uint32_t Value>
class ValidityWord {
public:
    static constexpr std::uint32_t ValidSignVal = Value;

    ValidityWord() = default;
    ValidityWord(const ValidityWord& /*other*/) noexcept {}
    ValidityWord& operator=(const ValidityWord& /*other*/) noexcept { return *this; }
    /// Written through a volatile lvalue, so that the store to a dying object is not optimised away.
    ~ValidityWord() { word_ = 0; }

    bool Holds() const { return word_ == Value; }

private:
    volatile std::uint32_t word_ = Value;
};

}  // namespace orvane
