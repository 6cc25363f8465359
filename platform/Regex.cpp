#include "platform/Regex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/OnDemandLibrary.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

/// The functions of PCRE2 that are in use. The library is loaded with the first pattern, because most commands search
/// nothing and loading it would be a part of every short command's time.
struct Pcre2Functions {
    decltype(&pcre2_compile) compile;
    decltype(&pcre2_code_free) codeFree;
    decltype(&pcre2_compile_context_create) compileContextCreate;
    decltype(&pcre2_compile_context_free) compileContextFree;
    decltype(&pcre2_set_newline) setNewline;
    decltype(&pcre2_get_error_message) getErrorMessage;
    decltype(&pcre2_match_data_create) matchDataCreate;
    decltype(&pcre2_match_data_free) matchDataFree;
    decltype(&pcre2_match_context_create) matchContextCreate;
    decltype(&pcre2_match_context_free) matchContextFree;
    decltype(&pcre2_set_callout) setCallout;
    decltype(&pcre2_match) match;
};

std::optional<Pcre2Functions> Load() {
    OnDemandLibrary library("libpcre2-8.so.0");
    Pcre2Functions pcre2{};
    library.Bind(pcre2.compile, "pcre2_compile_8");
    library.Bind(pcre2.codeFree, "pcre2_code_free_8");
    library.Bind(pcre2.compileContextCreate, "pcre2_compile_context_create_8");
    library.Bind(pcre2.compileContextFree, "pcre2_compile_context_free_8");
    library.Bind(pcre2.setNewline, "pcre2_set_newline_8");
    library.Bind(pcre2.getErrorMessage, "pcre2_get_error_message_8");
    library.Bind(pcre2.matchDataCreate, "pcre2_match_data_create_8");
    library.Bind(pcre2.matchDataFree, "pcre2_match_data_free_8");
    library.Bind(pcre2.matchContextCreate, "pcre2_match_context_create_8");
    library.Bind(pcre2.matchContextFree, "pcre2_match_context_free_8");
    library.Bind(pcre2.setCallout, "pcre2_set_callout_8");
    library.Bind(pcre2.match, "pcre2_match_8");
    if (!library.Complete()) return std::nullopt;
    return pcre2;
}

const Pcre2Functions* Pcre2() {
    static const std::optional<Pcre2Functions> pcre2 = Load();
    return pcre2 ? &*pcre2 : nullptr;
}

template <class Object>
auto Owned(Object* object, void (*free)(Object*)) {
    return std::unique_ptr<Object, void (*)(Object*)>(object, free);
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

bool IsAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

std::shared_ptr<pcre2_code> Compile(const Pcre2Functions& pcre2, std::string_view pattern, std::uint32_t options,
                                    std::string& error) {
    const auto context = Owned(pcre2.compileContextCreate(nullptr), pcre2.compileContextFree);
    pcre2.setNewline(context.get(), PCRE2_NEWLINE_ANYCRLF);

    int code = 0;
    PCRE2_SIZE offset = 0;
    if (pcre2_code* compiled = pcre2.compile(Units(pattern), pattern.size(), options, &code, &offset, context.get())) {
        return {compiled, pcre2.codeFree};
    }
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2.getErrorMessage(code, message.data(), message.size());
    error = reinterpret_cast<const char*>(message.data());
    return nullptr;
}

constexpr std::uint32_t EndOfMatch = 255;

/// Anything but 0 makes PCRE2 backtrack.
int AskCaller(pcre2_callout_block* match, void* caller) {
    if (match->callout_number != EndOfMatch) return 0;
    const auto& accept = *static_cast<const Regex::Accept*>(caller);
    return accept(match->start_match, match->current_position - match->start_match) ? 0 : 1;
}

}  // namespace

Regex::Regex(std::string_view pattern, Case letterCase) {
    const Pcre2Functions* const pcre2 = Pcre2();
    if (!pcre2) {
        error_ = "the library of regular expressions, libpcre2-8.so.0, cannot be loaded";
        return;
    }
    std::uint32_t options = PCRE2_MULTILINE | PCRE2_NO_AUTO_POSSESS | PCRE2_NO_DOTSTAR_ANCHOR;
    if (letterCase == Case::Ignored) options |= PCRE2_CASELESS;
    if (IsUtf8(pattern) || std::ranges::all_of(pattern, IsAscii)) options |= PCRE2_MATCH_INVALID_UTF | PCRE2_UCP;

    // First as it stands, because the group around it would make sense of "a)(b". "\E" ends an open quotation.
    if (!Compile(*pcre2, pattern, options, error_)) return;
    code_ = Compile(*pcre2, Concat("(?:", pattern, "\\E)(?C", std::to_string(EndOfMatch), ")"), options, error_);
}

std::string Regex::Quote(std::string_view text) {
    return Concat("\\Q", ReplaceAll(text, "\\E", "\\E\\\\E\\Q"), "\\E");
}

bool Regex::Search(std::string_view text, const Accept& accept) const {
    if (!code_) return false;
    const Pcre2Functions& pcre2 = *Pcre2();
    const auto match = Owned(pcre2.matchDataCreate(1, nullptr), pcre2.matchDataFree);
    const auto context = Owned(pcre2.matchContextCreate(nullptr), pcre2.matchContextFree);
    if (accept) pcre2.setCallout(context.get(), AskCaller, const_cast<Accept*>(&accept));
    return pcre2.match(code_.get(), Units(text), text.size(), 0, 0, match.get(), context.get()) >= 0;
}

}  // namespace orvane
