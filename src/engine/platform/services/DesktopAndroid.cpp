/*
 * Answers the game's calls to Android classes on a desktop by comparing class names, member names
 * and argument types. Calls on an object go to its instance's call(), and toast and activity
 * instances hand the work back to DesktopAndroid through a raw pointer, so the bridge has to
 * outlive their use. Sharing runs from newObject through the intent's builder calls to the
 * activity's startActivity, which tries the sharer first and the clipboard second. A request that
 * matches nothing is logged and answered with an empty value.
 */
#include "engine/platform/services/DesktopAndroid.hpp"

#include <SDL.h>

#include "engine/platform/Log.hpp"
#include "engine/platform/OwnAddress.hpp"

namespace quendrel {
namespace {

constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kToastClass = "android.widget.Toast";
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

void unknownMethod(const std::string& cls, const std::string& method, std::size_t argc) {
    Log::error("The Android class " + cls + " has no method '" + method + "' taking " + std::to_string(argc) +
               " argument(s) on this desktop.");
}

// Null when the argument is missing or is not a string, so one call serves as both check and
// accessor: index 1 of a one-element list gives null.
const std::string* stringArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// android.content.Intent: an action, a MIME type and string extras.
struct IntentInstance : JavaInstance {
    // Filled by the builder calls below; setting the same field or extra key again overwrites the
    // earlier value.
    DesktopAndroid::StartedIntent data;
    std::string className() const override { return kIntentClass; }
    JavaValue call(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "setAction" && stringArg(args, 0) && args.size() == 1) {
            data.action = *stringArg(args, 0);
        } else if (method == "setType" && stringArg(args, 0) && args.size() == 1) {
            data.type = *stringArg(args, 0);
        } else if (method == "putExtra" && args.size() == 2 && stringArg(args, 0) && stringArg(args, 1)) {
            data.extras[*stringArg(args, 0)] = *stringArg(args, 1);
        } else {
            unknownMethod(kIntentClass, method, args.size());
            return {};
        }
        return std::shared_ptr<JavaInstance>(self.lock());  // the builder methods return the intent
    }
    // Weak because a strong pointer to itself would keep the intent alive for ever. Until
    // newObject sets it, lock() gives null.
    std::weak_ptr<JavaInstance> self;
};

struct ToastInstance : JavaInstance {
    DesktopAndroid* bridge;
    std::string text;
    int duration;
    ToastInstance(DesktopAndroid* b, std::string t, int d) : bridge(b), text(std::move(t)), duration(d) {}
    std::string className() const override { return kToastClass; }
    JavaValue call(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "show" && args.empty()) {
            bridge->showToast(text, duration);
        } else {
            unknownMethod(kToastClass, method, args.size());
        }
        return {};
    }
};

struct ActivityInstance : JavaInstance {
    DesktopAndroid* bridge;
    explicit ActivityInstance(DesktopAndroid* b) : bridge(b) {}
    std::string className() const override { return kActivityClass; }
    JavaValue call(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "startActivity" && args.size() == 1) {
            // A value that is not an object comes out of from() as an empty JavaObject, and the
            // cast also gives null for an object of another class, such as a toast. Both end in
            // the error below.
            auto intent = std::dynamic_pointer_cast<IntentInstance>(JavaObject::from(args[0]).instance());
            if (!intent) {
                Log::error("startActivity on this desktop needs an android.content.Intent.");
                return {};
            }
            bridge->startActivity(intent->data);
        } else {
            unknownMethod(kActivityClass, method, args.size());
        }
        return {};
    }
};

}  // namespace

// SDL_SetClipboardText returns 0 on success, which the lambda turns into the true that
// ClipboardWriter promises.
DesktopAndroid::DesktopAndroid(Overlays& overlays)
    : overlays_(overlays),
      clipboard_([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }) {}

JavaObject DesktopAndroid::hostActivity() {
    // Made on first use and kept, so later calls return the same activity object.
    if (!activity_) activity_ = std::make_shared<ActivityInstance>(this);
    return JavaObject(activity_);
}

JavaValue DesktopAndroid::getStatic(const std::string& className, const std::string& field) {
    if (className == kIntentClass) {
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
    } else if (className == kToastClass) {
        if (field == "LENGTH_SHORT") return kLengthShort;
        if (field == "LENGTH_LONG") return kLengthLong;
    }
    // A known class with an unknown field falls through to here as well.
    Log::error("The Android field " + className + "." + field + " is not known on this desktop.");
    return {};
}

JavaValue DesktopAndroid::callStatic(const std::string& className, const std::string& method,
                                     const std::vector<JavaValue>& args) {
    // The first argument, the context, may hold anything; only the text and the integer duration
    // are checked. A duration passed as a double does not match and is logged as an unknown
    // method.
    if (className == kToastClass && method == "makeText" && args.size() == 3 && stringArg(args, 1) &&
        std::holds_alternative<std::int32_t>(args[2])) {
        return std::shared_ptr<JavaInstance>(
            std::make_shared<ToastInstance>(this, *stringArg(args, 1), std::get<std::int32_t>(args[2])));
    }
    unknownMethod(className, method, args.size());
    return {};
}

JavaObject DesktopAndroid::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    if (className == kIntentClass && args.empty()) {
        auto intent = std::make_shared<IntentInstance>();
        // Has to follow make_shared, since the weak pointer is taken from the shared pointer that
        // owns the intent.
        intent->self = intent;
        return JavaObject(intent);
    }
    Log::error("Cannot create an object of the Android class " + className + " with " + std::to_string(args.size()) +
               " argument(s) on this desktop.");
    return {};
}

void DesktopAndroid::startActivity(const StartedIntent& intent) {
    // Recorded before the action is checked, so startedIntents() also lists intents that nothing
    // here handles.
    started_.add(intent);
    if (intent.action != kActionSend) {
        Log::warning("No desktop application handles the Android intent action '" + intent.action + "'.");
        return;
    }
    const auto text = intent.extras.find(kExtraText);
    // A missing text extra counts as an empty string. The intent's MIME type plays no part in the
    // choice.
    const std::string shared = withOwnAddress(text == intent.extras.end() ? std::string() : text->second, ownAddress_);
    if (sharer_) {
        const auto subject = intent.extras.find(kExtraSubject);
        // True ends the share here; false falls through to the clipboard, which gets the same text
        // but not the subject.
        if (sharer_(subject == intent.extras.end() ? std::string() : subject->second, shared)) return;
    }
    // The first test matters because calling an empty std::function throws; having no writer is
    // treated like a failed copy.
    if (clipboard_ && clipboard_(shared)) {
        overlays_.notice("Copied to the clipboard to share: " + shared);
    } else {
        Log::warning("Could not copy the share text to the clipboard.");
        overlays_.notice("Sharing is not available here: the clipboard could not be reached.");
    }
}

void DesktopAndroid::showToast(const std::string& text, int duration) {
    // Any duration other than kLengthLong gets the short time, so 0 and 7 behave alike.
    overlays_.notice(text, duration == kLengthLong ? Overlays::kToastLongSeconds : Overlays::kToastShortSeconds,
                     OverlayKind::Toast);
}

}  // namespace quendrel
