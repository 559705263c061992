// Throughput of the save-file cipher. libmcrypt's Rijndael-256 runs beside ours as the yardstick;
// the Ratio rows time both on the same buffers, interleaved, and report ours / libmcrypt.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/Rijndael256.h"
#include "persistence/StaticCipherText.h"

#ifdef MIREWICK_HAVE_MCRYPT
#include <mcrypt.h>
#endif

namespace {

using Mirewick::Rijndael256;
using Mirewick::StaticCipherText;

// Fixed bytes for keys and IVs: start 1 gives 1, 8, 15 and so on up to 218. Both cipher classes
// take Pattern(1) as key and Pattern(2) as IV, so they are set up alike.
std::array<std::uint8_t, 32> Pattern(std::uint8_t start) {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(start + 7 * i);
    }
    return bytes;
}

std::vector<std::uint8_t> Buffer(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps the value modulo 256: index 8 gives 253, index 9 gives 284 - 256 = 28.
        data[i] = static_cast<std::uint8_t>(i * 31 + 5);
    }
    return data;
}

enum class Direction { Encrypt, Decrypt };

class OursCbc {
public:
    OursCbc() : _cipher(Pattern(1)), _iv(Pattern(2)) {}
    void Run(Direction direction, std::vector<std::uint8_t>& data) {
        if (direction == Direction::Encrypt) {
            _cipher.EncryptCbc(_iv, data);
        } else {
            _cipher.DecryptCbc(_iv, data);
        }
    }

private:
    Rijndael256 _cipher;
    std::array<std::uint8_t, 32> _iv;
};

#ifdef MIREWICK_HAVE_MCRYPT
// Owns one libmcrypt module, keyed once in the constructor. Check Ready() before Run(), which
// hands the module to the library without a test of its own.
class McryptCbc {
public:
    McryptCbc()
        : _module(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"),
                                     nullptr)) {
        auto key = Pattern(1);
        auto iv = Pattern(2);
        // The left test comes first so that a module that failed to open is never passed to the
        // init call.
        if (_module == MCRYPT_FAILED || mcrypt_generic_init(_module, key.data(), 32, iv.data()) < 0) {
            _module = MCRYPT_FAILED;
        }
    }
    ~McryptCbc() {
        if (_module != MCRYPT_FAILED) {
            // The cipher state has to be released before the module it belongs to is closed.
            mcrypt_generic_deinit(_module);
            mcrypt_module_close(_module);
        }
    }
    // A copy would share the handle, and both destructors would close it.
    McryptCbc(const McryptCbc&) = delete;
    McryptCbc& operator=(const McryptCbc&) = delete;

    bool Ready() const { return _module != MCRYPT_FAILED; }
    void Run(Direction direction, std::vector<std::uint8_t>& data) {
        // The key schedule stays; the IV chains on from the previous call, which costs nothing.
        const int size = static_cast<int>(data.size());
        // Both calls work in place and need whole 32-byte blocks; the sizes in CIPHER_SIZES are
        // all multiples of 32.
        if (direction == Direction::Encrypt) {
            mcrypt_generic(_module, data.data(), size);
        } else {
            mdecrypt_generic(_module, data.data(), size);
        }
    }

private:
    MCRYPT _module;
};
#endif

template <typename Cipher>
void RunCbc(benchmark::State& state, Direction direction) {
    Cipher cipher;
    // Only a cipher that has a Ready() gets this check; for OursCbc the condition is false at
    // compile time and the block is dropped.
    if constexpr (requires { cipher.Ready(); }) {
        if (!cipher.Ready()) {
            state.SkipWithError("libmcrypt has no rijndael-256");
            return;
        }
    }
    // Filled once and not reset between rounds, so no copying enters the timing. Decrypt can start
    // from this plain pattern too, since CBC without padding accepts any whole blocks.
    auto data = Buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        cipher.Run(direction, data);
        // Letting the pointer escape and then clobbering memory makes the compiler treat the
        // written bytes as used, so it cannot drop the work.
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Goes straight after a registration macro, whose result takes the chained Arg calls: 1024, 65536
// and 1048576 bytes.
#define CIPHER_SIZES ->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)

void BM_OursCbc(benchmark::State& state, Direction direction) {
    RunCbc<OursCbc>(state, direction);
}

BENCHMARK_CAPTURE(BM_OursCbc, Encrypt, Direction::Encrypt) CIPHER_SIZES;
BENCHMARK_CAPTURE(BM_OursCbc, Decrypt, Direction::Decrypt) CIPHER_SIZES;

#ifdef MIREWICK_HAVE_MCRYPT
void BM_McryptCbc(benchmark::State& state, Direction direction) {
    RunCbc<McryptCbc>(state, direction);
}

BENCHMARK_CAPTURE(BM_McryptCbc, Encrypt, Direction::Encrypt) CIPHER_SIZES;
BENCHMARK_CAPTURE(BM_McryptCbc, Decrypt, Direction::Decrypt) CIPHER_SIZES;

// Both ciphers on the same buffer in alternation, so both see the same machine state; the
// counters carry each throughput and their ratio.
void BM_CbcRatio(benchmark::State& state, Direction direction) {
    using Clock = std::chrono::steady_clock;
    // Both ciphers are built before the loop, which keeps key setup out of either side's time.
    OursCbc ours;
    McryptCbc mcrypt;
    if (!mcrypt.Ready()) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    const auto size = static_cast<std::size_t>(state.range(0));
    auto data = Buffer(size);
    // Batches of about 256 KB keep clock reads out of the figures for small buffers.
    const std::size_t repeats = std::max<std::size_t>(1, (256 << 10) / size);
    Clock::duration oursTime{};
    Clock::duration mcryptTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // The batch is 256 runs at 1 KB and 4 at 64 KB; at 1 MB the division gives 0 and the floor
        // of 1 applies.
        for (std::size_t i = 0; i < repeats; ++i) {
            ours.Run(direction, data);
            benchmark::ClobberMemory();
        }
        // One clock reading ends our share and starts libmcrypt's, so nothing falls between the
        // two.
        const auto middle = Clock::now();
        for (std::size_t i = 0; i < repeats; ++i) {
            mcrypt.Run(direction, data);
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        oursTime += middle - start;
        mcryptTime += end - middle;
    }
    // Bytes handled by each cipher, not by both, in units of 10^6: at 64 KB an iteration adds 4 *
    // 65536 bytes, or 0.262 MB.
    const double megabytes =
        static_cast<double>(state.iterations()) * static_cast<double>(repeats * size) / 1e6;
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double mcryptSeconds = std::chrono::duration<double>(mcryptTime).count();
    state.counters["ours_MBps"] = megabytes / oursSeconds;
    state.counters["mcrypt_MBps"] = megabytes / mcryptSeconds;
    // Both handled the same number of bytes, so the throughput ratio is the inverse ratio of the
    // times: 1 s for ours against 2 s gives 2, ours being twice as fast.
    state.counters["ours_over_mcrypt"] = mcryptSeconds / oursSeconds;
    // Doubled because each iteration passes the batch through both ciphers.
    state.SetBytesProcessed(static_cast<std::int64_t>(2 * state.iterations() * repeats * size));
}

BENCHMARK_CAPTURE(BM_CbcRatio, Encrypt, Direction::Encrypt) CIPHER_SIZES;
BENCHMARK_CAPTURE(BM_CbcRatio, Decrypt, Direction::Decrypt) CIPHER_SIZES;
#endif

// A whole save-file pass: key derivation (1000 PBKDF2 rounds) plus the cipher and Base64.
std::string SaveLikeText(std::size_t size) {
    std::string text = "{\"DataKeys\":[";
    // Whole entries are added until the length reaches size, so the text ends up somewhat longer
    // than asked.
    for (int i = 0; text.size() < size; ++i) {
        text += "\"Player_Tutorial_State_Data_Key_ID:" + std::to_string(i) + "\",";
    }
    // Replaces the comma after the last entry, closing the array.
    text.back() = ']';
    return text + ",\"DataValues\":[]}";
}

void BM_StaticCipherTextEncrypt(benchmark::State& state) {
    const std::string text = SaveLikeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto result = StaticCipherText::Encrypt(text, "Hq3Lp");
        benchmark::DoNotOptimize(result);
    }
    // Counts the text's real length, since SaveLikeText overshoots the requested size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_StaticCipherTextDecrypt(benchmark::State& state) {
    const std::string text = SaveLikeText(static_cast<std::size_t>(state.range(0)));
    // Encrypted once outside the loop, so the timing holds decryption alone.
    const std::string encrypted = StaticCipherText::Encrypt(text, "Hq3Lp").Text();
    for (auto _ : state) {
        auto result = StaticCipherText::Decrypt(encrypted, "Hq3Lp");
        benchmark::DoNotOptimize(result);
    }
    // Counts plain bytes rather than the longer Base64 input, so the rate compares directly with
    // the encrypt row.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_StaticCipherTextEncrypt) CIPHER_SIZES;
BENCHMARK(BM_StaticCipherTextDecrypt) CIPHER_SIZES;

}  // namespace
