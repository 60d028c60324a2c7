/*
 * Replays the notifier's run for each day of a span and turns what falls on those days into
 * iCalendar text. Collect works on a copy of the given state per day and returns a list in date
 * order, each day's holiday first. Calendar takes that list, makes one event per entry and lets
 * libical write it out. The two share no state, and a failed scan leaves Calendar an empty list.
 */
#include "IcsExport.h"

#include "M1Kihon.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "RunCycle.h"

#include <QCryptographicHash>
#include <QHash>

#include <libical/ical.h>

#include <memory>

namespace IcsExport {

using notifier::RunState;

namespace {

// icaltime_null_date marks the value as a date without a time, which makes the event an all-day
// one.
icaltimetype dayOf(const QDate &d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

// The same text for the same file, record and date in every export; a
// second occurrence of one key on one day (two records alike) is numbered.
QByteArray uidOf(const Occurrence &o, QHash<QByteArray, int> &seen)
{
    // The separator keeps neighbouring fields apart, so "ab" with "c" and "a" with "bc" give
    // different keys. The summary is left out: new wording alone keeps the UID.
    const QByteArray key = (o.file + QChar(0x1f) + o.name + QChar(0x1f) + QString::number(o.kind) + QChar(0x1f)
                            + o.date.toString(Qt::ISODate))
                               .toUtf8();
    QByteArray uid = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    // A first occurrence finds 0 and keeps the bare hash, the second finds 1 and gets "-2". The
    // numbers follow the list's order, so alike records must keep theirs between exports.
    if (const int n = seen[uid]++; n > 0)
        uid += '-' + QByteArray::number(n + 1);
    return uid + "@yomikane";
}

// Freeing a component frees the properties and components added to it, so only the calendar itself
// needs an owner.
struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};

} // namespace

QString CategoryOf(uint8_t kind)
{
    switch (kind) {
    case notifier::KindBirth: return QStringLiteral("誕生日");
    case notifier::KindDeath: return QStringLiteral("命日");
    case notifier::KindWedding: return QStringLiteral("結婚記念日");
    case notifier::KindHoliday: return QStringLiteral("祝日");
    default: return QStringLiteral("予定");
    }
}

std::vector<Occurrence> Collect(const RunState &base, QDate from, int days, bool holidays, QString &error)
{
    std::vector<Occurrence> found;
    for (int i = 0; i < days; ++i) {
        const QDate day = from.addDays(i);
        // A fresh copy each day, so that no results of one day's run are left for the next.
        RunState st = base;
        st.RunYear = static_cast<int16_t>(day.year());
        st.RunMonth = static_cast<int16_t>(day.month());
        st.RunDay = static_cast<int16_t>(day.day());
        // The start day number must be set along with the date, or the run would work with the day
        // number left in base.
        st.StartDayNumber = M1Kihon::DayNumber(st.RunYear, st.RunMonth, st.RunDay);
        const RunCycle::RunResult r = RunCycle::Mein1(st, notifier::RunMode::DateSet);
        if (r.outcome == RunCycle::Outcome::ScanFailed) {
            // The days already collected are dropped too: a calendar is whole or empty.
            error = r.ErrorText;
            return {};
        }
        // The day's holiday, whatever the option of the list says.
        if (const QString holiday = M2Koyomi::TodaysHoliday(st); holidays && !holiday.isEmpty())
            found.push_back({day, notifier::KindHoliday, holiday, QString(), holiday, 0});
        // Results count from 1. Those with days still to go are skipped, as they come up again on
        // their own day, and so are holiday lines, since the holiday was added above if wanted.
        for (int32_t n = 1; n <= st.ResultCount; ++n) {
            const auto at = static_cast<std::size_t>(n);
            if (st.ResultDays[at] != 0 || st.ResultKinds[at] == notifier::KindHoliday)
                continue;
            const auto [file, name] = M3Hyouji::HiddenFileAndName(st.ResultLines[at]);
            found.push_back({day, st.ResultKinds[at], M3Hyouji::VisiblePart(st.ResultLines[at]).simplified(), file,
                             name, st.ResultNotice[at]});
        }
    }
    return found;
}

QByteArray Calendar(const std::vector<Occurrence> &occurrences, const QDateTime &stamp)
{
    const std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//rukamo-yomikane//ヨミカネ 1.0//JA"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const QDateTime utc = stamp.toUTC();
    // The 0 asks for a time of day as well, not a bare date.
    icaltimetype stamped = icaltime_from_timet_with_zone(utc.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    QHash<QByteArray, int> seen;
    for (const Occurrence &o : occurrences) {
        icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uidOf(o, seen).constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamped));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dayOf(o.date)));
        // The end date is exclusive: an event on 31 December ends on 1 January.
        icalcomponent_add_property(event, icalproperty_new_dtend(dayOf(o.date.addDays(1))));
        const QByteArray summary = o.summary.toUtf8();
        icalcomponent_add_property(event, icalproperty_new_summary(summary.constData()));
        icalcomponent_add_property(event, icalproperty_new_categories(CategoryOf(o.kind).toUtf8().constData()));
        // Transparent events do not mark the day as busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // A holiday has neither a data file nor notice days, so it gets no description and no
        // reminder.
        if (o.kind != notifier::KindHoliday) {
            icalcomponent_add_property(event, icalproperty_new_description(o.file.toUtf8().constData()));
            // The notifier's notice: that many days before, on the day itself for none.
            icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_description(summary.constData()));
            icaltriggertype trigger;
            // With a null time libical writes the trigger as a duration relative to the event's
            // start: a notice of 3 becomes three days before, 0 or less the start itself.
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_null_duration();
            trigger.duration.is_neg = o.notice > 0 ? 1 : 0;
            trigger.duration.days = static_cast<unsigned int>(std::max<int16_t>(o.notice, 0));
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_component(event, alarm);
        }
        icalcomponent_add_component(calendar.get(), event);
    }
    // The _r call hands over a buffer the caller must free, so the text is copied into out first.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace IcsExport
