// The log's history: bounded, oldest lines dropped first, read back in the
// order written, before and after it is full and after it is cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

TEST(LogHistory, KeepsTheNewestLinesInTheOrderWritten) {
    Log::setEcho(false);
    Log::clearHistory();
    constexpr int kLimit = 20000;  // lines the history holds
    for (int round = 0; round < 2; ++round) {
        // Not yet full, just full, and past full by less and more than a whole ring.
        for (const int written : {3, kLimit, kLimit + 7, 2 * kLimit + 11}) {
            Log::clearHistory();
            for (int i = 0; i < written; ++i) Log::debug("line " + std::to_string(i));
            const auto history = Log::history();
            const int kept = std::min(written, kLimit);
            ASSERT_EQ(history.size(), static_cast<std::size_t>(kept)) << written << " written";
            for (int i = 0; i < kept; ++i)
                ASSERT_EQ(history[static_cast<std::size_t>(i)].text, "line " + std::to_string(written - kept + i))
                    << written << " written";
            EXPECT_TRUE(Log::contains("line " + std::to_string(written - 1)));
            EXPECT_EQ(Log::contains("line 0"), written <= kLimit);
        }
    }
    Log::clearHistory();
    EXPECT_TRUE(Log::history().empty());
}

}  // namespace
