#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using TextFingerprintValue = std::array<std::uint64_t, 2>;

// A 128-bit fingerprint of bytes fed in pieces, for telling whether a text
// has changed without keeping a copy of it. It is built for speed over a
// whole table's text on every close, not to resist a deliberate forgery:
// nobody gains anything by making an edit look saved.
class TextFingerprint {
  public:
    void Update(std::string_view bytes);
    // The fingerprint of everything fed so far; the bytes fed may go on.
    TextFingerprintValue Value() const;

  private:
    static constexpr std::size_t StripeLength = 32;
    void MixStripe(const unsigned char *stripe);

    std::array<std::uint64_t, 4> lanes_{0x243f6a8885a308d3, 0x13198a2e03707344, 0xa4093822299f31d0,
                                        0x082efa98ec4e6c89};
    std::array<unsigned char, StripeLength> pending_{};
    std::size_t pendingLength_ = 0;
    std::uint64_t totalLength_ = 0;
};
