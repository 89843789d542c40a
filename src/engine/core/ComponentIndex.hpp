#pragma once
// The findable components of each type that has been looked up, in creation
// order. A type's list is made on its first lookup and then kept current as
// components come, go, and their objects are switched on and off, so a lookup
// visits only the live components of that type and a scene's switched-off
// groups cost it nothing.
//
// Findable: the component is not destroyed and its object is active in the
// hierarchy and not destroyed (enabled or not).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentType.hpp"

namespace quendrel {

class Component;

class ComponentIndex {
public:
    // One live component of a type: the component, and the same object seen
    // as that type (they differ under multiple inheritance).
    struct Entry {
        std::uint64_t order;
        Component* component;
        void* asType;
    };

    ComponentIndex();
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // The live components of T, oldest first. all() lists every registered
    // component that is not destroyed, for the first lookup of a type.
    template <class T, class All>
    const std::vector<Entry>& of(const All& all) {
        return listFor(componentTypeSlot<T>(), &castTo<T>, all);
    }

    // What the index has learnt about the component's concrete type (kept on
    // the component after the first ask).
    ComponentTypeRow& rowOf(Component& c);

    // A component is findable now, or no longer is.
    void becameFindable(Component& c);
    // Works out, when a component is added, which lists its type belongs in, so
    // a type's first object coming alive later (a panel shown) allocates nothing.
    void learnType(Component& c) { rowFor(c); }
    void becameUnfindable(Component& c);

private:
    using Cast = void* (*)(Component*);
    struct List {
        Cast cast = nullptr;
        std::vector<Entry> live;
    };

    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }

    template <class All>
    const std::vector<Entry>& listFor(std::size_t slot, Cast cast, const All& all) {
        if (slot < listOfSlot_.size() && listOfSlot_[slot] >= 0)
            return lists_[static_cast<std::size_t>(listOfSlot_[slot])]->live;
        List& list = addList(slot, cast);
        for (Component* c : all) addIfFindable(lists_.size() - 1, *c);
        return list.live;
    }
    List& addList(std::size_t slot, Cast cast);
    void addIfFindable(std::size_t list, Component& c);
    const ComponentTypeRow& rowFor(Component& c);

    std::vector<std::unique_ptr<List>> lists_;
    std::vector<int> listOfSlot_;  // process-wide type slot -> this index's list
    std::unordered_map<std::type_index, ComponentTypeRow> rows_;
};

}  // namespace quendrel
