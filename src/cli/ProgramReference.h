// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <vector>

class QCommandLineParser;

namespace velquin {

// A program's command line as --help, its manual page and its bash completion show it. All three
// are made from one description, which each program makes from its option and setting tables, so
// none of them can leave out an option the program takes or a word a setting takes.

// An option, and what the shell may offer for its value.
struct ListedOption {
    QCommandLineOption option;
    // The value is one of these words (a setting's words, the presets); the shell offers them.
    QStringList words = {};
    // The value names a file; the shell offers files (and folders to reach them).
    bool namesFile = false;
    // ... of these extensions only ("png", "pdf"); any file when there are none.
    QStringList extensions = {};
};

// An example of the manual page: what it does, then the command as it is typed.
struct Example {
    QString what;
    QString command;
};

// A file the program reads or writes on its own, as the manual page's FILES names it.
struct ProgramFile {
    QString path;  // "~/.config/velquin/velquin.ini"
    QString what;
};

struct ProgramReference {
    QString program;      // "velquin-render"
    QString summary;      // the manual page's line after the name: lower case, no full stop
    QStringList usages;   // what follows the program's name in each form of the command line
    QString description;  // paragraphs apart by a blank line; a single line break is a blank
    QString exitStatus;   // what each exit status means, a paragraph
    // The arguments that are no option, as one entry of --help.
    QString argumentsName;    // "PATTERN"
    QString argumentsSyntax;  // "PATTERN..."
    QString argumentsHelp;
    std::vector<ListedOption> options;  // in the order --help lists them
    // Another program's options that this one passes on (the toolkit's, such as -style NAME):
    // one dash each, left out of --help and listed by --help-all after the heading.
    QString passedOnHeading = {};
    std::vector<ListedOption> passedOn = {};
    std::vector<ProgramFile> files = {};
    std::vector<Example> examples = {};
    QStringList seeAlso = {};  // "velquin(1)"
};

// Gives the parser the description, the arguments and every option, and the options that print
// the manual page and the bash completion, which --help leaves out: the build runs them.
void describeCommandLine(QCommandLineParser& parser, const ProgramReference& reference);

// The manual page, section 1, as man(7) source.
QString manualPage(const ProgramReference& reference);

// The script bash-completion loads for the program: its options, the words their values take,
// and files by extension where a value or an argument names one.
QString bashCompletion(const ProgramReference& reference);

// Answers --help, --help-all, --version and the options that print the manual page and the bash
// completion, on stdout. Whether one of them was asked: the run then ends, successfully. Needs no
// QCoreApplication, so it can answer before anything touches a display.
bool answerAboutProgram(const QCommandLineParser& parser, const ProgramReference& reference);

}  // namespace velquin
