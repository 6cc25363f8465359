#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Keeps stored passwords and other private values unreadable.
///
/// The key is a setting, empty by default and never generated, because all workstations of a repository need the same
/// one. With an empty key, scrambling protects against a glance, a search through files and a careless edit, but not
/// against anyone who has Orvane. With a key it is authenticated encryption that reveals only a value's length and
/// whether two values are equal.
namespace orvane {

/// The string value of the product's machine key that holds the scrambling key.
inline constexpr std::string_view ScrambleKeyValue = "ScrambleKey";

/// The scrambled form of any bytes: letters, digits, "-", "_" and "$" only, so it fits into XML and between TABs.
/// The same text and key always give the same form, so saving unchanged data changes no file. Empty stays empty.
std::string EncriptStr(std::string_view text);

/// The text behind a scrambled form; text that is not scrambled is returned as it is.
/// Nothing when the form is damaged or was made with another key: fail the read, and overwrite nothing.
std::optional<std::string> DescriptStr(std::string_view stored);

/// `DescriptStr` for the many values of one read, such as those of one file, which it takes from one look at the key.
class Descrambler {
public:
    class Cipher;  ///< The keys that one look at the setting gives.

    Descrambler();
    ~Descrambler();
    Descrambler(const Descrambler&) = delete;
    Descrambler& operator=(const Descrambler&) = delete;

    std::optional<std::string> operator()(std::string_view stored);

private:
    std::unique_ptr<Cipher> cipher_;  ///< Made for the first scrambled value.
};

/// Whether `stored` begins with the mark that `EncriptStr` puts on its results.
bool IsScrambled(std::string_view stored);

}  // namespace orvane
