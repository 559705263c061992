/*
 * Compares the key derivation with published results and with OpenSSL, running the fastest and the
 * portable SHA-1 code over the same inputs. Derive() and Reference() produce the two sides, and
 * keys are compared as hex so that a failure can be read. The remaining tests cover zero
 * iterations, empty output and the detection of the processor's SHA instructions.
 */
#include "persistence/Pbkdf2Sha1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "persistence/CipherTestSupport.h"

namespace Mirewick {
namespace {

using namespace CipherTestSupport;
using Compression = Pbkdf2Sha1::Compression;

// The size of the output buffer is what tells the derivation how many bytes to produce.
Bytes Derive(std::string_view password, std::string_view salt, std::uint32_t iterations, std::size_t size,
             Compression compression) {
    Bytes out(size);
    Pbkdf2Sha1::Derive(ToBytes(password), ToBytes(salt), iterations, out, compression);
    return out;
}

/// OpenSSL's PBKDF2, the independent reference.
Bytes Reference(const Bytes& password, const Bytes& salt, int iterations, std::size_t size) {
    Bytes out(size);
    // OpenSSL returns 1 on success. Anything else throws, so a failed reference cannot pass for an
    // expected key of zeros.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(size), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

// Views with explicit lengths let a password or salt contain a zero byte, where a plain C string
// would end early. The key is lower-case hex, as ToHex() writes it.
struct Vector {
    const char* name;
    std::string_view password;
    std::string_view salt;
    std::uint32_t iterations;
    std::string_view key;
};

// The published PBKDF2-HMAC-SHA1 test vectors (RFC 6070).
const Vector VECTORS[] = {
    {"OneIteration", "password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"TwoIterations", "password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"ManyIterations", "password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"LongerKeyThanADigest", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {"EmbeddedNul", std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096,
     "56fa6aa75548099dcc37d7f03425e0c3"},
};

void PrintTo(const Vector& v, std::ostream* os) {
    *os << v.name;
}

class Pbkdf2Sha1VectorTest : public ::testing::TestWithParam<std::tuple<Vector, Compression>> {};

TEST_P(Pbkdf2Sha1VectorTest, DerivesThePublishedKey) {
    const auto& [v, compression] = GetParam();
    // Two hex digits stand for a byte, so a key of 40 digits asks for 20 bytes.
    EXPECT_EQ(ToHex(Derive(v.password, v.salt, v.iterations, v.key.size() / 2, compression)), v.key);
}

// Five vectors with two kinds of compression make ten tests. The kind is added to the name because
// test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Published, Pbkdf2Sha1VectorTest,
                         ::testing::Combine(::testing::ValuesIn(VECTORS),
                                            ::testing::Values(Compression::Fastest, Compression::Portable)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Compression::Fastest ? "Fastest"
                                                                                     : "Portable");
                         });

Bytes RandomBytes(std::mt19937& rng, std::size_t size) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(rng());
    }
    return bytes;
}

// Passwords around the HMAC block (hashed first when longer), salts around the SHA-1 block and
// its padding, outputs of partial and several digests.
TEST(Pbkdf2Sha1Test, AgreesWithOpenSslAcrossSizes) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(31);
    for (std::size_t passwordSize : {0, 1, 5, 63, 64, 65, 130}) {
        // PBKDF2 appends a 4-byte block number to the salt. 51 + 4 = 55 bytes still leave room in
        // a 64-byte block for the one marker byte and 8 length bytes, while 52 + 4 = 56 spill into
        // another block.
        for (std::size_t saltSize : {0, 1, 32, 51, 52, 55, 56, 63, 64, 65, 120}) {
            // A digest has 20 bytes, so 19, 20 and 21 lie on either side of the step to a second
            // one, and 100 takes exactly five.
            for (std::size_t keySize : {1, 19, 20, 21, 32, 40, 41, 100}) {
                SCOPED_TRACE(testing::Message()
                             << "password " << passwordSize << ", salt " << saltSize << ", key " << keySize);
                const Bytes password = RandomBytes(rng, passwordSize);
                const Bytes salt = RandomBytes(rng, saltSize);
                const int iterations = static_cast<int>(1 + rng() % 5);
                const Bytes expected = Reference(password, salt, iterations, keySize);
                for (Compression compression : {Compression::Fastest, Compression::Portable}) {
                    Bytes out(keySize);
                    Pbkdf2Sha1::Derive(password, salt, static_cast<std::uint32_t>(iterations), out,
                                       compression);
                    ASSERT_EQ(ToHex(out), ToHex(expected));
                }
            }
        }
    }
}

TEST(Pbkdf2Sha1Test, SaveFileDerivationAgreesWithOpenSsl) {
    // The shape every save file uses: a five-letter passphrase, a 32-byte salt, 1000 iterations.
    std::mt19937 rng(8);
    for (int i = 0; i < 5; ++i) {
        const Bytes salt = RandomBytes(rng, 32);
        // 32 bytes of key take one full digest and the first 12 bytes of a second.
        const Bytes expected = Reference(ToBytes("Hq3Lp"), salt, 1000, 32);
        for (Compression compression : {Compression::Fastest, Compression::Portable}) {
            Bytes out(32);
            Pbkdf2Sha1::Derive(ToBytes("Hq3Lp"), salt, 1000, out, compression);
            ASSERT_EQ(ToHex(out), ToHex(expected)) << i;
        }
    }
}

TEST(Pbkdf2Sha1Test, ZeroIterationsCountAsOne) {
    for (Compression compression : {Compression::Fastest, Compression::Portable}) {
        EXPECT_EQ(Derive("password", "salt", 0, 20, compression),
                  Derive("password", "salt", 1, 20, compression));
    }
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
TEST(Pbkdf2Sha1Test, FindsTheShaInstructionsExactlyWhereTheSystemReportsThem) {
    // The kernel's own reading of the processor: "sha_ni" and "sse4_1" among the flags.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    bool sha = false, sse41 = false;
    while (std::getline(cpuinfo, line)) {
        // Only the first flags line is read, so one processor's entry speaks for the machine.
        if (line.rfind("flags", 0) == 0) {
            std::istringstream flags(line.substr(line.find(':') + 1));
            // Reads whole words, so a longer flag that merely contains one of the names does not
            // count.
            for (std::string flag; flags >> flag;) {
                sha = sha || flag == "sha_ni";
                sse41 = sse41 || flag == "sse4_1";
            }
            break;
        }
    }
    // A file that could not be opened leaves the line empty as well, and the test is then skipped
    // instead of failing.
    if (line.empty()) {
        GTEST_SKIP() << "/proc/cpuinfo has no flags line";
    }
    // Both flags are required, so a processor reporting only one of them must give false.
    EXPECT_EQ(Pbkdf2Sha1::HasShaInstructions(), sha && sse41);
}
#endif

// An empty vector may have a null data pointer, so a request for no bytes has to return without
// writing.
TEST(Pbkdf2Sha1Test, EmptyOutputIsLeftAlone) {
    Bytes out;
    EXPECT_NO_THROW(Pbkdf2Sha1::Derive(ToBytes("password"), ToBytes("salt"), 10, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace Mirewick
