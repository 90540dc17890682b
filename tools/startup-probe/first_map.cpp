// first-map [--keep] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Starts PROGRAM on the X display in DISPLAY and prints, on one line, the milliseconds from its
// start to the mapping of its first top-level window and its process id. Without --keep the
// program is then ended (SIGTERM, SIGKILL after two seconds); with it, it is left running.
// The program's own output goes to the standard error, so that the standard output holds that
// one line alone.
// Exit status 0 when a window was mapped, 1 when the program ended or the time ran out first.
// Only the program's own windows should appear meanwhile: under a display of its own
// (Xvfb, no window manager) the first top-level window mapped is the program's.
#include <xcb/xcb.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool exited(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (exited(child))
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: first-map [--keep] [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    bool keep = false;
    double timeoutSeconds = 60;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--keep") == 0) {
            keep = true;
        } else if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
            timeoutSeconds = std::atof(argv[++first]);
        } else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else {
            return usage();
        }
    }
    if (first >= argc)
        return usage();

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first-map: cannot open the display (DISPLAY=%s)\n", std::getenv("DISPLAY"));
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Windows mapped as children of the root: the top-level windows of every client.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        std::fprintf(stderr, "first-map: cannot watch the root window (error %d)\n", error->error_code);
        std::free(error);
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first-map: fork");
        return 2;
    }
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "first-map: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    const int fd = xcb_get_file_descriptor(connection);
    bool childGone = false;
    while (millisecondsSince(start) < timeoutSeconds * 1000) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                std::printf("%.1f %d\n", millisecondsSince(start), int(child));
                std::fflush(stdout);
                if (!keep)
                    endChild(child);
                xcb_disconnect(connection);
                return 0;
            }
        }
        childGone = exited(child);
        if (childGone || xcb_connection_has_error(connection))
            break;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 10);
    }
    std::fprintf(stderr, "first-map: %s mapped no window\n", argv[first]);
    if (!childGone)
        endChild(child);
    xcb_disconnect(connection);
    return 1;
}
