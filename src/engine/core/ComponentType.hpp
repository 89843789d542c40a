#pragma once
// What the runtime has learnt about one concrete component type: which of the
// looked-up types it is, and where that view of it sits. A type is looked up
// by a small process-wide number, so a lookup that has been answered once for a
// concrete type is an indexed read instead of a dynamic_cast.
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace quendrel {

class Component;

std::size_t nextComponentTypeSlot();

// The process-wide number of a type components are looked up as.
template <class T>
std::size_t componentTypeSlot() {
    static const std::size_t slot = nextComponentTypeSlot();
    return slot;
}

struct ComponentTypeRow {
    // The index's lists: how many were tested so far, and the ones this type is in.
    std::size_t checked = 0;
    std::vector<std::pair<std::size_t, std::ptrdiff_t>> hits;

    // By lookup slot: the offset from the component to its view as that type,
    // or one of the two marks below.
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotA = kUnknown + 1;
    std::vector<std::ptrdiff_t> asType;
    static constexpr std::size_t kReservedSlots = 256;

    std::ptrdiff_t offsetAs(std::size_t slot) const { return slot < asType.size() ? asType[slot] : kUnknown; }
};

}  // namespace quendrel
