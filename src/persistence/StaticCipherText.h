#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mirewick {

/// Password-based encryption of the save files: the JSON text of a file goes in, an opaque Base64
/// text comes out, and back. Every call draws a fresh salt and IV, so the same content never
/// encrypts to the same text twice.
///
/// Layout of the encrypted text: standard Base64 ("=" padded, no line breaks) of
///   salt (32 bytes) | IV (32 bytes) | Rijndael-256-CBC ciphertext (whole 32-byte blocks),
/// with the key derived by PBKDF2-HMAC-SHA1 (1000 iterations, 32 bytes) from the passphrase and salt,
/// and PKCS#7 padding of 1 to 32 bytes always present.
///
/// The passphrase is always the caller's: the save store passes its configured password.
///
/// Failures are values, not exceptions: `Encrypt` and `Decrypt` return a `Result` that either holds
/// the text or says why there is none, so the caller can report which file it was working on. Only
/// std::bad_alloc can escape. `Decrypt` refuses anything that `Encrypt` did not produce with the
/// same passphrase, as far as that can be told: invalid Base64, too short, a ciphertext that is not
/// whole blocks, bad padding, or a plaintext that is not UTF-8. A wrong passphrase still decrypts
/// to garbage with a valid padding about once in 256 tries; the UTF-8 check rejects nearly all of
/// that garbage, and whatever survives fails the caller's JSON parse.
///
/// Plain texts are UTF-8 without a byte-order mark; a leading byte-order mark in decrypted data is
/// dropped. Whitespace (space, tab, CR, LF) in the encrypted text is ignored on decryption, so a
/// file that picked up a line break still reads.
class StaticCipherText {
public:
    /// Key size in bits; also the size of the salt and of the IV.
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    using Entropy = std::array<std::uint8_t, Keysize / 8>;

    enum class FailureReason {
        None,
        NotBase64,
        TooShort,
        NotWholeBlocks,
        BadPadding,
        NotUtf8,
        RandomSourceFailed,
        KeyDerivationFailed,
    };

    /// The text produced by `Encrypt` or `Decrypt`, or the reason and a readable message.
    class [[nodiscard]] Result {
    public:
        static Result Success(std::string text);
        static Result Failure(FailureReason reason, std::string message);

        bool Ok() const { return _reason == FailureReason::None; }
        explicit operator bool() const { return Ok(); }

        /// The text; throws std::logic_error carrying the message when the call failed, so an
        /// unchecked failure cannot pass for an empty text.
        const std::string& Text() const&;
        std::string Text() &&;

        FailureReason Reason() const { return _reason; }
        /// Empty on success.
        const std::string& Error() const { return _error; }

    private:
        Result(FailureReason reason, std::string text, std::string error);

        FailureReason _reason;
        std::string _text;
        std::string _error;
    };

    /// The salt, IV and key of one encryption, made before its text exists. Deriving the key is
    /// the fixed cost of every encryption; a caller still producing a text can have it done
    /// meanwhile, on another thread. For one text only; the key is wiped on destruction.
    class Keying {
    public:
        /// Draws a fresh salt and IV and derives the key from `passPhrase`.
        explicit Keying(std::string_view passPhrase);
        ~Keying();
        Keying(Keying&& other) noexcept;
        Keying(const Keying&) = delete;
        Keying& operator=(const Keying&) = delete;
        Keying& operator=(Keying&&) = delete;

        /// False when the random source failed; encrypting with it then fails.
        bool Ok() const { return _ok; }

    private:
        friend class StaticCipherText;

        Entropy _salt{};
        Entropy _iv{};
        std::array<std::uint8_t, Keysize / 8> _key{};
        bool _ok = false;
    };

    StaticCipherText() = delete;

    /// Encrypts the UTF-8 `plainText`; refuses text that is not valid UTF-8.
    static Result Encrypt(std::string_view plainText, std::string_view passPhrase);
    /// The same, with the text written into `storage`, whose content is discarded but whose memory
    /// is reused: a caller that encrypts large texts again and again hands back the last result's
    /// text and spares the allocation and first touch of a fresh buffer each time.
    static Result Encrypt(std::string_view plainText, std::string_view passPhrase, std::string storage);
    /// The same with a salt, IV and key made beforehand.
    static Result Encrypt(std::string_view plainText, Keying keying, std::string storage);
    /// Decrypts a text produced by `Encrypt` with the same passphrase.
    static Result Decrypt(std::string_view cipherText, std::string_view passPhrase);

    /// 32 bytes from the system's secure random source; none when that source fails.
    [[nodiscard]] static std::optional<Entropy> Generate256BitsOfRandomEntropy();

private:
    static Result EncryptText(std::string_view plainText, const Keying& keying, std::string storage);
};

}  // namespace Mirewick
