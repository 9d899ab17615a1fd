// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderManual.h"

namespace velquin {

// Fills a ProgramReference with fixed text and returns it by value; nothing here depends on the
// options defined elsewhere. Option names inside these texts are plain words, so an option that is
// renamed must be changed here by hand too.
ProgramReference renderManual()
{
    ProgramReference manual;
    manual.summary = QStringLiteral("draw figures of refined powder-diffraction patterns from scripts");
    // The forms leave out the program's name, while the examples below write it in full, as they
    // are commands to be copied.
    manual.usages = {
        QStringLiteral("PATTERN... -o OUT [options]"),
        QStringLiteral("FIGURE.velquin [-o OUT] [options]"),
        QStringLiteral("--list-presets"),
    };
    // Pairs of a file's name and what it is to the program, in the order given here.
    manual.files = {
        {QStringLiteral("FIGURE.velquin"),
         QStringLiteral("A project, as Velquin's Save Project and --save-project write it: the pattern or the series, "
                        "and every setting of its figure. Given alone, its figure is drawn; the options given win over "
                        "its settings.")},
        {QStringLiteral("STYLE.ini"),
         QStringLiteral("A style file, as Velquin's Save Style writes it (--style): the graph settings, the colours "
                        "and the names of the phases.")},
        {QStringLiteral("~/.config/velquin/velquin.ini, ~/.local/share/velquin"),
         QStringLiteral("velquin-render neither reads nor writes the window's settings and kept figures; it keeps "
                        "nothing between runs.")},
    };
    // Pairs of a caption and its commands. A backslash before a line break continues one shell
    // command on the next line; a line break alone starts a second command, as in the map and
    // waterfall example. The single quotes belong to the commands: without them the shell would
    // expand the $ signs in 'La$_2$O$_3$' and split 'Temperature (K)' at its space.
    manual.examples = {
        {QStringLiteral("A PDF of a pattern with its compound's name and an angle range:"),
         QStringLiteral("velquin-render pattern.txt -o figure.pdf --compound 'La$_2$O$_3$' \\\n"
                        "    --min-angle 20 --max-angle 80")},
        {QStringLiteral("A figure for one column of an IUCr journal at 600 dots per inch, in colours colour-blind "
                        "readers tell apart, with the phases named:"),
         QStringLiteral("velquin-render pattern.txt -o figure.tif --dpi 600 \\\n"
                        "    --preset iucr-single --preset colorblind \\\n"
                        "    --phase-name '1=NaCl' --phase-name '2=Al'")},
        {QStringLiteral("One PDF beside each pattern of a batch, in the look of a style file:"),
         QStringLiteral("velquin-render run*/pattern.txt -o '{dir}/{stem}.pdf' --style paper.ini")},
        {QStringLiteral("A temperature series as a map, and as a waterfall:"),
         QStringLiteral("velquin-render series/*.txt --series map -o map.png \\\n"
                        "    --series-title 'Temperature (K)' --series-intensity sqrt\n"
                        "velquin-render series/*.txt --series waterfall -o waterfall.pdf")},
        {QStringLiteral("A figure and its project, to tune in the window; then the project drawn again:"),
         QStringLiteral("velquin-render pattern.txt -o figure.png --save-project figure.velquin\n"
                        "velquin-render figure.velquin -o again.png")},
        {QStringLiteral("A pattern from standard input:"),
         QStringLiteral("gunzip -c pattern.txt.gz | velquin-render - -o figure.png")},
        {QStringLiteral("The presets and what each sets:"), QStringLiteral("velquin-render --list-presets")},
    };
    manual.seeAlso = {QStringLiteral("velquin(1)")};
    return manual;
}

}  // namespace velquin
