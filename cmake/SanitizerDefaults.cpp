// Built into every program of a build with AddressSanitizer.
//
// Mesa's llvmpipe loads libLLVM, whose thread-local block glibc then allocates with malloc.
// The sanitizer's tracking of such blocks takes one that happens to start 16 bytes into a page
// for glibc's own kind and reads a made-up range from before it, and its leak check at exit
// crashes scanning that range ("Tracer caught signal 11"). Without the tracking the blocks are
// still found, through the thread's block table, which the leak check scans like any heap.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
