#pragma once

namespace engine {

// Whether this build runs work on threads of its own. The browser build has none, so its page
// needs no cross-origin isolation: the work the desktop hands to a worker (sound synthesis, ad
// answers, web requests, the service check) runs on the main thread there, at the point where
// the desktop would wait for the worker or poll its result.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LF_WORKER_THREADS 0
#else
#define LF_WORKER_THREADS 1
#endif
inline constexpr bool HasWorkerThreads = LF_WORKER_THREADS != 0;

}  // namespace engine
