/*
 * Turns text into a marked, printable form and back. That form is the mark, then base64 of a
 * 24-byte tag followed by the enciphered text. Scrambling hashes the plain text into the tag and
 * enciphers under it; descrambling splits the tag off, deciphers with it and hashes the result
 * again to compare. Both take their keys from one registry setting.
 */
#include "platform/Scramble.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include <sodium.h>

#include "platform/Registry.h"
#include "platform/Trace.h"

// The construction is a synthetic IV: a keyed hash of the text both authenticates it and serves as the nonce of the
// stream cipher. That is what makes it safe to be deterministic.
namespace orvane {
namespace {

constexpr std::string_view Mark = "$orv1$";
constexpr int Alphabet = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

using Bytes = std::vector<unsigned char>;
using Tag = std::array<unsigned char, crypto_stream_xchacha20_NONCEBYTES>;

}  // namespace

class Descrambler::Cipher {
public:
    Cipher() {
        // Runs once per process; libsodium answers 1 when it was already initialised, which counts
        // as ready.
        static const bool ready = sodium_init() >= 0;
        Verify(ready);
        const std::string setting = ProductKey(Hive::Machine).GetString(ScrambleKeyValue);
        const Bytes secret(setting.begin(), setting.end());
        // One 64-byte hash of a setting of any length gives two keys: the first 32 bytes for the
        // tag, the last 32 for the cipher.
        crypto_generichash(keys_.data(), keys_.size(), secret.data(), secret.size(), nullptr, 0);
    }

    Tag TagOf(std::span<const unsigned char> text) const {
        Tag tag;
        crypto_generichash(tag.data(), tag.size(), text.data(), text.size(), keys_.data(), crypto_generichash_KEYBYTES);
        return tag;
    }

    /// Enciphers and deciphers alike.
    void Apply(const Tag& tag, std::span<unsigned char> text) const {
        crypto_stream_xchacha20_xor(text.data(), text.data(), text.size(), tag.data(),
                                    keys_.data() + crypto_generichash_KEYBYTES);
    }

private:
    std::array<unsigned char, crypto_generichash_KEYBYTES + crypto_stream_xchacha20_KEYBYTES> keys_{};
};

namespace {

using Cipher = Descrambler::Cipher;

std::string Encode(const Bytes& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), Alphabet), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), Alphabet);
    // The encoded length counts a terminating zero, which is dropped here.
    text.pop_back();
    return text;
}

/// No bytes when the text is not in the alphabet.
Bytes Decode(std::string_view text) {
    Bytes bytes(text.size() + 1);
    std::size_t size = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, nullptr, Alphabet) != 0)
        return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace

std::string EncriptStr(std::string_view text) {
    if (text.empty()) return {};
    const Cipher cipher;
    Bytes bytes(text.begin(), text.end());
    const Tag tag = cipher.TagOf(bytes);
    // Overwrites the text in place, so the tag must be taken before.
    cipher.Apply(tag, bytes);
    // A 5-byte text becomes 29 bytes here, 39 characters in base64 and 45 with the mark.
    bytes.insert(bytes.begin(), tag.begin(), tag.end());
    return std::string(Mark) + Encode(bytes);
}

std::optional<std::string> DescriptStr(std::string_view stored) {
    return Descrambler()(stored);
}

Descrambler::Descrambler() = default;
Descrambler::~Descrambler() = default;

std::optional<std::string> Descrambler::operator()(std::string_view stored) {
    if (!IsScrambled(stored)) return std::string(stored);
    Bytes bytes = Decode(stored.substr(Mark.size()));
    Tag tag;
    // Also catches the empty result of a failed decoding. A bare tag is refused, as empty text is
    // never scrambled.
    if (bytes.size() <= tag.size()) return std::nullopt;
    std::copy_n(bytes.begin(), tag.size(), tag.begin());

    if (!cipher_) cipher_ = std::make_unique<Cipher>();
    const auto text = std::span(bytes).subspan(tag.size());
    cipher_->Apply(tag, text);
    // The tag covers the plain text, so it can be checked only after deciphering.
    if (sodium_memcmp(cipher_->TagOf(text).data(), tag.data(), tag.size()) != 0) return std::nullopt;
    return std::string(text.begin(), text.end());
}

bool IsScrambled(std::string_view stored) {
    return stored.starts_with(Mark);
}

}  // namespace orvane
