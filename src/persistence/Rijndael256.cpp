/*
 * Encrypts and decrypts with Rijndael on 32-byte blocks, singly or chained in CBC mode. The
 * constructor expands the key into two schedules, one per direction, and settles which of two
 * engines runs: rounds made of lookup tables built at compile time, or rounds made of x86 AES
 * instructions. Both engines read the same schedules and give the same bytes, so a change to one
 * has to be matched in the other. The block and CBC methods are const and keep their working state
 * in locals; the CBC ones check sizes before they write. The destructor wipes both schedules.
 */
#include "persistence/Rijndael256.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#define MIREWICK_AES_INSTRUCTIONS 1
#include <immintrin.h>
#endif

namespace Mirewick {
namespace {

// Field arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1; only used to build the tables below at
// compile time, so the branches here never see key or data.
constexpr std::uint8_t XTime(std::uint8_t x) {
    // Doubling shifts left and, when the top bit falls out, folds it back with 0x1b: 0x57 gives
    // 0xae, while 0x80 gives 0x1b. The cast drops bit 8.
    return static_cast<std::uint8_t>((x << 1) ^ ((x >> 7) * 0x1b));
}

// Shift-and-add multiplication with XOR as the addition: for b = 3, Multiply(0x57, 3) is 0x57 ^
// 0xae = 0xf9.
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
    // Square-and-multiply: 254 is 11111110 in binary, so the first pass only squares and the later
    // ones multiply in a^2, a^4 and so on up to a^128, whose exponents add up to 254.
    for (unsigned exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = Multiply(result, base);
        }
        base = Multiply(base, base);
    }
    return result;
}

// Valid for shifts 1 to 7; the cast discards the bits pushed past bit 7, which the right shift
// brings back at the bottom. RotateByte(0x81, 1) is 0x03.
constexpr std::uint8_t RotateByte(std::uint8_t x, int shift) {
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

constexpr std::array<std::uint8_t, 256> MakeSbox() {
    std::array<std::uint8_t, 256> sbox{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        // The affine step of the S-box. For x = 1 the inverse is 1, the rotations give 1 ^ 2 ^ 4 ^
        // 8 ^ 16 = 0x1f, and 0x1f ^ 0x63 = 0x7c. For x = 0 only the constant 0x63 remains.
        sbox[x] = static_cast<std::uint8_t>(b ^ RotateByte(b, 1) ^ RotateByte(b, 2) ^ RotateByte(b, 3) ^
                                            RotateByte(b, 4) ^ 0x63);
    }
    return sbox;
}

constexpr std::array<std::uint8_t, 256> MakeInverseSbox(const std::array<std::uint8_t, 256>& sbox) {
    std::array<std::uint8_t, 256> inverse{};
    for (unsigned x = 0; x < 256; ++x) {
        // Fills every slot exactly once because the S-box is a permutation.
        inverse[sbox[x]] = static_cast<std::uint8_t>(x);
    }
    return inverse;
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int shift) {
    // Row 0 of the tables asks for a shift of 0, which would otherwise shift a 32-bit value right
    // by 32; that is undefined and would not compile in a constant expression.
    return shift == 0 ? x : (x << shift) | (x >> (32 - shift));
}

constexpr std::uint32_t PackColumn(std::uint8_t row0, std::uint8_t row1, std::uint8_t row2,
                                   std::uint8_t row3) {
    // Each byte is widened before the shift, since a byte promoted to int could overflow into the
    // sign bit when shifted by 24.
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
        // Folds SubBytes and MixColumns into one lookup. For x = 0, s is 0x63, its double 0xc6 and
        // its triple 0xa5, so row 0 stores 0xa56363c6 and row 1 the same word rotated by 8 bits,
        // 0x6363c6a5.
        table[x] = RotateLeft(PackColumn(Multiply(s, 2), s, s, Multiply(s, 3)), 8 * row);
    }
    return table;
}

constexpr Table MakeDecryptTable(const std::array<std::uint8_t, 256>& inverseSbox, int row) {
    Table table{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = inverseSbox[x];
        // Undoes SubBytes first and then applies the inverse matrix. For x = 0x7c, s is 1, so the
        // row 0 entry is simply the matrix column 14, 9, 13, 11 packed as 0x0b0d090e.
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

// Known S-box entries, checked at compile time: a slip in the field arithmetic stops the build
// instead of producing data that other Rijndael implementations cannot read.
static_assert(SBOX[0x00] == 0x63 && SBOX[0x01] == 0x7c && SBOX[0x53] == 0xed && SBOX[0xff] == 0x16);
static_assert(INVERSE_SBOX[0x63] == 0x00 && INVERSE_SBOX[0x16] == 0xff);

// Columns per state. The round functions step through the schedule by NB while the constructor
// lays it out by COLUMNS, so the two must be equal.
constexpr std::size_t NB = 8;

// ShiftRows offsets of rows 1, 2 and 3 for an eight-column block.
constexpr std::size_t SHIFT1 = 1;
// Four-column AES shifts rows 2 and 3 by 2 and 3; the eight-column block uses 3 and 4. This is one
// reason why AES code cannot simply be run on each half of the block.
constexpr std::size_t SHIFT2 = 3;
constexpr std::size_t SHIFT3 = 4;

// Byte0 to Byte3 pick the row of a packed column. Their results stay below 256, so they index the
// tables without a bounds check.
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

// Builds the word from single bytes, so the result depends neither on the host's byte order nor on
// the alignment of p.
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

// Byte i of a block is row i % 4 of column i / 4: byte 21 lands in column 5, row 1.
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

// The last round has no MixColumns, so it reads the plain S-box instead of the combined tables. As
// in the other rounds, s and t must be different arrays: t is filled column by column while later
// columns still read s.
template <std::size_t... C>
[[gnu::always_inline]] inline void EncryptFinalRound(const std::uint32_t* s, std::uint32_t* t,
                                                     const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = PackColumn(SBOX[Byte0(s[C])], SBOX[Byte1(s[(C + SHIFT1) % NB])],
                        SBOX[Byte2(s[(C + SHIFT2) % NB])], SBOX[Byte3(s[(C + SHIFT3) % NB])]) ^
             rk[C]),
     ...);
}

// Rows move the opposite way from encryption, so the offsets are subtracted; adding NB first keeps
// the index from dropping below zero. Column 0 takes its row 2 byte from column (0 + 8 - 3) % 8 =
// 5. The key is XORed in after InvMixColumns, which is why it has to come from the decryption
// schedule.
template <std::size_t... C>
[[gnu::always_inline]] inline void DecryptRound(const std::uint32_t* s, std::uint32_t* t,
                                                const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = TD0[Byte0(s[C])] ^ TD1[Byte1(s[(C + NB - SHIFT1) % NB])] ^
             TD2[Byte2(s[(C + NB - SHIFT2) % NB])] ^ TD3[Byte3(s[(C + NB - SHIFT3) % NB])] ^ rk[C]),
     ...);
}

// Like the last encryption round, this one skips the column mixing, so its round key is used
// unmixed.
template <std::size_t... C>
[[gnu::always_inline]] inline void DecryptFinalRound(const std::uint32_t* s, std::uint32_t* t,
                                                     const std::uint32_t* rk, std::index_sequence<C...>) {
    ((t[C] = PackColumn(INVERSE_SBOX[Byte0(s[C])], INVERSE_SBOX[Byte1(s[(C + NB - SHIFT1) % NB])],
                        INVERSE_SBOX[Byte2(s[(C + NB - SHIFT2) % NB])],
                        INVERSE_SBOX[Byte3(s[(C + NB - SHIFT3) % NB])]) ^
             rk[C]),
     ...);
}

// Carries the indices 0 to 7 as a type, from which the round templates deduce their pack C.
constexpr auto COLUMN_INDICES = std::make_index_sequence<NB>{};

std::uint32_t SubWord(std::uint32_t w) {
    return PackColumn(SBOX[Byte0(w)], SBOX[Byte1(w)], SBOX[Byte2(w)], SBOX[Byte3(w)]);
}

// InvMixColumns of one column: the decryption tables include InvSubBytes, which SBOX undoes.
std::uint32_t InverseMixColumn(std::uint32_t w) {
    return TD0[SBOX[Byte0(w)]] ^ TD1[SBOX[Byte1(w)]] ^ TD2[SBOX[Byte2(w)]] ^ TD3[SBOX[Byte3(w)]];
}

// Nothing here pads, so callers must bring whole blocks: 64 bytes pass, 33 throw. Zero bytes pass
// too and leave the CBC loops with nothing to do.
void RequireWholeBlocks(std::size_t size) {
    if (size % Rijndael256::BLOCK_BYTES != 0) {
        throw std::invalid_argument("Rijndael256 CBC needs a whole number of 32-byte blocks, got " +
                                    std::to_string(size) + " bytes");
    }
}

#ifdef MIREWICK_AES_INSTRUCTIONS

// The AES instructions work on 16-byte states, four columns each, and shift row r by r columns
// inside those four. A 32-byte Rijndael state is kept as two such halves (columns 0-3 and 4-7).
// Before every round the bytes are moved so that the instruction's own ShiftRows lands each byte
// where the eight-column ShiftRows would put it; SubBytes works byte by byte and MixColumns column
// by column, so what follows is exactly the wider round.
struct HalfShuffle {
    // Byte i of the round input (column i / 4, row i % 4) is byte SOURCE[i] of the state.
    std::array<std::uint8_t, 32> source{};
};

// Works out, for each byte fed to the instruction, which state byte must stand there. Encrypting,
// for column 0 and row 2: the instruction will move that byte to column 2, where the wide
// ShiftRows wants column 2 + 3 = 5, so source[2] is 4 * 5 + 2 = 22.
constexpr HalfShuffle MakeHalfShuffle(bool inverse) {
    constexpr std::size_t shifts[4] = {0, SHIFT1, SHIFT2, SHIFT3};
    HalfShuffle shuffle;
    for (std::size_t column = 0; column < NB; ++column) {
        // First column of the half, 0 or 4; the instruction's own row shift wraps inside these
        // four columns.
        const std::size_t half = column / 4 * 4;
        const std::size_t inHalf = column % 4;
        for (std::size_t row = 0; row < 4; ++row) {
            // The column of the half whose byte the instruction's (Inv)ShiftRows moves here, and the
            // column of the state the wider (Inv)ShiftRows wants here.
            const std::size_t aesColumn = half + (inverse ? inHalf + row : inHalf + 4 - row) % 4;
            const std::size_t wanted =
                (inverse ? aesColumn + NB - shifts[row] : aesColumn + shifts[row]) % NB;
            shuffle.source[4 * column + row] = static_cast<std::uint8_t>(4 * wanted + row);
        }
    }
    return shuffle;
}

// The move is a blend of the two halves followed by a byte shuffle of each. That works because
// every byte position is read by exactly one output half from one input half, and by the other
// output half from the other input half.
struct alignas(16) RoundMasks {
    std::uint8_t blend[16];  // 0x80 where the low output half reads the high input half
    std::uint8_t low[16];
    std::uint8_t high[16];
};

// Tests the two conditions the blend relies on: each output half reads each position once, and the
// two halves read a position from opposite input halves. The static_assert below applies it to
// both directions, so changed row offsets that break the scheme fail to compile.
constexpr bool BlendSuffices(const HalfShuffle& shuffle) {
    for (std::size_t position = 0; position < 16; ++position) {
        int readsByLow = 0;
        int readsByHigh = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            readsByLow += shuffle.source[i] % 16 == position;
            readsByHigh += shuffle.source[16 + i] % 16 == position;
        }
        if (readsByLow != 1 || readsByHigh != 1) {
            return false;
        }
        for (std::size_t i = 0; i < 16; ++i) {
            for (std::size_t k = 0; k < 16; ++k) {
                if (shuffle.source[i] % 16 == position && shuffle.source[16 + k] % 16 == position &&
                    shuffle.source[i] / 16 == shuffle.source[16 + k] / 16) {
                    return false;
                }
            }
        }
    }
    return true;
}

constexpr RoundMasks MakeRoundMasks(const HalfShuffle& shuffle) {
    RoundMasks masks{};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t lowSource = shuffle.source[i];
        // The blend instruction looks at the top bit of each mask byte. With source[2] = 22,
        // blend[6] becomes 0x80 and low[2] becomes 6: byte 6 is taken from the high half and then
        // moved to place 2.
        masks.blend[lowSource % 16] = lowSource >= 16 ? 0x80 : 0x00;
        masks.low[i] = lowSource % 16;
        masks.high[i] = shuffle.source[16 + i] % 16;
    }
    return masks;
}

constexpr HalfShuffle ENCRYPT_SHUFFLE = MakeHalfShuffle(false);
constexpr HalfShuffle DECRYPT_SHUFFLE = MakeHalfShuffle(true);
static_assert(BlendSuffices(ENCRYPT_SHUFFLE) && BlendSuffices(DECRYPT_SHUFFLE));
constexpr RoundMasks ENCRYPT_MASKS = MakeRoundMasks(ENCRYPT_SHUFFLE);
constexpr RoundMasks DECRYPT_MASKS = MakeRoundMasks(DECRYPT_SHUFFLE);

// Lets these functions use AES and SSE4.1 while the rest of the file is built for the baseline
// processor. They may therefore be called only after HasAesInstructions has returned true.
#define MIREWICK_AES_TARGET [[gnu::target("aes,sse4.1")]]
#define MIREWICK_AES_INLINE [[gnu::target("aes,sse4.1"), gnu::always_inline]] inline

bool HasAesInstructions() {
    // The processor is asked once, on the first call, and the answer is kept. The SSE4.1 test also
    // covers the byte shuffle, which belongs to the older SSSE3.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

/// One 32-byte state as two AES halves, with the masks of its direction loaded once.
struct AesMasks {
    __m128i blend;
    __m128i low;
    __m128i high;
};

MIREWICK_AES_INLINE AesMasks LoadMasks(const RoundMasks& masks) {
    // Aligned loads: RoundMasks is aligned to 16 bytes and each of its arrays is 16 bytes long, so
    // all three start on such a boundary. A new field must keep that.
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(masks.blend)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(masks.low)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(masks.high))};
}

// An unaligned load, because byte spans from callers and the word schedule need not start on a
// 16-byte boundary.
MIREWICK_AES_INLINE __m128i LoadHalf(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

MIREWICK_AES_INLINE void StoreHalf(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

MIREWICK_AES_INLINE void Shuffle(__m128i& low, __m128i& high, const AesMasks& masks) {
    // Both blends are taken before either half is overwritten. The second swaps its operands and
    // so collects exactly the bytes the first left behind.
    const __m128i fromLow = _mm_blendv_epi8(low, high, masks.blend);
    const __m128i fromHigh = _mm_blendv_epi8(high, low, masks.blend);
    low = _mm_shuffle_epi8(fromLow, masks.low);
    high = _mm_shuffle_epi8(fromHigh, masks.high);
}

// A template argument rather than a run-time flag, so the choice of instruction costs no branch
// inside the rounds.
enum class Direction { Encrypt, Decrypt };

/// One round of a half, either way.
template <Direction D>
MIREWICK_AES_INLINE __m128i Round(__m128i half, __m128i key) {
    if constexpr (D == Direction::Decrypt) {
        // This instruction applies InvMixColumns before it XORs the key, the same order as the
        // table rounds, so both engines can share the decryption schedule.
        return _mm_aesdec_si128(half, key);
    } else {
        return _mm_aesenc_si128(half, key);
    }
}

template <Direction D>
MIREWICK_AES_INLINE __m128i LastRound(__m128i half, __m128i key) {
    if constexpr (D == Direction::Decrypt) {
        return _mm_aesdeclast_si128(half, key);
    } else {
        return _mm_aesenclast_si128(half, key);
    }
}

// N independent blocks go through the rounds side by side: in CBC decryption they do not depend on
// each other, and interleaving them hides the latency of the AES instructions. Decryption runs the
// same steps on the inverse key schedule and masks, with the inverse rounds.
template <Direction D, std::size_t N>
MIREWICK_AES_INLINE void Halves(__m128i (&low)[N], __m128i (&high)[N], const std::uint32_t* rk,
                                const AesMasks& masks) {
    {
        // Each round key is eight words, four per half. On little-endian x86 the packed words lie
        // in memory in the byte order of the block, so they load directly.
        const __m128i keyLow = LoadHalf(rk);
        const __m128i keyHigh = LoadHalf(rk + 4);
#pragma GCC unroll 4
        for (std::size_t b = 0; b < N; ++b) {
            low[b] = _mm_xor_si128(low[b], keyLow);
            high[b] = _mm_xor_si128(high[b], keyHigh);
        }
    }
    for (int round = 1; round < Rijndael256::ROUNDS; ++round) {
        const __m128i keyLow = LoadHalf(rk + NB * round);
        const __m128i keyHigh = LoadHalf(rk + NB * round + 4);
#pragma GCC unroll 4
        for (std::size_t b = 0; b < N; ++b) {
            Shuffle(low[b], high[b], masks);
            low[b] = Round<D>(low[b], keyLow);
            high[b] = Round<D>(high[b], keyHigh);
        }
    }
    const __m128i keyLow = LoadHalf(rk + NB * Rijndael256::ROUNDS);
    const __m128i keyHigh = LoadHalf(rk + NB * Rijndael256::ROUNDS + 4);
#pragma GCC unroll 4
    for (std::size_t b = 0; b < N; ++b) {
        // The last round still shifts rows and needs the shuffle; only the column mixing is gone.
        Shuffle(low[b], high[b], masks);
        low[b] = LastRound<D>(low[b], keyLow);
        high[b] = LastRound<D>(high[b], keyHigh);
    }
}

MIREWICK_AES_TARGET void AesEncryptBlock(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    const AesMasks masks = LoadMasks(ENCRYPT_MASKS);
    __m128i low[1] = {LoadHalf(in)};
    __m128i high[1] = {LoadHalf(in + 16)};
    Halves<Direction::Encrypt>(low, high, rk, masks);
    StoreHalf(out, low[0]);
    StoreHalf(out + 16, high[0]);
}

MIREWICK_AES_TARGET void AesDecryptBlock(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    const AesMasks masks = LoadMasks(DECRYPT_MASKS);
    __m128i low[1] = {LoadHalf(in)};
    __m128i high[1] = {LoadHalf(in + 16)};
    Halves<Direction::Decrypt>(low, high, rk, masks);
    StoreHalf(out, low[0]);
    StoreHalf(out + 16, high[0]);
}

// Each block depends on the one before, so encryption runs one block at a time.
MIREWICK_AES_TARGET void AesEncryptCbc(const std::uint32_t* rk, std::uint8_t* chain, const std::uint8_t* in,
                                       std::uint8_t* out, std::size_t blocks) {
    const AesMasks masks = LoadMasks(ENCRYPT_MASKS);
    __m128i low[1] = {LoadHalf(chain)};
    __m128i high[1] = {LoadHalf(chain + 16)};
    for (std::size_t i = 0; i < blocks; ++i) {
        // The halves hold the previous ciphertext block, or the chain at the start. The input is
        // read before the output is stored, so in and out may be the same buffer.
        low[0] = _mm_xor_si128(low[0], LoadHalf(in));
        high[0] = _mm_xor_si128(high[0], LoadHalf(in + 16));
        Halves<Direction::Encrypt>(low, high, rk, masks);
        StoreHalf(out, low[0]);
        StoreHalf(out + 16, high[0]);
        in += Rijndael256::BLOCK_BYTES;
        out += Rijndael256::BLOCK_BYTES;
    }
    // Hands the last ciphertext block back for the next call; with no blocks the chain comes back
    // unchanged.
    StoreHalf(chain, low[0]);
    StoreHalf(chain + 16, high[0]);
}

template <std::size_t N>
MIREWICK_AES_INLINE void AesDecryptCbcGroup(const std::uint32_t* rk, const AesMasks& masks,
                                            __m128i& previousLow, __m128i& previousHigh, std::uint8_t* data) {
    __m128i low[N];
    __m128i high[N];
#pragma GCC unroll 4
    for (std::size_t b = 0; b < N; ++b) {
        low[b] = LoadHalf(data + Rijndael256::BLOCK_BYTES * b);
        high[b] = LoadHalf(data + Rijndael256::BLOCK_BYTES * b + 16);
    }
    // The last ciphertext block of this group starts the chain of the next one. It is saved now
    // because Halves decrypts the arrays in place.
    const __m128i lastLow = low[N - 1];
    const __m128i lastHigh = high[N - 1];
    Halves<Direction::Decrypt>(low, high, rk, masks);
    // The ciphertext of a block is still in memory until this block is written back.
#pragma GCC unroll 4
    for (std::size_t b = 0; b < N; ++b) {
        // Block 0 chains to the group before it, each later block to its neighbour's ciphertext,
        // read again from the buffer.
        const __m128i chainLow = b == 0 ? previousLow : LoadHalf(data + Rijndael256::BLOCK_BYTES * (b - 1));
        const __m128i chainHigh =
            b == 0 ? previousHigh : LoadHalf(data + Rijndael256::BLOCK_BYTES * (b - 1) + 16);
        low[b] = _mm_xor_si128(low[b], chainLow);
        high[b] = _mm_xor_si128(high[b], chainHigh);
    }
#pragma GCC unroll 4
    // Storing waits for a loop of its own: written any earlier, block 0's plaintext would replace
    // the ciphertext that block 1 still has to be XORed with.
    for (std::size_t b = 0; b < N; ++b) {
        StoreHalf(data + Rijndael256::BLOCK_BYTES * b, low[b]);
        StoreHalf(data + Rijndael256::BLOCK_BYTES * b + 16, high[b]);
    }
    previousLow = lastLow;
    previousHigh = lastHigh;
}

MIREWICK_AES_TARGET void AesDecryptCbc(const std::uint32_t* rk, const std::uint8_t* iv, std::uint8_t* data,
                                       std::size_t blocks) {
    const AesMasks masks = LoadMasks(DECRYPT_MASKS);
    __m128i previousLow = LoadHalf(iv);
    __m128i previousHigh = LoadHalf(iv + 16);
    constexpr std::size_t GROUP = 4;
    std::size_t i = 0;
    // Takes four blocks at a time while four remain, then single ones: ten blocks run as two
    // groups and two singles. The chain passes through previousLow and previousHigh across both
    // loops.
    for (; i + GROUP <= blocks; i += GROUP) {
        AesDecryptCbcGroup<GROUP>(rk, masks, previousLow, previousHigh, data + Rijndael256::BLOCK_BYTES * i);
    }
    for (; i < blocks; ++i) {
        AesDecryptCbcGroup<1>(rk, masks, previousLow, previousHigh, data + Rijndael256::BLOCK_BYTES * i);
    }
}

#else

// On other processors the answer is fixed, so the constructor selects the tables.
bool HasAesInstructions() {
    return false;
}

#endif  // MIREWICK_AES_INSTRUCTIONS

}  // namespace

// Rounds::Fastest takes the AES instructions when the processor has them; another value forces the
// tables. The schedules are built the same way in either case.
Rijndael256::Rijndael256(std::span<const std::uint8_t, KEY_BYTES> key, Rounds rounds)
    : _aesInstructions(rounds == Rounds::Fastest && HasAesInstructions()) {
    constexpr std::size_t nk = KEY_BYTES / 4;
    for (std::size_t i = 0; i < nk; ++i) {
        // The schedule begins with the key itself; each later word is derived from the one just
        // before it and the one nk places back.
        _encryptKeys[i] = Load32(key.data() + 4 * i);
    }
    std::uint8_t roundConstant = 1;
    for (std::size_t i = nk; i < SCHEDULE_WORDS; ++i) {
        std::uint32_t temp = _encryptKeys[i - 1];
        if (i % nk == 0) {
            // RotWord moves byte 1 to byte 0, which is a right rotation of the little-endian word.
            temp = SubWord(RotateLeft(temp, 24)) ^ roundConstant;
            // The constant doubles in the field: 1, 2, 4 and so on to 0x80, then 0x1b. It is XORed
            // into the low byte because that is row 0.
            roundConstant = XTime(roundConstant);
        } else if (i % nk == 4) {
            // The additional substitution halfway through each group of key words, which Rijndael
            // prescribes for keys longer than six words.
            temp = SubWord(temp);
        }
        _encryptKeys[i] = _encryptKeys[i - nk] ^ temp;
    }

    for (std::size_t round = 0; round <= ROUNDS; ++round) {
        for (std::size_t c = 0; c < COLUMNS; ++c) {
            // Decryption walks the rounds backwards, so its round 0 key is the last encryption
            // key.
            const std::uint32_t w = _encryptKeys[(ROUNDS - round) * COLUMNS + c];
            // The inner decryption rounds mix the columns before adding the key. Mixing is linear,
            // so the key must be mixed as well to cancel what encryption added. The first and last
            // keys are added with no mixing after them and stay as they are.
            const bool inner = round != 0 && round != ROUNDS;
            _decryptKeys[round * COLUMNS + c] = inner ? InverseMixColumn(w) : w;
        }
    }
}

Rijndael256::~Rijndael256() {
    // Unlike a plain memset on an object about to die, OPENSSL_cleanse is not optimised away.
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
    // Two rounds per pass bring the state back into s without copying. This needs an even ROUNDS:
    // with 14, the loop runs rounds 1 to 12, leaving 13 and 14 for the lines after it.
    for (int round = 1; round < ROUNDS - 1; round += 2) {
        EncryptRound(s, t, rk + NB * round, COLUMN_INDICES);
        EncryptRound(t, s, rk + NB * (round + 1), COLUMN_INDICES);
    }
    EncryptRound(s, t, rk + NB * (ROUNDS - 1), COLUMN_INDICES);
    EncryptFinalRound(t, state, rk + NB * ROUNDS, COLUMN_INDICES);
}

// Same course as EncryptWords; the order of the rounds is already reversed in the decryption
// schedule, so rk is read forwards here too.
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

// Both engines read the whole input before writing, so in and out may be the same block.
void Rijndael256::EncryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                               std::span<std::uint8_t, BLOCK_BYTES> out) const {
#ifdef MIREWICK_AES_INSTRUCTIONS
    if (_aesInstructions) {
        AesEncryptBlock(_encryptKeys.data(), in.data(), out.data());
        return;
    }
#endif
    std::uint32_t state[NB];
    LoadBlock(in.data(), state);
    EncryptWords(state);
    StoreBlock(state, out.data());
}

void Rijndael256::DecryptBlock(std::span<const std::uint8_t, BLOCK_BYTES> in,
                               std::span<std::uint8_t, BLOCK_BYTES> out) const {
#ifdef MIREWICK_AES_INSTRUCTIONS
    if (_aesInstructions) {
        AesDecryptBlock(_decryptKeys.data(), in.data(), out.data());
        return;
    }
#endif
    std::uint32_t state[NB];
    LoadBlock(in.data(), state);
    DecryptWords(state);
    StoreBlock(state, out.data());
}

void Rijndael256::EncryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv,
                             std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size());
    Block chain;
    // Works on a copy, so the caller's iv stays as it was; the same buffer then serves as input
    // and output.
    std::copy(iv.begin(), iv.end(), chain.begin());
    EncryptCbc(chain, data, data);
}

// On return, chain holds the last ciphertext block, so a long message can be encrypted in pieces:
// 64 bytes and then 32 give the same result as 96 at once. When a size check throws, neither chain
// nor out has been changed.
void Rijndael256::EncryptCbc(std::span<std::uint8_t, BLOCK_BYTES> chain, std::span<const std::uint8_t> in,
                             std::span<std::uint8_t> out) const {
    if (in.size() != out.size()) {
        throw std::invalid_argument("Rijndael256 CBC needs an output of the input's size, got " +
                                    std::to_string(out.size()) + " bytes for " + std::to_string(in.size()));
    }
    RequireWholeBlocks(in.size());
#ifdef MIREWICK_AES_INSTRUCTIONS
    if (_aesInstructions) {
        AesEncryptCbc(_encryptKeys.data(), chain.data(), in.data(), out.data(), in.size() / BLOCK_BYTES);
        return;
    }
#endif
    std::uint32_t words[NB];
    // From here on words is both the chain and the state: the input is XORed in, the result
    // encrypted in place, and that ciphertext meets the next block.
    LoadBlock(chain.data(), words);
    for (std::size_t offset = 0; offset < in.size(); offset += BLOCK_BYTES) {
        for (std::size_t c = 0; c < NB; ++c) {
            words[c] ^= Load32(in.data() + offset + 4 * c);
        }
        EncryptWords(words);
        StoreBlock(words, out.data() + offset);
    }
    StoreBlock(words, chain.data());
}

// Decrypts in place. The iv is only read, so to continue a message the caller must keep the last
// ciphertext block before this call overwrites it.
void Rijndael256::DecryptCbc(std::span<const std::uint8_t, BLOCK_BYTES> iv,
                             std::span<std::uint8_t> data) const {
    RequireWholeBlocks(data.size());
#ifdef MIREWICK_AES_INSTRUCTIONS
    if (_aesInstructions) {
        AesDecryptCbc(_decryptKeys.data(), iv.data(), data.data(), data.size() / BLOCK_BYTES);
        return;
    }
#endif
    std::uint32_t previous[NB];
    LoadBlock(iv.data(), previous);
    for (std::size_t offset = 0; offset < data.size(); offset += BLOCK_BYTES) {
        std::uint8_t* block = data.data() + offset;
        // Keeps the ciphertext apart from the state, because the block is overwritten with
        // plaintext before the next one needs it as its chain.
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
