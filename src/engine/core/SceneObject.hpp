#pragma once
// A node of the scene: name, tag, active flag, parent and children, a local pose
// and the components attached to it. Objects are owned by the runtime.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentType.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class Runtime;

class SceneObject : public Trackable {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    // Own flag, and the effective one (this and every parent active).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the local pose, so the world pose follows the new parent.
    void setParent(SceneObject* parent);
    SceneObject* findChild(const std::string& name) const;

    // Pose. Scale applies to this object's children and its drawn mesh.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        notePoseChange();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        notePoseChange();
    }
    void setLocalEulerDegrees(Vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }
    Vec3 localEulerDegrees() const { return toEulerDegrees(localRotation_); }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        notePoseChange();
    }
    // Turns the object about one of its own axes by the given degrees.
    void rotateLocal(Vec3 axis, float degrees);

    Vec3 position() const;
    Vec3 worldScale() const;
    Quat rotation() const;
    void setPosition(Vec3 worldPosition);
    void setRotation(Quat worldRotation);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    glm::mat4 worldMatrix() const;
    // Position, rotation and scale in the world, worked out together.
    struct WorldPose {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
    };
    WorldPose worldPose() const;

    // Pose watching, for an engine system that keeps its own copy of some
    // objects' world poses (the physics world's static colliders): while an
    // object is watched, a change to its pose or to any parent's puts the
    // highest changed object on its runtime's list (Runtime::takePoseChanges),
    // once until the list is taken. Objects nobody watches cost one test.
    void watchPose();
    void unwatchPose();
    bool poseWatched() const { return watchers_ > 0; }
    // Whether this object or one below it is watched.
    bool watchedBelow() const { return watchedBelow_ > 0; }

    // Components. add() runs the creation hook at once when the object is active
    // in a running scene, as adding a component to a live object does.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // The first live component that is a T. Each concrete type is cast once
    // per looked-up type; after that the answer is read from its type's row.
    template <class T>
    T* get() const {
        const std::size_t slot = componentTypeSlot<T>();
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            const ComponentTypeRow* row = c->indexRow_;
            const std::ptrdiff_t offset = row ? row->offsetAs(slot) : ComponentTypeRow::kUnknown;
            if (offset == ComponentTypeRow::kNotA) continue;
            void* as = offset == ComponentTypeRow::kUnknown ? learnAs(*c, slot, &castTo<T>)
                                                              : reinterpret_cast<char*>(c.get()) + offset;
            if (as) return static_cast<T*>(as);
        }
        return nullptr;
    }
    template <class T>
    T* getInParents() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Takes a component off again while its scene is still being built, before
    // it was ever created (a builder swapping one behaviour for another). False,
    // and nothing changes, once the component has been created or is not this
    // object's.
    bool removeBeforeCreation(Component& component);

    bool isDestroyed() const { return destroyed_; }
    bool survivesLoads() const { return survivesLoads_; }

private:
    friend class Runtime;
    using Cast = void* (*)(Component*);
    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    // Casts once and keeps the answer in the component's type row.
    void* learnAs(Component& c, std::size_t slot, Cast cast) const;
    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();
    void notePoseChange() {
        if (watchedBelow_ != 0) queuePoseChange();
    }
    void queuePoseChange();
    // Adds n watched objects to the counts of this object and every parent.
    void addWatchedBelow(std::int64_t n);

    Runtime* runtime_;
    std::uint64_t order_ = 0;  // creation number in its runtime
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool swept_ = false;
    bool survivesLoads_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    std::uint32_t watchers_ = 0;      // watches of this object
    std::uint32_t watchedBelow_ = 0;  // watches of this object and everything below it
    bool poseChangeQueued_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace quendrel
