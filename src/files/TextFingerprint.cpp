/*
 * Mixes the fed bytes into four 64-bit lanes, one 32-byte stripe at a time, so the result does not
 * depend on how the text was cut into pieces. Update keeps an unfinished stripe in pending_ until
 * later bytes complete it. Value folds the lanes, that rest and the total length twice, with
 * opposite lane orders and different seeds, which gives the two words of the fingerprint.
 */
#include "files/TextFingerprint.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t Prime1 = 0x9e3779b185ebca87;
constexpr std::uint64_t Prime2 = 0xc2b2ae3d27d4eb4f;
constexpr std::uint64_t Prime3 = 0x165667b19e3779f9;
constexpr std::uint64_t Prime4 = 0x85ebca77c2b2ae63;

// memcpy reads from any alignment. The word takes the machine's byte order, so fingerprints
// compare only between machines that share it.
std::uint64_t Word(const unsigned char *bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * Prime2, 31) * Prime1;
}

// Spreads every input bit over the whole output word.
std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    h *= Prime3;
    return h ^ (h >> 32);
}

// One half of the value: the four lanes taken in an order of its own, then
// the bytes that did not fill a stripe, then the length.
std::uint64_t Fold(const std::array<std::uint64_t, 4> &lanes, const int order[4],
                   const unsigned char *tail, std::size_t tailLength, std::uint64_t length,
                   std::uint64_t seed) {
    std::uint64_t h = seed;
    for (int i = 0; i < 4; ++i) {
        h ^= Round(0, lanes[order[i]]);
        // The rotation and multiplication between lanes make their order count, which is why
        // Forward and Backward give different halves.
        h = std::rotl(h, 27) * Prime1 + Prime4;
    }
    std::size_t i = 0;
    // A tail of 13 bytes goes in as one 8-byte word and then five single bytes.
    for (; i + 8 <= tailLength; i += 8) {
        h ^= Round(0, Word(tail + i));
        h = std::rotl(h, 27) * Prime1 + Prime4;
    }
    for (; i < tailLength; ++i) {
        h ^= tail[i] * Prime3;
        h = std::rotl(h, 11) * Prime1;
    }
    return Avalanche(h ^ length);
}

} // namespace

void TextFingerprint::MixStripe(const unsigned char *stripe) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
        lanes_[lane] = Round(lanes_[lane], Word(stripe + 8 * lane));
}

void TextFingerprint::Update(std::string_view bytes) {
    totalLength_ += bytes.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t left = bytes.size();
    // With 20 bytes pending and 50 arriving, 12 complete the stripe, the next 32 are mixed
    // directly from the input and 6 stay pending.
    if (pendingLength_ > 0) {
        const std::size_t taken = std::min(left, StripeLength - pendingLength_);
        std::copy_n(in, taken, pending_.begin() + pendingLength_);
        pendingLength_ += taken;
        in += taken;
        left -= taken;
        if (pendingLength_ < StripeLength)
            return;
        MixStripe(pending_.data());
        pendingLength_ = 0;
    }
    for (; left >= StripeLength; in += StripeLength, left -= StripeLength)
        MixStripe(in);
    // Nothing is pending at this point, so the rest may overwrite pending_ from its start. It is
    // shorter than a stripe, which keeps pendingLength_ below 32 between calls.
    std::copy_n(in, left, pending_.begin());
    pendingLength_ = left;
}

TextFingerprintValue TextFingerprint::Value() const {
    static constexpr int Forward[4] = {0, 1, 2, 3};
    static constexpr int Backward[4] = {3, 2, 1, 0};
    return {Fold(lanes_, Forward, pending_.data(), pendingLength_, totalLength_, Prime3),
            Fold(lanes_, Backward, pending_.data(), pendingLength_, totalLength_, Prime4)};
}
