#pragma once

// What the generators of random test cases share: an engine seeded by the
// test, so that every run compares the same cases, and uniform picks from it.
#include <cstdint>
#include <random>
#include <string>

class RandomCases {
  protected:
    explicit RandomCases(unsigned seed) : engine_(seed) {}

    // Any 64 bits.
    std::uint64_t Bits() { return engine_(); }
    long long Uniform(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(engine_);
    }
    std::string Digits(long long count) {
        std::string digits;
        for (long long i = 0; i < count; ++i) {
            digits += static_cast<char>('0' + Uniform(0, 9));
        }
        return digits;
    }
    // Which of the given number of kinds of case comes next: each in turn.
    unsigned NextKind(unsigned kinds) { return kind_++ % kinds; }

  private:
    std::mt19937_64 engine_;
    unsigned kind_ = 0;
};
