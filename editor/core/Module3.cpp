/*
 * Turns a failure into the text the user sees and decides where that text goes. BuildReport lays
 * out the lines by error number, and numbers without advice of their own get the longer report
 * that includes OsVersionText. ReportError fetches the list length, has BuildReport make the
 * report and hands it to the connected dialog, or to standard error without one. No state is kept
 * between calls.
 */
#include "Module3.h"

#include <QSysInfo>
#include <array>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace Module3 {

namespace {

// A record list longer than this is the known cause of error 5.
constexpr int kLongList = 32735;

} // namespace

Report BuildReport(const QString &tag, const QString &detail, int number, const QString &description,
                   int listLines, const ProgramInfo &program)
{
    Report r{tag, detail, number, description, 0, QString()};
    if (number == platform::err::DialogCancelled)
        return r;

    // The index is the line's place on the dialog. Entries not assigned stay empty but still get
    // their line break below, so the text has 21 lines whatever the error.
    std::array<QString, 21> line;
    line[0] = QStringLiteral("■■　エラーが発生しました。■■");
    line[2] = QStringLiteral("　エラー番号　") + QString::number(number);
    line[3] = QStringLiteral("　エラー内容　") + description;
    line[4] = QStringLiteral("　発生場所　") + tag;
    line[5] = QStringLiteral("　　　　値　　") + detail;
    line[18] = QStringLiteral("　エラーの原因が解決しない場合には作者に連絡してください。");
    line[20] = QStringLiteral("　作業を続けてください。");

    bool unexpected = false;
    switch (number) {
    case platform::err::InvalidCall:
        // 32736 lines bring the advice, while 32735 or fewer leave the error unexplained and make
        // it an unexpected one.
        if (listLines > kLongList) {
            line[7] = QStringLiteral("　入力した行数が多い時にこのエラーが確認されています。");
            line[8] = QStringLiteral("　行数が多くなり過ぎていませんか？");
            line[9] = QStringLiteral("　") + QString::number(listLines) + QStringLiteral("行を表示");
        } else {
            unexpected = true;
        }
        break;
    case platform::err::BadFileName:
        line[7] = QStringLiteral("　ファイルがあるドライブは使用可能ですか？");
        break;
    case platform::err::FileNotFound:
        if (tag == QLatin1String("F1_helpH_Click")) {
            line[7] = QStringLiteral("　ヘルプ表示のプログラムがC:\\Windowsに無かったようです。");
            line[9] = QStringLiteral("　[F1]キーでの表示を試してみてください。");
        }
        break;
    case platform::err::DiskFull:
        line[7] = QStringLiteral("　ドライブまたはディスクを変えて保存し直して下さい。");
        break;
    case platform::err::PermissionDenied:
        line[7] = QStringLiteral("　フロッピーを指定した場合は、ディスク本体の");
        line[8] = QStringLiteral("ライトプロテクトノッチを確認して下さい。");
        break;
    case platform::err::PathFileAccess:
        line[9] = QStringLiteral("　読み取り専用ファイルに保存しようとしていませんか？");
        break;
    // Listed without advice so that it stays an ordinary report; in the default branch it would
    // ask whether to end the program.
    case platform::err::PathNotFound:
        break;
    case platform::err::ComponentMissing:
        line[7] = QStringLiteral("　必要なランタイムモジュールが揃っていない場合に");
        line[8] = QStringLiteral("このエラーが発生します。");
        line[10] = QStringLiteral("　ランタイムモジュールを私のホームページに用意して");
        line[11] = QStringLiteral("ありますので、入手してインストールしてください。");
        break;
    default:
        unexpected = true;
        break;
    }

    if (unexpected) {
        line[0] = QStringLiteral("■■　予期しないエラーが発生しました。■■");
        line[1] = QStringLiteral("　この内容を作者に報告して下さい。");
        line[4] = QStringLiteral("　発生場所　　") + tag;
        line[6] = QStringLiteral("　ソフト名　　") + program.caption;
        line[7] = QStringLiteral("　バージョン　") + QString::number(program.Major) + QLatin1Char('.')
                  + QString::number(program.Minor) + QLatin1Char('.') + QString::number(program.Revision);
        line[8] = QStringLiteral("　Windows 　　") + OsVersionText();
        line[10] = QStringLiteral("　この内容をコピーし作者宛のメールでお知らせください。");
        line[11] = QStringLiteral("　また、エラーが発生した時の状況(どのような操作をしたときに");
        line[12] = QStringLiteral("エラーが発生したか)なども教えて頂ければ助かります。");
        line[14] = QStringLiteral("　連絡先　　　") + MakerContact;
        line[15] = QStringLiteral("　ホームページ　") + MakerHomePage;
        line[18] = QStringLiteral("　最悪の場合システムがフリーズする事も考え強制終了をお勧めします。");
        line[20] = QStringLiteral("　強制終了しますか？");
    }

    r.mode = unexpected ? 3 : 2;
    for (const QString &l : line)
        r.text += l + QStringLiteral("\r\n");
    return r;
}

void ReportError(Reporter &reporter, const QString &tag, const QString &detail,
                 const platform::RuntimeError &failure)
{
    // Without this return the empty report of a cancelled dialog would still be passed to show.
    if (failure.number() == platform::err::DialogCancelled)
        return;
    // An unconnected listLines counts as 0, so error 5 is then reported as unexpected.
    const int lines = reporter.listLines ? reporter.listLines() : 0;
    const Report r = BuildReport(tag, detail, failure.number(), failure.description(), lines, reporter.program);
    if (reporter.show)
        reporter.show(r);
    else
        std::fputs(r.text.toUtf8().constData(), stderr);
}

QString OsVersionText()
{
    // Qt names the kernel of the Windows NT family "winnt"; other systems go on to uname or, if
    // that fails, to Qt's own kernel name and version.
    if (QSysInfo::kernelType() == QLatin1String("winnt"))
        return QStringLiteral("NT4.0 2000 XP ") + QSysInfo::kernelVersion();
#ifdef Q_OS_UNIX
    utsname u;
    if (uname(&u) == 0)
        return QString::fromLocal8Bit(u.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(u.release);
#endif
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

} // namespace Module3
