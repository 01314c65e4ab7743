#pragma once

// The coroutine library types under one name. Every toolchain the game builds
// with has C++20 coroutines in the compiler; the browser build's C++ library
// still ships them as <experimental/coroutine> only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace vm::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace vm::coro
#else
#include <experimental/coroutine>
namespace vm::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace vm::coro
#endif
