#pragma once
// What the page's browser offers the game when it runs as WebAssembly:
// vibration, opening a link in a new tab, the share sheet and the clipboard.
// Only the web build compiles this (emscripten).
#include <string>

namespace quendrel::browser {

// navigator.onLine: whether the browser believes it has a network.
bool online();
// navigator.vibrate; false when the browser has no vibration.
bool vibrate(unsigned milliseconds);
// window.open(url, '_blank', 'noopener'); false only when the browser threw.
bool openLink(const std::string& url);
// navigator.share where the browser has it (the sheet opens; the answer comes later).
bool share(const std::string& subject, const std::string& text);
// location.origin + location.pathname: the page's own address, without its switches.
std::string pageAddress();
// navigator.clipboard.writeText; false when the browser has no clipboard for the page.
bool copyToClipboard(const std::string& text);

}  // namespace quendrel::browser
