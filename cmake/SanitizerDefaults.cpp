// Built into every program of a build with AddressSanitizer.
//
// Mesa's llvmpipe loads libLLVM, whose thread-local block glibc then allocates with malloc.
// The sanitizer's tracking of such blocks takes one that happens to start 16 bytes into a page
// for glibc's own kind and reads a made-up range from before it, and its leak check at exit
// crashes scanning that range ("Tracer caught signal 11"). Without the tracking the blocks are
// still found, through the thread's block table, which the leak check scans like any heap.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// A window makes SDL open a session-bus connection (screen saver, input methods), whose library
// keeps a block of its own to the end of the process; it is libdbus's, not the game's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// A suppression that matched is no news: stderr keeps what the program itself says.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
