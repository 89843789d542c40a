#include "engine/platform/OwnAddress.hpp"

#include <array>
#include <string_view>

namespace quendrel {
namespace {
constexpr std::array<std::string_view, 2> kStores = {"https://play.google.com/", "https://apps.apple.com/"};

bool storeLink(std::string_view word) {
    for (std::string_view store : kStores)
        if (word.substr(0, store.size()) == store) return true;
    return false;
}
}  // namespace

std::string withOwnAddress(const std::string& text, const std::string& address) {
    if (address.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at <= text.size()) {
        // Words end at any white space, so a link on a line of its own is found too.
        std::size_t end = text.find_first_of(" \t\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view word(text.data() + at, end - at);
        out += storeLink(word) ? std::string_view(address) : word;
        if (end < text.size()) out += text[end];
        at = end + 1;
    }
    return out;
}

}  // namespace quendrel
