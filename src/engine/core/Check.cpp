/*
 * Ends the process on a broken invariant: the message is flushed to stderr before abort, which
 * runs no destructors.
 */
#include "engine/core/Check.hpp"

#include <cstdio>
#include <cstdlib>

namespace quendrel::check {

void fail(const char* file, int line, const char* condition, const char* what) noexcept {
    std::fprintf(stderr, "%s:%d: broken invariant: %s (%s is false)\n", file, line, what, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace quendrel::check
