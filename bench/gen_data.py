#!/usr/bin/env python3
"""Writes a data folder of N records for the notifier, shaped the way the
editor saves its files, and the same dates as reminders for remind.

Like the editor's files: a part that is not known is "?" (a birth year not
known, a death or a wedding not given at all: its whole row is "?" with notice
"0" and flag "0"), a month or a day may keep the leading zero it was typed
with, notices run from 0 to 30 days, events use all four rules (the parts a
rule does not use are left empty) and rules 0 to 2 move off Saturdays,
Sundays or holidays. Only about HITS records fall within their notice on the
run date (2026-12-16, a Wednesday); every other date lies beyond its notice
even after a rest-day move, so the list stays far below its 1000-line limit.

usage: gen_data.py N FOLDER [--remind FILE] [--files K] [--hits HITS]
       gen_data.py N FOLDER --sizes 1022,500000   (records of each file)
"""
import argparse
import calendar
import datetime
import os
import random

RUN = datetime.date(2026, 12, 16)
HEADER = "「ルカモ」「ヨミカネ」用データファイルです。"
FAMILY = "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 松本 井上 木村 林 清水 斎藤".split()
GIVEN = "太郎 花子 一郎 美咲 健 さくら 翔太 ゆい 大輔 あおい 拓也 ひなた 直樹 みどり ケン ユキ".split()
EVENTS = "燃えるごみ 資源ごみ 家賃 町内会 通院 習い事 会議 支払い 点検 誕生会".split()
WEEKDAYS = "日月火水木金土"
REM_DAYS = "Sun Mon Tue Wed Thu Fri Sat".split()
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
# The furthest a move off rest days can take a date (a long run of holidays
# and a weekend), kept between a date and its notice.
MOVE = 6


def part(v, rng):
    """A month or day as typed: sometimes with a leading zero."""
    return f"0{v}" if v < 10 and rng.random() < 0.2 else str(v)


def days_to(m, d):
    """Days from the run date to the next m/d (today counts as 0)."""
    y = RUN.year if (m, d) >= (RUN.month, RUN.day) else RUN.year + 1
    return (datetime.date(y, m, d) - RUN).days


def quiet_day(rng, notice, margin=0):
    """A month and day whose next occurrence lies beyond the notice."""
    while True:
        d = datetime.date(2001, 1, 1) + datetime.timedelta(days=rng.randrange(365))
        if days_to(d.month, d.day) > notice + margin:
            return d.month, d.day


def notice_days(rng):
    return rng.choice([0, 0, 1, 3, 3, 5, 7, 7, 10, 14, 20, 30, rng.randrange(31)])


def person_row(rng, code, known, hit):
    """One date row: (fields, mask, remind line or None)."""
    if not known:
        return f"{code},?,?,?,0,,0,,", 0, None
    notice = notice_days(rng)
    if hit:
        m, d, notice = RUN.month, RUN.day + rng.randrange(4), 3 + rng.randrange(5)
    else:
        m, d = quiet_day(rng, notice)
    year = "?" if code == 10 and rng.random() < 0.15 else str(rng.randrange(1930, 2020))
    flag = "1" if hit or rng.random() < 0.9 else "0"
    mask = (1 if year != "?" else 0) + 6
    rem = f"REM {d} {MONTHS[m - 1]} +{notice} MSG" if flag == "1" else None
    return f"{code},{year},{part(m, rng)},{part(d, rng)},{notice},,{flag},,", mask, rem


def person(rng, hit):
    name = rng.choice(FAMILY) + " " + rng.choice(GIVEN)
    known = (hit or rng.random() < 0.95, rng.random() < 0.2, rng.random() < 0.5)
    rows = [person_row(rng, 10 + r, known[r], hit and r == 0) for r in range(3)]
    masks = ",".join(str(mask) for _, mask, _ in rows)
    line = f"0,0,{masks},0,,,5,{len(name)},{name},,,,,," + "".join(f for f, _, _ in rows)
    return line, [f"{rem} {name}" for _, _, rem in rows if rem]


def shift(rng):
    """Group 92: Saturday, Sunday, holiday (0/1), direction 0 before / 1 after,
    and remind's words for the same move."""
    sat, sun, hol = (int(rng.random() < 0.4) for _ in range(3))
    after = rng.randrange(2)
    omit = [w for w, on in (("Sat", sat), ("Sun", sun)) if on]
    rem = f" OMIT {' '.join(omit)} {'AFTER' if after else 'BEFORE'}" if omit else ""
    return f"92,{sat},{sun},{hol},{after},,,,", rem


def next_weekday(w, weeks, month):
    """Days to the next day of weekday w in one of the weeks (0 every week,
    1..4 the first to fourth) of the month (0 every month)."""
    for ahead in range(0, 800):
        day = RUN + datetime.timedelta(days=ahead)
        if (day.weekday() + 1) % 7 != w or (month and day.month != month):
            continue
        if 0 in weeks or (day.day - 1) // 7 + 1 in weeks:
            return ahead
    raise ValueError("no such day")


def event(rng, k):
    name = rng.choice(EVENTS) + str(k % 100)
    rule = k % 4
    notice = notice_days(rng)
    head = f"0,1,0,0,0,7,,,90,{len(name)},{name},{rule},,,,,"
    if rule == 3:  # a weekday in chosen weeks, every month or one month
        month = rng.choice(["0", "0", "0", "?", str(rng.randrange(1, 13))])
        weeks = [0] if rng.random() < 0.5 else sorted(rng.sample(range(1, 5), rng.randrange(1, 5)))
        while True:
            w = rng.randrange(7)
            ahead = next_weekday(w, weeks, int(month) if month != "?" else 0)
            if ahead > 0:
                break
        notice = rng.randrange(min(ahead, 31))
        flags = ",".join("1" if i in weeks else "0" for i in range(5))
        when = [f"{REM_DAYS[w]}"] if 0 in weeks else [f"{REM_DAYS[w]} {7 * i - 6}" for i in weeks]
        in_month = f" {MONTHS[int(month) - 1]}" if month not in ("0", "?") else ""
        return (head + f"91,,{month},,{notice},{WEEKDAYS[w]},,,93,{flags},,,",
                [f"REM {x}{in_month} +{notice} MSG {name}" for x in when])
    group92, moves = shift(rng)
    if rule == 0:  # one date: mostly past, some a while ahead
        if rng.random() < 0.8:
            day = datetime.date(rng.randrange(1990, 2026), rng.randrange(1, 13), rng.randrange(1, 29))
        else:
            day = RUN + datetime.timedelta(days=notice + MOVE + 1 + rng.randrange(700))
        row = f"91,{day.year},{part(day.month, rng)},{part(day.day, rng)},{notice},,,,"
        rem = f"REM {day.day} {MONTHS[day.month - 1]} {day.year}{moves} +{notice}"
    elif rule == 1:  # every year; the year is rarely given
        m, d = quiet_day(rng, notice, MOVE)
        year = str(rng.randrange(1990, 2026)) if rng.random() < 0.1 else "?"
        row = f"91,{year},{part(m, rng)},{part(d, rng)},{notice},,,,"
        rem = f"REM {d} {MONTHS[m - 1]}{moves} +{notice}"
    else:  # every month on a day, 31 being the last day of the month
        while True:
            d = rng.choice([rng.randrange(1, 31), 31])
            nxt = min(days_to(m, min(d, calendar.monthrange(RUN.year + (m < RUN.month), m)[1]))
                      for m in (RUN.month, RUN.month % 12 + 1))
            if nxt > MOVE + 1:
                break
        notice = rng.randrange(nxt - MOVE)
        row = f"91,,,{part(d, rng)},{notice},,,,"
        rem = f"REM {d}{moves} +{notice}" if d < 31 else f"REM 1 --1{moves} +{notice}"
    return head + row + group92, [f"{rem} MSG {name}"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("n", type=int)
    ap.add_argument("folder")
    ap.add_argument("--remind")
    ap.add_argument("--files", type=int, default=8)
    ap.add_argument("--sizes", help="records of each file, comma-separated (instead of N over --files)")
    ap.add_argument("--hits", type=int, default=300)
    a = ap.parse_args()
    rng = random.Random(20261216)
    os.makedirs(a.folder, exist_ok=True)
    if a.sizes:
        sizes = [int(s) for s in a.sizes.split(",")]
    else:
        per_file = (a.n + a.files - 1) // a.files
        sizes = [max(0, min(per_file, a.n - f * per_file)) for f in range(a.files)]
    hit_every = max(1, sum(sizes) // a.hits)
    rem = open(a.remind, "w", encoding="utf-8") if a.remind else None
    k = 0
    for f, size in enumerate(sizes):
        lines = [HEADER]
        for _ in range(size):
            if k % 2 == 0:
                line, rems = person(rng, k % hit_every == 0)
            else:
                line, rems = event(rng, k)
            lines.append(line)
            if rem and rems:
                rem.write("\n".join(rems) + "\n")
            k += 1
        with open(os.path.join(a.folder, f"data{f:02d}.txt"), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
    if rem:
        rem.close()


if __name__ == "__main__":
    main()
