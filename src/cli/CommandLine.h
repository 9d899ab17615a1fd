// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <QString>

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

// The status a run ends with after `error`: kExitUsage for a wrong command line, kExitFailure for
// anything else. Every exit status of both programs derives from here (those of signals aside).
int exitStatusFor(const Error& error);
// kExitSuccess for a run that did all it was asked, else the status of its error.
int exitStatusOf(const Result<void>& outcome);

// The version both programs report.
QString programVersion();

// "PROGRAM: MESSAGE" as one line on stderr, written whole, so that the lines of processes sharing
// a terminal do not mix. Names and values from the command line may hold anything: no control
// character reaches the terminal.
void printProgramLine(const QString& program, const QString& message);

// Answers --help (and --help-all, whose text ends with `moreForHelpAll`) and --version on stdout.
// Whether one of them was asked: the run then ends, successfully. Needs no QCoreApplication, so
// it can answer before anything touches a display.
bool answerHelpOrVersion(const QCommandLineParser& parser, const QString& program, const QString& moreForHelpAll = {});

// A command line the program cannot take: one line on stderr saying what is wrong and where help
// is. Returns the usage error it said.
Error usageError(const QString& program, const QString& message);

}  // namespace velquin
