/*
 * Maintains the lists behind type lookups. A cast is run once per pair of concrete type and list;
 * a match is stored in the type's row as a byte offset, and later insertions and removals read
 * that row instead. The lists stay sorted by creation order, which lets both find their place by
 * binary search.
 */
#include "engine/core/ComponentIndex.hpp"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "engine/core/Component.hpp"

namespace quendrel {
namespace {
bool earlier(const ComponentIndex::Entry& e, std::uint64_t order) { return e.order < order; }
}  // namespace

ComponentIndex::ComponentIndex() = default;
ComponentIndex::~ComponentIndex() = default;

std::size_t nextComponentTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

ComponentIndex::List& ComponentIndex::addList(std::size_t slot, Cast cast) {
    // -1 marks a slot that has no list in this index yet.
    if (slot >= listOfSlot_.size()) listOfSlot_.resize(slot + 1, -1);
    listOfSlot_[slot] = static_cast<int>(lists_.size());
    lists_.push_back(std::make_unique<List>());
    lists_.back()->cast = cast;
    return *lists_.back();
}

ComponentTypeRow& ComponentIndex::rowOf(Component& c) {
    if (c.indexRow_) return *c.indexRow_;
    ComponentTypeRow& row = rows_[std::type_index(typeid(c))];
    // Room for every type the game looks up, so learning one later takes no allocation.
    if (row.asType.capacity() < ComponentTypeRow::kReservedSlots) row.asType.reserve(ComponentTypeRow::kReservedSlots);
    // References to unordered_map elements survive rehashing, so this pointer stays valid as more
    // types are added.
    c.indexRow_ = &row;
    return row;
}

const ComponentTypeRow& ComponentIndex::rowFor(Component& c) {
    ComponentTypeRow* row = &rowOf(c);
    // Resumes at the first untested list, so a type met before a list was added catches up here.
    // The stored offset fits every object of the same concrete type.
    for (; row->checked < lists_.size(); ++row->checked) {
        if (void* as = lists_[row->checked]->cast(&c))
            row->hits.emplace_back(row->checked, static_cast<char*>(as) - reinterpret_cast<char*>(&c));
    }
    return *row;
}

void ComponentIndex::addIfFindable(std::size_t list, Component& c) {
    if (!c.findable_) return;
    // Called in creation order, so appending keeps the list in order.
    for (const auto& [which, offset] : rowFor(c).hits)
        if (which == list) lists_[list]->live.push_back({c.order_, &c, reinterpret_cast<char*>(&c) + offset});
}

void ComponentIndex::becameFindable(Component& c) {
    for (const auto& [which, offset] : rowFor(c).hits) {
        auto& live = lists_[which]->live;
        const auto at = std::lower_bound(live.begin(), live.end(), c.order_, earlier);
        live.insert(at, {c.order_, &c, reinterpret_cast<char*>(&c) + offset});
    }
}

void ComponentIndex::becameUnfindable(Component& c) {
    for (const auto& [which, offset] : rowFor(c).hits) {
        auto& live = lists_[which]->live;
        const auto at = std::lower_bound(live.begin(), live.end(), c.order_, earlier);
        // The search gives the first entry not older than c, which may be another component when c
        // was not listed.
        if (at != live.end() && at->component == &c) live.erase(at);
    }
}

}  // namespace quendrel
