#pragma once
// The editor's error reporter. Every editor procedure traps its own failures
// and hands them here with a location tag ("F1_Hozon2", "M1_nneng") and a
// detail text; the reporter builds the 21-line report and hands it to the
// message dialog, after which the failing procedure ends and the editor goes
// on. A cancelled file dialog (error 32755) reports nothing.

#include "RuntimeError.h"

#include <QString>
#include <QStringView>
#include <exception>
#include <functional>
#include <new>

namespace Module3 {

// What the unexpected-error report tells about the editor itself.
struct ProgramInfo {
    QString caption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
    int Major = 1;
    int Minor = 0;
    int Revision = 0;
};

// How to reach the maker, in the unexpected-error report and the version text.
inline const QString MakerContact = QStringLiteral("README に書かれた問題報告の窓口");
inline const QString MakerHomePage = QStringLiteral("README に書かれたプロジェクトのページ");

// One finished report: the failure, the text for the message dialog and the
// dialog mode (2 error report, 3 unexpected error asking whether to end).
struct Report {
    QString tag;
    QString detail;
    int number = 0;
    QString description;
    int mode = 0;
    QString text;
};

struct Reporter {
    ProgramInfo program;
    // Lines in the main window's record list (error 5 advises on a long list).
    std::function<int()> listLines;
    // The message dialog. The main window connects it; without it the report
    // text goes to standard error, so a command-line run still says what failed.
    std::function<void(const Report &)> show;
};

// The report of a failure as the dialog would show it; mode 0 and an empty
// text for a cancelled file dialog.
Report BuildReport(const QString &tag, const QString &detail, int number, const QString &description,
                   int listLines, const ProgramInfo &program);

// Builds the report of the failure and shows it; returns at once for 32755.
void ReportError(Reporter &reporter, const QString &tag, const QString &detail,
                 const platform::RuntimeError &failure);

// The operating system and its version for the report.
QString OsVersionText();

// Runs the body of a procedure; a failure goes to the reporter under the tag.
// Returns whether the body ran to its end. The detail is read when the
// failure is reported, so a body may fill it in as it goes.
template <typename Body>
bool trapped(Reporter &reporter, const QString &tag, const QString &detail, Body &&body)
{
    try {
        body();
        return true;
    } catch (const platform::RuntimeError &e) {
        ReportError(reporter, tag, detail, e);
    } catch (const std::bad_alloc &) {
        ReportError(reporter, tag, detail, platform::RuntimeError(7, QStringLiteral("メモリが不足しています。")));
    } catch (const std::exception &e) {
        ReportError(reporter, tag, detail, platform::RuntimeError(51, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

} // namespace Module3
