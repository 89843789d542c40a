#pragma once
// An event of an ad object. Networks raise events from their own threads, so
// connecting, disconnecting and raising are serialised: once disconnect()
// returns, the owner's handlers are not running and will not run again.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace quendrel {

template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;

    // owner names the connection for disconnect(); it may be null.
    void connect(const void* owner, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(owner, std::move(handler));
    }
    void disconnect(const void* owner) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
    }
    void raise(const void* sender, const Args& args) {
        std::lock_guard lock(mutex_);
        for (auto& h : handlers_) h.second(sender, args);
    }
    std::size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, Handler>> handlers_;
};

}  // namespace quendrel
