#pragma once
// Bytes the program holds on the heap right now: what AddressSanitizer's allocator has handed
// out in a sanitizer build, what glibc's has otherwise.
#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define FW_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_HEAP_FROM_SANITIZER 1
#endif
#endif

#ifdef FW_HEAP_FROM_SANITIZER
// The sanitizer runtime's own count (declared here: GCC installs no header of it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace e2e {

inline size_t heapInUse()
{
#ifdef FW_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace e2e
