#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "memory/LargeMemory.h"

// An array of plain records for a big table's rows and a sort's lists, in
// memory from LargeBytes: a million rows take huge pages, so the first
// walk over them does not fault page by page.
template <typename T> class LargeArray {
    // Records are copied as raw bytes and dropped without running destructors, which only such
    // types allow.
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    LargeArray() = default;
    explicit LargeArray(std::size_t n) { resize(n); }
    explicit LargeArray(std::span<const T> items) {
        reserve(items.size());
        if (!items.empty())
            std::memcpy(data(), items.data(), items.size_bytes());
        size_ = items.size();
    }
    LargeArray(const LargeArray &other)
        : LargeArray(std::span<const T>(other.begin(), other.end())) {}
    LargeArray &operator=(const LargeArray &other) {
        if (this != &other)
            *this = LargeArray(other);
        return *this;
    }
    LargeArray(LargeArray &&other) noexcept : bytes_(std::move(other.bytes_)), size_(other.size_) {
        other.size_ = 0;
    }
    LargeArray &operator=(LargeArray &&other) noexcept {
        bytes_ = std::move(other.bytes_);
        std::swap(size_, other.size_);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return reinterpret_cast<T *>(bytes_.Data()); }
    const T *data() const { return reinterpret_cast<const T *>(bytes_.Data()); }
    T &operator[](std::size_t i) { return data()[i]; }
    const T &operator[](std::size_t i) const { return data()[i]; }
    T *begin() { return data(); }
    T *end() { return data() + size_; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size_; }

    void reserve(std::size_t n) {
        if (n > capacity()) {
            if (n > static_cast<std::size_t>(-1) / sizeof(T))
                throw std::bad_alloc();
            bytes_.Resize(n * sizeof(T));
        }
    }
    // New records are value-initialised; a shrunk array keeps its room.
    void resize(std::size_t n) {
        RoomFor(n);
        for (std::size_t i = size_; i < n; ++i)
            new (data() + i) T();
        size_ = n;
    }
    T &emplace_back() {
        resize(size_ + 1);
        return data()[size_ - 1];
    }
    // Copies item in without clearing its place first.
    void push_back(const T &item) {
        RoomFor(size_ + 1);
        new (data() + size_) T(item);
        ++size_;
    }

  private:
    std::size_t capacity() const { return bytes_.Capacity() / sizeof(T); }
    void RoomFor(std::size_t n) {
        if (n > capacity())
            reserve(std::max(n, capacity() + capacity() / 2));
    }

    LargeBytes bytes_;
    std::size_t size_ = 0;
};
