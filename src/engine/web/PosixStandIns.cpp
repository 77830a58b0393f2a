// Calls the crash reporter makes that the browser's C library lacks. The browser has no signals
// and no loaded-image list: asking fails as on a system without them, so the crash reporter says
// its reports are off and the game runs on.
#include <cerrno>

#include <link.h>
#include <signal.h>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
  errno = ENOSYS;
  return -1;
}

extern "C" int dl_iterate_phdr(int (*)(struct dl_phdr_info*, size_t, void*), void*) { return 0; }
