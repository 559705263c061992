#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Mirewick {

/// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds), the cipher under the
/// save files. AES only covers 128-bit blocks, so no system library offers this variant; it is
/// implemented here from the published algorithm.
///
/// The key schedule is expanded once on construction and wiped on destruction. Two round engines
/// compute the same function:
/// - the AES instructions of x86-64 processors that have them, picked at run time: each 32-byte
///   block is two AES-sized halves, and a byte shuffle before every round turns AES's ShiftRows
///   into the wider Rijndael one, so the rest of the round is exactly an AES round;
/// - portable tables (four combined SubBytes/ShiftRows/MixColumns tables per direction) with no
///   branches on key or data, whose lookups are not cache-timing hardened, which is acceptable for a
///   cipher that protects local save files.
///
/// CBC runs over a whole number of blocks; padding is the caller's business.
class Rijndael256 {
public:
    static constexpr std::size_t BLOCK_BYTES = 32;
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr int ROUNDS = 14;

    using Block = std::array<std::uint8_t, BLOCK_BYTES>;
    using Key = std::array<std::uint8_t, KEY_BYTES>;

    enum class Rounds {
        /// The processor's AES instructions when it has them, the tables otherwise.
        Fastest,
        /// The tables everywhere, to check one engine against the other.
        Portable,
    };

    explicit Rijndael256(std::span<const std::uint8_t, KEY_BYTES> key, Rounds rounds = Rounds::Fastest);
    ~Rijndael256();

    // Copies would leave further key material around to wipe.
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    /// Encrypts one block; `in` and `out` may be the same block.
    void EncryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                      std::span<std::uint8_t, BLOCK_BYTES> out) const;
    /// Decrypts one block; `in` and `out` may be the same block.
    void DecryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                      std::span<std::uint8_t, BLOCK_BYTES> out) const;

    /// CBC-encrypts `data` in place. Throws std::invalid_argument when its size is not a whole
    /// number of blocks.
    void EncryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv, std::span<std::uint8_t> data) const;
    /// CBC-decrypts `data` in place. Throws std::invalid_argument when its size is not a whole
    /// number of blocks.
    void DecryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv, std::span<std::uint8_t> data) const;

    /// CBC-encrypts `in` into `out` of the same size (they may be the same buffer, not otherwise
    /// overlapping), carrying the chain across calls: `chain` holds the IV before the first piece
    /// and the last ciphertext block after each, so a long text can be encrypted piece by piece
    /// without a copy of the whole. Throws std::invalid_argument when the sizes differ or are not a
    /// whole number of blocks.
    void EncryptCbc(std::span<std::uint8_t, BLOCK_BYTES> chain, std::span<const std::uint8_t> in,
                    std::span<std::uint8_t> out) const;

    /// True when this instance runs on the processor's AES instructions.
    bool UsesAesInstructions() const { return _aesInstructions; }

private:
    static constexpr std::size_t COLUMNS = BLOCK_BYTES / 4;
    static constexpr std::size_t SCHEDULE_WORDS = COLUMNS * (ROUNDS + 1);

    void EncryptWords(std::uint32_t* state) const;
    void DecryptWords(std::uint32_t* state) const;

    std::array<std::uint32_t, SCHEDULE_WORDS> _encryptKeys{};
    // Round keys of the equivalent inverse cipher: reversed, with InvMixColumns applied to the inner
    // rounds, so decryption rounds have the same shape as encryption rounds.
    std::array<std::uint32_t, SCHEDULE_WORDS> _decryptKeys{};
    bool _aesInstructions = false;
};

}  // namespace Mirewick
