#pragma once

#include <string>
#include <string_view>

// Names of files as the repository compares them. A name is bytes and is stored as it is; two names are one when
// they are equal once composed (Unicode NFC) and with each letter in its folded case, as a person reading them would
// take them. Case is folded letter for letter (Unicode's simple case folding, the same in every locale): "Ü" and "ü",
// or "Σ", "σ" and "ς", are one, but "ß" and "ss" stay two spellings, as they are two words. Bytes that are not
// well-formed UTF-8 have a case in A to Z only, as have all names on a system without ICU.
namespace orvane {

/// The name in Unicode's composed form (NFC). ASCII, and bytes that are not well-formed UTF-8, stay as they are.
std::string Composed(std::string_view name);

/// The key that two names share when they are one: composed, with letters in their folded case (for ASCII, A to Z in
/// lower case).
std::string NameKey(std::string_view name);

/// The key of the builds that had a case in A to Z only: composed, with A to Z in lower case. It differs from
/// `NameKey` only for a name with a letter beyond A to Z that has a case. A claim on a name is also taken under it,
/// so that such a build, adding a name that differs in A to Z only at the same moment, is kept apart.
std::string EarlierNameKey(std::string_view name);

/// How two names that share a key differ.
enum class NameDifference { None, LetterCase, NormalForm, LetterCaseAndNormalForm };

/// None for names that are byte for byte the same, or that share no key.
NameDifference HowNamesDiffer(std::string_view a, std::string_view b);

/// Whether the bytes are all ASCII, so that the name is its own composed form.
bool IsAscii(std::string_view name);

}  // namespace orvane
