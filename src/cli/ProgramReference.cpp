// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/ProgramReference.h"

#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velquin {

namespace {

// The options the build runs to make the manual page and the completion script.
const QString kManualPageOption = QStringLiteral("man-page");
const QString kBashCompletionOption = QStringLiteral("bash-completion");

// What --help, --help-all and --version do, as the manual page says it.
struct BuiltInOption {
    // manualPage inserts this without roff(), so minus signs and fonts must be escaped here
    // already; `help` is plain text and does go through roff().
    const char* term;  // as man(7) source
    const char* help;
};
// These options come from the parser's addHelpOption and addVersionOption, not from the
// reference's tables, so a change to those calls in describeCommandLine needs a change here.
constexpr BuiltInOption kBuiltInOptions[] = {
    {"\\fB\\-h\\fR, \\fB\\-\\-help\\fR", "Prints the options and what each does, and ends."},
    {"\\fB\\-\\-help\\-all\\fR", "Prints the options, with those passed on to Qt where there are any, and ends."},
    {"\\fB\\-v\\fR, \\fB\\-\\-version\\fR", "Prints the program's name and version, and ends."},
};

// An option as it is typed: "-o" for a one-letter name, "--output" for a long one, and "-style"
// for an option passed on to the toolkit.
QString typed(const QString& name, bool passedOn)
{
    if (passedOn || name.size() == 1)
        return QLatin1Char('-') + name;
    return QStringLiteral("--") + name;
}

// The manual page, the completion script and the --help-all list all take their spellings from
// here, so they agree on the dashes.
QStringList typedNames(const ListedOption& listed, bool passedOn)
{
    QStringList names;
    for (const QString& name : listed.option.names())
        names << typed(name, passedOn);
    return names;
}

// --- man(7) source -------------------------------------------------------------------------------

// Text as man(7) prints it as given: a backslash, a minus and a quote stay what they are (a
// command copied from the page still runs), and nothing in it reads as a request.
QString roff(QString text)
{
    // The backslash must come first: the later replacements bring in backslashes of their own, and
    // "-o" would end up as "\e-o" instead of "\-o".
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    text.replace(QLatin1Char('\''), QLatin1String("\\(aq"));
    text.replace(QLatin1Char('`'), QLatin1String("\\(ga"));
    return text;
}

// One filled paragraph of running text: its line breaks are blanks.
QString roffParagraph(const QString& text)
{
    // simplified() also removes leading blanks. A quote at the start has become "\(aq" in roff(),
    // which leaves the dot as the one character to guard; "\&" prints nothing but keeps the dot
    // from the line's start.
    QString line = roff(text.simplified());
    // A line that starts with a dot or a quote would be read as a request.
    if (line.startsWith(QLatin1Char('.')))
        line.prepend(QLatin1String("\\&"));
    return line + QLatin1Char('\n');
}

// Paragraphs apart by a blank line, each after .PP but the first.
QString roffParagraphs(const QString& text)
{
    QString out;
    // A line holding only blanks separates paragraphs too. Single line breaks stay in the
    // paragraph and are turned into blanks by roffParagraph.
    const QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        out += (i > 0 ? QStringLiteral(".PP\n") : QString()) + roffParagraph(paragraphs[i]);
    return out;
}

// A form of the command line: options in bold, the names of what the user gives in italics.
QString roffUsage(const QString& usage)
{
    QStringList words;
    // Three captures: an opening bracket, the option and the rest. "[--output=FILE]" splits into
    // "[", "--output" and "=FILE]", and only the middle is set in bold.
    static const QRegularExpression option(QStringLiteral("^(\\[?)(-[-a-z]+)(.*)$"));
    // A value's name is in capitals, or it is the word "options": "FILE..." gives "FILE" in
    // italics and "..." plain.
    static const QRegularExpression name(QStringLiteral("^(\\[?)([A-Z][A-Z0-9_]*|options)(.*)$"));
    for (const QString& word : usage.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto optionMatch = option.match(word);
        const auto nameMatch = name.match(word);
        const auto& match = optionMatch.hasMatch() ? optionMatch : nameMatch;
        if (!match.hasMatch()) {
            words << roff(word);
            continue;
        }
        const QString font = optionMatch.hasMatch() ? QStringLiteral("\\fB") : QStringLiteral("\\fI");
        // roff() is applied to the pieces, not to the joined text, as it would turn the
        // backslashes of the font changes into printed ones.
        words << roff(match.captured(1)) + font + roff(match.captured(2)) + QStringLiteral("\\fR") +
                     roff(match.captured(3));
    }
    return words.join(QLatin1Char(' '));
}

// An option's entry: its names in bold, its value in italics, then its help.
QString roffOption(const ListedOption& listed, bool passedOn)
{
    QStringList names;
    for (const QString& name : typedNames(listed, passedOn))
        names << QStringLiteral("\\fB") + roff(name) + QStringLiteral("\\fR");
    QString term = names.join(QStringLiteral(", "));
    if (!listed.option.valueName().isEmpty())
        term += QStringLiteral(" \\fI") + roff(listed.option.valueName()) + QStringLiteral("\\fR");
    // .TP takes exactly the next line as the entry's label, so all names and the value's name must
    // stay on one line.
    QString entry = QStringLiteral(".TP\n") + term + QLatin1Char('\n');
    if (!listed.option.description().isEmpty())
        entry += roffParagraph(listed.option.description());
    return entry;
}

// --- bash ------------------------------------------------------------------------------------------

// A word as bash reads it inside single quotes.
QString singleQuoted(const QString& text)
{
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// What the completion offers for an option's value, as the lines of a case branch.
QString completionOfValue(const ListedOption& listed, const QString& prefix)
{
    // Fixed words win over file names where an option has both. compgen splits the list at blanks,
    // so a word must not contain one. The "--" keeps a typed value that starts with a dash from
    // being read as an option of compgen.
    if (!listed.words.isEmpty())
        return QStringLiteral("        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n")
            .arg(singleQuoted(listed.words.join(QLatin1Char(' '))));
    // Calls the helper function that bashCompletion writes under the same prefix. With the
    // extensions csv and tsv the line is "_velquin_render_files 'csv' 'tsv'"; without extensions
    // the call has no arguments and the helper offers files of every kind.
    if (listed.namesFile) {
        QStringList extensions;
        for (const QString& extension : listed.extensions)
            extensions << singleQuoted(extension);
        return QStringLiteral("        %1_files%2\n")
            .arg(prefix, extensions.isEmpty() ? QString() : QLatin1Char(' ') + extensions.join(QLatin1Char(' ')));
    }
    // A number or a text of the user's own: nothing to offer.
    return QStringLiteral("        COMPREPLY=()\n");
}

}  // namespace

// Runs before the parser sees the arguments: parsing refuses unknown options, and
// answerAboutProgram asks for ones registered here.
void describeCommandLine(QCommandLineParser& parser, const ProgramReference& reference)
{
    // --help has no section for the exit status, so it is joined to the description; manualPage
    // prints the two under separate headings.
    parser.setApplicationDescription(reference.description + QStringLiteral("\n\nExit status: ") +
                                     reference.exitStatus);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(reference.argumentsName, reference.argumentsHelp, reference.argumentsSyntax);
    for (const ListedOption& listed : reference.options)
        parser.addOption(listed.option);
    // Passed-on options are registered so that the parser accepts them, but hidden from its help
    // text. answerAboutProgram lists them itself for --help-all.
    for (const ListedOption& listed : reference.passedOn) {
        // A copy, since the flag must be changed and the reference is const.
        QCommandLineOption option = listed.option;
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : {kManualPageOption, kBashCompletionOption}) {
        QCommandLineOption option(name, QStringLiteral("Prints what the build installs."));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Builds the page section by section in the order man pages use. Text from the reference goes
// through roff() or a function that calls it, except in the comment line at the top; sections
// whose tables are empty are left out with their headings.
QString manualPage(const ProgramReference& reference)
{
    const QString name = roff(reference.program);
    QString page = QStringLiteral(".\\\" Made by '%1 --%2' from the program's option tables.\n")
                       .arg(reference.program, kManualPageOption);
    // The date field is left empty, so the page depends only on the tables and the version, not on
    // the day it is made.
    page += QStringLiteral(".TH %1 1 \"\" \"Velquin %2\" \"User Commands\"\n")
                .arg(roff(reference.program.toUpper()), roff(programVersion()));
    // Lines broken at blanks only: a word such as an option stays whole when copied.
    page += QStringLiteral(".nh\n.ad l\n");
    // Tools such as whatis and apropos read this "name \- summary" line, so the summary has to be
    // a single line.
    page += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(name, roff(reference.summary));

    page += QStringLiteral(".SH SYNOPSIS\n");
    // .B sets the program's name and the usage follows on its own source line; filling joins the
    // two in print. .br is needed between forms, or they would run together into one paragraph.
    for (qsizetype i = 0; i < reference.usages.size(); ++i)
        page += (i > 0 ? QStringLiteral(".br\n") : QString()) +
                QStringLiteral(".B %1\n%2\n").arg(name, roffUsage(reference.usages[i]));

    page += QStringLiteral(".SH DESCRIPTION\n") + roffParagraphs(reference.description);

    page += QStringLiteral(".SH OPTIONS\n");
    // The positional arguments have no entry in the option tables, so they are written first, by
    // hand, in the same layout as an option.
    page += QStringLiteral(".TP\n\\fI%1\\fR\n").arg(roff(reference.argumentsSyntax)) +
            roffParagraph(reference.argumentsHelp);
    for (const BuiltInOption& builtIn : kBuiltInOptions)
        page += QStringLiteral(".TP\n%1\n%2\n").arg(QLatin1String(builtIn.term), roff(QLatin1String(builtIn.help)));
    for (const ListedOption& listed : reference.options)
        page += roffOption(listed, false);
    if (!reference.passedOn.empty()) {
        page += QStringLiteral(".SS %1\n").arg(roff(reference.passedOnHeading));
        for (const ListedOption& listed : reference.passedOn)
            page += roffOption(listed, true);
    }

    if (!reference.files.empty()) {
        page += QStringLiteral(".SH FILES\n");
        for (const ProgramFile& file : reference.files)
            page += QStringLiteral(".TP\n.I %1\n").arg(roff(file.path)) + roffParagraph(file.what);
    }

    page += QStringLiteral(".SH \"EXIT STATUS\"\n") + roffParagraphs(reference.exitStatus);

    if (!reference.examples.empty()) {
        page += QStringLiteral(".SH EXAMPLES\n");
        for (const Example& example : reference.examples) {
            page += QStringLiteral(".PP\n") + roffParagraph(example.what);
            page += QStringLiteral(".PP\n.RS 4\n.EX\n");
            // Between .EX and .EE lines are printed as they are broken, so each command line is
            // written separately rather than through roffParagraph, which would join them and drop
            // their indents. A leading dot needs the same guard as there.
            for (const QString& line : example.command.split(QLatin1Char('\n')))
                page += (line.startsWith(QLatin1Char('.')) ? QStringLiteral("\\&") : QString()) + roff(line) +
                        QLatin1Char('\n');
            page += QStringLiteral(".EE\n.RE\n");
        }
    }

    if (!reference.seeAlso.isEmpty()) {
        QStringList pages;
        // Each entry must have the form name(digit). "bash(1)" is taken apart into "bash" and "1",
        // because .BR alternates bold and roman between its arguments: the name comes out bold,
        // the section in parentheses roman.
        static const QRegularExpression manPageName(QStringLiteral("^(.+)\\((\\d)\\)$"));
        for (const QString& other : reference.seeAlso) {
            const auto match = manPageName.match(other);
            pages << QStringLiteral(".BR %1 (%2)").arg(roff(match.captured(1)), match.captured(2));
        }
        // The blank before the comma makes it an argument of its own to .BR, printed directly
        // after the section; the line break then starts the next request.
        page += QStringLiteral(".SH \"SEE ALSO\"\n") + pages.join(QStringLiteral(" ,\n")) + QLatin1Char('\n');
    }
    return page;
}

// Gathers the options first, since the script needs them in two places: `valueKinds` becomes the
// case branches that complete an option's value, `allNames` the list offered when the word being
// typed starts with a dash.
QString bashCompletion(const ProgramReference& reference)
{
    // A shell function's name: "_velquin_render".
    QString prefix = QLatin1Char('_') + reference.program;
    // The result names the completion function, and with "_files" added the helper that
    // completionOfValue calls; both places must use the same prefix.
    prefix.replace(QLatin1Char('-'), QLatin1Char('_'));

    QStringList allNames;
    // The options that take a value, grouped by what is offered for it, in the order of the first.
    std::vector<std::pair<QString, QStringList>> valueKinds;
    const auto addOptions = [&](const std::vector<ListedOption>& options, bool passedOn) {
        for (const ListedOption& listed : options) {
            const QStringList names = typedNames(listed, passedOn);
            allNames << names;
            // An option without a value gets no branch: the word after it is completed like any
            // other.
            if (listed.option.valueName().isEmpty())
                continue;
            const QString offered = completionOfValue(listed, prefix);
            // Options are grouped by comparing the finished shell text. Two options that both take
            // csv files yield the same line and share one branch, "--first|--second)". The vector
            // is searched from the front because it keeps the order of first appearance, which a
            // sorted map would lose.
            auto kind = std::find_if(valueKinds.begin(), valueKinds.end(),
                                     [&](const auto& known) { return known.first == offered; });
            if (kind == valueKinds.end())
                valueKinds.emplace_back(offered, names);
            else
                kind->second << names;
        }
    };
    // The built-in options are not in the tables and are added here in their long forms.
    allNames << QStringLiteral("--help") << QStringLiteral("--help-all") << QStringLiteral("--version");
    addOptions(reference.options, false);
    addOptions(reference.passedOn, true);
    QString branches;
    // Each branch ends in a return, so the general completion after the case runs only when the
    // previous word is not an option that takes a value.
    for (const auto& [offered, names] : valueKinds)
        branches +=
            QStringLiteral("    %1)\n%2        return\n        ;;\n").arg(names.join(QLatin1Char('|')), offered);

    // arg() replaces a percent sign followed by a digit, so shell text added here must avoid that
    // pair; "${cur%%=*}" is left alone. For "--size=10" split into three words, `cur` is "10" and
    // `prev` is "=", so the option is fetched from two words back. Right after the "=" is typed,
    // `cur` is "=" and is emptied, while `prev` is already the option. Left whole, the word is cut
    // at its first "=". The helper splits compgen's output at line ends only, which keeps file
    // names with blanks in one piece.
    QString script =
        QStringLiteral("# bash completion for %1 -*- shell-script -*-\n"
                       "# Made by '%1 --%3' from the program's option tables.\n"
                       "\n"
                       "# Files of the extensions given, in any letter case, and folders; any file without them.\n"
                       "%2_files()\n"
                       "{\n"
                       "    local IFS=$'\\n' extension\n"
                       "    compopt -o filenames 2>/dev/null\n"
                       "    if [[ $# -eq 0 ]]; then\n"
                       "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                       "        return\n"
                       "    fi\n"
                       "    COMPREPLY=($(compgen -d -- \"$cur\"))\n"
                       "    for extension in \"$@\"; do\n"
                       "        COMPREPLY+=($(compgen -f -X \"!*.$extension\" -- \"$cur\"))\n"
                       "        COMPREPLY+=($(compgen -f -X \"!*.${extension^^}\" -- \"$cur\"))\n"
                       "    done\n"
                       "}\n"
                       "\n"
                       "%2()\n"
                       "{\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
                       "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
                       "    # --option=VALUE: bash splits the words at the '=', or leaves them whole.\n"
                       "    if [[ $cur == = ]]; then\n"
                       "        cur=\n"
                       "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
                       "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
                       "    elif [[ $cur == -*=* ]]; then\n"
                       "        prev=${cur%%=*}\n"
                       "        cur=${cur#*=}\n"
                       "    fi\n"
                       "\n"
                       "    case $prev in\n")
            .arg(reference.program, prefix, kBashCompletionOption);
    // Appended outside arg(), so a percent sign in an option's words or extensions is not taken
    // for a place to fill in.
    script += branches;
    // Reached when no value is being completed: a dash brings up the option names, anything else
    // files of every kind. The last line ties the function to the program's real name, dashes
    // included.
    script += QStringLiteral("    esac\n"
                             "\n"
                             "    if [[ $cur == -* ]]; then\n"
                             "        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n"
                             "        return\n"
                             "    fi\n"
                             "    %2_files\n"
                             "}\n"
                             "\n"
                             "complete -F %2 %3\n")
                  .arg(singleQuoted(allNames.join(QLatin1Char(' '))), prefix, reference.program);
    return script;
}

// Returns true when something was printed and the run should end, false when the command line
// asked for none of these. The manual page goes before the completion script, and both before help
// and version.
bool answerAboutProgram(const QCommandLineParser& parser, const ProgramReference& reference)
{
    QString text;
    if (parser.isSet(kManualPageOption))
        text = manualPage(reference);
    else if (parser.isSet(kBashCompletionOption))
        text = bashCompletion(reference);
    // Both generators always produce some text, so an empty one means that neither was asked for.
    if (text.isEmpty()) {
        // Built in any case and handed on; answerHelpOrVersion prints it only for --help-all. An
        // option "style" with the value NAME is listed as "  -style NAME".
        QString hidden;
        if (!reference.passedOn.empty()) {
            hidden = QLatin1Char('\n') + reference.passedOnHeading + QStringLiteral(":\n");
            for (const ListedOption& listed : reference.passedOn) {
                const QString value = listed.option.valueName();
                hidden += QStringLiteral("  ") + typedNames(listed, true).join(QStringLiteral(", ")) +
                          (value.isEmpty() ? QString() : QLatin1Char(' ') + value) + QLatin1Char('\n');
            }
        }
        return answerHelpOrVersion(parser, reference.program, hidden);
    }
    // Written as UTF-8 whatever the locale, unlike the help text, so the installed files come out
    // the same on every build machine.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    return true;
}

}  // namespace velquin
