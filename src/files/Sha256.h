#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 over bytes fed in pieces: a text of any size can be fingerprinted
// while it is produced, without ever holding all of it.
class Sha256 {
  public:
    void Update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    Sha256Digest Final();

  private:
    void Compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t blockLength_ = 0;
    std::uint64_t totalLength_ = 0;
};
