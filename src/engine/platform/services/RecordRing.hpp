#pragma once
// The last few records of a service, like RecentRecords, in slots that are
// kept: a new record is written over the oldest one's storage once the ring is
// full, and a slot can be made ready ahead (prepare), so recording on a frame
// costs no heap allocation.
#include <cstddef>
#include <vector>

namespace quendrel {

template <class T>
class RecordRing {
public:
    explicit RecordRing(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) { slots_.reserve(capacity_); }

    // The slot the next record goes in, for the caller to fill: the oldest
    // record's once the ring is full. It counts as recorded from now on.
    T& next() {
        T& slot = slotForNext();
        if (count_ == capacity_) {
            first_ = (first_ + 1) % capacity_;
        } else {
            ++count_;
        }
        ++total_;
        return slot;
    }
    // Makes the next record's slot ahead, shaped like the given record (its
    // strings and containers sized), so filling it later allocates nothing.
    // A full ring needs none: the oldest record's storage is there already,
    // and it stays readable until the next record replaces it.
    void prepare(const T& shape) {
        if (count_ < capacity_) slotForNext() = shape;
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Oldest first.
    const T& operator[](std::size_t i) const { return slots_[(first_ + i) % capacity_]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[count_ - 1]; }
    std::size_t total() const { return total_; }
    std::size_t capacity() const { return capacity_; }

private:
    T& slotForNext() {
        const std::size_t at = (first_ + count_) % capacity_;
        if (at == slots_.size()) slots_.emplace_back();
        return slots_[at];
    }

    std::size_t capacity_;
    std::vector<T> slots_;  // grows to capacity_, then is written round
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t total_ = 0;
};

}  // namespace quendrel
