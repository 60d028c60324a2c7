#pragma once
// A fresh set of editor services for one test: settings in a temporary
// folder, a fixed "today" when given, and every report kept for the test to read.

#include "Module2.h"

#include <QList>
#include <QTemporaryDir>

struct Fixture {
    QTemporaryDir dir;
    Module2::Services sv;
    QList<Module3::Report> reports;

    explicit Fixture(QDate today = QDate())
    {
        sv.settings = platform::SettingsStore(dir.path());
        sv.ownDataFolder = dir.filePath(QStringLiteral("ヨミカネ"));
        sv.clock.fixed = today;
        sv.reporter.show = [this](const Module3::Report &r) { reports.append(r); };
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;
};
