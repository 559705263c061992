#include "persistence/StaticCipherText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "persistence/Rijndael256.h"

namespace Mirewick {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Reason = StaticCipherText::FailureReason;

constexpr std::size_t SALT_BYTES = StaticCipherText::Keysize / 8;
constexpr std::size_t IV_BYTES = StaticCipherText::Keysize / 8;
constexpr std::size_t KEY_BYTES = StaticCipherText::Keysize / 8;
constexpr std::size_t BLOCK_BYTES = Rijndael256::BLOCK_BYTES;
constexpr std::size_t HEADER_BYTES = SALT_BYTES + IV_BYTES;
constexpr std::size_t MIN_DECODED_BYTES = HEADER_BYTES + BLOCK_BYTES;
constexpr unsigned char BYTE_ORDER_MARK[] = {0xef, 0xbb, 0xbf};

static_assert(KEY_BYTES == Rijndael256::KEY_BYTES && IV_BYTES == BLOCK_BYTES);

// OpenSSL's block coders take int lengths; whole Base64 quanta per call keep every call well below
// that limit and let the pieces join without padding in between.
constexpr std::size_t BASE64_CHUNK_BYTES = 3 * 65536;
constexpr std::size_t BASE64_CHUNK_CHARS = 4 * 65536;

/// The derived key, wiped when it goes out of scope.
class DerivedKey {
public:
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

    std::array<std::uint8_t, KEY_BYTES> bytes{};
};

bool DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t, SALT_BYTES> salt, DerivedKey& key) {
    if (passPhrase.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const char* pass = passPhrase.empty() ? "" : passPhrase.data();
    return PKCS5_PBKDF2_HMAC_SHA1(pass, static_cast<int>(passPhrase.size()), salt.data(),
                                  static_cast<int>(salt.size()), StaticCipherText::DerivationIterations,
                                  static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
// Returns the offset of the first bad byte, or npos.
std::size_t FindInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;  // allowed range of the second byte
        unsigned char high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : low;
            high = lead == 0xed ? 0x9f : high;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : low;
            high = lead == 0xf4 ? 0x8f : high;
        } else {
            return i;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) {
            return i;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) {
                return i;
            }
        }
        i += length;
    }
    return std::string_view::npos;
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    const std::size_t encodedSize = 4 * ((bytes.size() + 2) / 3);
    // EVP_EncodeBlock writes a terminating NUL after each piece.
    std::string text(encodedSize + 1, '\0');
    auto* out = reinterpret_cast<unsigned char*>(text.data());
    for (std::size_t offset = 0; offset < bytes.size(); offset += BASE64_CHUNK_BYTES) {
        const std::size_t piece = std::min(BASE64_CHUNK_BYTES, bytes.size() - offset);
        out += EVP_EncodeBlock(out, bytes.data() + offset, static_cast<int>(piece));
    }
    text.resize(encodedSize);
    return text;
}

enum class Base64Class : std::uint8_t { Invalid, Letter, Pad, Whitespace };

constexpr std::array<Base64Class, 256> MakeBase64Classes() {
    std::array<Base64Class, 256> classes{};
    for (unsigned c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/';
        const bool whitespace = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        classes[c] = letter       ? Base64Class::Letter
                     : c == '='   ? Base64Class::Pad
                     : whitespace ? Base64Class::Whitespace
                                  : Base64Class::Invalid;
    }
    return classes;
}

constexpr std::array<Base64Class, 256> BASE64_CLASSES = MakeBase64Classes();

Base64Class ClassOf(char c) {
    return BASE64_CLASSES[static_cast<unsigned char>(c)];
}

// EVP_DecodeBlock alone is far too lenient: it accepts "=" anywhere, skips some characters and
// counts padding as data. The text is checked here first, so OpenSSL only ever sees canonical
// quanta, and the padding is taken off the length afterwards.
bool DecodeBase64(std::string_view text, Bytes& out, std::string& error) {
    bool hasWhitespace = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Base64Class type = ClassOf(text[i]);
        if (type == Base64Class::Invalid) {
            error = "character " +
                    std::to_string(static_cast<unsigned>(static_cast<unsigned char>(text[i]))) +
                    " at offset " + std::to_string(i) + " is not in the Base64 alphabet";
            return false;
        }
        hasWhitespace |= type == Base64Class::Whitespace;
    }
    std::string withoutWhitespace;
    if (hasWhitespace) {
        withoutWhitespace.reserve(text.size());
        for (char c : text) {
            if (ClassOf(c) != Base64Class::Whitespace) {
                withoutWhitespace.push_back(c);
            }
        }
    }
    const std::string_view compact = hasWhitespace ? std::string_view(withoutWhitespace) : text;

    if (compact.size() % 4 != 0) {
        error = std::to_string(compact.size()) +
                " Base64 characters are not a whole number of 4-character groups";
        return false;
    }
    const std::size_t firstPad = compact.find('=');
    const std::size_t padding = firstPad == std::string_view::npos ? 0 : compact.size() - firstPad;
    if (padding > 2 || (padding > 0 && compact.find_first_not_of('=', firstPad) != std::string_view::npos)) {
        error = "'=' padding is misplaced";
        return false;
    }

    out.assign(compact.size() / 4 * 3, 0);
    const auto* in = reinterpret_cast<const unsigned char*>(compact.data());
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < compact.size(); offset += BASE64_CHUNK_CHARS) {
        const std::size_t piece = std::min(BASE64_CHUNK_CHARS, compact.size() - offset);
        const int decoded = EVP_DecodeBlock(out.data() + written, in + offset, static_cast<int>(piece));
        if (decoded < 0) {
            error = "the Base64 decoder refused the text";
            return false;
        }
        written += static_cast<std::size_t>(decoded);
    }
    out.resize(written - padding);
    return true;
}

// Checks the PKCS#7 padding of the last block without branching on its bytes, and returns the
// number of padding bytes, or 0 when the padding is not valid.
std::size_t CheckPadding(std::span<const std::uint8_t> body) {
    const std::uint8_t* last = body.data() + body.size() - BLOCK_BYTES;
    const unsigned padding = last[BLOCK_BYTES - 1];
    unsigned bad = static_cast<unsigned>(padding == 0) | static_cast<unsigned>(padding > BLOCK_BYTES);
    for (unsigned i = 0; i < BLOCK_BYTES; ++i) {
        const unsigned inPadding = 0u - static_cast<unsigned>(i < padding);
        bad |= inPadding & (last[BLOCK_BYTES - 1 - i] ^ padding);
    }
    return bad == 0 ? padding : 0;
}

}  // namespace

StaticCipherText::Result::Result(FailureReason reason, std::string text, std::string error)
    : _reason(reason), _text(std::move(text)), _error(std::move(error)) {}

StaticCipherText::Result StaticCipherText::Result::Success(std::string text) {
    return Result(FailureReason::None, std::move(text), {});
}

StaticCipherText::Result StaticCipherText::Result::Failure(FailureReason reason, std::string message) {
    if (reason == FailureReason::None) {
        throw std::invalid_argument("a cipher failure needs a reason");
    }
    return Result(reason, {}, std::move(message));
}

const std::string& StaticCipherText::Result::Text() const& {
    if (!Ok()) {
        throw std::logic_error("no text in a failed cipher result: " + _error);
    }
    return _text;
}

std::string StaticCipherText::Result::Text() && {
    if (!Ok()) {
        throw std::logic_error("no text in a failed cipher result: " + _error);
    }
    return std::move(_text);
}

std::optional<StaticCipherText::Entropy> StaticCipherText::Generate256BitsOfRandomEntropy() {
    Entropy entropy{};
    if (RAND_bytes(entropy.data(), static_cast<int>(entropy.size())) != 1) {
        return std::nullopt;
    }
    return entropy;
}

StaticCipherText::Result StaticCipherText::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    // Decrypt refuses what is not UTF-8, so encrypting it would write a file that cannot be read.
    if (const std::size_t bad = FindInvalidUtf8(plainText); bad != std::string_view::npos) {
        return Result::Failure(Reason::NotUtf8,
                               "plain text is not valid UTF-8 at byte " + std::to_string(bad));
    }
    const std::optional<Entropy> salt = Generate256BitsOfRandomEntropy();
    const std::optional<Entropy> iv = Generate256BitsOfRandomEntropy();
    if (!salt || !iv) {
        return Result::Failure(Reason::RandomSourceFailed, "the secure random source failed");
    }
    DerivedKey key;
    if (!DeriveKey(passPhrase, *salt, key)) {
        return Result::Failure(Reason::KeyDerivationFailed, "the key derivation failed");
    }
    const Rijndael256 cipher(key.bytes);

    // PKCS#7 always pads, so a text that fills whole blocks still gains a block.
    const std::size_t padding = BLOCK_BYTES - plainText.size() % BLOCK_BYTES;
    Bytes bytes(HEADER_BYTES + plainText.size() + padding);
    std::memcpy(bytes.data(), salt->data(), SALT_BYTES);
    std::memcpy(bytes.data() + SALT_BYTES, iv->data(), IV_BYTES);
    if (!plainText.empty()) {
        std::memcpy(bytes.data() + HEADER_BYTES, plainText.data(), plainText.size());
    }
    std::memset(bytes.data() + HEADER_BYTES + plainText.size(), static_cast<int>(padding), padding);

    cipher.EncryptCbc(*iv, std::span(bytes).subspan(HEADER_BYTES));
    return Result::Success(EncodeBase64(bytes));
}

StaticCipherText::Result StaticCipherText::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    Bytes bytes;
    if (std::string error; !DecodeBase64(cipherText, bytes, error)) {
        return Result::Failure(Reason::NotBase64, "cipher text is not valid Base64: " + error);
    }
    if (bytes.size() < MIN_DECODED_BYTES) {
        return Result::Failure(Reason::TooShort, "cipher text holds " + std::to_string(bytes.size()) +
                                                     " bytes, fewer than the " +
                                                     std::to_string(MIN_DECODED_BYTES) +
                                                     " of salt, IV and one block");
    }
    const std::size_t bodyBytes = bytes.size() - HEADER_BYTES;
    if (bodyBytes % BLOCK_BYTES != 0) {
        return Result::Failure(Reason::NotWholeBlocks, "ciphertext of " + std::to_string(bodyBytes) +
                                                           " bytes is not a whole number of " +
                                                           std::to_string(BLOCK_BYTES) + "-byte blocks");
    }

    const std::span<const std::uint8_t, SALT_BYTES> salt(bytes.data(), SALT_BYTES);
    const std::span<const std::uint8_t, IV_BYTES> iv(bytes.data() + SALT_BYTES, IV_BYTES);
    DerivedKey key;
    if (!DeriveKey(passPhrase, salt, key)) {
        return Result::Failure(Reason::KeyDerivationFailed, "the key derivation failed");
    }
    const Rijndael256 cipher(key.bytes);
    const std::span<std::uint8_t> body = std::span(bytes).subspan(HEADER_BYTES);
    cipher.DecryptCbc(iv, body);

    // Every padding byte is checked, not only the last: with a wrong passphrase the last byte alone
    // looks valid far too often.
    const std::size_t padding = CheckPadding(body);
    if (padding == 0) {
        return Result::Failure(Reason::BadPadding, "padding check failed: wrong passphrase or damaged data");
    }
    std::string plain(reinterpret_cast<const char*>(body.data()), body.size() - padding);

    // A wrong key that passes the padding check leaves random bytes, which are all but never UTF-8.
    if (const std::size_t bad = FindInvalidUtf8(plain); bad != std::string_view::npos) {
        return Result::Failure(Reason::NotUtf8, "decrypted data is not valid UTF-8 at byte " +
                                                    std::to_string(bad) +
                                                    ": wrong passphrase or damaged data");
    }
    if (plain.size() >= sizeof(BYTE_ORDER_MARK) &&
        std::memcmp(plain.data(), BYTE_ORDER_MARK, sizeof(BYTE_ORDER_MARK)) == 0) {
        plain.erase(0, sizeof(BYTE_ORDER_MARK));
    }
    return Result::Success(std::move(plain));
}

}  // namespace Mirewick
