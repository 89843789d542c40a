#pragma once
// The runtimes that exist, for the game's static Instance() accessors, which
// have no component at hand to ask for its runtime(). Everything else reaches
// its runtime through the component or object it works for.
//
// A runtime joins when it is made and leaves when it is destroyed, in any
// order. While a runtime runs its frame, loads a scene or calls its
// components' hooks, it is the one the accessors see, so two games alive at
// once each find their own; outside of that, the most recently made runtime
// that is still alive. A runtime that is gone is never seen, so the accessors
// cannot reach freed memory when a new game is built before the old one is
// torn down.
//
// Runtimes are made, destroyed, run and asked for on one thread at a time: the
// frame thread, or the worker the program builds its game on before handing it over.
#include <vector>

namespace quendrel {

class Runtime;

class LiveRuntimes {
public:
    static void join(Runtime& runtime);
    static void leave(Runtime& runtime);
    // The runtime whose code runs now, else the newest alive; null when none is.
    static Runtime* current();
    static std::size_t count();

    // Marks the runtime as the one running for the scope's length; scopes nest.
    class Running {
    public:
        explicit Running(Runtime& runtime);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        Runtime* runtime_;
    };

private:
    static std::vector<Runtime*>& live();     // oldest first
    static std::vector<Runtime*>& running();  // innermost last
};

}  // namespace quendrel
