#pragma once
// A behaviour attached to a scene object. The runtime calls the hooks below;
// a component overrides only the ones it needs.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace quendrel {

class SceneObject;
class Runtime;
struct Contact;
class Collider;
struct ComponentTypeRow;

class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    bool hasObject() const { return object_ != nullptr; }
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a timed routine owned by this component. It runs at once up to its
    // first wait, then is resumed by the frame loop.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Copy of this component for a copied template object (see Cloneable).
    virtual std::unique_ptr<Component> clone() const = 0;

    // --- hooks, in the order of a component's life ---
    // Once, when the component first finds its object active in a loaded scene.
    virtual void onCreate() {}
    // Once, before the first frame in which the component is enabled.
    virtual void onFirstFrame() {}
    // Every frame / after all per-frame steps / every fixed physics step: see
    // the private section (the frame loop alone calls them).
    // Physics reports for colliders on this object or on its rigid body's object.
    virtual void onContactStart(const Contact&) {}
    // Once when such a touch ends (the two colliders still there and in play).
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onFocusChanged(bool /*hasFocus*/) {}
    // Engine-side switches: called when the component starts or stops taking part
    // (enabled and active in the hierarchy), and once before it is destroyed.
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    virtual void onDestroy() {}

private:
    // The per-frame hooks. Their defaults take the component off that hook's
    // walk for good, so the frame loop visits only the components that use
    // it; they are private so that no override can call them as its base.
    virtual void onFrame();
    virtual void onAfterFrame();
    virtual void onPhysicsStep();
    void leaveHookWalk(std::uint8_t walk);

    friend class SceneObject;
    friend class Runtime;
    friend class ComponentIndex;
    friend class ParticipantList;
    void updateParticipation();

    SceneObject* object_ = nullptr;
    std::uint64_t order_ = 0;                   // creation number in its runtime
    ComponentTypeRow* indexRow_ = nullptr;      // its concrete type's row in the index
    bool findable_ = false;                     // listed in the index
    std::uint8_t listedIn_ = 0;                 // the participant lists it is in, by their bits
    std::uint8_t idleHooks_ = 0;                // the hook walks it left, by their bits
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool participating_ = false;
    bool destroyed_ = false;
};

// Gives a component its clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace quendrel
