#pragma once
// The one place that includes the coroutine header: older standard libraries
// (the browser build) only ship <experimental/coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::Co
#else
#include <experimental/coroutine>
namespace Engine::Co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::Co
#endif
