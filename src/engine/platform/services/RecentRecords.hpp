#pragma once
// The last few records a local service keeps for the program's log and for
// tests, plus how many there were in all. The services run for the whole game,
// so anything they note per ad, event or session must not pile up.
#include <cstddef>
#include <deque>

namespace quendrel {

template <class T>
class RecentRecords {
public:
    explicit RecentRecords(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void add(T record) {
        items_.push_back(std::move(record));
        if (items_.size() > capacity_) items_.pop_front();
        ++total_;
    }
    // Oldest first; at most capacity() of them.
    const std::deque<T>& items() const { return items_; }
    std::size_t total() const { return total_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::deque<T> items_;
    std::size_t total_ = 0;
};

}  // namespace quendrel
