#include "engine/platform/AppServices.hpp"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/platform/Log.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.hpp"
#endif

namespace quendrel {

AppServices::AppServices() : random_(std::random_device{}()) {
#ifdef __EMSCRIPTEN__
    // A new tab that cannot reach back into the game's page.
    opener_ = [](const std::string& url) { return browser::openLink(url); };
#else
    // SDL hands the link to the desktop's opener (xdg-open) as one argument, no shell.
    opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
#endif
}

bool AppServices::openLink(const std::string& url) {
    opened_.push_back(url);
    const bool ok = opener_ && opener_(url);
    if (!ok) Log::warning("Could not open the link '" + url + "'.");
    return ok;
}

Reachability AppServices::internetReachability() const {
    if (offline_) return Reachability::NotReachable;
    if (reachabilityOverride_) return *reachabilityOverride_;
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces; the browser says whether it is online.
    return browser::online() ? Reachability::ViaLocalArea : Reachability::NotReachable;
#else
    // Reachable when any interface other than loopback is up with an address.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        const int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            result = Reachability::ViaLocalArea;
            break;
        }
    }
    freeifaddrs(list);
    return result;
#endif
}

void AppServices::setSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (timeout == kNeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

int AppServices::randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(random_);
}

}  // namespace quendrel
