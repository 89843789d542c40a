#pragma once
// Checked invariants: what the engine's headers promise (the frame's order, the
// participant lists, live references, routines owned by live components) is
// checked where it is relied on. A broken one prints where and what broke and
// aborts, so the fault is met at its cause rather than as a crash later.
// Compiled in when NDEBUG is not set, or when the build sets QUENDREL_CHECKS
// (cmake -DQUENDREL_CHECKS=ON; the sanitizer build does); otherwise the
// condition is not evaluated.

#if !defined(NDEBUG) || defined(QUENDREL_CHECKS)
#define QUENDREL_CHECKS_ON 1
#else
#define QUENDREL_CHECKS_ON 0
#endif

namespace quendrel::check {
// Prints "FILE:LINE: broken invariant: WHAT (CONDITION is false)" and aborts.
[[noreturn]] void fail(const char* file, int line, const char* condition, const char* what) noexcept;
}  // namespace quendrel::check

#if QUENDREL_CHECKS_ON
#define QUENDREL_CHECK(condition, what) \
    ((condition) ? static_cast<void>(0) : ::quendrel::check::fail(__FILE__, __LINE__, #condition, what))
#else
#define QUENDREL_CHECK(condition, what) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
