#pragma once
// A text as a JSON string, quotes included, written the way the JSON library
// writes it: the two escapes, the short forms of \b \f \n \r \t and \u00XX for
// the other control bytes. Bytes above 0x7F go out as they are (the texts are
// well-formed UTF-8 already). For writers that build JSON by hand so as not to
// allocate a document.
#include <string>
#include <string_view>

namespace quendrel {

void appendJsonQuoted(std::string& out, std::string_view text);

}  // namespace quendrel
