/*
 * Keeps a scene node's links, active state and pose consistent as they change. Activation flows
 * down: each object combines its own flag with its parent's effective one, and only a changed
 * result reaches the runtime and the children. Watch counts flow up through the parents, so a pose
 * change can tell from its own object whether anything at or below it is watched. World poses are
 * not cached but computed from the local ones along the parent chain on each request.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"

namespace quendrel {

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The runtime is told while tag_ still holds the old tag, and again once the new one is in
    // place, so the two calls must stay on either side of the assignment.
    runtime_->untagged(*this);
    tag_ = std::move(tag);
    runtime_->tagged(*this);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    runtime_->registerComponent(c);
    // Comes last because the component must already have its owner and be registered when it is
    // created. During a build, or on an inactive or destroyed object, creation is not started
    // here.
    if (!runtime_->building_ && activeInHierarchy_ && !destroyed_) runtime_->createComponent(c);
}

void* SceneObject::learnAs(Component& c, std::size_t slot, Cast cast) const {
    ComponentTypeRow& row = runtime_->index_.rowOf(c);
    void* as = cast(&c);
    if (slot >= row.asType.size()) row.asType.resize(slot + 1, ComponentTypeRow::kUnknown);
    // Stores the byte distance from the Component base to the T inside it, which get() adds back
    // without a cast. A failed cast is stored too, so get() skips that type from then on.
    row.asType[slot] = as ? static_cast<char*>(as) - reinterpret_cast<char*>(&c) : ComponentTypeRow::kNotA;
    return as;
}

bool SceneObject::removeBeforeCreation(Component& component) {
    if (component.created_ || component.object_ != this) return false;
    auto owned = std::find_if(components_.begin(), components_.end(),
                              [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (owned == components_.end()) return false;
    // Must precede the erase, which destroys the component and leaves the reference dangling.
    runtime_->unregisterComponent(component);
    components_.erase(owned);
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the walk here, since the children depend only on this flag. A child
    // switched off itself stays inactive when its parent turns on, and its subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    runtime_->objectActivationChanged(*this);
    // The children as they are now, on a kept stack: a hook may reparent or add
    // children while we walk them, and a copy of its own would allocate.
    thread_local std::vector<SceneObject*> walk;
    // Nested calls share this stack: each appends above its caller's range and shrinks back to its
    // own start. Entries are read by index because a nested insert may reallocate the vector.
    const std::size_t from = walk.size();
    walk.insert(walk.end(), children_.begin(), children_.end());
    const std::size_t to = walk.size();
    for (std::size_t i = from; i < to; ++i) walk[i]->refreshActiveInHierarchy();
    walk.resize(from);
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    const std::uint32_t watched = watchedBelow_;
    // The old parents give up this subtree's watches while parent_ still leads to them; the new
    // chain receives the same number after the switch.
    if (parent_ && watched) parent_->addWatchedBelow(-static_cast<std::int64_t>(watched));
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (parent_ && watched) parent_->addWatchedBelow(watched);
    notePoseChange();  // the world pose follows the new parent
    refreshActiveInHierarchy();
}

void SceneObject::watchPose() {
    ++watchers_;
    addWatchedBelow(1);
}

void SceneObject::unwatchPose() {
    if (watchers_ == 0) return;
    --watchers_;
    addWatchedBelow(-1);
}

void SceneObject::addWatchedBelow(std::int64_t n) {
    for (SceneObject* o = this; o; o = o->parent_) o->watchedBelow_ = static_cast<std::uint32_t>(o->watchedBelow_ + n);
}

void SceneObject::queuePoseChange() {
    if (poseChangeQueued_) return;
    poseChangeQueued_ = true;
    runtime_->poseChanges_.push_back(this);
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void SceneObject::rotateLocal(Vec3 axis, float degrees) {
    setLocalRotation(localRotation_ * angleAxisDegrees(degrees, axis));
}

SceneObject::WorldPose SceneObject::worldPose() const {
    // Root first, in one pass up and one down: the same sums, in the same order,
    // as asking each parent for its position, rotation and scale.
    constexpr int kChain = 32;
    const SceneObject* chain[kChain];
    int n = 0;
    const SceneObject* o = this;
    for (; o && n < kChain; o = o->parent_) chain[n++] = o;
    WorldPose pose;
    if (o) {
        pose = o->worldPose();  // deeper than the chain holds
        // Here n is 32 and the pose belongs to the parent of chain[31], so n becomes 33 and the
        // loop starts at 31. Otherwise the root, chain[n - 1], is already in the pose and the loop
        // starts one below it.
        ++n;
    } else {
        const SceneObject* root = chain[n - 1];
        pose = {root->localPosition_, root->localRotation_, root->localScale_};
    }
    for (int i = n - 2; i >= 0; --i) {
        const SceneObject* c = chain[i];
        pose.position = pose.position + pose.rotation * (pose.scale * c->localPosition_);
        pose.rotation = pose.rotation * c->localRotation_;
        pose.scale = pose.scale * c->localScale_;
    }
    return pose;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return worldPose().position;
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vec3 SceneObject::worldScale() const {
    if (!parent_) return localScale_;
    return parent_->worldScale() * localScale_;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const WorldPose p = parent_->worldPose();
    const Vec3 s = p.scale;
    const Vec3 local = glm::inverse(p.rotation) * (world - p.position);
    // Undoes the parent's pose in reverse: offset, rotation, then scale. With an unrotated parent
    // at x = 10 and scale 2, world x = 14 gives local x = 2. An axis with zero scale gets 0
    // instead of a division by zero.
    setLocalPosition(
        Vec3{s.x != 0 ? local.x / s.x : 0.f, s.y != 0 ? local.y / s.y : 0.f, s.z != 0 ? local.z / s.z : 0.f});
}

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::mat4 SceneObject::worldMatrix() const {
    const WorldPose p = worldPose();
    glm::mat4 m = glm::mat4_cast(p.rotation);
    const Vec3 s = p.scale;
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p.position, 1.f);
    return m;
}

}  // namespace quendrel
