#include "platform/Names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/uvernum.h>

#include "platform/Ascii.h"
#include "platform/OnDemandLibrary.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// The functions of ICU that are in use. Their names carry the library's version. The library is loaded with the
/// first name beyond ASCII, which most commands never meet.
struct IcuFunctions {
    decltype(&unorm2_getNFCInstance) nfc;
    decltype(&unorm2_normalize) normalize;
    decltype(&unorm2_isNormalized) isNormalized;
    decltype(&u_strFromUTF8) fromUtf8;
    decltype(&u_strToUTF8) toUtf8;
    decltype(&u_foldCase) foldCase;
};

#define ORVANE_ICU_SYMBOL(name) #name "_" U_ICU_VERSION_SHORT

std::optional<IcuFunctions> Load() {
    OnDemandLibrary library("libicuuc.so." U_ICU_VERSION_SHORT);
    IcuFunctions icu{};
    library.Bind(icu.nfc, ORVANE_ICU_SYMBOL(unorm2_getNFCInstance));
    library.Bind(icu.normalize, ORVANE_ICU_SYMBOL(unorm2_normalize));
    library.Bind(icu.isNormalized, ORVANE_ICU_SYMBOL(unorm2_isNormalized));
    library.Bind(icu.fromUtf8, ORVANE_ICU_SYMBOL(u_strFromUTF8));
    library.Bind(icu.toUtf8, ORVANE_ICU_SYMBOL(u_strToUTF8));
    library.Bind(icu.foldCase, ORVANE_ICU_SYMBOL(u_foldCase));
    if (!library.Complete()) {
        TraceEvent(
            "Names are compared without Unicode normalisation, and with letter case in A to Z only: ICU cannot be "
            "loaded",
            "libicuuc");
        return std::nullopt;
    }
    return icu;
}

struct Normalizer {
    const IcuFunctions* icu;
    const UNormalizer2* nfc;
};

std::optional<Normalizer> MakeNormalizer() {
    static const std::optional<IcuFunctions> icu = Load();
    if (!icu) return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfc = icu->nfc(&error);
    if (U_FAILURE(error) || nfc == nullptr) return std::nullopt;
    return Normalizer{&*icu, nfc};
}

const Normalizer* Nfc() {
    static const std::optional<Normalizer> normalizer = MakeNormalizer();
    return normalizer ? &*normalizer : nullptr;
}

/// Empty when the bytes are not well-formed UTF-8.
std::optional<std::u16string> ToUtf16(const IcuFunctions& icu, std::string_view utf8) {
    std::u16string text(utf8.size(), u'\0');  // Never more units than bytes.
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    icu.fromUtf8(text.data(), static_cast<int32_t>(text.size()), &length, utf8.data(),
                 static_cast<int32_t>(utf8.size()), &error);
    if (U_FAILURE(error)) return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::optional<std::string> ToUtf8(const IcuFunctions& icu, std::u16string_view text) {
    std::string utf8(text.size() * 3, '\0');  // A unit of UTF-16 takes at most three bytes.
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    icu.toUtf8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(), static_cast<int32_t>(text.size()),
               &error);
    if (U_FAILURE(error)) return std::nullopt;
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

/// Composed; empty when ICU fails.
std::optional<std::u16string> ComposedText(const Normalizer& nfc, std::u16string text) {
    UErrorCode error = U_ZERO_ERROR;
    if (nfc.icu->isNormalized(nfc.nfc, text.data(), static_cast<int32_t>(text.size()), &error) && !U_FAILURE(error))
        return text;
    // Composing never lengthens a text by more than three times.
    std::u16string composed(text.size() * 3 + 1, u'\0');
    error = U_ZERO_ERROR;
    const int32_t length = nfc.icu->normalize(nfc.nfc, text.data(), static_cast<int32_t>(text.size()), composed.data(),
                                              static_cast<int32_t>(composed.size()), &error);
    if (U_FAILURE(error)) return std::nullopt;
    composed.resize(static_cast<std::size_t>(length));
    return composed;
}

/// Each letter in its folded case, by Unicode's simple case folding: one letter for one, the same in every locale.
std::u16string FoldedText(const IcuFunctions& icu, std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 letter = 0;
        U16_NEXT(text.data(), at, length, letter);
        const UChar32 fold = icu.foldCase(letter, U_FOLD_CASE_DEFAULT);
        if (U_IS_BMP(fold)) {
            folded.push_back(static_cast<char16_t>(fold));
        } else {
            folded.push_back(static_cast<char16_t>(U16_LEAD(fold)));
            folded.push_back(static_cast<char16_t>(U16_TRAIL(fold)));
        }
    }
    return folded;
}

enum class Form { Composed, Folded, Key };

/// The name in the form asked for. Empty when it cannot be worked out (ICU is missing, or the bytes are not
/// well-formed UTF-8), and the name then stands for itself but for the case of A to Z.
std::optional<std::string> InForm(std::string_view name, Form form) {
    const Normalizer* nfc = Nfc();
    if (nfc == nullptr) return std::nullopt;
    std::optional<std::u16string> text = ToUtf16(*nfc->icu, name);
    if (text && form != Form::Folded) text = ComposedText(*nfc, std::move(*text));
    // A letter folded may compose with the marks after it otherwise than the capital did, so the key is composed again.
    if (text && form != Form::Composed) text = FoldedText(*nfc->icu, *text);
    if (text && form == Form::Key) text = ComposedText(*nfc, std::move(*text));
    if (!text) return std::nullopt;
    return ToUtf8(*nfc->icu, *text);
}

}  // namespace

bool IsAscii(std::string_view name) {
    return std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Composed(std::string_view name) {
    if (IsAscii(name)) return std::string(name);
    return InForm(name, Form::Composed).value_or(std::string(name));
}

std::string NameKey(std::string_view name) {
    if (IsAscii(name)) return ToLower(name);
    return InForm(name, Form::Key).value_or(ToLower(name));
}

std::string EarlierNameKey(std::string_view name) {
    return ToLower(IsAscii(name) ? name : Composed(name));
}

namespace {

/// With letters in their folded case, but not composed.
std::string Folded(std::string_view name) {
    if (IsAscii(name)) return ToLower(name);
    return InForm(name, Form::Folded).value_or(ToLower(name));
}

}  // namespace

NameDifference HowNamesDiffer(std::string_view a, std::string_view b) {
    if (a == b) return NameDifference::None;
    if (Folded(a) == Folded(b)) return NameDifference::LetterCase;
    if (Composed(a) == Composed(b)) return NameDifference::NormalForm;
    return NameKey(a) == NameKey(b) ? NameDifference::LetterCaseAndNormalForm : NameDifference::None;
}

}  // namespace orvane
