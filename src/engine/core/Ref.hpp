#pragma once
// Weak references to scene objects and components. A reference to something the
// runtime has destroyed reads as missing instead of dangling, which is what lets
// a scene with a broken link log an error rather than crash.
#include <memory>

#include "engine/core/Check.hpp"

namespace quendrel {

class Trackable {
public:
    Trackable() : life_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : life_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<char> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    // Reaching through a reference needs its target alive: check it first
    // with get() or a test as bool where it may be missing.
    T* operator->() const { return alive(); }
    T& operator*() const { return *alive(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* alive() const {
        QUENDREL_CHECK(!target_ || !life_.expired(), "a reference was used after the object it names was destroyed");
        QUENDREL_CHECK(target_, "an empty reference was used as if it named an object");
        return get();
    }

    T* target_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace quendrel
