// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CommandLine.h"

#include "base/ShownText.h"
#include "cli/PathText.h"

#include <QCommandLineParser>

#include <cstdio>

namespace velquin {

namespace {

// Long enough for any message of these programs; what a file or an option brings into it is cut
// shorter where it is quoted.
constexpr std::size_t kMaxLineChars = 2000;

void printOut(const QString& text)
{
    // Help and version texts go out in the encoding of the user's locale.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

}  // namespace

int exitStatusFor(const Error& error)
{
    return error.kind == Error::Kind::Usage ? kExitUsage : kExitFailure;
}

int exitStatusOf(const Result<void>& outcome)
{
    return outcome ? kExitSuccess : exitStatusFor(outcome.error());
}

QString programVersion()
{
    return QStringLiteral(VELQUIN_VERSION);
}

void printProgramLine(const QString& program, const QString& message)
{
    // localPath gives names back their own bytes before shownText makes them showable and cuts the
    // line. The line end is added afterwards, so the cut cannot take it, and one fwrite carries
    // the whole line.
    const std::string line = shownText(localPath(program + QLatin1String(": ") + message), kMaxLineChars) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool answerHelpOrVersion(const QCommandLineParser& parser, const QString& program, const QString& moreForHelpAll)
{
    // The parser must already have parsed the arguments and know these options, as
    // describeCommandLine sets them up.
    const bool all = parser.isSet(QStringLiteral("help-all"));
    if (all || parser.isSet(QStringLiteral("help"))) {
        // Without an application object the parser does not know the program's name.
        QString text = parser.helpText();
        // Only the part before " [options]" is exchanged: "Usage: NAME [options] FILE" keeps its
        // tail and gets `program` for NAME. A text that does not begin with "Usage: " stays as it
        // is.
        const qsizetype usageEnd = text.indexOf(QLatin1String(" [options]"));
        const QString usage = QStringLiteral("Usage: ");
        if (text.startsWith(usage) && usageEnd > 0)
            text.replace(0, usageEnd, usage + program);
        printOut(all ? text + moreForHelpAll : text);
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        printOut(QStringLiteral("%1 %2\n").arg(program, programVersion()));
        return true;
    }
    return false;
}

Error usageError(const QString& program, const QString& message)
{
    QString text = message;
    // The hint follows after a semicolon, so "Unknown option 'x'." loses its full stop first.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Both values go into one arg() call: a "%2" typed by the user inside `text` is then not
    // replaced by the program's name.
    const QString line = QStringLiteral("%1; see %2 --help").arg(text, program);
    printProgramLine(program, line);
    return Error::plain(Error::Kind::Usage, line.toStdString());
}

}  // namespace velquin
