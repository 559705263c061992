#include "persistence/StaticCipherText.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "persistence/Pbkdf2Sha1.h"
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

// Encryption runs piece by piece from the plain text into a buffer this size and on into the
// Base64 text, so no copy of the whole text is ever made; a multiple of the block, small enough to
// stay in the first-level cache.
constexpr std::size_t PIECE_BYTES = 128 * BLOCK_BYTES;

/// The derived key, wiped when it goes out of scope.
class DerivedKey {
public:
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

    std::array<std::uint8_t, KEY_BYTES> bytes{};
};

void DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t, SALT_BYTES> salt,
               std::span<std::uint8_t, KEY_BYTES> key) {
    const std::span<const std::uint8_t> pass(reinterpret_cast<const std::uint8_t*>(passPhrase.data()),
                                             passPhrase.size());
    Pbkdf2Sha1::Derive(pass, salt, StaticCipherText::DerivationIterations, key);
}

/// True when none of the eight bytes has its top bit set.
bool AllAscii(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
// Returns the offset of the first bad byte, or npos.
std::size_t FindInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Save texts are nearly all ASCII: pass over sixteen such bytes at a time.
        while (size - i >= 16 && AllAscii(bytes + i) && AllAscii(bytes + i + 8)) {
            i += 16;
        }
        if (i == size) {
            break;
        }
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

constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 12 bits of input are two characters of output; one lookup gives both.
using CharPair = std::array<char, 2>;

constexpr std::array<CharPair, 4096> MakeBase64Pairs() {
    std::array<CharPair, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {BASE64_ALPHABET[i >> 6], BASE64_ALPHABET[i & 63]};
    }
    return pairs;
}

constexpr std::array<CharPair, 4096> BASE64_PAIRS = MakeBase64Pairs();

constexpr std::size_t Base64Length(std::size_t bytes) {
    return 4 * ((bytes + 2) / 3);
}

#if defined(__x86_64__) || defined(__i386__)
#define MIREWICK_BASE64_SSSE3 1

bool HasSsse3() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

// Twelve bytes become sixteen characters per step: a byte shuffle puts each group of three bytes
// (a, b, c) into a 32-bit lane as b, a, c, b, two multiplies move the four 6-bit fields into the
// four bytes of the lane, and a 16-entry table gives the offset from each field to its character
// (A-Z, a-z, 0-9, +, / are four runs and two singles). Reads sixteen bytes per step, so it stops
// while at least that many are left and returns how many it consumed.
[[gnu::target("ssse3")]] std::size_t EncodeBase64Ssse3(const std::uint8_t* in, std::size_t size, char* out) {
    const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m128i firstAndThird = _mm_set1_epi32(0x0fc0fc00);
    const __m128i firstAndThirdShift = _mm_set1_epi32(0x04000040);
    const __m128i secondAndFourth = _mm_set1_epi32(0x003f03f0);
    const __m128i secondAndFourthShift = _mm_set1_epi32(0x01000010);
    const __m128i offsets = _mm_setr_epi8(71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0);
    std::size_t i = 0;
    for (; size - i >= 16; i += 12, out += 16) {
        const __m128i lanes =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), spread);
        const __m128i fields =
            _mm_or_si128(_mm_mulhi_epu16(_mm_and_si128(lanes, firstAndThird), firstAndThirdShift),
                         _mm_mullo_epi16(_mm_and_si128(lanes, secondAndFourth), secondAndFourthShift));
        // 0 for a-z, 1 to 10 for digits, 11 and 12 for + and /, 13 for A-Z.
        __m128i run = _mm_subs_epu8(fields, _mm_set1_epi8(51));
        run = _mm_or_si128(run, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), fields), _mm_set1_epi8(13)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_add_epi8(fields, _mm_shuffle_epi8(offsets, run)));
    }
    return i;
}
#endif

/// Standard Base64 written into a buffer of the exact final size, fed in pieces of any length:
/// up to two bytes wait for the next piece so the groups of three run across piece boundaries.
class Base64Writer {
public:
    explicit Base64Writer(char* out) : _out(out) {}

    void Append(std::span<const std::uint8_t> bytes) {
        if (_waiting > 0) {
            while (_waiting < 3 && !bytes.empty()) {
                _wait[_waiting++] = bytes.front();
                bytes = bytes.subspan(1);
            }
            if (_waiting < 3) {
                return;
            }
            EncodeGroups(_wait.data(), 3);
            _waiting = 0;
        }
        const std::size_t whole = bytes.size() - bytes.size() % 3;
        EncodeGroups(bytes.data(), whole);
        for (std::size_t i = whole; i < bytes.size(); ++i) {
            _wait[_waiting++] = bytes[i];
        }
    }

    /// Writes the last, "="-padded group; returns the end of the text.
    char* Finish() {
        if (_waiting > 0) {
            const std::uint32_t b0 = _wait[0];
            const std::uint32_t b1 = _waiting > 1 ? _wait[1] : 0;
            _out[0] = BASE64_ALPHABET[b0 >> 2];
            _out[1] = BASE64_ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
            _out[2] = _waiting > 1 ? BASE64_ALPHABET[(b1 & 15) << 2] : '=';
            _out[3] = '=';
            _out += 4;
            _waiting = 0;
        }
        return _out;
    }

private:
    // `size` is a multiple of three.
    void EncodeGroups(const std::uint8_t* in, std::size_t size) {
        char* out = _out;
        std::size_t i = 0;
#ifdef MIREWICK_BASE64_SSSE3
        if (HasSsse3()) {
            i = EncodeBase64Ssse3(in, size, out);
            out += i / 3 * 4;
        }
#endif
        // Two groups per step from one eight-byte load; the last two bytes of the load belong to
        // the next step.
        for (; size - i >= 8; i += 6, out += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            if constexpr (std::endian::native == std::endian::little) {
                word = __builtin_bswap64(word);
            }
            std::memcpy(out, BASE64_PAIRS[(word >> 52) & 0xfff].data(), 2);
            std::memcpy(out + 2, BASE64_PAIRS[(word >> 40) & 0xfff].data(), 2);
            std::memcpy(out + 4, BASE64_PAIRS[(word >> 28) & 0xfff].data(), 2);
            std::memcpy(out + 6, BASE64_PAIRS[(word >> 16) & 0xfff].data(), 2);
        }
        for (; i < size; i += 3, out += 4) {
            const std::uint32_t group =
                (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
            std::memcpy(out, BASE64_PAIRS[group >> 12].data(), 2);
            std::memcpy(out + 2, BASE64_PAIRS[group & 0xfff].data(), 2);
        }
        _out = out;
    }

    char* _out;
    std::array<std::uint8_t, 3> _wait{};
    std::size_t _waiting = 0;
};

// Values of the Base64 characters; the rest are classes.
constexpr std::uint8_t INVALID = 0xff;
constexpr std::uint8_t PAD = 0xfe;
constexpr std::uint8_t WHITESPACE = 0xfd;

constexpr std::array<std::uint8_t, 256> MakeBase64Values() {
    std::array<std::uint8_t, 256> values{};
    for (auto& v : values) {
        v = INVALID;
    }
    for (std::uint8_t i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(BASE64_ALPHABET[i])] = i;
    }
    values['='] = PAD;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) {
        values[c] = WHITESPACE;
    }
    return values;
}

constexpr std::array<std::uint8_t, 256> BASE64_VALUES = MakeBase64Values();

std::uint8_t ValueOf(char c) {
    return BASE64_VALUES[static_cast<unsigned char>(c)];
}

/// Decodes groups of four alphabet characters while they last; returns the characters used.
std::size_t DecodeWholeGroups(std::string_view text, std::uint8_t*& out) {
    std::size_t i = 0;
    for (; text.size() - i >= 4; i += 4) {
        const std::uint32_t a = ValueOf(text[i]);
        const std::uint32_t b = ValueOf(text[i + 1]);
        const std::uint32_t c = ValueOf(text[i + 2]);
        const std::uint32_t d = ValueOf(text[i + 3]);
        if ((a | b | c | d) >= 64) {
            break;
        }
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
        out += 3;
    }
    return i;
}

// Strict Base64: the standard alphabet, whole groups of four, and "=" only as one or two final
// characters; whitespace anywhere is skipped. Files this game wrote are whole groups from the first
// character to the padding, which the first pass decodes; the rest is checked character by
// character.
bool DecodeBase64(std::string_view text, Bytes& out, std::string& error) {
    out.resize(text.size() / 4 * 3);
    std::uint8_t* write = out.data();
    const std::size_t clean = DecodeWholeGroups(text, write);
    const std::string_view rest = text.substr(clean);

    bool hasWhitespace = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::uint8_t value = ValueOf(rest[i]);
        if (value == INVALID) {
            error = "character " +
                    std::to_string(static_cast<unsigned>(static_cast<unsigned char>(rest[i]))) +
                    " at offset " + std::to_string(clean + i) + " is not in the Base64 alphabet";
            return false;
        }
        hasWhitespace |= value == WHITESPACE;
    }
    std::string withoutWhitespace;
    if (hasWhitespace) {
        withoutWhitespace.reserve(rest.size());
        for (char c : rest) {
            if (ValueOf(c) != WHITESPACE) {
                withoutWhitespace.push_back(c);
            }
        }
    }
    const std::string_view compact = hasWhitespace ? std::string_view(withoutWhitespace) : rest;

    if (compact.size() % 4 != 0) {
        error = std::to_string(clean + compact.size()) +
                " Base64 characters are not a whole number of 4-character groups";
        return false;
    }
    const std::size_t firstPad = compact.find('=');
    const std::size_t padding = firstPad == std::string_view::npos ? 0 : compact.size() - firstPad;
    if (padding > 2 || (padding > 0 && compact.find_first_not_of('=', firstPad) != std::string_view::npos)) {
        error = "'=' padding is misplaced";
        return false;
    }

    // Only whole groups are left, the last one perhaps padded; the bits a padded group leaves over
    // are ignored.
    const std::string_view letters = compact.substr(0, compact.size() - padding);
    const std::size_t whole = letters.size() - letters.size() % 4;
    if (DecodeWholeGroups(letters.substr(0, whole), write) != whole) {
        error = "unexpected character in the Base64 text";
        return false;
    }
    if (padding > 0) {
        const std::uint32_t a = ValueOf(letters[whole]);
        const std::uint32_t b = ValueOf(letters[whole + 1]);
        *write++ = static_cast<std::uint8_t>((a << 2) | (b >> 4));
        if (padding == 1) {
            const std::uint32_t c = ValueOf(letters[whole + 2]);
            *write++ = static_cast<std::uint8_t>((b << 4) | (c >> 2));
        }
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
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
    return Encrypt(plainText, passPhrase, std::string());
}

StaticCipherText::Keying::Keying(std::string_view passPhrase) {
    const std::optional<Entropy> salt = Generate256BitsOfRandomEntropy();
    const std::optional<Entropy> iv = Generate256BitsOfRandomEntropy();
    if (!salt || !iv) {
        return;
    }
    _salt = *salt;
    _iv = *iv;
    DeriveKey(passPhrase, _salt, _key);
    _ok = true;
}

StaticCipherText::Keying::Keying(Keying&& other) noexcept
    : _salt(other._salt), _iv(other._iv), _key(other._key), _ok(other._ok) {
    OPENSSL_cleanse(other._key.data(), other._key.size());
    other._ok = false;
}

StaticCipherText::Keying::~Keying() {
    OPENSSL_cleanse(_key.data(), _key.size());
}

StaticCipherText::Result StaticCipherText::Encrypt(std::string_view plainText, std::string_view passPhrase,
                                                   std::string storage) {
    // Decrypt refuses what is not UTF-8, so encrypting it would write a file that cannot be read.
    if (const std::size_t bad = FindInvalidUtf8(plainText); bad != std::string_view::npos) {
        return Result::Failure(Reason::NotUtf8,
                               "plain text is not valid UTF-8 at byte " + std::to_string(bad));
    }
    return EncryptText(plainText, Keying(passPhrase), std::move(storage));
}

StaticCipherText::Result StaticCipherText::Encrypt(std::string_view plainText, Keying keying,
                                                   std::string storage) {
    if (const std::size_t bad = FindInvalidUtf8(plainText); bad != std::string_view::npos) {
        return Result::Failure(Reason::NotUtf8,
                               "plain text is not valid UTF-8 at byte " + std::to_string(bad));
    }
    return EncryptText(plainText, keying, std::move(storage));
}

StaticCipherText::Result StaticCipherText::EncryptText(std::string_view plainText, const Keying& keying,
                                                       std::string storage) {
    if (!keying.Ok()) {
        return Result::Failure(Reason::RandomSourceFailed, "the secure random source failed");
    }
    const Rijndael256 cipher(keying._key);

    // PKCS#7 always pads, so a text that fills whole blocks still gains a block.
    const std::size_t whole = plainText.size() - plainText.size() % BLOCK_BYTES;
    const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(plainText.data()),
                                              plainText.size());
    // Every character is written below; only growth beyond the reused size is zeroed first.
    std::string text = std::move(storage);
    text.resize(Base64Length(HEADER_BYTES + whole + BLOCK_BYTES));
    Base64Writer writer(text.data());
    writer.Append(keying._salt);
    writer.Append(keying._iv);

    Rijndael256::Block chain = keying._iv;
    alignas(64) std::array<std::uint8_t, PIECE_BYTES> piece;
    for (std::size_t offset = 0; offset < whole; offset += PIECE_BYTES) {
        const std::span<std::uint8_t> out = std::span(piece).first(std::min(PIECE_BYTES, whole - offset));
        cipher.EncryptCbc(chain, plain.subspan(offset, out.size()), out);
        writer.Append(out);
    }
    Rijndael256::Block last;
    const std::size_t tail = plainText.size() - whole;
    std::copy(plain.begin() + static_cast<std::ptrdiff_t>(whole), plain.end(), last.begin());
    std::fill(last.begin() + static_cast<std::ptrdiff_t>(tail), last.end(),
              static_cast<std::uint8_t>(BLOCK_BYTES - tail));
    cipher.EncryptCbc(chain, last, last);
    writer.Append(last);
    if (writer.Finish() != text.data() + text.size()) {
        throw std::logic_error("the Base64 text of the save came out at the wrong length");
    }
    return Result::Success(std::move(text));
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
    DeriveKey(passPhrase, salt, key.bytes);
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
