#include "engine/platform/web/Browser.hpp"

#include <emscripten/emscripten.h>

// The strings cross as UTF-8 and are passed to the browser as values, never
// evaluated: a link or a share text cannot change what the call does.
// clang-format off
EM_JS(int, quendrel_js_online, (), {
    return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(int, quendrel_js_vibrate, (int ms), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(int, quendrel_js_open_link, (const char* url), {
    // With 'noopener' window.open answers null even when the tab opened.
    try { window.open(UTF8ToString(url), '_blank', 'noopener'); return 1; } catch (e) { return 0; }
});

EM_JS(int, quendrel_js_share, (const char* subject, const char* text), {
    if (typeof navigator === 'undefined' || typeof navigator.share !== 'function') return 0;
    // On the web the game is this page: an app-store link in the text becomes the page's own address.
    var page = location.origin + location.pathname;
    var stores = ['https://play.google.com/', 'https://apps.apple.com/'];
    var shared = UTF8ToString(text).split(' ').map(function (word) {
        return stores.some(function (s) { return word.indexOf(s) === 0; }) ? page : word;
    }).join(' ');
    var data = { title: UTF8ToString(subject), text: shared };
    if (typeof navigator.canShare === 'function' && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(function (e) {
        // The player closing the sheet is an answer; a refusal (no gesture, no permission) leaves the text on the clipboard.
        if (e && e.name === 'AbortError') return;
        console.log('Sharing did not open (' + e + '); the text goes to the clipboard.');
        if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(data.text).catch(function () {});
    });
    return 1;
});

EM_JS(int, quendrel_js_copy, (const char* text), {
    if (typeof navigator === 'undefined' || !navigator.clipboard || typeof navigator.clipboard.writeText !== 'function')
        return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function (e) { console.log('The clipboard refused the text: ' + e); });
    return 1;
});
// clang-format on

namespace quendrel::browser {

bool online() { return quendrel_js_online() != 0; }

bool vibrate(unsigned milliseconds) { return quendrel_js_vibrate(static_cast<int>(milliseconds)) != 0; }

bool openLink(const std::string& url) { return quendrel_js_open_link(url.c_str()) != 0; }

bool share(const std::string& subject, const std::string& text) {
    return quendrel_js_share(subject.c_str(), text.c_str()) != 0;
}

bool copyToClipboard(const std::string& text) { return quendrel_js_copy(text.c_str()) != 0; }

}  // namespace quendrel::browser
