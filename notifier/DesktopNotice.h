#pragma once
// The daily reminder: the list of one start-up run sent as one desktop
// notification (org.freedesktop.Notifications on the session bus). It lives
// in a module beside the program (yomikane-notice), whose entry
// yomikaneSendNotice(lines, windowArguments) sends the notice for the
// printed lines as Send does.

#include <QStringList>

namespace DesktopNotice {

// The notification's summary and body for a printed list: the date heading,
// and the list's first lines under it (blank lines left out), "…" when
// more follow.
struct Notice {
    QString summary, body;
};
Notice NoticeFor(const QStringList &lines);

// Sends the notice with an action that opens the window (the program
// itself with windowArguments), then waits until the notification is
// closed or its action taken, for at most half an hour. False when no
// notification service answered: nothing was shown.
bool Send(const Notice &notice, const QStringList &windowArguments);

} // namespace DesktopNotice
