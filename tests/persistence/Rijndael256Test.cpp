/*
 * Checks a cipher with 32-byte keys and 32-byte blocks, first one block at a time and then in CBC
 * mode, against fixed hex vectors and for agreement between its two round engines. The vector
 * tests decode hex, run the cipher and compare hex again, then decrypt to get the input back.
 * Later tests draw keys, IVs and messages from seeded generators and compare two computations of
 * the same ciphertext. When MIREWICK_HAVE_MCRYPT is defined, a last group also compares against
 * libmcrypt at run time.
 */
#include "persistence/Rijndael256.h"

#include <gtest/gtest.h>

#include "CaseNames.h"

#include <random>
#include <stdexcept>

#include "persistence/CipherTestSupport.h"

namespace Mirewick {
namespace {

using namespace CipherTestSupport;

// Vectors produced with libmcrypt's "rijndael-256", so the check holds where libmcrypt is absent.
constexpr std::string_view SEQUENCE_00 = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// Serves as the IV in the fixed CBC tests. It differs from SEQUENCE_00, the key in those tests, so
// mixing up key and IV would change the ciphertext.
constexpr std::string_view SEQUENCE_20 = "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f";
constexpr std::string_view ZEROS = "0000000000000000000000000000000000000000000000000000000000000000";

// The fields only point at string literals or the constants above, which live for the whole
// program, so copying a vector is cheap and leaves nothing dangling. Hex is compared as text, so
// expected values must use the lower case, unseparated form that ToHex produces.
struct BlockVector {
    const char* name;
    std::string_view key;
    std::string_view plain;
    std::string_view cipher;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case name rather than a dump of the raw object.
[[maybe_unused]] void PrintTo(const BlockVector& c, std::ostream* os) {
    *os << c.name;
}

const BlockVector BLOCK_VECTORS[] = {
    {"ZeroKeyZeroBlock", ZEROS, ZEROS, "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    {"SequenceKeySequenceBlock", SEQUENCE_00, SEQUENCE_00,
     "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
};

class Rijndael256BlockVectorTest : public ::testing::TestWithParam<BlockVector> {};

TEST_P(Rijndael256BlockVectorTest, EncryptsAndDecryptsTheReferenceBlock) {
    const BlockVector& v = GetParam();
    const Rijndael256 cipher(Array32(FromHex(v.key)));
    const auto plain = Array32(FromHex(v.plain));
    Rijndael256::Block out{};
    cipher.EncryptBlock(plain, out);
    EXPECT_EQ(ToHex(out), v.cipher);

    // Decrypts the computed block instead of v.cipher, into a third buffer, so input and output
    // never overlap here. Overlap is the subject of the next test.
    Rijndael256::Block back{};
    cipher.DecryptBlock(out, back);
    EXPECT_EQ(ToHex(back), v.plain);
}

// Input and output are the same array, so the cipher must have read the whole block before it
// overwrites any part that it still needs.
TEST_P(Rijndael256BlockVectorTest, WorksInPlace) {
    const BlockVector& v = GetParam();
    const Rijndael256 cipher(Array32(FromHex(v.key)));
    auto block = Array32(FromHex(v.plain));
    cipher.EncryptBlock(block, block);
    EXPECT_EQ(ToHex(block), v.cipher);
    cipher.DecryptBlock(block, block);
    EXPECT_EQ(ToHex(block), v.plain);
}

// The lambda turns each vector's name into a test name suffix, so names must be unique and limited
// to characters GoogleTest accepts in test names. Every TEST_P of this fixture runs for each
// vector, including the one defined further down, because the combinations are expanded at
// start-up.
INSTANTIATE_TEST_SUITE_P(Reference, Rijndael256BlockVectorTest, ::testing::ValuesIn(BLOCK_VECTORS),
                         [](const auto& info) { return info.param.name; });

struct CbcVector {
    const char* name;
    std::string_view message;  // padded with PKCS#7 before encryption
    std::string_view cipher;
};

[[maybe_unused]] void PrintTo(const CbcVector& c, std::ostream* os) {
    *os << c.name;
}

// The first message has 26 bytes and gets 6 bytes of padding, making one 32-byte block. The second
// expected value is 64 bytes long, so there the second block also depends on chaining from the
// first.
const CbcVector CBC_VECTORS[] = {
    {"OneBlock", "Mirewick frogs need ponds.",
     "0a70c8c3fb0d945ac021e9d3d1ebe1696ab9a4fe7818443c842ade52384aa40a"},
    {"TwoBlocksPlusPadding", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
     "47c434ce4e3129c31f84ed11d1e8b557db2bf3f1d4de8fa7c2fffd2ecaf71a20"
     "8be94ca8048fdca52159a04a79eab95a7960fe7ce2303080aa1d1e11e6bdbc44"},
};

class Rijndael256CbcVectorTest : public ::testing::TestWithParam<CbcVector> {};

TEST_P(Rijndael256CbcVectorTest, MatchesTheReferenceCiphertext) {
    const CbcVector& v = GetParam();
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    // Kept apart from the working buffer because CBC here neither adds nor removes padding:
    // decryption has to return the padded bytes, not the bare message.
    const Bytes padded = Pkcs7Pad(ToBytes(v.message));

    Bytes data = padded;
    cipher.EncryptCbc(iv, data);
    EXPECT_EQ(ToHex(data), v.cipher);
    cipher.DecryptCbc(iv, data);
    EXPECT_EQ(data, padded);
}

INSTANTIATE_TEST_SUITE_P(Reference, Rijndael256CbcVectorTest, ::testing::ValuesIn(CBC_VECTORS),
                         [](const auto& info) { return info.param.name; });

TEST(Rijndael256CbcTest, ThreeBlocksOfBinaryData) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    Bytes data(64);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i);
    }
    // 64 bytes already fill two blocks, yet PKCS#7 always adds padding, so a whole third block of
    // 32 bytes is appended and the size becomes 96.
    data = Pkcs7Pad(data);
    ASSERT_EQ(data.size(), 96u);
    cipher.EncryptCbc(iv, data);
    EXPECT_EQ(ToHex(data),
              "5f654887ba4c6571a47067c1843c942d05271a7fa5f9c7a826774ac4956c302d"
              "f430e6c280750f06854f43528d1f5ce6c603d04669a17bf669de9a9a748dc741"
              "c709d0e63c8fecbaa90c75a22bd8ebfb6e531e0eb3c26ebe4d4a69e1b59ffd01");
}

// Zero is a multiple of the block size, so an empty buffer counts as valid input with nothing to
// do, unlike the partial sizes below, which throw.
TEST(Rijndael256CbcTest, EmptyBufferIsLeftAlone) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    Bytes empty;
    EXPECT_NO_THROW(cipher.EncryptCbc(iv, empty));
    EXPECT_NO_THROW(cipher.DecryptCbc(iv, empty));
    EXPECT_TRUE(empty.empty());
}

class Rijndael256PartialBlockTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Rijndael256PartialBlockTest, RefusesAndLeavesTheBufferUntouched) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    const Bytes original(GetParam(), 0x5a);
    Bytes data = original;
    // Both calls work on the same buffer, and the comparison at the end covers both. The size
    // check must therefore come before the first write, even for 95 bytes, where two full blocks
    // could have been processed.
    EXPECT_THROW(cipher.EncryptCbc(iv, data), std::invalid_argument);
    EXPECT_THROW(cipher.DecryptCbc(iv, data), std::invalid_argument);
    EXPECT_EQ(data, original);
}

// No size is a multiple of 32. They lie on both sides of a block boundary, such as 31 and 33, and
// include 16, which is a full block for AES but only half of one here.
INSTANTIATE_TEST_SUITE_P(Sizes, Rijndael256PartialBlockTest, ::testing::Values(1, 16, 31, 33, 63, 95),
                         CaseNames::ByPrintedForm());

TEST(Rijndael256CbcTest, PartialBlockErrorNamesTheSize) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    Bytes data(45);
    // Caught by hand because EXPECT_THROW checks only the type, while this test reads the message.
    // FAIL covers the case where nothing is thrown.
    try {
        cipher.EncryptCbc(iv, data);
        FAIL() << "a partial block was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("45 bytes"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------------------------
// The two round engines and the chained CBC

TEST_P(Rijndael256BlockVectorTest, PortableRoundsGiveTheReferenceBlock) {
    const BlockVector& v = GetParam();
    const Rijndael256 cipher(Array32(FromHex(v.key)), Rijndael256::Rounds::Portable);
    // Without this check, a constructor that ignored the requested engine could still pass, since
    // both engines must give the same blocks.
    EXPECT_FALSE(cipher.UsesAesInstructions());
    Rijndael256::Block block = Array32(FromHex(v.plain));
    cipher.EncryptBlock(block, block);
    EXPECT_EQ(ToHex(block), v.cipher);
    cipher.DecryptBlock(block, block);
    EXPECT_EQ(ToHex(block), v.plain);
}

Bytes PatternBytes(std::mt19937& rng, std::size_t size) {
    // Draws int and narrows afterwards, because the standard does not allow
    // uniform_int_distribution to be instantiated with an 8-bit type.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(rng));
    }
    return bytes;
}

// Decryption runs several blocks side by side, so every count around those groups is covered.
TEST(Rijndael256EngineTest, FastestAndPortableRoundsAgree) {
    std::mt19937 rng(424242);
    for (std::size_t blocks = 0; blocks <= 21; ++blocks) {
        SCOPED_TRACE(testing::Message() << blocks << " blocks");
        // Key, IV and message are drawn in separate statements, which fixes the order in which
        // they consume the generator. Reordering them changes the data of every later round.
        const auto key = Array32(PatternBytes(rng, 32));
        const auto iv = Array32(PatternBytes(rng, 32));
        const Bytes plain = PatternBytes(rng, 32 * blocks);
        const Rijndael256 fastest(key);
        const Rijndael256 portable(key, Rijndael256::Rounds::Portable);

        Bytes a = plain;
        Bytes b = plain;
        fastest.EncryptCbc(iv, a);
        portable.EncryptCbc(iv, b);
        // Comparing ciphertexts before decrypting matters: an engine that was wrong in a symmetric
        // way would still restore its own plaintext. ASSERT stops at the first bad block count,
        // which the trace names.
        ASSERT_EQ(ToHex(a), ToHex(b));
        fastest.DecryptCbc(iv, a);
        portable.DecryptCbc(iv, b);
        ASSERT_EQ(a, plain);
        ASSERT_EQ(b, plain);
    }
}

TEST(Rijndael256EngineTest, ChainedPiecesMatchOneWholeEncryption) {
    std::mt19937 rng(77);
    const auto key = Array32(PatternBytes(rng, 32));
    const auto iv = Array32(PatternBytes(rng, 32));
    const Bytes plain = PatternBytes(rng, 32 * 40);
    for (auto rounds : {Rijndael256::Rounds::Fastest, Rijndael256::Rounds::Portable}) {
        const Rijndael256 cipher(key, rounds);
        Bytes whole = plain;
        cipher.EncryptCbc(iv, whole);

        // This overload takes the chaining value by reference and replaces it with the last
        // ciphertext block, so the next call continues where this one stopped. The copy keeps iv
        // intact for the second engine.
        Rijndael256::Block chain = iv;
        Bytes pieces(plain.size());
        std::size_t offset = 0;
        // The pieces add up to 40 blocks, with offsets of 0, 32, 32, 128, 352 and 768 bytes. The
        // empty piece sits after the first one, so it must leave the chain unchanged or the
        // following 3 blocks would encrypt differently.
        for (std::size_t blocks : {1, 0, 3, 7, 13, 16}) {
            const std::size_t size = 32 * blocks;
            cipher.EncryptCbc(chain, std::span(plain).subspan(offset, size),
                              std::span(pieces).subspan(offset, size));
            offset += size;
        }
        // Guards the list above: if the piece sizes are edited and no longer cover the message,
        // the test stops here rather than comparing an unfilled tail.
        ASSERT_EQ(offset, plain.size());
        EXPECT_EQ(ToHex(pieces), ToHex(whole));
        EXPECT_EQ(ToHex(chain), ToHex(std::span(whole).last(32)))
            << "the chain ends on the last ciphertext block";
    }
}

TEST(Rijndael256EngineTest, ChainedEncryptionWorksInPlace) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    const auto iv = Array32(FromHex(SEQUENCE_20));
    Bytes expected = Pkcs7Pad(ToBytes("Mirewick frogs need ponds."));
    Bytes data = expected;
    cipher.EncryptCbc(iv, expected);
    Rijndael256::Block chain = iv;
    cipher.EncryptCbc(chain, data, data);
    EXPECT_EQ(ToHex(data), ToHex(expected));
}

TEST(Rijndael256EngineTest, ChainedEncryptionRefusesMismatchedOrPartialBuffers) {
    const Rijndael256 cipher(Array32(FromHex(SEQUENCE_00)));
    Rijndael256::Block chain = Array32(FromHex(SEQUENCE_20));
    const Rijndael256::Block before = chain;
    Bytes in(64, 1);
    Bytes shorter(32);
    Bytes partial(33);
    // 64 and 32 are both whole numbers of blocks, so only the length mismatch can cause this
    // throw. In the next call the lengths match, and only the odd 33 bytes can.
    EXPECT_THROW(cipher.EncryptCbc(chain, in, shorter), std::invalid_argument);
    EXPECT_THROW(cipher.EncryptCbc(chain, partial, partial), std::invalid_argument);
    // A refused call must not advance the chain, so the caller can still use it with valid
    // buffers.
    EXPECT_EQ(chain, before);
}

#ifdef MIREWICK_HAVE_MCRYPT

Bytes RandomBytes(std::mt19937& rng, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(rng));
    }
    return bytes;
}

struct KeyCase {
    const char* name;
    std::uint8_t keyFill;  // used when not random
    bool random;
};

[[maybe_unused]] void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class Rijndael256McryptTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // A fixed-fill key takes nothing from the generator, so the random and fixed cases see
    // different IVs and messages even though they start from the same seed.
    Bytes MakeKey(std::mt19937& rng) const {
        return GetParam().random ? RandomBytes(rng, 32) : Bytes(32, GetParam().keyFill);
    }

    // GoogleTest builds a new fixture for each test case, so one object serves all 301 lengths of
    // a key case, with a new IV each time.
    McryptRijndael256 _mcrypt;
};

// Every message length from 0 to 300 bytes, padded by us, in both directions.
TEST_P(Rijndael256McryptTest, CbcAgreesWithMcryptForEveryLengthUpTo300) {
    std::mt19937 rng(20240611);
    for (std::size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        const Bytes key = MakeKey(rng);
        const auto iv = Array32(RandomBytes(rng, 32));
        // Padded sizes go up in steps of 32: lengths 0 to 31 give 32 bytes, 32 gives 64, and 300
        // gives 320.
        const Bytes padded = Pkcs7Pad(RandomBytes(rng, length));
        const Rijndael256 ours(Array32(key));

        Bytes oursEncrypted = padded;
        ours.EncryptCbc(iv, oursEncrypted);
        const Bytes mcryptEncrypted = _mcrypt.Encrypt(key, iv, padded);
        ASSERT_EQ(ToHex(oursEncrypted), ToHex(mcryptEncrypted));

        // Each side decrypts what the other encrypted, so the two are shown to be interchangeable,
        // not merely consistent with themselves.
        ASSERT_EQ(_mcrypt.Decrypt(key, iv, oursEncrypted), padded);
        Bytes oursDecrypted = mcryptEncrypted;
        ours.DecryptCbc(iv, oursDecrypted);
        ASSERT_EQ(oursDecrypted, padded);
    }
}

const KeyCase KEY_CASES[] = {
    {"RandomKeys", 0, true},
    {"ZeroKey", 0x00, false},
    {"AllOnesKey", 0xff, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, Rijndael256McryptTest, ::testing::ValuesIn(KEY_CASES),
                         [](const auto& info) { return info.param.name; });

TEST(Rijndael256McryptSingleBlockTest, ManyKeysAgreeWithMcrypt) {
    // Single blocks with a zero IV are plain block encryptions; many keys exercise the key schedule.
    McryptRijndael256 mcrypt;
    std::mt19937 rng(7);
    const Bytes zeroIv(32, 0);
    for (int i = 0; i < 500; ++i) {
        const Bytes key = RandomBytes(rng, 32);
        const auto block = Array32(RandomBytes(rng, 32));
        const Rijndael256 ours(Array32(key));
        Rijndael256::Block out{};
        ours.EncryptBlock(block, out);
        // The input is exactly one block and is passed without padding, so both results are 32
        // bytes long and can be compared directly. The streamed index tells which key failed.
        ASSERT_EQ(ToHex(out), ToHex(mcrypt.Encrypt(key, zeroIv, Bytes(block.begin(), block.end())))) << i;
        Rijndael256::Block back{};
        ours.DecryptBlock(out, back);
        ASSERT_EQ(back, block) << i;
    }
}

#endif  // MIREWICK_HAVE_MCRYPT

}  // namespace
}  // namespace Mirewick
