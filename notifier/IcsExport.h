#pragma once
// A calendar for phones and calendar programs: everything the notifier would
// announce on its own day, day after day, as an iCalendar file. Each
// occurrence is one all-day event whose summary is its list line without the
// days-to-go column, in one of the categories 誕生日, 結婚記念日, 命日, 予定
// and 祝日, with the data file's name as its description, a reminder as many
// days before as the record's notice days say, and a UID made of the file,
// the record and the date, so that a calendar subscribed to the file updates
// its events instead of doubling them. The calendar is built and written
// with libical.

#include "RunState.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace IcsExport {

// One day's announcement.
struct Occurrence {
    QDate date;
    uint8_t kind = notifier::KindEvent; // a notifier::ResultKind
    QString summary;
    QString file; // the data file's name; empty for a holiday
    QString name; // the record's name, or the holiday's
    int16_t notice = 0;
};

// The most days one calendar covers.
constexpr int kMostDays = 3660;

// The occurrences from `from` on for `days` days, each day run as the
// notifier runs on that day over the state's data files (the state as the
// start-up reads left it). National holidays unless `holidays` is false.
// A scan that fails gives its message in `error` and no occurrences.
std::vector<Occurrence> Collect(const notifier::RunState &base, QDate from, int days, bool holidays,
                                QString &error);

// The iCalendar text of the occurrences, stamped with `stamp`.
QByteArray Calendar(const std::vector<Occurrence> &occurrences, const QDateTime &stamp);

// The category of a kind, as the calendar names it.
QString CategoryOf(uint8_t kind);

} // namespace IcsExport
