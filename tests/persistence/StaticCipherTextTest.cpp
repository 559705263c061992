/*
 * Checks the encryption of save texts, whose form is Base64 over a 32-byte salt, a 32-byte IV and
 * a CBC body in 32-byte blocks, under a key derived from the passphrase and the salt. Texts made
 * by Encrypt are taken apart to check their layout and are decrypted again. Forge and FlipByte go
 * the other way and give Decrypt texts with one chosen defect, and each refusal is compared by its
 * reason. Larger case lists come from functions that feed parameterized suites. Where mcrypt is
 * available, a second implementation of the cipher reads and writes the same texts.
 */
#include "persistence/StaticCipherText.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include "CaseNames.h"

#include <random>
#include <stdexcept>

#include "persistence/CipherTestSupport.h"
#include "persistence/Rijndael256.h"

namespace Mirewick {
namespace {

using namespace CipherTestSupport;
using Reason = StaticCipherText::FailureReason;

// The wrong-key tests use a passphrase that differs from this one in its last letter alone.
constexpr std::string_view PASSPHRASE = "Hq3Lp";

// Derives the key apart from the class under test, with PBKDF2 over HMAC-SHA1, 1000 rounds and 32
// bytes of output. These parameters have to agree with the ones Decrypt uses. If they drifted,
// forged texts would be decrypted with another key and refused for a reason the case did not
// intend.
Bytes DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    Bytes key(32);
    // Both lengths are passed explicitly because a string_view need not end in a NUL and the salt
    // may contain zero bytes. OpenSSL returns 1 on success.
    if (PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                          static_cast<int>(salt.size()), 1000, EVP_sha1(), 32, key.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return key;
}

/// Builds an encrypted text by hand from a chosen salt, IV and (possibly badly padded) body, to
/// reach the refusals that a genuine Encrypt never produces.
std::string Forge(std::string_view passPhrase, const Bytes& body, std::uint8_t saltFill = 0x40,
                  std::uint8_t ivFill = 0x60) {
    // Fixed fill bytes make the result repeatable, so the same body and passphrase give the same
    // text on every run.
    const Bytes salt(32, saltFill);
    const Bytes iv(32, ivFill);
    // EncryptCbc works in place, hence the copy. Nothing is padded here, so the caller has to pass
    // a body of whole 32-byte blocks that already contains its padding, good or bad.
    Bytes encrypted = body;
    const Rijndael256 cipher(Array32(DeriveKey(passPhrase, salt)));
    cipher.EncryptCbc(Array32(iv), encrypted);
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), encrypted.begin(), encrypted.end());
    return EncodeBase64(all);
}

// Throws instead of asserting because the fatal gtest assertions can only be used in functions
// that return void. The exception also stops a caller from going on with an empty text.
std::string EncryptOrFail(std::string_view plain, std::string_view passPhrase = PASSPHRASE) {
    auto result = StaticCipherText::Encrypt(plain, passPhrase);
    if (!result) {
        throw std::runtime_error("Encrypt failed: " + result.Error());
    }
    return std::move(result).Text();
}

// Builds save-like JSON with a list of keys and a list of values that match by position. The fixed
// seed repeats the same numbers on each run. The result is slightly longer than asked for, because
// the last entry may overshoot and the closing brackets come on top.
std::string PseudoRandomJson(std::size_t approximateBytes) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> value(0, 1000000);
    std::string json = R"({"DataKeys":[)";
    std::string values = R"(],"DataValues":[)";
    // The loop has no bound on i. It ends once both halves together reach the requested size.
    for (int i = 0; json.size() + values.size() < approximateBytes; ++i) {
        // The comma goes before every entry except the first, so neither list ends in one and the
        // JSON stays valid.
        if (i > 0) {
            json += ',';
            values += ',';
        }
        json += "\"Backpack_Item_ID_Data_Key_IDX:" + std::to_string(i) + "\"";
        values += std::to_string(value(rng));
    }
    return json + values + "]}";
}

// ---------------------------------------------------------------------------------------------
// Round trips and layout

struct RoundTripCase {
    // Also becomes the end of the test's name, so it must be unique in its list and consist of
    // letters, digits and underscores.
    const char* name;
    std::string plain;
    // Cases that give only a name and a text fall back to the shared passphrase.
    std::string passPhrase = std::string(PASSPHRASE);
};

// The lengths 31, 32 and 33 lie on both sides of a block boundary. The text with a NUL inside is
// built with an explicit length of 3, since a plain literal would end at the NUL and test one byte
// only.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"Empty", ""},
        {"OneByte", "a"},
        {"ThirtyOneBytes", std::string(31, 'x')},
        {"ThirtyTwoBytes", std::string(32, 'y')},
        {"ThirtyThreeBytes", std::string(33, 'z')},
        {"SaveRecord", R"({"DataKeys":["Player_Pebbles_Data_Key"],"DataValues":[5000]})"},
        {"Utf8", "Froschteich \xc3\x9c \xe6\xb1\xa0\xe5\xa1\x98 \xf0\x9f\x90\xb8 \xd0\xbb\xd1\x8f\xd0\xb3"},
        {"EmbeddedNul", std::string("a\0b", 3)},
        {"LargestCodePoints", "\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
        {"Large", PseudoRandomJson(1 << 20)},
        {"EmptyPassphrase", "hello", ""},
        {"LongUtf8Passphrase", "hello", std::string(100, 'p') + "\xc3\xbc"},
    };
}

// Cases print by name: the large text would otherwise be dumped into test listings.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticCipherTextRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StaticCipherTextRoundTripTest, DecryptReturnsTheOriginalText) {
    const RoundTripCase& c = GetParam();
    const std::string encrypted = EncryptOrFail(c.plain, c.passPhrase);
    const auto decrypted = StaticCipherText::Decrypt(encrypted, c.passPhrase);
    ASSERT_TRUE(decrypted) << decrypted.Error();
    EXPECT_EQ(decrypted.Text(), c.plain);
}

TEST_P(StaticCipherTextRoundTripTest, LayoutIsSaltIvAndPaddedBlocks) {
    const RoundTripCase& c = GetParam();
    const std::string encrypted = EncryptOrFail(c.plain, c.passPhrase);
    // Base64 writes four characters for every three bytes and fills up the last group, so a
    // complete text is a multiple of four long.
    EXPECT_EQ(encrypted.size() % 4, 0u);
    EXPECT_EQ(
        encrypted.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos)
        << "no line breaks or other characters";
    const Bytes decoded = DecodeBase64(encrypted);
    // PKCS#7 always adds 1 to 32 bytes.
    EXPECT_EQ(decoded.size(), 64 + (c.plain.size() / 32 + 1) * 32);
}

INSTANTIATE_TEST_SUITE_P(Texts, StaticCipherTextRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

TEST(StaticCipherTextLayoutTest, EmptyTextIsNinetySixBytesAndThirtyTwoBytesIsTwoBlocks) {
    EXPECT_EQ(DecodeBase64(EncryptOrFail("")).size(), 96u);
    // A text that fills its block exactly still needs padding, which takes a whole second block
    // and gives 64 + 64 = 128 bytes.
    EXPECT_EQ(DecodeBase64(EncryptOrFail(std::string(32, 'q'))).size(), 64u + 2 * 32u);
}

TEST(StaticCipherTextLayoutTest, SameTextEncryptsDifferentlyEveryTime) {
    const std::string plain = R"({"DataKeys":[],"DataValues":[]})";
    const std::string first = EncryptOrFail(plain);
    const std::string second = EncryptOrFail(plain);
    EXPECT_NE(first, second);

    // Two texts already differ if just one of salt and IV is fresh, so each part is cut out and
    // compared separately.
    const Bytes a = DecodeBase64(first);
    const Bytes b = DecodeBase64(second);
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(b.begin(), b.begin() + 32)) << "salt repeated";
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 64), Bytes(b.begin() + 32, b.begin() + 64)) << "IV repeated";
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(a.begin() + 32, a.begin() + 64)) << "salt reused as IV";

    EXPECT_EQ(StaticCipherText::Decrypt(first, PASSPHRASE).Text(), plain);
    EXPECT_EQ(StaticCipherText::Decrypt(second, PASSPHRASE).Text(), plain);
}

// Storage handed back from an earlier result is only memory: whatever it held, larger or smaller,
// the text comes out exactly as from a fresh buffer.
TEST(StaticCipherTextLayoutTest, ReusedStorageDoesNotShowInTheText) {
    const std::string plain = PseudoRandomJson(5000);
    // The text has at least 5002 bytes, which makes at least 6784 Base64 characters. The three
    // storages are therefore empty, too small and far too large. Each pass works on its own copy,
    // so it can be moved away.
    for (std::string storage : {std::string(), std::string(10, '!'), std::string(100000, '\xff')}) {
        auto result = StaticCipherText::Encrypt(plain, PASSPHRASE, std::move(storage));
        ASSERT_TRUE(result) << result.Error();
        const std::string text = std::move(result).Text();
        // The exact size shows up a tail left over from the larger storage. The check below finds
        // old bytes inside the text, since neither fill character belongs to the Base64 alphabet.
        EXPECT_EQ(DecodeBase64(text).size(), 64 + (plain.size() / 32 + 1) * 32);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        const auto back = StaticCipherText::Decrypt(text, PASSPHRASE);
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back.Text(), plain);
    }
}

// Salt, IV and key made before the text: the text reads back with the passphrase, and every
// keying is fresh.
TEST(StaticCipherTextLayoutTest, KeyingMadeAheadEncryptsLikeAPassphrase) {
    const std::string plain = PseudoRandomJson(3000);
    StaticCipherText::Keying first(PASSPHRASE);
    StaticCipherText::Keying second(PASSPHRASE);
    // Making a keying can fail, so both are checked before they are moved into Encrypt. Each one
    // is given up to a single text.
    ASSERT_TRUE(first.Ok() && second.Ok());
    auto a = StaticCipherText::Encrypt(plain, std::move(first), std::string());
    auto b = StaticCipherText::Encrypt(plain, std::move(second), std::string(50, '#'));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Text(), b.Text());
    const Bytes bytesA = DecodeBase64(a.Text());
    const Bytes bytesB = DecodeBase64(b.Text());
    EXPECT_NE(Bytes(bytesA.begin(), bytesA.begin() + 32), Bytes(bytesB.begin(), bytesB.begin() + 32))
        << "salt repeated";
    for (const auto* result : {&a, &b}) {
        const auto back = StaticCipherText::Decrypt(result->Text(), PASSPHRASE);
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back.Text(), plain);
    }
    EXPECT_FALSE(StaticCipherText::Decrypt(a.Text(), "Hq3Lq"));

    // The overload that takes a keying has to apply the same UTF-8 check. Here a lead byte is
    // followed by a parenthesis instead of a continuation byte.
    const auto refused =
        StaticCipherText::Encrypt("\xc3(", StaticCipherText::Keying(PASSPHRASE), std::string());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), Reason::NotUtf8);
}

TEST(StaticCipherTextLayoutTest, RandomEntropyIsThirtyTwoFreshBytes) {
    const auto first = StaticCipherText::Generate256BitsOfRandomEntropy();
    const auto second = StaticCipherText::Generate256BitsOfRandomEntropy();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

// Built outside the game: PBKDF2 and Base64 in another language, the cipher by libmcrypt. Keeps
// files written by earlier builds readable.
TEST(StaticCipherTextLayoutTest, DecryptsAReferenceSaveFile) {
    // The pieces are adjacent literals that join into one text without line breaks.
    const std::string encrypted =
        "QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXWFlaW1xdXl9gYWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+fzGzXWix9DC+g+"
        "Mv9SHwF3LiAg+dIIMuXM7rWcnbJbmkgGlonpDTxRal08E9huThJ2/3YsPqdiFxK0TVQtl/A26SBWsv0xC9WjU/"
        "GM0R0p+KXT72ftih"
        "krU6dN1Wn2okyA==";
    const auto decrypted = StaticCipherText::Decrypt(encrypted, PASSPHRASE);
    ASSERT_TRUE(decrypted) << decrypted.Error();
    EXPECT_EQ(
        decrypted.Text(),
        "{\"DataKeys\":[\"Player_Town_Name\"],\"DataValues\":[\"Froschteich \xc3\x9c \xf0\x9f\x90\xb8\"]}");

    EXPECT_FALSE(StaticCipherText::Decrypt(encrypted, "Hq3Lq"));
}

TEST(StaticCipherTextLayoutTest, ByteOrderMarkIsDropped) {
    // The mark is part of the encrypted text and is removed on reading, so a text that starts with
    // it does not come back byte for byte.
    const auto result = StaticCipherText::Decrypt(EncryptOrFail("\xef\xbb\xbf{}"), PASSPHRASE);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Text(), "{}");
}

TEST(StaticCipherTextLayoutTest, LineBreaksInTheFileAreIgnored) {
    const std::string plain = std::string(200, 'w');
    const std::string encrypted = EncryptOrFail(plain);
    std::string wrapped;
    // The 200 bytes become 64 + 224 = 288 bytes and 384 characters, which makes five full lines
    // and one of four. As 76 is a multiple of four, each break falls between Base64 groups.
    for (std::size_t i = 0; i < encrypted.size(); i += 76) {
        // substr stops at the end of the text, so the short last line needs no special case.
        wrapped += encrypted.substr(i, 76) + "\r\n";
    }
    const auto result = StaticCipherText::Decrypt(" " + wrapped + "\n", PASSPHRASE);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Text(), plain);
}

#ifdef MIREWICK_HAVE_MCRYPT
TEST(StaticCipherTextMcryptTest, OutputDecryptsWithAnIndependentRijndael) {
    McryptRijndael256 mcrypt;
    for (const std::string plain : {"", "x", "0123456789abcdef0123456789abcdef", "{\"DataKeys\":[]}"}) {
        const Bytes all = DecodeBase64(EncryptOrFail(plain));
        const Bytes salt(all.begin(), all.begin() + 32);
        const Bytes iv(all.begin() + 32, all.begin() + 64);
        const Bytes body(all.begin() + 64, all.end());
        // The comparison is made against the padded text, so the padding bytes written by Encrypt
        // are checked as well and not just the part a reader would see.
        EXPECT_EQ(mcrypt.Decrypt(DeriveKey(PASSPHRASE, salt), iv, body), Pkcs7Pad(ToBytes(plain))) << plain;
    }
}

// Long texts are encrypted piece by piece straight into the Base64 text; lengths around the pieces
// and the three-byte Base64 groups must come out as one continuous CBC stream.
TEST(StaticCipherTextMcryptTest, LongTextsDecryptWithAnIndependentRijndael) {
    McryptRijndael256 mcrypt;
    std::mt19937 rng(12);
    // The lengths step across block ends near multiples of 4096. With padding, 4063 bytes make a
    // body of 4064, 4064 make 4096, and 4096 make 4128.
    for (std::size_t length : {4063, 4064, 4095, 4096, 4097, 4127, 4128, 8191, 8192, 8193, 12289, 40000}) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) {
            // Gives characters from the space up to the tilde. Arbitrary bytes would mostly not be
            // UTF-8, and Encrypt would refuse them.
            plain.push_back(static_cast<char>(' ' + rng() % 95));
        }
        const Bytes all = DecodeBase64(EncryptOrFail(plain));
        // The slices below reach 64 bytes into the decoded text, so a shorter result must end the
        // test here.
        ASSERT_GE(all.size(), 96u);
        const Bytes salt(all.begin(), all.begin() + 32);
        const Bytes iv(all.begin() + 32, all.begin() + 64);
        const Bytes body(all.begin() + 64, all.end());
        EXPECT_EQ(mcrypt.Decrypt(DeriveKey(PASSPHRASE, salt), iv, body), Pkcs7Pad(ToBytes(plain))) << length;
    }
}

TEST(StaticCipherTextMcryptTest, ReadsTextsBuiltWithAnIndependentRijndael) {
    McryptRijndael256 mcrypt;
    std::mt19937 rng(5);
    // Runs from no text at all to 257 bytes, which is eight blocks and one byte and so pads to
    // 288.
    for (std::size_t length : {0, 1, 31, 32, 33, 100, 257}) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) {
            plain.push_back(static_cast<char>('a' + rng() % 26));
        }
        Bytes salt(32), iv(32);
        for (auto& b : salt) {
            b = static_cast<std::uint8_t>(rng());
        }
        for (auto& b : iv) {
            b = static_cast<std::uint8_t>(rng());
        }
        Bytes all = salt;
        all.insert(all.end(), iv.begin(), iv.end());
        // The key must come from the very salt placed at the front, because Decrypt derives its
        // key again from those first 32 bytes.
        const Bytes body = mcrypt.Encrypt(DeriveKey(PASSPHRASE, salt), iv, Pkcs7Pad(ToBytes(plain)));
        all.insert(all.end(), body.begin(), body.end());

        const auto result = StaticCipherText::Decrypt(EncodeBase64(all), PASSPHRASE);
        ASSERT_TRUE(result) << result.Error();
        EXPECT_EQ(result.Text(), plain);
    }
}
#endif  // MIREWICK_HAVE_MCRYPT

// ---------------------------------------------------------------------------------------------
// Refusals

struct RefusalCase {
    const char* name;
    std::string cipherText;
    Reason reason;
};

// Serves the cases that are refused for their length alone, where the content of the bytes does
// not matter.
std::string Base64OfZeros(std::size_t bytes) {
    return EncodeBase64(Bytes(bytes, 0));
}

std::vector<RefusalCase> MalformedTextCases() {
    // The 100 bytes give 64 + 128 = 192 bytes, or 256 characters without any padding. Cutting off
    // eight characters leaves 186 bytes, and 186 - 64 = 122 is not a multiple of 32, so the
    // truncated case is still correct Base64 and fails on its blocks.
    const std::string valid = EncryptOrFail(std::string(100, 't'));
    // The smallest complete text is 96 bytes, for salt, IV and one block. Below that the reason is
    // TooShort, as for 95, and above it a broken block gives NotWholeBlocks, as for 97. A text
    // that is empty or holds only whitespace counts as too short and not as bad Base64.
    return {
        {"ForbiddenCharacter", "not*base64", Reason::NotBase64},
        {"NonAsciiCharacter", "QUJD\xc3\x9c", Reason::NotBase64},
        {"UrlSafeAlphabet", valid.substr(0, valid.size() - 4) + "-_AA", Reason::NotBase64},
        {"IncompleteGroup", "QUJDQ", Reason::NotBase64},
        {"PaddingInTheMiddle", "QQ==QUJD", Reason::NotBase64},
        {"PaddingInsideGroup", "QQ=A", Reason::NotBase64},
        {"ThreePaddingCharacters", "Q===", Reason::NotBase64},
        {"LeadingPadding", "=QQA", Reason::NotBase64},
        {"OnlyPadding", "====", Reason::NotBase64},
        {"EmptyText", "", Reason::TooShort},
        {"OnlyWhitespace", " \r\n\t", Reason::TooShort},
        {"SaltAndIvOnly", Base64OfZeros(64), Reason::TooShort},
        {"OneByteShort", Base64OfZeros(95), Reason::TooShort},
        {"OneByteOver", Base64OfZeros(97), Reason::NotWholeBlocks},
        {"HalfBlockOver", Base64OfZeros(96 + 16), Reason::NotWholeBlocks},
        {"OneByteShortOfTwoBlocks", Base64OfZeros(127), Reason::NotWholeBlocks},
        {"Truncated", valid.substr(0, valid.size() - 8), Reason::NotWholeBlocks},
    };
}

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticCipherTextMalformedTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StaticCipherTextMalformedTest, IsRefusedWithAReason) {
    const RefusalCase& c = GetParam();
    const auto result = StaticCipherText::Decrypt(c.cipherText, PASSPHRASE);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Reason(), c.reason) << result.Error();
    EXPECT_FALSE(result.Error().empty());
    // A refused result throws when its text is asked for, so a caller that skips the check cannot
    // take a failure for an empty save. The cast discards the value on purpose.
    EXPECT_THROW((void)result.Text(), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Texts, StaticCipherTextMalformedTest, ::testing::ValuesIn(MalformedTextCases()),
                         [](const auto& info) { return info.param.name; });

// Appends the tail exactly as given, which lets a case write wrong padding. Text and tail together
// must fill whole blocks, for instance 31 + 1 or 28 + 4 bytes, because Forge adds nothing.
Bytes Body(std::string_view plain, std::initializer_list<std::uint8_t> tail) {
    Bytes body = ToBytes(plain);
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

std::vector<RefusalCase> ForgedPaddingCases() {
    const std::string p28(28, 'a');
    const std::string p31(31, 'a');
    // Valid padding repeats its own length, from 1 to 32, so 0, 33 and 255 are out of range. With
    // three bytes of value 4 at the end, the fourth byte from the end is still an 'a' and the run
    // is too short. The last two cases have correct padding and get as far as the UTF-8 check.
    return {
        {"PaddingByteZero", Forge(PASSPHRASE, Body(p31, {0x00})), Reason::BadPadding},
        {"PaddingByteAboveBlock", Forge(PASSPHRASE, Body(p31, {33})), Reason::BadPadding},
        {"PaddingByteMax", Forge(PASSPHRASE, Body(p31, {0xff})), Reason::BadPadding},
        {"PaddingLongerThanItsRun", Forge(PASSPHRASE, Body(p28 + "a", {0x04, 0x04, 0x04})),
         Reason::BadPadding},
        {"DamagedMiddlePaddingByte", Forge(PASSPHRASE, Body(p28, {0x04, 0x14, 0x04, 0x04})),
         Reason::BadPadding},
        {"DamagedFullPaddingBlock",
         Forge(PASSPHRASE,
               [] {
                   // Starts as two blocks in which every byte is 32, so the second block by itself
                   // is a complete run of padding.
                   Bytes body(64, 32);
                   body[0] = 'a';
                   // Damages the padding byte farthest from the end. A check that looked at the
                   // last byte or only part of the run would miss it.
                   body[32] = 31;
                   return body;
               }()),
         Reason::BadPadding},
        {"ValidPaddingInvalidUtf8", Forge(PASSPHRASE, Body("\xc3(" + std::string(29, 'a'), {0x01})),
         Reason::NotUtf8},
        {"ValidPaddingSurrogate", Forge(PASSPHRASE, Body("\xed\xa0\x80" + std::string(28, 'a'), {0x01})),
         Reason::NotUtf8},
    };
}

// Kept apart from the malformed texts because these pass the Base64 and length checks and are
// refused only after decryption with the right key.
class StaticCipherTextForgedTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StaticCipherTextForgedTest, IsRefusedWithAReason) {
    const RefusalCase& c = GetParam();
    const auto result = StaticCipherText::Decrypt(c.cipherText, PASSPHRASE);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Reason(), c.reason) << result.Error();
}

INSTANTIATE_TEST_SUITE_P(Bodies, StaticCipherTextForgedTest, ::testing::ValuesIn(ForgedPaddingCases()),
                         [](const auto& info) { return info.param.name; });

TEST(StaticCipherTextRefusalTest, ForgedBodiesWithGoodPaddingAreRead) {
    // The counterpart of the forged refusals: the same construction with correct padding decrypts.
    const auto full = StaticCipherText::Decrypt(Forge(PASSPHRASE, Bytes(32, 32)), PASSPHRASE);
    // The only block consists of 32 bytes of value 32, so all of it is padding and the text is
    // empty.
    ASSERT_TRUE(full) << full.Error();
    EXPECT_EQ(full.Text(), "");
    const auto partial =
        StaticCipherText::Decrypt(Forge(PASSPHRASE, Body(std::string(28, 'a'), {4, 4, 4, 4})), PASSPHRASE);
    ASSERT_TRUE(partial) << partial.Error();
    EXPECT_EQ(partial.Text(), std::string(28, 'a'));
}

TEST(StaticCipherTextRefusalTest, WrongPassphraseIsRefused) {
    // A wrong key gives valid-looking padding about once in 256 texts; the UTF-8 check catches
    // those, so across many texts none may come back as text.
    for (int i = 0; i < 200; ++i) {
        // The lengths run from 0 to 69 and cover bodies of one to three blocks. Each text has a
        // fresh salt, so the wrong passphrase gives a different wrong key each time.
        const std::string encrypted = EncryptOrFail(std::string(static_cast<std::size_t>(i % 70), 'k'));
        const auto result = StaticCipherText::Decrypt(encrypted, "Hq3Lq");
        ASSERT_FALSE(result) << "attempt " << i;
        // Which of the two checks stops a text depends on its random salt, so either reason is
        // accepted.
        EXPECT_TRUE(result.Reason() == Reason::BadPadding || result.Reason() == Reason::NotUtf8)
            << result.Error();
    }
}

// CBC lets a changed IV byte change the same plaintext byte, which pins down what breaks.
std::string FlipByte(const std::string& encrypted, std::size_t offset, std::uint8_t mask) {
    Bytes all = DecodeBase64(encrypted);
    // The mask must not be zero or nothing changes. An offset past the end throws from at instead
    // of writing outside the buffer.
    all.at(offset) ^= mask;
    return EncodeBase64(all);
}

TEST(StaticCipherTextRefusalTest, DamagedPaddingIsRefused) {
    // 30 bytes of text leave two padding bytes at offsets 30 and 31 of the only block.
    const std::string encrypted = EncryptOrFail(std::string(30, 'd'));
    // The IV follows the 32-byte salt, so text byte 30 is changed through byte 62 of the whole.
    // The flip turns a padding byte from 2 into 3. At offset 31 the run then claims three bytes
    // but reaches a 'd', and at offset 30 it no longer matches the last byte.
    const std::size_t ivOffset = 32;
    for (std::size_t damaged : {30u, 31u}) {
        const auto result =
            StaticCipherText::Decrypt(FlipByte(encrypted, ivOffset + damaged, 0x01), PASSPHRASE);
        ASSERT_FALSE(result) << damaged;
        EXPECT_EQ(result.Reason(), Reason::BadPadding) << damaged;
    }
}

TEST(StaticCipherTextRefusalTest, DamagedLastBlockIsRefused) {
    const std::string encrypted = EncryptOrFail(std::string(100, 'e'));
    const std::size_t lastByte = DecodeBase64(encrypted).size() - 1;
    const auto result = StaticCipherText::Decrypt(FlipByte(encrypted, lastByte, 0x80), PASSPHRASE);
    // Changing a byte of the encrypted block scrambles that whole block, so the reason cannot be
    // predicted and only the refusal is checked.
    EXPECT_FALSE(result);
}

class StaticCipherTextInvalidUtf8Test : public ::testing::TestWithParam<std::string> {};

TEST_P(StaticCipherTextInvalidUtf8Test, EncryptRefusesIt) {
    const auto result = StaticCipherText::Encrypt(GetParam(), PASSPHRASE);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Reason(), Reason::NotUtf8) << result.Error();
}

// The sequences cover stray and cut-off bytes, overlong forms, surrogates and code points beyond
// the Unicode range.
INSTANTIATE_TEST_SUITE_P(Sequences, StaticCipherTextInvalidUtf8Test,
                         ::testing::Values("\xff", "\x80", "abc\xc3", "abc\xe2\x82", "\xc0\xaf", "\xc1\xbf",
                                           "\xe0\x80\xaf", "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x80\x80\xaf",
                                           "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x28\xa1",
                                           "ok\xf0\x9f\x90"),
                         CaseNames::ByPrintedForm());

// The scan skips ASCII sixteen bytes at a time; a bad byte anywhere in or after such a run is found
// at its own offset.
TEST(StaticCipherTextUtf8ScanTest, ReportsTheOffsetAfterLongAsciiRuns) {
    // The offsets lie on both sides of 8, 16 and 32, so the bad byte falls at the end of a run, at
    // the start of the next one and in the remainder.
    for (std::size_t offset : {0, 7, 8, 15, 16, 17, 31, 32, 33, 100}) {
        for (std::string_view bad : {"\xff", "\xc3(", "\xed\xa0\x80", "\xf0\x9f\x90"}) {
            const std::string text = std::string(offset, 'a') + std::string(bad);
            const auto result = StaticCipherText::Encrypt(text, PASSPHRASE);
            ASSERT_FALSE(result) << offset;
            EXPECT_EQ(result.Reason(), Reason::NotUtf8);
            // The reported offset is where the bad sequence starts, even if a later byte breaks
            // it. After 16 letters, a lead byte without its continuation is reported at byte 16
            // and not 17.
            EXPECT_NE(result.Error().find("at byte " + std::to_string(offset)), std::string::npos)
                << result.Error();
        }
    }
    // The counterpart with valid characters after runs of 40 and 17 letters, so the scan must also
    // pick up correctly after a skipped run.
    const std::string good = std::string(40, 'a') + "\xc3\x9c" + std::string(17, 'b') + "\xf0\x9f\x90\xb8";
    EXPECT_TRUE(StaticCipherText::Encrypt(good, PASSPHRASE));
}

TEST(StaticCipherTextLayoutTest, WhitespaceInsideTheFirstGroupsIsSkipped) {
    const std::string plain = std::string(300, 'v');
    std::string encrypted = EncryptOrFail(plain);
    // The later position is filled first so that the earlier insertion does not shift it. The
    // space then splits the first group of four and the line break the second, unlike the wrapped
    // text, whose breaks lie between groups.
    encrypted.insert(6, "\n");
    encrypted.insert(1, " ");
    const auto result = StaticCipherText::Decrypt(encrypted, PASSPHRASE);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Text(), plain);
}

TEST(StaticCipherTextResultTest, FailureNeedsAReason) {
    EXPECT_THROW((void)StaticCipherText::Result::Failure(Reason::None, "x"), std::invalid_argument);
}

TEST(StaticCipherTextResultTest, FailedTextThrowsWithTheMessage) {
    const auto result = StaticCipherText::Decrypt("***", PASSPHRASE);
    // Uses try and catch because the message is examined as well. FAIL records the failure and
    // returns without throwing, so the handler below cannot swallow it.
    try {
        (void)result.Text();
        FAIL() << "a failed result handed out text";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Base64"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Mirewick
