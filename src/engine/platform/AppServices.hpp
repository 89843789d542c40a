#pragma once
// Application services the game asks for: quit, open a link, internet
// reachability, the screen's sleep timeout and a uniform random integer.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quendrel {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

class AppServices {
public:
    // Screen sleep timeouts: a number of seconds, or one of these.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    AppServices();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Hands the link to the platform's opener (a browser, the store app).
    // Returns whether the opener took it.
    bool openLink(const std::string& url);
    // Replaces the opener (the desktop one starts the system's browser).
    void setLinkOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    const std::vector<std::string>& openedLinks() const { return opened_; }

    Reachability internetReachability() const;
    void setSimulateOffline(bool offline) { offline_ = offline; }
    bool simulatingOffline() const { return offline_; }
    // Pins the answer (tests, simulated networks) instead of asking the machine.
    void setReachabilityOverride(std::optional<Reachability> reachability) { reachabilityOverride_ = reachability; }

    // Where the player's progress is kept, in a line for the settings panel (in a
    // browser: whether the browser may clear it); empty where there is nothing to say.
    void setStorageNote(std::string note) { storageNote_ = std::move(note); }
    const std::string& storageNote() const { return storageNote_; }

    // Installing the game where the platform offers it (a browser's "add to home
    // screen"): `offered` says whether it is offered now, `install` asks the player.
    void setInstaller(std::function<bool()> offered, std::function<void()> install) {
        installOffered_ = std::move(offered);
        install_ = std::move(install);
    }
    bool installOffered() const { return installOffered_ && installOffered_(); }
    void install() {
        if (install_) install_();
    }

    // The player has a keyboard at hand (a desktop build): screens name keys;
    // on the phone and browser builds they name the touch controls.
    bool keyboardHost() const { return keyboardHost_; }
    void setKeyboardHost(bool keyboard) { keyboardHost_ = keyboard; }

    void setSleepTimeout(int timeout);
    int sleepTimeout() const { return sleepTimeout_; }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int randomRange(int minInclusive, int maxExclusive);
    void seedRandom(std::uint32_t seed) { random_.seed(seed); }

private:
    bool quitRequested_ = false;
    bool offline_ = false;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    bool keyboardHost_ = false;
#else
    bool keyboardHost_ = true;
#endif
    std::optional<Reachability> reachabilityOverride_;
    int sleepTimeout_ = kSystemSleepSetting;
    std::function<bool(const std::string&)> opener_;
    std::vector<std::string> opened_;
    std::string storageNote_;
    std::function<bool()> installOffered_;
    std::function<void()> install_;
    std::mt19937 random_;
};

}  // namespace quendrel
