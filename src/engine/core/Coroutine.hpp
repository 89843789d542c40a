#pragma once
// C++20 coroutines on every compiler the game is built with: the standard
// header where the library has it, else the older <experimental/coroutine>
// (the web toolchain's libc++), whose names are brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
