/*
 * Wraps a vector of key-value pairs and finds keys by linear search with ==. Entries keep their
 * insertion order, and operator[] is the one member that adds them, searching first so that a key
 * is not added twice.
 */
#pragma once
// A map for a handful of entries (fingers, claims) kept in one vector: lookups
// walk it, and once it has held its most entries it allocates no more.
#include <algorithm>
#include <utility>
#include <vector>

namespace quendrel {

template <class K, class V>
class FlatMap {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }
    // A missing key is added with a value-initialised V, so even a read can insert; use find to
    // look without adding. Growth of the vector invalidates earlier iterators and references.
    V& operator[](const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // A missing key is ignored. Later entries move down one place, so iterators to them go stale.
    void erase(const K& key) {
        if (auto it = find(key); it != end()) entries_.erase(it);
    }
    template <class Pred>
    void eraseIf(Pred pred) {
        // pred receives the whole pair, not just the key.
        std::erase_if(entries_, pred);
    }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

private:
    std::vector<Entry> entries_;
};

}  // namespace quendrel
