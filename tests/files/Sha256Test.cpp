/*
 * Checks the SHA-256 digest in two steps. Known messages are hashed in one piece and compared with
 * their published digests; random messages are then fed in pieces and compared with the one-piece
 * digest, which the first step has tied to the standard.
 */
#include "files/Sha256.h"

#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Hex(const Sha256Digest &digest) {
    std::string text;
    // Room for two hex digits and the NUL that snprintf adds.
    char byte[3];
    for (std::uint8_t b : digest) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        text += byte;
    }
    return text;
}

std::string DigestOf(const std::string &bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return Hex(hash.Final());
}

struct DigestCase {
    std::string Name;
    std::string Bytes;
    std::string Hex;
};

class Sha256Vectors : public testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Vectors, GivesThePublishedDigest) {
    EXPECT_EQ(DigestOf(GetParam().Bytes), GetParam().Hex);
}

// The published test vectors, and lengths around the 56-byte boundary at
// which the length no longer fits into the last block.
INSTANTIATE_TEST_SUITE_P(
    Messages, Sha256Vectors,
    testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"FiftySixBytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"OneHundredTwelveBytes",
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnop"
                   "qklmnopqrlmnopqrsmnopqrstnopqrstu",
                   "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        DigestCase{"MillionA", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const testing::TestParamInfo<DigestCase> &info) { return info.param.Name; });

// Padding takes one byte and the length eight, so 55 bytes just fill a 64-byte block (55 + 1 + 8)
// and 56 need a second one. 119 and 120 are the same pair one block later, and 63 to 65 lie around
// a full block.
TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::mt19937 random(9);
    std::string bytes(5000, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random());
    for (std::size_t length : {0u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 5000u}) {
        SCOPED_TRACE(length);
        const std::string whole = bytes.substr(0, length);
        Sha256 hash;
        for (std::size_t pos = 0; pos < length;) {
            // A piece may be empty, or long enough to finish one block and run through the next.
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(0, 130)(random);
            hash.Update(std::string_view(whole).substr(pos, piece));
            // May step past the end, as substr cuts the last piece short; the loop condition then
            // keeps pos from reaching substr again. With length 0 nothing is fed at all.
            pos += piece;
        }
        EXPECT_EQ(Hex(hash.Final()), DigestOf(whole));
    }
}

} // namespace
