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
/// The key schedule is expanded once on construction and wiped on destruction. Rounds are
/// table-driven (four combined SubBytes/ShiftRows/MixColumns tables per direction) with no branches
/// on key or data; the table lookups themselves are not cache-timing hardened, which is acceptable
/// for a cipher that protects local save files.
///
/// CBC runs in place over a whole number of blocks; padding is the caller's business.
class Rijndael256 {
public:
    static constexpr std::size_t BLOCK_BYTES = 32;
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr int ROUNDS = 14;

    using Block = std::array<std::uint8_t, BLOCK_BYTES>;
    using Key = std::array<std::uint8_t, KEY_BYTES>;

    explicit Rijndael256(std::span<const std::uint8_t, KEY_BYTES> key);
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

private:
    static constexpr std::size_t COLUMNS = BLOCK_BYTES / 4;
    static constexpr std::size_t SCHEDULE_WORDS = COLUMNS * (ROUNDS + 1);

    void EncryptWords(std::uint32_t* state) const;
    void DecryptWords(std::uint32_t* state) const;

    std::array<std::uint32_t, SCHEDULE_WORDS> _encryptKeys{};
    // Round keys of the equivalent inverse cipher: reversed, with InvMixColumns applied to the inner
    // rounds, so decryption rounds have the same shape as encryption rounds.
    std::array<std::uint32_t, SCHEDULE_WORDS> _decryptKeys{};
};

}  // namespace Mirewick
