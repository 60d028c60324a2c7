"""Reads an iCalendar file with an independent reader and prints one line per
event, tab-separated: the day, the categories, the summary, the UID, the
reminder's offset in days (empty when it has none) and the description."""
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
for event in calendar.walk("VEVENT"):
    start = event.decoded("DTSTART")
    end = event.decoded("DTEND")
    if (end - start).days != 1 or hasattr(start, "hour"):
        sys.exit("not one whole day: %s" % event.get("UID"))
    categories = event.get("CATEGORIES")
    names = ",".join(str(c) for c in categories.cats) if categories is not None else ""
    alarms = [a for a in event.walk("VALARM")]
    offset = ""
    if alarms:
        offset = str(-alarms[0].decoded("TRIGGER").days)
    print("\t".join([start.isoformat(), names, str(event.get("SUMMARY")), str(event.get("UID")), offset,
                     str(event.get("DESCRIPTION", ""))]))
