#!/usr/bin/env python3
"""Writes a data folder of N records for the notifier, and the same dates as
reminders for remind.

Persons carry three dates (birth, death, wedding); events use all four rules.
Every date is active, so the scan reads and matches each one, but only about
HITS records fall within their notice on the run date (2026-12-16, a
Wednesday), so the list stays far below its 1000-line limit.

usage: gen_data.py N FOLDER [--remind FILE] [--files K] [--hits HITS]
"""
import argparse
import datetime
import os
import random

RUN = datetime.date(2026, 12, 16)
HEADER = "「ルカモ」「ヨミカネ」用データファイルです。"
FAMILY = "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 松本 井上 木村 林 清水 斎藤".split()
GIVEN = "太郎 花子 一郎 美咲 健 さくら 翔太 ゆい 大輔 あおい 拓也 ひなた 直樹 みどり ケン ユキ".split()
EVENTS = "燃えるごみ 資源ごみ 家賃 町内会 通院 習い事 会議 支払い 点検 誕生会".split()
WEEKDAYS = "日月火水木金土"
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()


def quiet_day(rng):
    """A month and day whose next occurrence lies beyond a 7-day notice."""
    while True:
        d = datetime.date(2001, 1, 1) + datetime.timedelta(days=rng.randrange(365))
        nxt = d.replace(year=RUN.year)
        if nxt < RUN:
            nxt = nxt.replace(year=RUN.year + 1)
        if (nxt - RUN).days > 7:
            return d.month, d.day


def person(rng, hit):
    name = rng.choice(FAMILY) + " " + rng.choice(GIVEN)
    rows, rems = [], []
    for code in (10, 11, 12):
        if hit and code == 10:
            m, d = RUN.month, RUN.day + rng.randrange(4)
        else:
            m, d = quiet_day(rng)
        y = rng.randrange(1930, 2020)
        rows.append(f"{code},{y},{m},{d},3,,1,,")
        rems.append(f"REM {d} {MONTHS[m - 1]} +3 MSG {name}")
    line = f"0,0,7,7,7,0,,,5,{len(name)},{name},,,,,," + "".join(rows)
    return line, rems


def event(rng, k):
    name = rng.choice(EVENTS) + str(k % 100)
    rule = k % 4
    head = f"0,1,0,0,0,7,,,90,{len(name)},{name},{rule},,,,,"
    if rule == 0:  # one date, in the past
        y, m, d = rng.randrange(1990, 2020), rng.randrange(1, 13), rng.randrange(1, 29)
        return head + f"91,{y},{m},{d},7,,,,92,1,1,1,1,,,,", [f"REM {d} {MONTHS[m - 1]} {y} +7 MSG {name}"]
    if rule == 1:  # every year
        m, d = quiet_day(rng)
        return head + f"91,,{m},{d},7,,,,92,1,1,1,1,,,,", [f"REM {d} {MONTHS[m - 1]} +7 MSG {name}"]
    if rule == 2:  # every month, on a day after the notice
        d = rng.randrange(1, 15)
        return head + f"91,,,{d},0,,,,92,0,0,0,1,,,,", [f"REM {d} MSG {name}"]
    w = rng.choice([0, 1, 2, 4, 5, 6])  # a weekday other than the run date's
    return head + f"91,,0,,0,{WEEKDAYS[w]},,,93,1,0,0,0,0,,,", [f"REM {'Sun Mon Tue Wed Thu Fri Sat'.split()[w]} MSG {name}"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("n", type=int)
    ap.add_argument("folder")
    ap.add_argument("--remind")
    ap.add_argument("--files", type=int, default=8)
    ap.add_argument("--hits", type=int, default=300)
    a = ap.parse_args()
    rng = random.Random(20261216)
    os.makedirs(a.folder, exist_ok=True)
    hit_every = max(1, a.n // a.hits)
    per_file = (a.n + a.files - 1) // a.files
    rem = open(a.remind, "w", encoding="utf-8") if a.remind else None
    k = 0
    for f in range(a.files):
        lines = [HEADER]
        for _ in range(min(per_file, a.n - k)):
            if k % 2 == 0:
                line, rems = person(rng, k % hit_every == 0)
            else:
                line, rems = event(rng, k)
            lines.append(line)
            if rem:
                rem.write("\n".join(rems) + "\n")
            k += 1
        with open(os.path.join(a.folder, f"data{f:02d}.txt"), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
    if rem:
        rem.close()


if __name__ == "__main__":
    main()
