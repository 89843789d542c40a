#include "engine/platform/web/Browser.hpp"

#include <emscripten/emscripten.h>

#include <string>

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
    var data = { title: UTF8ToString(subject), text: UTF8ToString(text) };
    if (typeof navigator.canShare === 'function' && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(function (e) {
        // The player closing the sheet is an answer; a refusal (no gesture, no permission) leaves the text on the clipboard.
        if (e && e.name === 'AbortError') return;
        console.log('Sharing did not open (' + e + '); the text goes to the clipboard.');
        if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(data.text).catch(function () {});
    });
    return 1;
});

// The page's address without its switches (?demo=1 and the like): what a friend should open.
EM_JS(int, quendrel_js_page_address, (char* out, int size), {
    var address = typeof location === 'undefined' ? "" : location.origin + location.pathname;
    stringToUTF8(address, out, size);
    return lengthBytesUTF8(address);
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

std::string pageAddress() {
    std::string out(2048, '\0');
    const int length = quendrel_js_page_address(out.data(), static_cast<int>(out.size()));
    // An address too long for the buffer is better left out than cut short.
    if (length < 0 || length >= static_cast<int>(out.size())) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

bool copyToClipboard(const std::string& text) { return quendrel_js_copy(text.c_str()) != 0; }

}  // namespace quendrel::browser
