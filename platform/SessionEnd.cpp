/*
 * Carries signals to the event loop through a process-wide pipe: wake writes to one end, and a
 * notifier on the other runs the callback. The pipe must exist before the handlers are installed.
 */
#include "SessionEnd.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int wakeFds[2] = {-1, -1};

extern "C" void wake(int)
{
    const char one = 1;
    // Nothing but the write: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &one, 1);
}

} // namespace

void OnEndRequest(QObject *context, std::function<void()> end)
{
    if (wakeFds[0] < 0 && ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
        char buffer[16];
        // Drains the non-blocking pipe until read finds nothing, so signals that arrive close
        // together can share one call of end.
        while (::read(wakeFds[0], buffer, sizeof buffer) > 0) {
        }
        end();
    });
    struct sigaction action = {};
    action.sa_handler = wake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace platform
