#include "engine/store/SettingsSnapshot.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace quendrel {
namespace {

// JSON string escaping; the texts are well-formed UTF-8 already (the store
// keeps them so), and bytes above 0x7F go out as they are.
void appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

void SettingsSnapshot::copyFrom(const SettingsValues& values) {
    // Headroom for the keys a run adds (each level's own), so a new key seldom
    // grows the list.
    if (entries_.capacity() < values.size()) entries_.reserve(std::max<std::size_t>(kHeadroom, values.size() * 2));
    if (entries_.size() < values.size()) entries_.resize(values.size());
    std::size_t i = 0;
    for (const auto& [key, value] : values) {
        Entry& e = entries_[i++];
        e.key.assign(key);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            e.isText = false;
            e.number = *number;
            e.text.clear();
        } else {
            e.isText = true;
            e.text.assign(std::get<std::string>(value));
        }
    }
    count_ = values.size();
}

void SettingsSnapshot::copyTo(SettingsValues& out) const {
    out.clear();
    for (std::size_t i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (e.isText) {
            out.emplace(e.key, e.text);
        } else {
            out.emplace(e.key, e.number);
        }
    }
}

void SettingsSnapshot::writeText(std::string& out) {
    order_.clear();
    for (std::size_t i = 0; i < count_; ++i) order_.push_back(&entries_[i]);
    std::sort(order_.begin(), order_.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });
    // {"quendrel-settings": 1, "values": {...}}, one space a level, as the file has always looked.
    out.clear();
    out += "{\n ";
    appendQuoted(out, kSettingsFormatKey);
    out += ": ";
    appendNumber(out, kSettingsFormatVersion);
    out += ",\n \"values\": ";
    if (order_.empty()) {
        out += "{}";
    } else {
        out += "{\n";
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const Entry& e = *order_[i];
            out += "  ";
            appendQuoted(out, e.key);
            out += ": ";
            if (e.isText) {
                appendQuoted(out, e.text);
            } else {
                appendNumber(out, e.number);
            }
            out += i + 1 < order_.size() ? ",\n" : "\n";
        }
        out += " }";
    }
    out += "\n}\n";
}

}  // namespace quendrel
