/*
 * Sets up Qt's parser for both programs and answers the help and version options on standard
 * output.
 */
#include "CommandLine.h"

#include <cstdio>

namespace platform {

CommandLine::CommandLine()
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, version});
}

bool CommandLine::Answered(const char *usage, const char *helpText, const QString &versionLine) const
{
    // Help is tested first, so when both options are given only the help is printed.
    if (parser.isSet(help)) {
        std::fputs(usage, stdout);
        std::fputs("\n", stdout);
        std::fputs(helpText, stdout);
        return true;
    }
    if (parser.isSet(version)) {
        std::fputs((versionLine + QLatin1Char('\n')).toUtf8().constData(), stdout);
        return true;
    }
    return false;
}

} // namespace platform
