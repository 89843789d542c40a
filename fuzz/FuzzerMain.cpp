// The libFuzzer program of one target (QUENDREL_FUZZ_TARGET names it): a
// failure sentence from the entry function is a crash, so libFuzzer keeps the
// input that caused it.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.hpp"
#include "engine/platform/Log.hpp"

namespace {
const quendrel::fuzz::Target& target() {
    static const quendrel::fuzz::Target* t = quendrel::fuzz::findTarget(QUENDREL_FUZZ_TARGET);
    if (!t) {
        std::fprintf(stderr, "No fuzz target named %s\n", QUENDREL_FUZZ_TARGET);
        std::abort();
    }
    return *t;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store reports damaged files in the log; millions of those lines would
    // only slow the fuzzer down.
    quendrel::Log::setEcho(false);
    target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto failure = quendrel::fuzz::run(target(), input)) {
        std::fprintf(stderr, "\n%s fault: %s\ninput: %s\n", target().name, failure->c_str(),
                     quendrel::fuzz::printable(input).c_str());
        std::abort();
    }
    quendrel::Log::clearHistory();
    return 0;
}
