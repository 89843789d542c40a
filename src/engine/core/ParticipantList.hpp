#pragma once
// The components taking part in the frame (enabled, on an active object), in
// creation order: what the frame loop's hooks walk instead of the whole scene.
// Hooks may switch components on and off while a walk is under way; a walk
// then visits what the creation-order walk over every component would: a
// component that joins behind the walk's position is reached in this walk, one
// that joins before it waits for the next. Leaving is lazy: the walk checks the
// flags, and the list drops leavers when no walk is running.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quendrel {

class Component;

class ParticipantList {
public:
    // Each list's bit in a component's flags. The hook lists leave out the
    // components that left that hook to its default.
    static constexpr std::uint8_t kAll = 1, kFrame = 2, kAfterFrame = 4, kPhysicsStep = 8;

    explicit ParticipantList(std::uint8_t bit) : bit_(bit) { walks_.reserve(4); }

    void join(Component& c);
    // Room for n components, so a join (a panel shown at the win) never grows the list.
    void makeRoomFor(std::size_t n) {
        if (n > items_.capacity()) items_.reserve(std::max(n, items_.capacity() * 2));
    }
    // The component stopped taking part (or left this hook); it is dropped at
    // the next tidy-up.
    void left() { ++leavers_; }
    void leftBy(const Component& c);
    // Drops every component that no longer takes part (destroyed ones included).
    void tidy();

    // Calls fn(c) for each listed component, in order; fn checks the flags.
    template <class Fn>
    void forEach(Fn&& fn) {
        if (leavers_ > 0 && walks_.empty()) tidy();
        std::ptrdiff_t at = 0;
        const Walk walk(*this, at);
        for (; at < static_cast<std::ptrdiff_t>(items_.size()); ++at) fn(*items_[static_cast<std::size_t>(at)]);
    }
    std::size_t size() const { return items_.size(); }
    // Room for as many as another list holds room for, so a list that never
    // outgrows that one never allocates when it grows.
    void reserveLike(const ParticipantList& other) {
        if (items_.capacity() < other.items_.capacity()) items_.reserve(other.items_.capacity());
    }

private:
    struct Walk {
        Walk(ParticipantList& list, std::ptrdiff_t& at) : list(list) { list.walks_.push_back(&at); }
        ~Walk() { list.walks_.pop_back(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ParticipantList& list;
    };

    bool keeps(const Component& c) const;

    std::uint8_t bit_;
    std::vector<Component*> items_;
    std::vector<std::ptrdiff_t*> walks_;  // positions of the walks under way
    std::size_t leavers_ = 0;
};

}  // namespace quendrel
