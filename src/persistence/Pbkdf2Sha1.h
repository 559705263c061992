#pragma once

#include <cstdint>
#include <span>

namespace Mirewick {

/// PBKDF2 (RFC 8018) with HMAC-SHA1 as the pseudo-random function: the key derivation of the save
/// files. Every save pays for three derivations of 1000 iterations on the main thread, so the
/// iterations run on precomputed HMAC pad states, two SHA-1 compressions each and no allocation, on
/// the processor's SHA instructions when it has them (x86-64), on portable code otherwise. Output
/// blocks are independent and run side by side, which hides the latency of those instructions.
class Pbkdf2Sha1 {
public:
    enum class Compression {
        /// The processor's SHA instructions when it has them, the portable code otherwise.
        Fastest,
        /// The portable code everywhere, to check one against the other.
        Portable,
    };

    Pbkdf2Sha1() = delete;

    /// Fills `out` with the key derived from `password` and `salt`; `iterations` of 0 counts as 1.
    /// The pad states and intermediate values are wiped before it returns.
    static void Derive(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                       std::uint32_t iterations, std::span<std::uint8_t> out,
                       Compression compression = Compression::Fastest);

    /// True when `Compression::Fastest` runs on the processor's SHA instructions here.
    static bool HasShaInstructions();
};

}  // namespace Mirewick
