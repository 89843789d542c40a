/*
 * Copies the settings map into a list of reusable entries and turns those back into a map or into
 * JSON text. copyFrom comes first and sets count_, which bounds what copyTo and writeText read;
 * entries beyond it may hold old values. writeText sorts pointers rather than entries and collects
 * them anew each time, since a later copyFrom may move the entries.
 */
#include "engine/store/SettingsSnapshot.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/platform/JsonQuote.hpp"

namespace quendrel {
namespace {

void appendNumber(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. to_chars adds no terminator, hence the append by range.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

void SettingsSnapshot::copyFrom(const SettingsValues& values) {
    // Headroom for the keys a run adds (each level's own), so a new key seldom
    // grows the list.
    if (entries_.capacity() < values.size()) entries_.reserve(std::max<std::size_t>(kHeadroom, values.size() * 2));
    // Only ever grows: shrinking after a smaller map would destroy the spare strings and the
    // capacity they keep.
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
    // The map has no fixed order; sorting makes equal values give identical text.
    std::sort(order_.begin(), order_.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });
    // {"quendrel-settings": 1, "values": {...}}, one space a level, as the file has always looked.
    out.clear();
    out += "{\n ";
    appendJsonQuoted(out, kSettingsFormatKey);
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
            appendJsonQuoted(out, e.key);
            out += ": ";
            if (e.isText) {
                appendJsonQuoted(out, e.text);
            } else {
                appendNumber(out, e.number);
            }
            // JSON allows no comma after the last entry.
            out += i + 1 < order_.size() ? ",\n" : "\n";
        }
        out += " }";
    }
    out += "\n}\n";
}

}  // namespace quendrel
