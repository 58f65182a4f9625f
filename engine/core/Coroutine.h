#pragma once
// The C++20 coroutine support, from <coroutine>, or where the standard library has only
// the earlier <experimental/coroutine> (the web toolchain), from there under std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
