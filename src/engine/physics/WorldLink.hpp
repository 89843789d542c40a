#pragma once
// The hidden link from a physics component to its entry in the world. Copying a
// component (a copied template object) gives the copy no link: it joins the
// world on its own when it is activated.

namespace quendrel::physics_detail {

template <class Entry>
class WorldLink {
public:
    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    WorldLink& operator=(const WorldLink&) { return *this; }

    Entry* get() const { return entry_; }
    void set(Entry* entry) { entry_ = entry; }
    explicit operator bool() const { return entry_ != nullptr; }

private:
    Entry* entry_ = nullptr;
};

}  // namespace quendrel::physics_detail
