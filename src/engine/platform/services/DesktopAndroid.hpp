#pragma once
// The Android bridge on a desktop: the few classes the game reaches, carried
// out as a person would expect.
//  - android.content.Intent (ACTION_SEND, EXTRA_SUBJECT, EXTRA_TEXT; setAction,
//    setType, putExtra): the host activity's startActivity with a text/plain
//    send intent copies the text to the clipboard and shows a notice saying so.
//  - android.widget.Toast (LENGTH_SHORT, LENGTH_LONG; makeText, show): the text
//    is shown on screen for the toast's duration.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/services/AndroidBridge.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/RecentRecords.hpp"

namespace quendrel {

class DesktopAndroid : public AndroidBridge {
public:
    static constexpr int kLengthShort = 0;
    static constexpr int kLengthLong = 1;
    // Returns whether the text reached the clipboard.
    using ClipboardWriter = std::function<bool(const std::string&)>;
    // The platform's own share sheet (the browser's navigator.share): takes the
    // subject and text, returns whether it opened. Without one, or when it
    // declines, the text goes to the clipboard.
    using Sharer = std::function<bool(const std::string& subject, const std::string& text)>;

    static constexpr std::size_t kKeptIntents = 16;
    struct StartedIntent {
        std::string action;
        std::string type;
        std::map<std::string, std::string> extras;
    };

    // The default clipboard is SDL's (it needs the video subsystem).
    explicit DesktopAndroid(Overlays& overlays);

    void setClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    void setSharer(Sharer sharer) { sharer_ = std::move(sharer); }
    // Where the game is played from a web page: share texts carry this address in
    // place of an app-store link (on the sheet and on the clipboard alike).
    void setOwnAddress(std::string address) { ownAddress_ = std::move(address); }
    // The last kKeptIntents intents started, oldest first.
    const std::deque<StartedIntent>& startedIntents() const { return started_.items(); }

    JavaObject hostActivity() override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;

    // Internal: what the host activity does with an intent, and a toast's show.
    void startActivity(const StartedIntent& intent);
    void showToast(const std::string& text, int duration);

private:
    Overlays& overlays_;
    ClipboardWriter clipboard_;
    Sharer sharer_;
    std::string ownAddress_;
    RecentRecords<StartedIntent> started_{kKeptIntents};
    std::shared_ptr<JavaInstance> activity_;
};

}  // namespace quendrel
