/*
 * Turns test data between hex, Base64 and raw bytes, pads it to 32-byte blocks and encrypts or
 * decrypts it with libmcrypt. Bytes is the common form that the helpers pass between them. The
 * free functions keep no state, and those that can meet malformed input throw
 * std::invalid_argument. The mcrypt class exists only where MIREWICK_HAVE_MCRYPT is defined, so
 * code that uses it needs the same guard.
 */
#pragma once

// Helpers shared by the cipher tests. They are written independently of the production code (own
// Base64 decoder, libmcrypt as the reference Rijndael-256) so the tests do not check the code
// against itself.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef MIREWICK_HAVE_MCRYPT
#include <mcrypt.h>
#endif

namespace Mirewick::CipherTestSupport {

using Bytes = std::vector<std::uint8_t>;

// Two digits make one byte, so "4b" becomes 4 << 4 | 11 = 75. Only lower-case digits are accepted,
// matching what ToHex() writes, and an empty text gives no bytes.
inline Bytes FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("odd hex length");
    }
    auto nibble = [](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9') {
            return static_cast<std::uint8_t>(c - '0');
        }
        if (c >= 'a' && c <= 'f') {
            return static_cast<std::uint8_t>(c - 'a' + 10);
        }
        throw std::invalid_argument("bad hex digit");
    };
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex.push_back(DIGITS[b >> 4]);
        hex.push_back(DIGITS[b & 15]);
    }
    return hex;
}

// The length is checked first because copying a longer span would run past the fixed array, and a
// shorter one would leave zeros at its end.
inline std::array<std::uint8_t, 32> Array32(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 32) {
        throw std::invalid_argument("expected 32 bytes");
    }
    std::array<std::uint8_t, 32> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// Each added byte holds the number of bytes added: 5 bytes gain 27 bytes of value 27. Data already
// a multiple of 32 long, even empty data, gains a whole block of 32s, so the last byte can always
// be read as the padding length.
inline Bytes Pkcs7Pad(Bytes data) {
    const std::size_t padding = 32 - data.size() % 32;
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    return data;
}

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// Plain RFC 4648 decoder for well-formed input, to look inside encrypted texts.
inline Bytes DecodeBase64(std::string_view text) {
    static constexpr std::string_view ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    // Collects 6 bits per character and gives out a byte once 8 are there. For "TQ==" the values
    // 19 and 16 make 1232 with 12 bits; shifting right by 4 gives 77, the letter M, and the 4 bits
    // left over are dropped.
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // Decoding ends at the first padding sign, and what follows it is not looked at.
        if (c == '=') {
            break;
        }
        const std::size_t value = ALPHABET.find(c);
        if (value == std::string_view::npos) {
            throw std::invalid_argument("not Base64");
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    return out;
}

inline std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += {ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], ALPHABET[(v >> 6) & 63], ALPHABET[v & 63]};
    }
    // One byte left over gives two characters and two padding signs: 77 becomes "TQ==". Two bytes
    // left over give three characters and one sign.
    if (bytes.size() - i == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out += {ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], '=', '='};
    } else if (bytes.size() - i == 2) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += {ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], ALPHABET[(v >> 6) & 63], '='};
    }
    return out;
}

#ifdef MIREWICK_HAVE_MCRYPT
/// libmcrypt's "rijndael-256" in CBC mode, opened and closed around each call. mcrypt does not pad.
class McryptRijndael256 {
public:
    McryptRijndael256()
        : _module(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"),
                                     nullptr)) {
        // Throwing from the constructor means the destructor does not run, so a failed handle is
        // never closed.
        if (_module == MCRYPT_FAILED) {
            throw std::runtime_error("libmcrypt has no rijndael-256");
        }
    }
    ~McryptRijndael256() { mcrypt_module_close(_module); }
    // A copy would hold the same handle and close it a second time.
    McryptRijndael256(const McryptRijndael256&) = delete;
    McryptRijndael256& operator=(const McryptRijndael256&) = delete;

    Bytes Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, Bytes data) {
        Run(key, iv, data, false);
        return data;
    }
    Bytes Decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, Bytes data) {
        Run(key, iv, data, true);
        return data;
    }

private:
    // Works in place on data, which must be whole 32-byte blocks; Pkcs7Pad() produces such
    // lengths. The key and IV are copied because mcrypt takes them through non-const pointers.
    void Run(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, Bytes& data, bool decrypt) {
        Bytes keyCopy(key.begin(), key.end());
        Bytes ivCopy(iv.begin(), iv.end());
        if (mcrypt_generic_init(_module, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) <
            0) {
            throw std::runtime_error("mcrypt_generic_init failed");
        }
        const int rc = data.empty() ? 0
                       : decrypt    ? mdecrypt_generic(_module, data.data(), static_cast<int>(data.size()))
                                    : mcrypt_generic(_module, data.data(), static_cast<int>(data.size()));
        // Comes before the result is checked, so that the module is released from this key even
        // when the call failed and can be set up again by the next one.
        mcrypt_generic_deinit(_module);
        if (rc != 0) {
            throw std::runtime_error("mcrypt refused the data");
        }
    }

    MCRYPT _module;
};
#endif

}  // namespace Mirewick::CipherTestSupport
