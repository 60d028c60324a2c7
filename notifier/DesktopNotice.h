#pragma once
// The daily reminder: the list of one start-up run sent as one desktop
// notification (org.freedesktop.Notifications on the session bus). It lives
// in a module beside the program (yomikane-notice), whose entry
// yomikaneSendNotice(lines, rows, windowArguments) sends the notice for the
// printed lines as Send does.

#include <QStringList>

namespace DesktopNotice {

// The notification's summary and body for a printed list: its date
// heading, then `rows` lines of what is due (blank lines left out), then its
// closing notices. The summary names the first thing due and how many more
// ("高橋 ケン 誕生日 ほか 9件"), or with nothing due is the heading; the body
// lists what is due, at most eight lines of it ("… ほか N件" when more
// follow), then the notices ("--未表示データがあります。--").
struct Notice {
    QString summary, body;
};
Notice NoticeFor(const QStringList &lines, int rows);

// Sends the notice with an action that opens the window (the program
// itself with windowArguments), then waits until the notification is
// closed or its action taken, for at most half an hour. False when no
// notification service answered: nothing was shown.
bool Send(const Notice &notice, const QStringList &windowArguments);

} // namespace DesktopNotice
