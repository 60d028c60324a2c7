#pragma once
// One run of the notifier for a date, the start-up reads of the settings and
// the settings half of the shutdown. The window and the terminal mode both
// drive these; the list they fill is RunState::List.

#include "RunState.h"
#include "RuntimeError.h"

#include <QString>

namespace RunCycle {

// How a run ends for the window.
enum class Outcome {
    Show,       // the list is ready; the window shows it
    Close,      // nothing to show and the user asked for silence
    ScanFailed, // the scan ended with an error; ErrorText holds its message
};

// A run's outcome and, after a failed scan, the message that says why.
struct RunResult {
    Outcome outcome = Outcome::Show;
    QString ErrorText;
};

// A run stopped outside the scan by a run-time error: the number and its
// description as the error text.
RunResult Failed(const platform::RuntimeError &e);

// The start-up reads, in order: the folders and the data files, the count of
// open windows, the window geometry, the option check marks, the sound rule
// and the previous start. An empty data folder stands for the one the
// settings choose (platform::DataFolder).
void LoadStartupSettings(notifier::RunState &st, const QString &programFolder, const QString &dataFolder);

// One run for the run date: sets the date, prepares the holidays, scans the
// data files, at start-up decides whether to show anything, then lists the
// heading, the lines and the closing notices.
RunResult Mein1(notifier::RunState &st, notifier::RunMode mode);
// Sets the run date: at start-up today, or once the test date the editor
// handed over (then cleared); and the values worked out from it.
void SetRunDate(notifier::RunState &st, notifier::RunMode mode);
// How many reasons there are to show the window: the option to show an
// empty list, results, missed data, a test date, an unreadable data folder.
int ShowReasonCount(const notifier::RunState &st);
// True when the window is to be shown; counts this window among the open ones.
bool DecideStart(notifier::RunState &st);
// The seven days before the run date, newest first, appended to the list.
RunResult ShowPastWeek(notifier::RunState &st);

// What the window holds at shutdown.
struct WindowState {
    double Top = 0, Left = 0, Width = 0; // twips
    bool DeleteOnExit = false;
};

// The statistics shown after a test display, CR between the lines.
QString TestStatisticsText(const notifier::RunState &st);
// Writes the settings back at shutdown (all but the message box of a test
// display, which the window shows first).
void SaveShutdownSettings(notifier::RunState &st, const WindowState &w);

// Where the notifier program is, as the editor reads it.
QString ProgramPath(const notifier::RunState &st);

} // namespace RunCycle
