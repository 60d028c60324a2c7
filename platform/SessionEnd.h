#pragma once
// The end of a session: a log-out, SIGTERM, SIGINT or SIGHUP asks the program
// to end as a close would. The signal handler only writes one byte to a pipe; the
// event loop reads it and calls the program's own shutdown, where anything
// may be done safely.

#include <QObject>

#include <functional>

namespace platform {

// Calls `end` on the event loop of `context` each time the process receives
// SIGTERM, SIGINT or SIGHUP, for as long as `context` lives. One watcher per
// process.
void OnEndRequest(QObject *context, std::function<void()> end);

} // namespace platform
