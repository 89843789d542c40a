#pragma once
// A copy of the settings' values in storage that is kept from one save to the
// next, and the file text made from it. Copying reuses the strings already
// there, so once the values have been seen at their longest a save copies
// without touching the heap; the text is written into a kept buffer the same
// way. The frame thread copies; the writer makes the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/SettingsFile.hpp"

namespace quendrel {

class SettingsSnapshot {
public:
    // Room from the start, so the first save made during play allocates no list.
    SettingsSnapshot() { entries_.reserve(kHeadroom); }

    void copyFrom(const SettingsValues& values);
    std::size_t size() const { return count_; }
    // The values again as a map (the writer's merge with the file).
    void copyTo(SettingsValues& out) const;
    // The settings file's text, keys in byte order: what readSettingsFile reads back.
    void writeText(std::string& out);

private:
    static constexpr std::size_t kHeadroom = 128;
    struct Entry {
        std::string key;
        std::string text;
        std::int32_t number = 0;
        bool isText = false;
    };
    // Entries past count_ are spares: their strings keep their capacity.
    std::vector<Entry> entries_;
    std::vector<const Entry*> order_;
    std::size_t count_ = 0;
};

}  // namespace quendrel
