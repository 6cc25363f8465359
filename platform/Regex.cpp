#include "platform/Regex.h"

#include <algorithm>
#include <array>
#include <cstdint>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

template <auto Free, class Object>
auto Owned(Object* object) {
    return std::unique_ptr<Object, decltype(Free)>(object, Free);
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

bool IsAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

std::shared_ptr<pcre2_code> Compile(std::string_view pattern, std::uint32_t options, std::string& error) {
    const auto context = Owned<pcre2_compile_context_free>(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);

    int code = 0;
    PCRE2_SIZE offset = 0;
    if (pcre2_code* compiled = pcre2_compile(Units(pattern), pattern.size(), options, &code, &offset, context.get())) {
        return {compiled, pcre2_code_free};
    }
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2_get_error_message(code, message.data(), message.size());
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
    std::uint32_t options = PCRE2_MULTILINE | PCRE2_NO_AUTO_POSSESS | PCRE2_NO_DOTSTAR_ANCHOR;
    if (letterCase == Case::Ignored) options |= PCRE2_CASELESS;
    if (IsUtf8(pattern) || std::ranges::all_of(pattern, IsAscii)) options |= PCRE2_MATCH_INVALID_UTF | PCRE2_UCP;

    // First as it stands, because the group around it would make sense of "a)(b". "\E" ends an open quotation.
    if (!Compile(pattern, options, error_)) return;
    code_ = Compile(Concat("(?:", pattern, "\\E)(?C", std::to_string(EndOfMatch), ")"), options, error_);
}

std::string Regex::Quote(std::string_view text) {
    return Concat("\\Q", ReplaceAll(text, "\\E", "\\E\\\\E\\Q"), "\\E");
}

bool Regex::Search(std::string_view text, const Accept& accept) const {
    if (!code_) return false;
    const auto match = Owned<pcre2_match_data_free>(pcre2_match_data_create(1, nullptr));
    const auto context = Owned<pcre2_match_context_free>(pcre2_match_context_create(nullptr));
    if (accept) pcre2_set_callout(context.get(), AskCaller, const_cast<Accept*>(&accept));
    return pcre2_match(code_.get(), Units(text), text.size(), 0, 0, match.get(), context.get()) >= 0;
}

}  // namespace orvane
