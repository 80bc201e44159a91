// On its own: the X11 headers' macros (None, Status, Bool) stay out of everything else.
#include "engine/sdl/WindowManager.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

namespace eng::sdl {

bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // The library SDL has loaded for its X11 driver; nothing more is loaded for this.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using RootOf = Window (*)(Display*);
    auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    auto property = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    auto root = reinterpret_cast<RootOf>(dlsym(x11, "XDefaultRootWindow"));
    bool runs = true;
    if (intern && property && release && root) {
        Display* display = info.info.x11.display;
        // A window manager that follows the desktop's conventions names its own window here.
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        runs = false;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (property(display, root(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                         &data) == Success) {
                runs = type == XA_WINDOW && items == 1;
            }
            if (data) release(data);
        }
    }
    dlclose(x11);
    return runs;
#else
    (void)window;
    return true;
#endif
}

} // namespace eng::sdl
