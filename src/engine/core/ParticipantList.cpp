#include "engine/core/ParticipantList.hpp"

#include <algorithm>

#include "engine/core/Check.hpp"
#include "engine/core/Component.hpp"

namespace quendrel {

bool ParticipantList::keeps(const Component& c) const { return c.participating_ && !(c.idleHooks_ & bit_); }

void ParticipantList::leftBy(const Component& c) {
    if (c.listedIn_ & bit_) ++leavers_;
}

void ParticipantList::join(Component& c) {
    if ((c.listedIn_ & bit_) || (c.idleHooks_ & bit_)) return;
    QUENDREL_CHECK(!c.destroyed_, "a destroyed component joined a participant list");
    // Full: the leavers make room first (a list walked only now and then,
    // like everyone's, is tidied here rather than growing).
    if (items_.size() == items_.capacity() && leavers_ > 0) tidy();
    c.listedIn_ |= bit_;
    const auto at = std::upper_bound(items_.begin(), items_.end(), c.order_,
                                     [](std::uint64_t order, const Component* x) { return order < x->order_; });
    const std::ptrdiff_t index = at - items_.begin();
    QUENDREL_CHECK(at == items_.end() || (*at)->order_ != c.order_,
                   "two components with one creation number joined a participant list");
    items_.insert(at, &c);
    // A walk keeps its place: what it is visiting moved one on.
    for (std::ptrdiff_t* walk : walks_)
        if (index <= *walk) ++*walk;
}

void ParticipantList::tidy() {
    if (leavers_ == 0) return;
    leavers_ = 0;
    if (walks_.empty()) {
        std::erase_if(items_, [this](Component* c) {
            if (keeps(*c)) return false;
            c->listedIn_ &= static_cast<std::uint8_t>(~bit_);
            return true;
        });
        return;
    }
    std::vector<std::ptrdiff_t> kept(walks_.size(), 0);  // kept items before each walk's place
    std::vector<bool> keptAt(walks_.size(), false);
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Component* c = items_[i];
        const bool keep = keeps(*c);
        for (std::size_t w = 0; w < walks_.size(); ++w) {
            if (static_cast<std::ptrdiff_t>(i) < *walks_[w] && keep) ++kept[w];
            if (static_cast<std::ptrdiff_t>(i) == *walks_[w]) keptAt[w] = keep;
        }
        if (keep) {
            items_[out++] = c;
        } else {
            c->listedIn_ &= static_cast<std::uint8_t>(~bit_);
        }
    }
    items_.resize(out);
    // A walk whose current item went on goes on from the item after it.
    for (std::size_t w = 0; w < walks_.size(); ++w) {
        *walks_[w] = kept[w] - (keptAt[w] ? 0 : 1);
        QUENDREL_CHECK(*walks_[w] >= -1 && *walks_[w] <= static_cast<std::ptrdiff_t>(items_.size()),
                       "a walk of a participant list lost its place while the list was tidied");
    }
}

}  // namespace quendrel
