#pragma once
// The runtime: owns the scene objects, runs the frame loop, loads scenes by build
// index, and holds the engine's systems, the settings store and the application
// services. Several runtimes may live at once (a test's games); code reaches
// its own through the component or object it works for (runtime()).
//
// One frame, in order:
//   1. systems' beginFrame (input), first-frame hooks of newly started components
//   2. the physics steps that are due (fixed 0.02 s of game time each): every
//      component's onPhysicsStep, then the simulation and its reports
//   3. onFrame of every enabled component
//   4. the timed routines
//   5. onAfterFrame
//   6. drawing
//   7. destruction and scene loads asked for during the frame
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentIndex.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/FrameClock.hpp"
#include "engine/core/ParticipantList.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SceneTable.hpp"
#include "engine/platform/SafeArea.hpp"

namespace quendrel {

class SettingsStore;
class AppServices;

struct RuntimeOptions {
    // Folder of the settings file; empty keeps the settings in memory only.
    std::filesystem::path dataDirectory;
    bool offline = false;
    // The settings file is read but never written: the run plays on a copy of
    // the player's settings (a replay).
    bool settingsCopy = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    SettingsStore& settings() { return *settings_; }
    AppServices& app() { return *app_; }
    SceneTable& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    const RuntimeOptions& options() const { return options_; }

    // --- systems ---
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        systemOfSlot_.clear();  // a type looked up before may now be found
        return ref;
    }
    // The first system that is a T. Each type is looked for once (until a
    // system is added); after that a lookup is one indexed read.
    template <class T>
    T* system() const {
        static const std::size_t slot = nextSystemSlot();
        if (slot < systemOfSlot_.size() && systemOfSlot_[slot].known) return static_cast<T*>(systemOfSlot_[slot].asType);
        void* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (slot >= systemOfSlot_.size()) systemOfSlot_.resize(slot + 1);
        systemOfSlot_[slot] = {true, found};
        return static_cast<T*>(found);
    }
    void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // The drawable area in pixels; the window sets it, headless runs keep 1280x720.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
    // The screen's covered edges (notch, system bars); the host sets them, 0 by default.
    const SafeArea& safeArea() const { return safeArea_; }
    void setSafeArea(const SafeArea& insets) { safeArea_ = insets; }

    // --- objects ---
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Hands each object whose pose changed since the last call while it or
    // something below it was watched (SceneObject::watchPose), the highest of
    // each changed branch, to visit(SceneObject&). Changes visit makes wait for
    // the next call.
    template <class Visit>
    void takePoseChanges(Visit&& visit) {
        poseTaken_.swap(poseChanges_);
        for (SceneObject* o : poseTaken_) {
            o->poseChangeQueued_ = false;
            visit(*o);
        }
        poseTaken_.clear();
    }
    // Copies a template object with its children and components. A component's
    // references are copied as they are: they still name what the template's did.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The object and its children go at the end of the frame.
    void destroy(SceneObject& object);
    // The object's root survives scene loads.
    void keepAcrossLoads(SceneObject& object);

    // First active object with the tag, in creation order.
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    SceneObject* findByName(const std::string& name) const;
    // First component of the type on an active object, in creation order.
    template <class T>
    T* findComponent() const {
        const auto& live = index_.of<T>(components_);
        return live.empty() ? nullptr : static_cast<T*>(live.front().asType);
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> found;
        collectComponents(found);
        return found;
    }
    // The same into a list the caller keeps, so a lookup every frame allocates
    // nothing once the list has grown.
    template <class T>
    void collectComponents(std::vector<T*>& out) const {
        const auto& live = index_.of<T>(components_);
        out.clear();
        for (const ComponentIndex::Entry& e : live) out.push_back(static_cast<T*>(e.asType));
    }
    std::size_t objectCount() const { return objects_.size(); }

    // --- scenes ---
    // Takes effect at the end of the frame (at once before the first frame).
    void loadScene(int buildIndex);
    int loadedSceneIndex() const { return loadedScene_; }
    const std::string& loadedSceneName() const { return scenes_.name(loadedScene_); }

    // --- the loop ---
    void runFrame(double realSeconds);
    void runFrames(int count, double realSecondsEach);
    // Focus gained or lost (window focus, app to background).
    void setFocus(bool hasFocus);
    bool hasFocus() const { return focus_; }
    // Flushes the settings; the program ends after this frame.
    void quit();
    bool quitRequested() const;

    // Calls fn for every enabled component of an active object (physics reports).
    template <class Fn>
    void forEachParticipating(SceneObject& object, Fn&& fn) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component* c = object.components_[i].get();
            if (c->participating_ && !c->destroyed_) fn(*c);
        }
    }

private:
    friend class SceneObject;
    friend class Component;

    bool findable(const Component& c) const {
        return !c.destroyed_ && c.object_->activeInHierarchy() && !c.object_->destroyed_;
    }
    void refreshFindable(Component& c);
    // The tag index: objects by tag, in creation order.
    void tagged(SceneObject& o);
    void untagged(SceneObject& o);
    void markDestroyed(SceneObject& object);
    // Component life.
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void createComponent(Component& c);
    void awaken(SceneObject& root);
    void startPending();
    void objectActivationChanged(SceneObject& object);
    void componentEnabledChanged(Component& c);
    void joinWalks(Component& c);
    void leftWalks(const Component& c);
    void walkLeft(std::uint8_t walk);
    void tidyWalks();

    void runPhysicsStep();
    void finishFrame();
    void applySceneLoad(int buildIndex);
    void destroyNow(SceneObject& object);
    void sweepDestroyed();
    void collectTree(SceneObject& o, std::vector<SceneObject*>& out);

    RuntimeOptions options_;
    FrameClock clock_;
    RoutineScheduler routines_{clock_};
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AppServices> app_;
    SceneTable scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // What system<T>() found for each looked-up type, by the type's slot.
    struct SystemSlot {
        bool known = false;
        void* asType = nullptr;
    };
    static std::size_t nextSystemSlot() {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1);
    }
    mutable std::vector<SystemSlot> systemOfSlot_;
    std::function<void()> draw_;
    glm::vec2 screenSize_{1280.f, 720.f};
    SafeArea safeArea_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<SceneObject*> poseChanges_, poseTaken_;  // see takePoseChanges
    std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;
    std::uint64_t nextObjectOrder_ = 0;
    std::vector<Component*> components_;                 // creation order
    mutable ComponentIndex index_;
    // Everyone taking part (focus, physics reports), and the walks of the
    // three per-frame hooks, each without the components that leave it idle.
    ParticipantList participants_{ParticipantList::kAll};
    ParticipantList framers_{ParticipantList::kFrame};
    ParticipantList afterFramers_{ParticipantList::kAfterFrame};
    ParticipantList steppers_{ParticipantList::kPhysicsStep};
    std::uint64_t nextOrder_ = 0;
    std::vector<Component*> pendingStart_;
    std::size_t destroyedCount_ = 0;
    bool building_ = false;
    int loadedScene_ = -1;
    int pendingScene_ = -1;
    bool focus_ = true;
    bool inFrame_ = false;
    // Where the frame is, for the checks that each hook runs in its own step.
    enum class FramePhase : std::uint8_t { Outside, Starting, PhysicsSteps, Frame, Routines, AfterFrame, Finishing };
    FramePhase phase_ = FramePhase::Outside;
    double physicsClock_ = 0.0;  // game time simulated so far
    std::uint64_t physicsSteps_ = 0;  // since the scene loaded
    double stepBase_ = 0.0;           // game time of the scene's load
};

}  // namespace quendrel
