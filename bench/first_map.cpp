// Starts a program and tells how long it took to show its first window: the
// time from just before the program is started to the X server mapping its
// first top-level window, to within a fraction of a millisecond. It listens
// for the maps of the root window's children before starting the program, so
// the display must be one of its own (bench/startup.sh runs Xvfb for it).
// The program is then ended as a log-out ends it (SIGTERM), and killed if it
// is still there after 10 s.
//
// usage: bench_first_map PROGRAM [ARGUMENT...]   (with DISPLAY set)
// prints the milliseconds; exit status 1 when no window came within 30 s.

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Waits up to `ms` for the child to end; true when it has.
bool ended(pid_t child, double ms)
{
    const double until = nowMs() + ms;
    do {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return true;
        usleep(10000);
    } while (nowMs() < until);
    return false;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    if (!ended(child, 10000)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: bench_first_map PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("bench_first_map: no X display\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (xcb_generic_error_t *e = xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fputs("bench_first_map: cannot listen on the root window\n", stderr);
        std::free(e);
        return 2;
    }

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(xcb_get_file_descriptor(x));
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }

    // The first map of a child of the root window that a window manager
    // would manage (menus and tooltips map themselves unmanaged).
    double shown = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (shown < 0 && nowMs() - start < 30000) {
        while (xcb_generic_event_t *ev = xcb_poll_for_event(x)) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            if (shown < 0 && (ev->response_type & 0x7f) == XCB_MAP_NOTIFY && map->event == root
                && !map->override_redirect)
                shown = nowMs();
            std::free(ev);
        }
        if (shown >= 0 || xcb_connection_has_error(x))
            break;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "bench_first_map: %s ended without showing a window\n", argv[1]);
            return 1;
        }
        poll(&fd, 1, 50);
    }
    stop(child);
    xcb_disconnect(x);
    if (shown < 0) {
        std::fprintf(stderr, "bench_first_map: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%.2f\n", shown - start);
    return 0;
}
