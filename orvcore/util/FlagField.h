#pragma once

#include <cstdint>
#include <initializer_list>

namespace orvane {

/// A set of up to 32 flags, addressed by an enumeration of their bit numbers.
template <class Flag>
class FlagField {
public:
    constexpr FlagField() = default;
    constexpr FlagField(std::initializer_list<Flag> flags) {
        for (const Flag flag : flags) Set(flag);
    }

    /// The stored form.
    static constexpr FlagField FromBits(std::uint32_t bits) {
        FlagField field;
        field.bits_ = bits;
        return field;
    }
    static constexpr FlagField All() { return FromBits(~std::uint32_t{0}); }
    constexpr std::uint32_t Bits() const { return bits_; }

    constexpr bool Has(Flag flag) const { return (bits_ & Mask(flag)) != 0; }
    constexpr bool Any() const { return bits_ != 0; }
    constexpr void Set(Flag flag, bool on = true) { bits_ = on ? bits_ | Mask(flag) : bits_ & ~Mask(flag); }
    constexpr void Clear(Flag flag) { Set(flag, false); }

    constexpr FlagField operator|(FlagField other) const { return FromBits(bits_ | other.bits_); }
    constexpr FlagField operator&(FlagField other) const { return FromBits(bits_ & other.bits_); }
    constexpr FlagField& operator|=(FlagField other) { return *this = *this | other; }
    constexpr bool operator==(const FlagField&) const = default;

private:
    /// A number read from a file may name no bit at all.
    static constexpr std::uint32_t Mask(Flag flag) {
        const auto bit = static_cast<std::uint32_t>(flag);
        return bit < 32 ? std::uint32_t{1} << bit : 0;
    }

    std::uint32_t bits_ = 0;
};

}  // namespace orvane
