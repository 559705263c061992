#include "persistence/Pbkdf2Sha1.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#define MIREWICK_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace Mirewick {
namespace {

constexpr std::size_t BLOCK_BYTES = 64;
constexpr std::size_t DIGEST_BYTES = 20;
constexpr std::size_t DIGEST_WORDS = DIGEST_BYTES / 4;

using State = std::array<std::uint32_t, DIGEST_WORDS>;
using Words = std::array<std::uint32_t, BLOCK_BYTES / 4>;

constexpr State INITIAL_STATE = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// Every iteration hashes one 20-byte digest behind a 64-byte pad block: the message fits one block,
// whose padding and bit length never change.
constexpr std::uint32_t END_OF_DIGEST = 0x80000000;
constexpr std::uint32_t DIGEST_MESSAGE_BITS = (BLOCK_BYTES + DIGEST_BYTES) * 8;

constexpr std::uint32_t RotateLeft(std::uint32_t x, int shift) {
    return (x << shift) | (x >> (32 - shift));
}

std::uint32_t LoadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

template <class T>
void Wipe(T& value) {
    OPENSSL_cleanse(&value, sizeof value);
}

/// One SHA-1 compression (FIPS 180-4) of a block given as big-endian words.
void CompressPortable(State& state, const Words& block) {
    Words w = block;
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];
    std::uint32_t e = state[4];
    for (int t = 0; t < 80; ++t) {
        if (t >= 16) {
            w[t & 15] = RotateLeft(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
        }
        std::uint32_t f;
        std::uint32_t k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        } else {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        const std::uint32_t next = RotateLeft(a, 5) + f + e + k + w[t & 15];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    Wipe(w);
}

/// SHA-1 over a message of any length that follows `bytesBefore` bytes already compressed into
/// `state`: the key of a long password, and the first HMAC of each output block.
class Sha1Stream {
public:
    Sha1Stream(const State& state, std::uint64_t bytesBefore) : _state(state), _total(bytesBefore) {}
    ~Sha1Stream() {
        Wipe(_state);
        Wipe(_buffer);
    }
    Sha1Stream(const Sha1Stream&) = delete;
    Sha1Stream& operator=(const Sha1Stream&) = delete;

    void Update(std::span<const std::uint8_t> bytes) {
        _total += bytes.size();
        while (!bytes.empty()) {
            const std::size_t take = std::min(bytes.size(), BLOCK_BYTES - _used);
            std::memcpy(_buffer.data() + _used, bytes.data(), take);
            _used += take;
            bytes = bytes.subspan(take);
            if (_used == BLOCK_BYTES) {
                CompressBuffer();
            }
        }
    }

    State Finish() {
        const std::uint64_t bits = _total * 8;
        _buffer[_used++] = 0x80;
        if (_used > BLOCK_BYTES - 8) {
            std::fill(_buffer.begin() + static_cast<std::ptrdiff_t>(_used), _buffer.end(), 0);
            CompressBuffer();
        }
        std::fill(_buffer.begin() + static_cast<std::ptrdiff_t>(_used), _buffer.end() - 8, 0);
        for (int i = 0; i < 8; ++i) {
            _buffer[BLOCK_BYTES - 1 - static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(bits >> (8 * i));
        }
        CompressBuffer();
        return _state;
    }

private:
    void CompressBuffer() {
        Words block;
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = LoadBigEndian(_buffer.data() + 4 * i);
        }
        CompressPortable(_state, block);
        Wipe(block);
        _used = 0;
    }

    State _state;
    std::array<std::uint8_t, BLOCK_BYTES> _buffer{};
    std::size_t _used = 0;
    std::uint64_t _total;
};

/// The block of one iteration: a digest, its padding and its length.
Words DigestBlock(const State& digest) {
    Words block{};
    std::copy(digest.begin(), digest.end(), block.begin());
    block[DIGEST_WORDS] = END_OF_DIGEST;
    block[15] = DIGEST_MESSAGE_BITS;
    return block;
}

/// The HMAC key states: SHA-1 after the inner (0x36) and the outer (0x5c) pad block.
struct PadStates {
    State inner;
    State outer;
};

PadStates MakePadStates(std::span<const std::uint8_t> password) {
    std::array<std::uint8_t, BLOCK_BYTES> key{};
    if (password.size() > BLOCK_BYTES) {
        Sha1Stream hash(INITIAL_STATE, 0);
        hash.Update(password);
        State digest = hash.Finish();
        for (std::size_t i = 0; i < DIGEST_WORDS; ++i) {
            for (int k = 0; k < 4; ++k) {
                key[4 * i + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(digest[i] >> (24 - 8 * k));
            }
        }
        Wipe(digest);
    } else if (!password.empty()) {
        std::memcpy(key.data(), password.data(), password.size());
    }
    Words inner;
    Words outer;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const std::uint32_t word = LoadBigEndian(key.data() + 4 * i);
        inner[i] = word ^ 0x36363636;
        outer[i] = word ^ 0x5c5c5c5c;
    }
    PadStates pads{INITIAL_STATE, INITIAL_STATE};
    CompressPortable(pads.inner, inner);
    CompressPortable(pads.outer, outer);
    Wipe(key);
    Wipe(inner);
    Wipe(outer);
    return pads;
}

/// U1 of output block `index` (from 1): HMAC of the salt followed by the big-endian index.
State FirstIteration(const PadStates& pads, std::span<const std::uint8_t> salt, std::uint32_t index) {
    Sha1Stream inner(pads.inner, BLOCK_BYTES);
    inner.Update(salt);
    const std::uint8_t indexBytes[4] = {
        static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
        static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    inner.Update(indexBytes);
    State innerDigest = inner.Finish();
    Words block = DigestBlock(innerDigest);
    State u = pads.outer;
    CompressPortable(u, block);
    Wipe(innerDigest);
    Wipe(block);
    return u;
}

/// Iterations 2 to `iterations` of N output blocks side by side: `u` holds U1 and `sum` its running
/// exclusive or, which is the output block at the end.
template <std::size_t N>
void IteratePortable(const PadStates& pads, std::uint32_t iterations, State (&u)[N], State (&sum)[N]) {
    for (std::uint32_t j = 1; j < iterations; ++j) {
        for (std::size_t lane = 0; lane < N; ++lane) {
            State inner = pads.inner;
            CompressPortable(inner, DigestBlock(u[lane]));
            u[lane] = pads.outer;
            CompressPortable(u[lane], DigestBlock(inner));
            for (std::size_t i = 0; i < DIGEST_WORDS; ++i) {
                sum[lane][i] ^= u[lane][i];
            }
        }
    }
}

#ifdef MIREWICK_SHA_INSTRUCTIONS

#define MIREWICK_SHA_TARGET [[gnu::target("sha,sse4.1")]]
#define MIREWICK_SHA_INLINE [[gnu::target("sha,sse4.1"), gnu::always_inline]] inline

// Asked of the processor itself: not every compiler's __builtin_cpu_supports knows "sha".
bool ShaInstructionsPresent() {
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSE4_1)) {
            return false;
        }
        return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA) != 0;
    }();
    return has;
}

// The SHA instructions keep A, B, C, D in one register, A in the top lane, and E alone in the top
// lane of another; message registers hold four words, the first in the top lane. A digest in that
// form is already the first five message words of the next block, so the iterations never leave
// the registers.
struct ShaState {
    __m128i abcd;
    __m128i e;
};

MIREWICK_SHA_INLINE ShaState ToSha(const State& state) {
    return {_mm_set_epi32(static_cast<int>(state[0]), static_cast<int>(state[1]), static_cast<int>(state[2]),
                          static_cast<int>(state[3])),
            _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0)};
}

MIREWICK_SHA_INLINE State FromSha(const ShaState& state) {
    alignas(16) std::uint32_t abcd[4];
    alignas(16) std::uint32_t e[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(abcd), state.abcd);
    _mm_store_si128(reinterpret_cast<__m128i*>(e), state.e);
    State out = {abcd[3], abcd[2], abcd[1], abcd[0], e[3]};
    Wipe(abcd);
    Wipe(e);
    return out;
}

// Four rounds per group, twenty groups; group G uses the message words 4G to 4G + 3.
template <int G>
MIREWICK_SHA_INLINE void Group(__m128i& abcd, __m128i& previous, __m128i (&message)[4]) {
    __m128i& words = message[G % 4];
    if constexpr (G >= 4) {
        // W[t] = rotl1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]) for the four words of this group.
        words = _mm_sha1msg2_epu32(
            _mm_xor_si128(_mm_sha1msg1_epu32(words, message[(G + 1) % 4]), message[(G + 2) % 4]),
            message[(G + 3) % 4]);
    }
    // E of this group is A of two groups ago rotated, which the state before the last group holds.
    const __m128i eAndWords = _mm_sha1nexte_epu32(previous, words);
    previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, eAndWords, G / 5);
}

template <int... G>
MIREWICK_SHA_INLINE void Groups(__m128i& abcd, __m128i& previous, __m128i (&message)[4],
                                std::integer_sequence<int, G...>) {
    (Group<G + 1>(abcd, previous, message), ...);
}

MIREWICK_SHA_INLINE ShaState CompressSha(const ShaState& start, __m128i w0, __m128i w1, __m128i w2,
                                         __m128i w3) {
    __m128i message[4] = {w0, w1, w2, w3};
    __m128i previous = start.abcd;
    __m128i abcd = _mm_sha1rnds4_epu32(start.abcd, _mm_add_epi32(start.e, w0), 0);
    Groups(abcd, previous, message, std::make_integer_sequence<int, 19>{});
    return {_mm_add_epi32(abcd, start.abcd), _mm_sha1nexte_epu32(previous, start.e)};
}

template <std::size_t N>
MIREWICK_SHA_TARGET void IterateSha(const PadStates& pads, std::uint32_t iterations, State (&u)[N],
                                    State (&sum)[N]) {
    const ShaState inner = ToSha(pads.inner);
    const ShaState outer = ToSha(pads.outer);
    const __m128i padding = _mm_set_epi32(0, static_cast<int>(END_OF_DIGEST), 0, 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i length = _mm_set_epi32(0, 0, 0, static_cast<int>(DIGEST_MESSAGE_BITS));
    ShaState current[N];
    ShaState total[N];
    for (std::size_t lane = 0; lane < N; ++lane) {
        current[lane] = ToSha(u[lane]);
        total[lane] = ToSha(sum[lane]);
    }
    for (std::uint32_t j = 1; j < iterations; ++j) {
#pragma GCC unroll 2
        for (std::size_t lane = 0; lane < N; ++lane) {
            // E's lower lanes are zero, so it ORs into the padding word beside it.
            const ShaState hashed =
                CompressSha(inner, current[lane].abcd, _mm_or_si128(current[lane].e, padding), zero, length);
            current[lane] = CompressSha(outer, hashed.abcd, _mm_or_si128(hashed.e, padding), zero, length);
            total[lane].abcd = _mm_xor_si128(total[lane].abcd, current[lane].abcd);
            total[lane].e = _mm_xor_si128(total[lane].e, current[lane].e);
        }
    }
    for (std::size_t lane = 0; lane < N; ++lane) {
        u[lane] = FromSha(current[lane]);
        sum[lane] = FromSha(total[lane]);
    }
}

#else

bool ShaInstructionsPresent() {
    return false;
}

#endif  // MIREWICK_SHA_INSTRUCTIONS

template <std::size_t N>
void Iterate(const PadStates& pads, std::uint32_t iterations, State (&u)[N], State (&sum)[N], bool sha) {
#ifdef MIREWICK_SHA_INSTRUCTIONS
    if (sha) {
        IterateSha(pads, iterations, u, sum);
        return;
    }
#endif
    (void)sha;
    IteratePortable(pads, iterations, u, sum);
}

/// Output blocks `first` to `first + N - 1` (from 1), written to `out` from byte `offset`.
template <std::size_t N>
void DeriveBlocks(const PadStates& pads, std::span<const std::uint8_t> salt, std::uint32_t iterations,
                  std::uint32_t first, std::span<std::uint8_t> out, std::size_t offset, bool sha) {
    State u[N];
    State sum[N];
    for (std::size_t lane = 0; lane < N; ++lane) {
        u[lane] = FirstIteration(pads, salt, first + static_cast<std::uint32_t>(lane));
        sum[lane] = u[lane];
    }
    Iterate(pads, iterations, u, sum, sha);
    for (std::size_t lane = 0; lane < N; ++lane) {
        for (std::size_t i = 0; i < DIGEST_BYTES && offset < out.size(); ++i, ++offset) {
            out[offset] = static_cast<std::uint8_t>(sum[lane][i / 4] >> (24 - 8 * (i % 4)));
        }
    }
    Wipe(u);
    Wipe(sum);
}

}  // namespace

bool Pbkdf2Sha1::HasShaInstructions() {
    return ShaInstructionsPresent();
}

void Pbkdf2Sha1::Derive(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> out, Compression compression) {
    iterations = std::max<std::uint32_t>(iterations, 1);
    const bool sha = compression == Compression::Fastest && ShaInstructionsPresent();
    PadStates pads = MakePadStates(password);
    std::uint32_t block = 1;
    std::size_t offset = 0;
    while (offset < out.size()) {
        if (out.size() - offset > DIGEST_BYTES) {
            DeriveBlocks<2>(pads, salt, iterations, block, out, offset, sha);
            block += 2;
            offset += 2 * DIGEST_BYTES;
        } else {
            DeriveBlocks<1>(pads, salt, iterations, block, out, offset, sha);
            block += 1;
            offset += DIGEST_BYTES;
        }
    }
    Wipe(pads);
}

}  // namespace Mirewick
