#include "persistence/Rijndael256.h"

#include <openssl/crypto.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace Mirewick {
namespace {

// Field arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1; only used to build the tables below at
// compile time, so the branches here never see key or data.
constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x >> 7) * 0x1b));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t Inverse(std::uint8_t a) {
    // a^254 is the multiplicative inverse, and maps 0 to 0 as the S-box needs.
    std::uint8_t result = 1;
    std::uint8_t base = a;
    for (unsigned exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = Multiply(result, base);
        }
        base = Multiply(base, base);
    }
    return result;
}

constexpr std::uint8_t RotateByte(std::uint8_t x, int shift) {
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

constexpr std::array<std::uint8_t, 256> MakeSbox() {
    std::array<std::uint8_t, 256> sbox{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        sbox[x] = static_cast<std::uint8_t>(b ^ RotateByte(b, 1) ^ RotateByte(b, 2) ^ RotateByte(b, 3) ^
                                            RotateByte(b, 4) ^ 0x63);
    }
    return sbox;
}

constexpr std::array<std::uint8_t, 256> MakeInverseSbox(const std::array<std::uint8_t, 256>& sbox) {
    std::array<std::uint8_t, 256> inverse{};
    for (unsigned x = 0; x < 256; ++x) {
        inverse[sbox[x]] = static_cast<std::uint8_t>(x);
    }
    return inverse;
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int shift) {
    return shift == 0 ? x : (x << shift) | (x >> (32 - shift));
}

constexpr std::uint32_t PackColumn(std::uint8_t row0, std::uint8_t row1, std::uint8_t row2,
                                   std::uint8_t row3) {
    return std::uint32_t{row0} | (std::uint32_t{row1} << 8) | (std::uint32_t{row2} << 16) |
           (std::uint32_t{row3} << 24);
}

using Table = std::array<std::uint32_t, 256>;

// State columns are packed little-endian: row 0 in the low byte. An input byte in row r contributes
// column r of the (Inv)MixColumns matrix, which is column 0 rotated by r bytes.
constexpr Table MakeEncryptTable(const std::array<std::uint8_t, 256>& sbox, int row) {
    Table table{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = sbox[x];
        table[x] = RotateLeft(PackColumn(Multiply(s, 2), s, s, Multiply(s, 3)), 8 * row);
    }
    return table;
}

constexpr Table MakeDecryptTable(const std::array<std::uint8_t, 256>& inverseSbox, int row) {
    Table table{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = inverseSbox[x];
        table[x] = RotateLeft(PackColumn(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11)),
                              8 * row);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> SBOX = MakeSbox();
constexpr std::array<std::uint8_t, 256> INVERSE_SBOX = MakeInverseSbox(SBOX);
constexpr Table TE0 = MakeEncryptTable(SBOX, 0);
constexpr Table TE1 = MakeEncryptTable(SBOX, 1);
constexpr Table TE2 = MakeEncryptTable(SBOX, 2);
constexpr Table TE3 = MakeEncryptTable(SBOX, 3);
constexpr Table TD0 = MakeDecryptTable(INVERSE_SBOX, 0);
constexpr Table TD1 = MakeDecryptTable(INVERSE_SBOX, 1);
constexpr Table TD2 = MakeDecryptTable(INVERSE_SBOX, 2);
constexpr Table TD3 = MakeDecryptTable(INVERSE_SBOX, 3);

static_assert(SBOX[0x00] == 0x63 && SBOX[0x01] == 0x7c && SBOX[0x53] == 0xed && SBOX[0xff] == 0x16);
static_assert(INVERSE_SBOX[0x63] == 0x00 && INVERSE_SBOX[0x16] == 0xff);

constexpr std::size_t NB = 8;

// ShiftRows offsets of rows 1, 2 and 3 for an eight-column block.
constexpr std::size_t SHIFT1 = 1;
constexpr std::size_t SHIFT2 = 3;
constexpr std::size_t SHIFT3 = 4;

inline std::uint32_t Byte0(std::uint32_t w) {
    return w & 0xff;
}
inline std::uint32_t Byte1(std::uint32_t w) {
    return (w >> 8) & 0xff;
}
inline std::uint32_t Byte2(std::uint32_t w) {
    return (w >> 16) & 0xff;
}
inline std::uint32_t Byte3(std::uint32_t w) {
    return w >> 24;
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

inline void Store32(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

inline void LoadBlock(const std::uint8_t* bytes, std::uint32_t* words) {
    for (std::size_t c = 0; c < NB; ++c) {
        words[c] = Load32(bytes + 4 * c);
    }
}

inline void StoreBlock(const std::uint32_t* words, std::uint8_t* bytes) {
    for (std::size_t c = 0; c < NB; ++c) {
        Store32(bytes + 4 * c, words[c]);
    }
}

// The rounds are spelled out per column through index packs so the compiler keeps the state in
// registers instead of looping over it; left to itself, GCC makes each round a call.
template <std::size_t... C>
[[gnu::always_inline]] inline void EncryptRound(const std::uint32_t* s, std::uint32_t* t,
                                                const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = TE0[Byte0(s[C])] ^ TE1[Byte1(s[(C + SHIFT1) % NB])] ^ TE2[Byte2(s[(C + SHIFT2) % NB])] ^
             TE3[Byte3(s[(C + SHIFT3) % NB])] ^ rk[C]),
     ...);
}

template <std::size_t... C>
[[gnu::always_inline]] inline void EncryptFinalRound(const std::uint32_t* s, std::uint32_t* t,
                                                     const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = PackColumn(SBOX[Byte0(s[C])], SBOX[Byte1(s[(C + SHIFT1) % NB])],
                        SBOX[Byte2(s[(C + SHIFT2) % NB])], SBOX[Byte3(s[(C + SHIFT3) % NB])]) ^
             rk[C]),
     ...);
}

template <std::size_t... C>
[[gnu::always_inline]] inline void DecryptRound(const std::uint32_t* s, std::uint32_t* t,
                                                const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = TD0[Byte0(s[C])] ^ TD1[Byte1(s[(C + NB - SHIFT1) % NB])] ^
             TD2[Byte2(s[(C + NB - SHIFT2) % NB])] ^ TD3[Byte3(s[(C + NB - SHIFT3) % NB])] ^ rk[C]),
     ...);
}

template <std::size_t... C>
[[gnu::always_inline]] inline void DecryptFinalRound(const std::uint32_t* s, std::uint32_t* t,
                                                     const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = PackColumn(INVERSE_SBOX[Byte0(s[C])], INVERSE_SBOX[Byte1(s[(C + NB - SHIFT1) % NB])],
                        INVERSE_SBOX[Byte2(s[(C + NB - SHIFT2) % NB])],
                        INVERSE_SBOX[Byte3(s[(C + NB - SHIFT3) % NB])]) ^
             rk[C]),
     ...);
}

constexpr auto COLUMN_INDICES = std::make_index_sequence<NB>{};

std::uint32_t SubWord(std::uint32_t w) {
    return PackColumn(SBOX[Byte0(w)], SBOX[Byte1(w)], SBOX[Byte2(w)], SBOX[Byte3(w)]);
}

// InvMixColumns of one column: the decryption tables include InvSubBytes, which SBOX undoes.
std::uint32_t InverseMixColumn(std::uint32_t w) {
    return TD0[SBOX[Byte0(w)]] ^ TD1[SBOX[Byte1(w)]] ^ TD2[SBOX[Byte2(w)]] ^ TD3[SBOX[Byte3(w)]];
}

void RequireWholeBlocks(std::size_t size) {
    if (size % Rijndael256::BLOCK_BYTES != 0) {
        throw std::invalid_argument("Rijndael256 CBC needs a whole number of 32-byte blocks, got " +
                                    std::to_string(size) + " bytes");
    }
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, KEY_BYTES> key) {
    constexpr std::size_t nk = KEY_BYTES / 4;
    for (std::size_t i = 0; i < nk; ++i) {
        _encryptKeys[i] = Load32(key.data() + 4 * i);
    }
    std::uint8_t roundConstant = 1;
    for (std::size_t i = nk; i < SCHEDULE_WORDS; ++i) {
        std::uint32_t temp = _encryptKeys[i - 1];
        if (i % nk == 0) {
            // RotWord moves byte 1 to byte 0, which is a right rotation of the little-endian word.
            temp = SubWord(RotateLeft(temp, 24)) ^ roundConstant;
            roundConstant = XTime(roundConstant);
        } else if (i % nk == 4) {
            temp = SubWord(temp);
        }
        _encryptKeys[i] = _encryptKeys[i - nk] ^ temp;
    }

    for (std::size_t round = 0; round <= ROUNDS; ++round) {
        for (std::size_t c = 0; c < COLUMNS; ++c) {
            const std::uint32_t w = _encryptKeys[(ROUNDS - round) * COLUMNS + c];
            const bool inner = round != 0 && round != ROUNDS;
            _decryptKeys[round * COLUMNS + c] = inner ? InverseMixColumn(w) : w;
        }
    }
}

Rijndael256::~Rijndael256() {
    OPENSSL_cleanse(_encryptKeys.data(), sizeof(_encryptKeys));
    OPENSSL_cleanse(_decryptKeys.data(), sizeof(_decryptKeys));
}

void Rijndael256::EncryptWords(std::uint32_t* state) const {
    const std::uint32_t* rk = _encryptKeys.data();
    std::uint32_t s[NB];
    std::uint32_t t[NB];
    for (std::size_t c = 0; c < NB; ++c) {
        s[c] = state[c] ^ rk[c];
    }
    for (int round = 1; round < ROUNDS - 1; round += 2) {
        EncryptRound(s, t, rk + NB * round, COLUMN_INDICES);
        EncryptRound(t, s, rk + NB * (round + 1), COLUMN_INDICES);
    }
    EncryptRound(s, t, rk + NB * (ROUNDS - 1), COLUMN_INDICES);
    EncryptFinalRound(t, state, rk + NB * ROUNDS, COLUMN_INDICES);
}

void Rijndael256::DecryptWords(std::uint32_t* state) const {
    const std::uint32_t* rk = _decryptKeys.data();
    std::uint32_t s[NB];
    std::uint32_t t[NB];
    for (std::size_t c = 0; c < NB; ++c) {
        s[c] = state[c] ^ rk[c];
    }
    for (int round = 1; round < ROUNDS - 1; round += 2) {
        DecryptRound(s, t, rk + NB * round, COLUMN_INDICES);
        DecryptRound(t, s, rk + NB * (round + 1), COLUMN_INDICES);
    }
    DecryptRound(s, t, rk + NB * (ROUNDS - 1), COLUMN_INDICES);
    DecryptFinalRound(t, state, rk + NB * ROUNDS, COLUMN_INDICES);
}

void Rijndael256::EncryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                               std::span<std::uint8_t, BLOCK_BYTES> out) const {
    std::uint32_t state[NB];
    LoadBlock(in.data(), state);
    EncryptWords(state);
    StoreBlock(state, out.data());
}

void Rijndael256::DecryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                               std::span<std::uint8_t, BLOCK_BYTES> out) const {
    std::uint32_t state[NB];
    LoadBlock(in.data(), state);
    DecryptWords(state);
    StoreBlock(state, out.data());
}

void Rijndael256::EncryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv,
                             std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size());
    std::uint32_t chain[NB];
    LoadBlock(iv.data(), chain);
    for (std::size_t offset = 0; offset < data.size(); offset += BLOCK_BYTES) {
        std::uint8_t* block = data.data() + offset;
        for (std::size_t c = 0; c < NB; ++c) {
            chain[c] ^= Load32(block + 4 * c);
        }
        EncryptWords(chain);
        StoreBlock(chain, block);
    }
}

void Rijndael256::DecryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv,
                             std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size());
    std::uint32_t previous[NB];
    LoadBlock(iv.data(), previous);
    for (std::size_t offset = 0; offset < data.size(); offset += BLOCK_BYTES) {
        std::uint8_t* block = data.data() + offset;
        std::uint32_t cipher[NB];
        std::uint32_t state[NB];
        LoadBlock(block, cipher);
        for (std::size_t c = 0; c < NB; ++c) {
            state[c] = cipher[c];
        }
        DecryptWords(state);
        for (std::size_t c = 0; c < NB; ++c) {
            Store32(block + 4 * c, state[c] ^ previous[c]);
            previous[c] = cipher[c];
        }
    }
}

}  // namespace Mirewick
