#pragma once

#include <QString>

#include <optional>

class QCommandLineParser;

namespace velquin {

// What both programs share on the command line: how they end, their version, and how they answer
// --help, --version and a command line they cannot take.

// The exit status, as scripts read it.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1,  // a file, a value or an output could not be used; a message names it
    kExitUsage = 2,    // the command line itself is wrong
};

// The version both programs report.
QString programVersion();

// "PROGRAM: MESSAGE" as one line on stderr, written whole, so that the lines of processes sharing
// a terminal do not mix. Names and values from the command line may hold anything: no control
// character reaches the terminal.
void printProgramLine(const QString& program, const QString& message);

// Answers --help (and --help-all, whose text ends with `moreForHelpAll`) and --version on stdout.
// The exit status when one of them was asked, nothing when the run goes on. Needs no
// QCoreApplication, so it can answer before anything touches a display.
std::optional<int> answerHelpOrVersion(const QCommandLineParser& parser, const QString& program,
                                       const QString& moreForHelpAll = {});

// One line on stderr saying what is wrong and where help is; returns kExitUsage.
int usageError(const QString& program, const QString& message);

}  // namespace velquin
