// The benchmarks' allocation counter: every way into the heap is counted, on
// the thread that made it and in the total, and what a driver library takes is
// put down to the driver.
#define ALLOC_COUNT_EVERY_MALLOC 1
#include "support/AllocationCounter.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using alloc_count::Source;

// Kept where the compiler cannot see it, so no allocation below is optimised away.
void* volatile sink = nullptr;

TEST(AllocationCounterTest, EveryWayIntoTheHeapIsCountedOnItsThread) {
    if (!alloc_count::kEveryMalloc) GTEST_SKIP() << "A sanitizer owns malloc in this build.";
    struct Way {
        const char* name;
        void* (*allocate)();
    };
    const Way ways[] = {
        {"malloc", [] { return std::malloc(24); }},
        {"calloc", [] { return std::calloc(3, 8); }},
        {"realloc of nothing", [] { return std::realloc(nullptr, 40); }},
        {"aligned_alloc", [] { return std::aligned_alloc(64, 128); }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             return posix_memalign(&p, 64, 96) == 0 ? p : nullptr;
         }},
        {"strdup (the C library for its caller)", [] { return static_cast<void*>(strdup("a text of some length")); }},
        {"operator new", [] { return static_cast<void*>(new char[32]); }},
    };
    for (const Way& way : ways) {
        const alloc_count::Scope scope;
        void* p = way.allocate();
        const alloc_count::Counts made = scope.made();
        sink = p;
        EXPECT_EQ(made.onThisThread(Source::Program), 1u) << way.name;
        EXPECT_EQ(made.onThisThread(Source::Driver), 0u) << way.name;
        if (std::string(way.name) == "operator new") {
            delete[] static_cast<char*>(p);
        } else {
            std::free(p);
        }
    }
    // Growing a block is an allocation; giving it back is not.
    void* block = std::malloc(16);
    const alloc_count::Scope growing;
    block = std::realloc(block, 4096);
    std::free(block);
    EXPECT_EQ(growing.made().onThisThread(Source::Program), 1u);
}

TEST(AllocationCounterTest, AnotherThreadsAllocationsCountApart) {
    if (!alloc_count::kEveryMalloc) GTEST_SKIP() << "A sanitizer owns malloc in this build.";
    std::thread worker;  // made before the scope: starting a thread allocates its own state
    const alloc_count::Scope scope;
    worker = std::thread([] {
        for (int i = 0; i < 5; ++i) {
            void* p = std::malloc(100 + static_cast<std::size_t>(i));
            sink = p;
            std::free(p);
        }
    });
    worker.join();
    const alloc_count::Counts made = scope.made();
    EXPECT_GE(made.onOtherThreads(Source::Program), 5u);
    EXPECT_EQ(made.of(Source::Driver), 0u);
}

// zlib stands among the driver's libraries (Mesa's shader cache uses it): what
// it takes from the heap for its caller is the driver's, not the program's.
TEST(AllocationCounterTest, ALibraryOfTheDriverIsCountedAsTheDriver) {
    if (!alloc_count::kEveryMalloc) GTEST_SKIP() << "A sanitizer owns malloc in this build.";
    void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!zlib) GTEST_SKIP() << "No zlib on this machine.";
    using DeflateInit = int (*)(void*, int, const char*, int);
    using DeflateEnd = int (*)(void*);
    auto init = reinterpret_cast<DeflateInit>(dlsym(zlib, "deflateInit_"));
    auto end = reinterpret_cast<DeflateEnd>(dlsym(zlib, "deflateEnd"));
    const char* version = reinterpret_cast<const char* (*)()>(dlsym(zlib, "zlibVersion"))();
    ASSERT_TRUE(init && end && version);
    // zlib's z_stream is 112 bytes on a 64-bit machine; zeroed, it asks for the default allocator.
    alignas(16) unsigned char stream[112] = {};
    const alloc_count::Scope scope;
    ASSERT_EQ(init(stream, 6, version, static_cast<int>(sizeof stream)), 0);
    const alloc_count::Counts made = scope.made();
    end(stream);
    dlclose(zlib);
    EXPECT_GE(made.onThisThread(Source::Driver), 1u);
    EXPECT_EQ(made.onThisThread(Source::Program), 0u);
}

TEST(AllocationCounterTest, OperatorNewIsCountedInEveryBuild) {
    const alloc_count::Scope scope;
    auto held = std::make_unique<std::string>(100, 'x');
    sink = held.get();
    EXPECT_GE(scope.made().onThisThread(Source::Program), 2u);  // the string object and its text
}

}  // namespace
