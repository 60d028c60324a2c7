#pragma once
// Qt's command-line parser as both programs read their options. It needed
// two adaptations to keep the programs' own usage: a word after one dash is
// one option, so that "-platform" is refused whole rather than read as
// -p -l -a ...; and --help, -h, --version and -V are the programs' own,
// answered with their own texts rather than the parser's English ones.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace platform {

struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("V"), QStringLiteral("version")}};

    CommandLine();
    // After a parse: with --help the usage, an empty line and the help; with
    // --version the version line; each on standard output. Whether either
    // was asked for.
    bool Answered(const char *usage, const char *helpText, const QString &versionLine) const;
};

} // namespace platform
