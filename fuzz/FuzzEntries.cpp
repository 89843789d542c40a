/*
 * Keeps the table of fuzz targets, finds one by name and runs it on an input. A caller gets a
 * target from findTarget and hands it to run, which turns an escaping exception into the same kind
 * of failure sentence an entry returns. printable makes raw input bytes fit for such messages.
 */
#include "FuzzEntries.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace quendrel::fuzz {

const std::vector<Target>& targets() {
    // Built on the first call and not changed afterwards, so pointers from findTarget stay valid.
    static const std::vector<Target> all{
        {"level_layout", &levelLayout},
        {"settings_read", &settingsRead},
        {"settings_round_trip", &settingsRoundTrip},
    };
    return all;
}

const Target* findTarget(std::string_view name) {
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

namespace {
std::string typeName(const std::exception& e) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : typeid(e).name();
}
}  // namespace

Result run(const Target& target, std::string_view input) {
    try {
        return target.entry(input);
    } catch (const std::exception& e) {
        return std::string(target.name) + ": the code under test threw " + typeName(e) + " (" + e.what() + ")";
    } catch (...) {
        return std::string(target.name) + ": the code under test threw something that is not a std::exception";
    }
}

std::string printable(std::string_view bytes, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        // Without the unsigned step, a byte such as 0x80 could be negative and print as ffffff80.
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A backslash is escaped too, as \x5c, so a \x in the output always marks an escaped byte.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    // The limit counts input bytes; the escaped text can be up to four times as long.
    if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

}  // namespace quendrel::fuzz
