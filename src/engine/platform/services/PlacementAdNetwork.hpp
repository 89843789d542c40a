#pragma once
// The first ad network: named placements with a readiness test and a show
// request whose result callback is called once, on the frame thread.
#include <functional>
#include <string>

namespace quendrel {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class PlacementAdNetwork {
public:
    virtual ~PlacementAdNetwork() = default;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // The default placement, or a named one.
    virtual bool isReady() const = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // An empty placement shows the default one. Showing one that is not ready
    // reports Failed.
    virtual void show(const std::string& placementId = {}, ShowOptions options = {}) = 0;
};

}  // namespace quendrel
