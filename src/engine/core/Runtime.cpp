/*
 * Carries a scene from building to teardown and runs the frame that calls its components' hooks.
 * Objects and components are registered first and created once their whole tree stands; a
 * first-frame hook then comes before any per-frame one. Destroying just marks an object, which
 * hides it from lookups at once; a later sweep stops its routines, calls its last hooks and frees
 * it. Scene loads asked for inside a frame also wait for its end, after that sweep. Hooks may
 * create, destroy or load while lists are being walked, so much of the order here exists to keep
 * those walks valid.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>

#include "engine/core/Check.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/SettingsStore.hpp"

namespace quendrel {
namespace {
// Summed game time can land a hair below a multiple of the step. At 0.0599999 s the third 0.02 s
// step (due at 0.06) still runs in this frame instead of slipping to the next.
constexpr double kStepTolerance = 1e-6;
}  // namespace

// The settings are built from options_, since the parameter has been moved from by then; options_
// must therefore stay declared before settings_ in the class.
Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      settings_(std::make_unique<SettingsStore>(options_.dataDirectory.empty()
                                                    ? std::filesystem::path{}
                                                    : options_.dataDirectory / SettingsStore::kFileName,
                                                kHostWorkerMode,
                                                options_.settingsCopy ? SettingsStore::Use::Copy
                                                                      : SettingsStore::Use::Save)),
      app_(std::make_unique<AppServices>()) {
    app_->setSimulateOffline(options_.offline);
    // Room for the watched objects a level moves in one step, so moving them allocates nothing.
    poseChanges_.reserve(256);
    poseTaken_.reserve(256);
}

// Objects go first, while systems, settings and application services still exist for their hooks
// to use. The settings are flushed last, so values stored by those hooks or by a departing system
// are included.
Runtime::~Runtime() {
    routines_.stopAll();
    for (auto& o : objects_)
        if (!o->destroyed_) markDestroyed(*o);
    sweepDestroyed();
    // One at a time, forgetting the lookups first: a system going may still ask for another.
    for (auto& s : systems_) {
        systemOfSlot_.clear();
        s.reset();
    }
    // The last system's destructor may itself have looked up a system and refilled the cache.
    systemOfSlot_.clear();
    systems_.clear();
    settings_->flushAndWait();
}

// ---------------------------------------------------------------- objects

SceneObject& Runtime::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    // Must be set before tagged(), which sorts by it. The reference stays valid as objects_ grows,
    // because the vector holds pointers and not the objects themselves.
    o.order_ = nextObjectOrder_++;
    tagged(o);
    if (parent) o.setParent(parent);
    return o;
}

// Copies the whole tree with building_ on, so no component is created before its siblings and
// children exist. The earlier value of building_ is put back afterwards: inside a scene build the
// copy is left for the load to awaken, otherwise it is awakened here before returning.
SceneObject& Runtime::instantiate(const SceneObject& original, SceneObject* parent) {
    const bool wasBuilding = building_;
    building_ = true;
    // A std::function, so that the lambda can call itself for the children. Parents are copied
    // before their children, and parts already marked destroyed are left out.
    std::function<SceneObject&(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& from,
                                                                             SceneObject* under) -> SceneObject& {
        SceneObject& to = createObject(from.name(), under);
        to.setTag(from.tag_);
        to.localPosition_ = from.localPosition_;
        to.localRotation_ = from.localRotation_;
        to.localScale_ = from.localScale_;
        to.setActive(from.activeSelf_);
        for (auto& c : from.components_)
            if (!c->destroyed_) to.attach(c->clone());
        for (SceneObject* child : from.children_)
            if (!child->destroyed_) copy(*child, &to);
        return to;
    };
    SceneObject& root = copy(original, parent);
    building_ = wasBuilding;
    if (!building_) awaken(root);
    return root;
}

// Marks the object and everything below it but frees nothing, so references held by running hooks
// stay usable until the sweep. A second call on the same object returns at once.
void Runtime::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    for (SceneObject* child : object.children_) destroy(*child);
}

void Runtime::markDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    ++destroyedCount_;
    // Comes after the flag is set, because findable() reads it; from here on type lookups no
    // longer return these components.
    for (auto& c : object.components_) refreshFindable(*c);
}

void Runtime::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The flag goes on the root because a scene load looks at roots alone; the whole tree is kept,
    // not just the object passed in.
    root->survivesLoads_ = true;
}

void Runtime::tagged(SceneObject& o) {
    auto& list = byTag_[o.tag_];
    // Keeps the list in creation order even when an object gets its tag late: order 3 joining a
    // list of 1 and 5 goes between them. findWithTag relies on this to return the oldest match.
    const auto at = std::upper_bound(list.begin(), list.end(), o.order_,
                                     [](std::uint64_t order, const SceneObject* x) { return order < x->order_; });
    list.insert(at, &o);
}

// Looks the object up under its current tag_, so it has to run before that field changes.
void Runtime::untagged(SceneObject& o) {
    auto it = byTag_.find(o.tag_);
    if (it == byTag_.end()) return;
    std::erase(it->second, &o);
}

SceneObject* Runtime::findWithTag(const std::string& tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<SceneObject*> Runtime::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return found;
    for (SceneObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy_) found.push_back(o);
    return found;
}

// There is no index by name: this walks the objects in creation order, and the cost grows with
// their number.
SceneObject* Runtime::findByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

// ------------------------------------------------------- component life

void Runtime::registerComponent(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    participants_.makeRoomFor(components_.size());
    // Its type's row and lists now, while the scene is built, so lookups and a
    // type's first object coming alive during play allocate nothing.
    index_.learnType(c);
    refreshFindable(c);
}

// Call this after changing anything findable() reads. The index hears of changes only, so a
// repeated call does nothing.
void Runtime::refreshFindable(Component& c) {
    const bool now = findable(c);
    if (now == c.findable_) return;
    c.findable_ = now;
    if (now) {
        index_.becameFindable(c);
    } else {
        index_.becameUnfindable(c);
    }
}

void Runtime::unregisterComponent(Component& c) {
    components_.erase(std::remove(components_.begin(), components_.end(), &c), components_.end());
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), &c), pendingStart_.end());
}

void Runtime::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook runs, so that a hook which toggles its own object's activity does not
    // get created a second time.
    c.created_ = true;
    c.onCreate();
    c.updateParticipation();
}

// The tree is listed before any hook runs, since a hook may add or move children. Activity is
// checked as each object is reached, so one that an earlier hook switched off is skipped;
// objectActivationChanged creates its components when it is switched on.
void Runtime::awaken(SceneObject& root) {
    std::vector<SceneObject*> tree;
    collectTree(root, tree);
    for (SceneObject* o : tree) {
        if (!o->activeInHierarchy_ || o->destroyed_) continue;
        // Goes by index and rereads the size, because onCreate may attach another component and
        // reallocate the list.
        for (std::size_t i = 0; i < o->components_.size(); ++i) createComponent(*o->components_[i]);
    }
}

void Runtime::collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* child : o.children_) collectTree(*child, out);
}

void Runtime::objectActivationChanged(SceneObject& object) {
    // Done even while building, so lookups are right during a build; creation and participation
    // wait for awaken.
    for (auto& c : object.components_) refreshFindable(*c);
    if (building_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (object.activeInHierarchy_ && !c.created_) {
            createComponent(c);
        } else {
            c.updateParticipation();
        }
        if (!object.activeInHierarchy_) routines_.stopOwnedBy(&c);
    }
}

void Runtime::startPending() {
    // Components queued by an onFirstFrame are reached by this same loop. Skipped entries are
    // dropped with the rest at the end, so they need queueing again to start later.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component whose object is already on its way out (a second copy of a
        // service that destroyed itself on creation) never starts.
        if (!c || c->started_ || !c->participating_ || c->destroyed_ || c->object_->destroyed_) continue;
        // Set before the hook, so a component listed twice starts once.
        c->started_ = true;
        c->onFirstFrame();
    }
    pendingStart_.clear();
}

void Runtime::joinWalks(Component& c) {
    participants_.join(c);
    // The hook walks are subsets of everyone: they grow only when it does.
    framers_.reserveLike(participants_);
    afterFramers_.reserveLike(participants_);
    steppers_.reserveLike(participants_);
    framers_.join(c);
    afterFramers_.join(c);
    steppers_.join(c);
}

void Runtime::leftWalks(const Component& c) {
    // Only the lists it is in have anything to drop.
    participants_.leftBy(c);
    framers_.leftBy(c);
    afterFramers_.leftBy(c);
    steppers_.leftBy(c);
}

void Runtime::walkLeft(std::uint8_t walk) {
    if (walk == ParticipantList::kFrame) framers_.left();
    if (walk == ParticipantList::kAfterFrame) afterFramers_.left();
    if (walk == ParticipantList::kPhysicsStep) steppers_.left();
}

void Runtime::tidyWalks() {
    participants_.tidy();
    framers_.tidy();
    afterFramers_.tidy();
    steppers_.tidy();
}

// ------------------------------------------------------------ the loop

void Runtime::runFrame(double realSeconds) {
    QUENDREL_CHECK(!inFrame_, "a frame was run from inside a frame; the loop runs frames one after another");
    inFrame_ = true;
    phase_ = FramePhase::Starting;
    // Each system may change the frame's length and passes its result to the next, so the order in
    // which systems were added matters.
    for (auto& s : systems_) realSeconds = s->frameSeconds(realSeconds);
    clock_.beginFrame(realSeconds);
    for (auto& s : systems_) s->beginFrame();
    startPending();

    // Steps are counted from the scene's load, so a scene played again with the
    // same frames steps at the same frames, whatever time the program has run.
    const double step = FrameClock::kFixedStep;
    const double sinceLoad = clock_.gameTime() - stepBase_;
    phase_ = FramePhase::PhysicsSteps;
    // With game time advancing 1/60 s a frame, the first frame after a load (0.0167 s) runs no
    // step, the second (0.0333 s) runs one, and a single 0.1 s frame runs five. Step times are
    // count times step rather than a running sum, so rounding does not build up.
    while (static_cast<double>(physicsSteps_ + 1) * step <= sinceLoad + kStepTolerance) {
        ++physicsSteps_;
        physicsClock_ = stepBase_ + static_cast<double>(physicsSteps_) * step;
        runPhysicsStep();
    }
    phase_ = FramePhase::Starting;
    // Components that came alive during the physics steps get their first-frame hook here, before
    // this frame's onFrame.
    startPending();

    phase_ = FramePhase::Frame;
    framers_.forEach([&](Component& c) {
        QUENDREL_CHECK(phase_ == FramePhase::Frame, "onFrame ran outside the frame's per-frame step");
        // A component that joins during the walk has not started yet, so it waits for the next
        // startPending.
        if (c.participating_ && c.started_) c.onFrame();
    });
    phase_ = FramePhase::Routines;
    routines_.resumeDue();
    phase_ = FramePhase::AfterFrame;
    afterFramers_.forEach([&](Component& c) {
        QUENDREL_CHECK(phase_ == FramePhase::AfterFrame, "onAfterFrame ran outside the frame's after-frame step");
        if (c.participating_ && c.started_) c.onAfterFrame();
    });
    if (draw_) draw_();
    // Runs before the sweep, so objects destroyed in this frame are marked but still in memory.
    for (auto& s : systems_) s->endFrame();
    phase_ = FramePhase::Finishing;
    finishFrame();
    phase_ = FramePhase::Outside;
    inFrame_ = false;
}

void Runtime::runFrames(int count, double realSecondsEach) {
    for (int i = 0; i < count; ++i) runFrame(realSecondsEach);
}

void Runtime::runPhysicsStep() {
    QUENDREL_CHECK(phase_ == FramePhase::PhysicsSteps, "a physics step ran outside the frame's physics steps");
    clock_.enterPhysicsStep(physicsClock_);
    steppers_.forEach([&](Component& c) {
        QUENDREL_CHECK(clock_.inPhysicsStep(), "onPhysicsStep ran outside a physics step");
        if (c.participating_ && c.started_) c.onPhysicsStep();
    });
    for (auto& s : systems_) s->physicsStep(FrameClock::kFixedStep);
    clock_.leavePhysicsStep();
}

void Runtime::finishFrame() {
    sweepDestroyed();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before the load, because a hook of the new scene may call loadScene itself; that
        // request then stays pending until the end of the next frame.
        pendingScene_ = -1;
        applySceneLoad(index);
    }
    // Measured in real time, so saving goes on while game time stands still.
    settings_->flushIfDue(clock_.realTime());
}

void Runtime::setFocus(bool hasFocus) {
    if (focus_ == hasFocus) return;
    focus_ = hasFocus;
    participants_.forEach([hasFocus](Component& c) {
        if (c.participating_) c.onFocusChanged(hasFocus);
    });
    // After the hooks, so what they store on losing focus is flushed too.
    if (!hasFocus) settings_->flush();
}

void Runtime::quit() { app_->quit(); }

bool Runtime::quitRequested() const { return app_->quitRequested(); }

// --------------------------------------------------------------- scenes

void Runtime::loadScene(int buildIndex) {
    if (!scenes_.has(buildIndex)) {
        Log::error("Cannot load scene " + std::to_string(buildIndex) + ": no scene has that build index.");
        return;
    }
    if (inFrame_) {
        // A later request in the same frame replaces this one; one scene is loaded.
        pendingScene_ = buildIndex;
    } else {
        applySceneLoad(buildIndex);
    }
}

void Runtime::applySceneLoad(int buildIndex) {
    const SceneBuilder* builder = scenes_.builder(buildIndex);
    if (!builder) return;
    QUENDREL_CHECK(phase_ == FramePhase::Outside || phase_ == FramePhase::Finishing,
                   "a scene load was applied in the middle of a frame instead of at its end");
    settings_->flush();
    for (auto& o : objects_) {
        const SceneObject* root = o.get();
        while (root->parent_) root = root->parent_;
        // objects_ holds children as well as roots, so each object is marked by itself and no
        // descent is needed.
        if (!root->survivesLoads_ && !o->destroyed_) markDestroyed(*o);
    }
    sweepDestroyed();

    // Holds back creation until the builder has placed the whole scene, so an onCreate can find
    // objects built after its own.
    building_ = true;
    SceneBuild build(*this, scenes_.name(buildIndex));
    (*builder)(build);
    building_ = false;
    for (const std::string& e : build.errors()) {
        const bool sentence = !e.empty() && e.back() == '.';
        Log::error("Scene '" + build.sceneName() + "' is misconfigured: " + e + (sentence ? "" : "."));
    }
    loadedScene_ = buildIndex;
    // Step counting restarts from here: a scene loaded at 12.5 s of game time has its first step
    // due at 12.52 s. Set before the hooks below run.
    stepBase_ = clock_.gameTime();
    physicsSteps_ = 0;

    // Listed first, because hooks run by awaken may create objects and so reallocate objects_.
    // Kept objects are in the list too, but createComponent passes over what was already created.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (SceneObject* r : roots) awaken(*r);
}

// Works in rounds until no hook destroys anything more. A round collects the marked objects, runs
// all their hooks, then unlinks them and drops them from the lists, and frees them last.
void Runtime::sweepDestroyed() {
    while (destroyedCount_ > 0) {
        // Zeroed before the hooks run, so an object they destroy raises it again and brings
        // another round.
        destroyedCount_ = 0;
        // Children first, so a parent's hooks still see a consistent tree above.
        std::vector<SceneObject*> doomed;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if ((*it)->destroyed_ && !(*it)->swept_) {
                (*it)->swept_ = true;
                doomed.push_back(it->get());
            }
        for (SceneObject* o : doomed) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.destroyed_) continue;
                // Routines stop before the hooks, so none can resume on a component that has been
                // told it is going. onDeactivated goes only to a component still taking part, and
                // onDestroy only to one that was created.
                routines_.stopOwnedBy(&c);
                if (c.participating_) {
                    c.participating_ = false;
                    leftWalks(c);
                    c.onDeactivated();
                }
                if (c.created_) c.onDestroy();
                c.destroyed_ = true;
                refreshFindable(c);
            }
        }
        // Hooks above may have destroyed more; they are swept in the next round.
        bool queuedPose = false;
        for (SceneObject* o : doomed) {
            queuedPose = queuedPose || o->poseChangeQueued_;
            if (o->parent_ && !o->parent_->destroyed_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
                if (o->watchedBelow_) o->parent_->addWatchedBelow(-static_cast<std::int64_t>(o->watchedBelow_));
            }
            for (SceneObject* child : o->children_)
                if (!child->destroyed_) child->parent_ = nullptr;  // not reached: children go with parents
        }
        // poseChanges_ holds raw pointers, which takePoseChanges would follow after the objects
        // are freed. The scan is skipped when no swept object was queued.
        if (queuedPose) std::erase_if(poseChanges_, [](const SceneObject* o) { return o->swept_; });
        tidyWalks();
        // These filters read destroyed_ through raw pointers, so they must come before objects_
        // lets the owners go.
        components_.erase(
            std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
            components_.end());
        pendingStart_.erase(
            std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
            pendingStart_.end());
        if (!doomed.empty())
            for (auto& [tag, list] : byTag_) std::erase_if(list, [](const SceneObject* o) { return o->swept_; });
        // Last in the round, because it frees the objects that the lists above were still pointing
        // to.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<SceneObject>& o) { return o->swept_; }),
                       objects_.end());
    }
}

}  // namespace quendrel
