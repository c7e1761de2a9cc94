#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Integers laid over memory that held something else, read and written
// byte-wise: a sort reuses the memory of its list of keys, once they are
// sorted, for the order it found and for the bookkeeping of moving the rows,
// instead of taking more memory at the moment a big table takes the most.
template <typename Integer> class Slots {
  public:
    Slots(void *bytes, std::size_t count)
        : bytes_(static_cast<unsigned char *>(bytes)), count_(count) {}

    std::size_t Count() const { return count_; }
    Integer Get(std::size_t i) const {
        Integer value;
        std::memcpy(&value, bytes_ + i * sizeof value, sizeof value);
        return value;
    }
    void Set(std::size_t i, Integer value) {
        std::memcpy(bytes_ + i * sizeof value, &value, sizeof value);
    }
    void Prefetch(std::size_t i) const { __builtin_prefetch(bytes_ + i * sizeof(Integer)); }
    // The slots from first on.
    Slots From(std::size_t first) const {
        return {bytes_ + first * sizeof(Integer), count_ - first};
    }

  private:
    unsigned char *bytes_;
    std::size_t count_;
};

using IntSlots = Slots<int>;
using WordSlots = Slots<std::uint64_t>;
