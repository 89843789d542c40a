#pragma once
// The game played from a web page is that page: a share text that points at an
// app store points at the page's own address instead, so a friend who opens the
// link plays in the browser too.
#include <string>

namespace quendrel {

// `text` with every word that is an app-store link replaced by `address`;
// unchanged when `address` is empty.
std::string withOwnAddress(const std::string& text, const std::string& address);

}  // namespace quendrel
