/*
 * Reads what an X window manager has published about an SDL window straight from the X server.
 * Each query first finds the X display and window behind the SDL window, then reads properties or
 * geometry with Xlib. Property turns a property of 32-bit items into a vector, which the other
 * functions test. CountedErrors guards requests made against a window that another client owns.
 * WaitForWindowManager polls a caller's condition for up to two seconds, syncing with the server
 * before each check.
 */
#include "WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace platform::detail {

namespace {

struct XWindow {
    ::Display* display = nullptr;
    ::Window window = 0;
};

// False when there is no SDL window, SDL cannot report it, it is not on X11, or the display or
// window is empty. SDL_VERSION must fill info.version first, since SDL_GetWindowWMInfo reads it.
bool XWindowOf(NativeWindow& window, XWindow& x)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window.sdl || SDL_GetWindowWMInfo(window.sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    x = {info.info.x11.display, info.info.x11.window};
    return x.display != nullptr && x.window != 0;
}

// Errors of the requests made while one of these lives are counted, not
// fatal: a window named by another client's property may be gone by the time
// it is asked about, and Xlib's own handler would end the program.
class CountedErrors {
public:
    explicit CountedErrors(::Display* display_) : display(display_)
    {
        // Syncing before the handler is swapped hands errors of earlier requests to the previous
        // handler, so they are not counted here.
        XSync(display, False);
        // The count is static, because the Xlib handler gets no user data; it is reset for each
        // guard.
        errors = 0;
        previous = XSetErrorHandler(&Count);
    }
    ~CountedErrors()
    {
        // Errors of requests sent under this guard must arrive while the counting handler is still
        // installed.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    CountedErrors(const CountedErrors&) = delete;
    CountedErrors& operator=(const CountedErrors&) = delete;

    bool Any()
    {
        // X errors come back asynchronously, so without this round trip an error for a request
        // just sent would not yet be counted.
        XSync(display, False);
        return errors != 0;
    }

private:
    static int Count(::Display*, XErrorEvent*)
    {
        ++errors;
        return 0;
    }
    static inline int errors = 0;
    ::Display* display;
    int (*previous)(::Display*, XErrorEvent*) = nullptr;
};

// A property of 32-bit items (atoms, windows, cardinals); empty when the
// window lacks it or holds it in another type.
std::vector<unsigned long> Property(::Display* display, ::Window window, const char* name, Atom type)
{
    // With only_if_exists, a name that no client has interned gives None, and no window can carry
    // it.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return {};
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Asks for at most 1024 32-bit items from the start; anything further is left unread. A type
    // mismatch returns no items, only the actual type, which the check below rejects.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

bool Holds(const std::vector<unsigned long>& items, Atom atom)
{
    // A None atom, such as a name never interned, is never held.
    return atom != None && std::find(items.begin(), items.end(), atom) != items.end();
}

} // namespace

bool AnnouncedFrame(NativeWindow& window, Frame& frame)
{
    XWindow x;
    if (!XWindowOf(window, x))
        return false;
    const std::vector<unsigned long> extents = Property(x.display, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Items come as left, right, top, bottom; for example {2, 2, 30, 2} gives a 30-pixel title
    // bar.
    if (extents.size() != 4)
        return false;
    frame.left = static_cast<int>(extents[0]);
    frame.right = static_cast<int>(extents[1]);
    frame.top = static_cast<int>(extents[2]);
    frame.bottom = static_cast<int>(extents[3]);
    return true;
}

bool WindowManagerSupports(NativeWindow& window, std::initializer_list<const char*> names)
{
    XWindow x;
    if (!XWindowOf(window, x))
        return false;
    const ::Window root = DefaultRootWindow(x.display);
    // A window manager that runs names a window of its own on the root, and
    // that window names itself; one that has ended may leave the root's name.
    const std::vector<unsigned long> check = Property(x.display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    {
        // check[0] is another client's window and may already be destroyed. The scope restores the
        // handler before _NET_SUPPORTED is read.
        CountedErrors errors(x.display);
        const std::vector<unsigned long> self = Property(x.display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        if (errors.Any() || self.empty() || self[0] != check[0])
            return false;
    }
    const std::vector<unsigned long> supported = Property(x.display, root, "_NET_SUPPORTED", XA_ATOM);
    // An empty list of names gives true. A name that was never interned makes the answer false.
    return std::all_of(names.begin(), names.end(),
                       [&](const char* name) { return Holds(supported, XInternAtom(x.display, name, True)); });
}

bool Viewable(NativeWindow& window)
{
    XWindow x;
    XWindowAttributes attributes{};
    // IsViewable requires the window and all its ancestors to be mapped.
    return XWindowOf(window, x) && XGetWindowAttributes(x.display, x.window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool ShownFullScreen(NativeWindow& window)
{
    XWindow x;
    if (!XWindowOf(window, x))
        return false;
    return Holds(Property(x.display, x.window, "_NET_WM_STATE", XA_ATOM),
                 XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", True));
}

bool ClientAreaOnServer(NativeWindow& window, int& left, int& top, int& width, int& height)
{
    XWindow x;
    if (!XWindowOf(window, x))
        return false;
    ::Window root = 0, child = 0;
    int localX = 0, localY = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // XGetGeometry's position is relative to the parent, often a frame window, so the on-screen
    // origin comes from translating (0, 0) to root coordinates instead.
    if (XGetGeometry(x.display, x.window, &root, &localX, &localY, &w, &h, &border, &depth) == 0 ||
        XTranslateCoordinates(x.display, x.window, root, 0, 0, &left, &top, &child) == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool WaitForWindowManager(NativeWindow& window, const std::function<bool()>& condition)
{
    using namespace std::chrono_literals;
    XWindow x;
    const bool onX = XWindowOf(window, x);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
        // XSync sends queued requests and waits until the server has handled them, so the
        // condition's queries see their effects.
        if (onX)
            XSync(x.display, False);
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last check, so a condition met during the final sleep is still reported.
    return condition();
}

} // namespace platform::detail
