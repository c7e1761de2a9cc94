#include "files/TextFingerprint.h"

#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

TextFingerprintValue FingerprintOf(std::string_view bytes) {
    TextFingerprint fingerprint;
    fingerprint.Update(bytes);
    return fingerprint.Value();
}

std::string RandomText(std::mt19937 &random, std::size_t length) {
    std::string text(length, '\0');
    for (char &c : text)
        c = static_cast<char>(random());
    return text;
}

// A table's text is fed one line at a time, so the pieces never line up with
// the stripes the bytes are mixed in.
TEST(TextFingerprintTest, DoesNotDependOnHowTheBytesArePieced) {
    std::mt19937 random(7);
    for (std::size_t length : {0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 100, 1000}) {
        const std::string text = RandomText(random, length);
        const TextFingerprintValue whole = FingerprintOf(text);
        for (int trial = 0; trial < 20; ++trial) {
            TextFingerprint pieced;
            for (std::size_t at = 0; at < length;) {
                const std::size_t piece = std::min<std::size_t>(random() % 40, length - at);
                pieced.Update(std::string_view(text).substr(at, piece));
                at += piece;
            }
            EXPECT_EQ(pieced.Value(), whole) << "length " << length;
        }
    }
}

// Every small edit a user could make by hand changes the fingerprint: each
// byte changed, each byte removed and a byte added at every place, in texts
// around the stripe length.
TEST(TextFingerprintTest, TellsApartEverySmallEdit) {
    std::mt19937 random(11);
    for (std::size_t length : {0, 5, 31, 32, 33, 96, 200}) {
        const std::string text = RandomText(random, length);
        std::set<std::string> texts{text};
        for (std::size_t at = 0; at <= length; ++at) {
            texts.insert(std::string(text).insert(at, 1, '\0'));
            if (at == length)
                break;
            texts.insert(std::string(text).erase(at, 1));
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ (1 << (at % 8)));
            texts.insert(changed);
        }
        std::set<TextFingerprintValue> fingerprints;
        for (const std::string &edited : texts)
            fingerprints.insert(FingerprintOf(edited));
        EXPECT_EQ(fingerprints.size(), texts.size()) << "length " << length;
    }
}

TEST(TextFingerprintTest, TellsApartTextsOfZeroBytesByTheirLength) {
    std::set<TextFingerprintValue> seen;
    for (std::size_t length = 0; length < 200; ++length)
        seen.insert(FingerprintOf(std::string(length, '\0')));
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
