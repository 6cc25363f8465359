#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvane::net {

struct FormField {
    std::string_view name;
    std::string value;
};

/// "name=value&name=value", in which a blank is "+" and each byte but letters, digits and `- _ . *` is "%xx".
std::string FormEncode(std::span<const FormField> fields);

/// Why a web request had no answer. People see the numbers.
enum class WebError {
    TimedOut = 12002,
    Internal = 12004,
    BadUrl = 12005,
    UnknownHost = 12007,
    UnknownProtocol = 12008,
    NoConnection = 12029,
};

/// Sends the fields by POST and drops the reply. Gives 0, an HTTP status of 400 or more, or a `WebError`.
int PostForm(const std::string& address, const std::string& referrer, std::span<const FormField> fields);

}  // namespace orvane::net
