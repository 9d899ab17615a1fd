// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "pattern/PatternFile.h"
#include "session/DataExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velquin;
using namespace velquin::test;

namespace {

struct RenderRun {
    int status = -1;
    QString err;
    QString out;

    // The program's own lines on stderr, without what Qt may say about the environment.
    QStringList messages() const
    {
        return err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^velquin-render: "));
    }
};

// Generous: the renderer runs under the sanitizers on a shared machine.
constexpr int kRenderTimeoutMs = 120000;

// Runs the renderer; a run that does not start, crashes or hangs has status -1 and says why.
// `fileSizeLimit` caps the size of the files it may write, as a quota or a full disk does.
RenderRun render(const QStringList& arguments, const QString& workingDirectory = {},
                 rlim_t fileSizeLimit = RLIM_INFINITY)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    if (fileSizeLimit != RLIM_INFINITY)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit cap{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &cap);
        });
    // The toolkit warns on stderr without a runtime directory of its own; give it one, so that
    // the renderer's own stderr is what the test reads.
    const QTemporaryDir runtimeDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELQUIN_RENDER_PATH), arguments);
    if (!process.waitForFinished(kRenderTimeoutMs)) {
        const QString why = process.state() == QProcess::NotRunning ? process.errorString()
                                                                    : QStringLiteral("still running, killed");
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("velquin-render did not finish: ") + why};
    }
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("velquin-render crashed\n") + err};
    return {process.exitCode(), err, QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// Each pixel the mean of a factor x factor block: a high-resolution image seen at the low one.
QImage shrinkByBlocks(const QImage& image, int factor)
{
    QImage out(image.width() / factor, image.height() / factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb p = image.pixel(x * factor + dx, y * factor + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            }
            const int n = factor * factor;
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return out;
}

// Grey-level differences between two images of one size: the mean over all pixels and channels,
// and the share of pixels where some channel differs by more than a third of the scale.
struct ImageDifference {
    double mean = 0;
    double farShare = 0;
};

ImageDifference difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q)),
                      db = std::abs(qBlue(p) - qBlue(q));
            sum += dr + dg + db;
            far += std::max({dr, dg, db}) > 85 ? 1 : 0;
        }
    }
    const double pixels = double(a.width()) * a.height();
    return {sum / (3 * pixels), far / pixels};
}

// Pixels darker than mid-grey: the ink of text, axes, points and curves.
long inkPixels(const QImage& image)
{
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

// The value of the Compression tag (259) of a TIFF file's first image; -1 when there is none.
int tiffCompression(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 8)
        return -1;
    const bool little = bytes.startsWith("II");
    const auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    const auto u32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const qsizetype directory = u32(4);
    if (directory + 2 > bytes.size())
        return -1;
    for (int i = 0; i < u16(directory); ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        if (entry + 12 > bytes.size())
            return -1;
        if (u16(entry) == 259)
            return u16(entry + 8);
    }
    return -1;
}

constexpr int kTiffLzw = 5;  // the TIFF standard's number for LZW
constexpr int kDotsPerMetreAt300Dpi = 11811;

}  // namespace

TEST(RenderCommand, WritesThePixelsSavePlotWrites)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(800, {1, 2, 3, 1, 2}));
    MainWindowFixture f;
    MainApplication& w = *f.window;
    ASSERT_TRUE(w.presenter().loadFile(pattern));
    w.parts().compound->set_name("La$_2$O$_3$");
    w.parts().minAngle->set_name("15");
    w.parts().maxIntensity->set_name("110");
    w.session().settings.size_x.setText("8");
    w.session().settings.font_size_ticks.setText("12");
    w.session().settings.size_x_space.setText("0.15");
    w.session().settings.initial_font = "Arial";
    w.session().colors.color_code = "#0a0b0c";
    w.session().colors.color_code_reflection2 = "#a0b0c0";
    f.dialogs->saveAnswers = {dir.filePath("gui.png")};
    w.presenter().save();

    const RenderRun run = render({pattern,
                                  "-o",
                                  dir.filePath("cli.png"),
                                  "--compound",
                                  "La$_2$O$_3$",
                                  "--min-angle",
                                  "15",
                                  "--max-intensity",
                                  "110",
                                  "--width",
                                  "8",
                                  "--font-size-ticks",
                                  "12",
                                  "--axes",
                                  "0.15,0.23,0.78,0.68",
                                  "--font",
                                  "Arial",
                                  "--color-calc",
                                  "#0a0b0c",
                                  "--color-refl2",
                                  "#a0b0c0"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage gui(dir.filePath("gui.png"));
    const QImage cli(dir.filePath("cli.png"));
    ASSERT_EQ(cli.size(), QSize(800, 600));
    EXPECT_EQ(cli, gui);
}

TEST(RenderCommand, ExitStatusAndMessages)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(100));
    const QString bad = writeFile(dir, "bad.txt", "h\n1 2 x\n");
    const QString existing = writeFile(dir, "keep.png", "old");
    struct Case {
        QStringList arguments;
        int status;
        QString message;  // part of what stderr says; null where it must say nothing
    };
    const Case cases[] = {
        {{pattern, "-o", dir.filePath("a.svg")}, 0, QString()},
        {{pattern, "-o", dir.filePath("b")}, 0, QString()},
        {{bad, "-o", existing}, 1, "bad.txt, line 2: field 3 'x' is not a number"},
        {{pattern, "-o", existing, "--font-size-axes", "abc"}, 1, "--font-size-axes: 'abc' is not a number"},
        {{pattern, "-o", existing, "--max-angle", "inf"}, 1, "--max-angle: 'inf' is not a finite number"},
        {{pattern, "-o", existing, "--color-obs", "red"}, 1, "--color-obs: 'red' is not a #rrggbb colour"},
        {{pattern, "-o", existing, "--width", "300"}, 1, "--width: '300' must be between 1 and 100 inches"},
        {{pattern, "-o", existing, "--font", ""}, 1, "--font: '' is empty"},
        {{pattern, "-o", existing, "--axes", "0.18,0.23,-1,0.68"},
         1,
         "--axes WIDTH: '-1' must be between 0.01 and 1.5"},
        {{pattern, "-o", existing, "--height", "0.01"}, 1, "--height: '0.01' must be between 1 and 100 inches"},
        {{pattern, "-o", existing, "--font-size-legend", "1000"}, 1, "--font-size-legend: '1000' must be between 1"},
        {{pattern, "-o", existing, "--min-angle", "1e400"}, 1, "--min-angle: '1e400' is out of range"},
        {{pattern, "-o", existing, "--min-intensity", "  "}, 1, "--min-intensity: '  ' holds only blanks"},
        {{pattern, "-o", existing, "--dpi", "0"}, 1, "--dpi: '0' must be a whole number of dots per inch between 10"},
        {{pattern, "-o", existing, "--dpi", "72.5"}, 1, "--dpi: '72.5' must be a whole number"},
        {{pattern, "-o", existing, "--dpi", "2000"}, 1, "--dpi: '2000' makes an image of 240 million pixels"},
        {{pattern, "-o", existing, "--jobs", "0"}, 1, "--jobs: '0' must be a whole number from 1 to 64"},
        {{pattern, "-o", existing, "--style", dir.filePath("none.ini")}, 1, "none.ini: cannot be read"},
        {{pattern, "-o", dir.filePath("x.bmp")}, 1, "x.bmp: unknown image type (use .png, .jpg, .tif, .pdf or .svg)"},
        {{pattern}, 2, "usage"},
        {{pattern, "-o", existing, "--axes", "1,2"}, 2, "--axes"},
        {{pattern, "-o", existing, "--bogus"}, 2, "bogus"},
        {{pattern, "-o", existing, "--magnify", "60"}, 2, "--magnify takes 2 numbers: FROM,FACTOR"},
        {{pattern, "-o", existing, "--magnify", ",5"}, 2, "--magnify takes 2 numbers: FROM,FACTOR"},
        {{pattern, "-o", existing, "--magnify", " ,5"}, 2, "--magnify takes 2 numbers: FROM,FACTOR"},
        {{pattern, "-o", existing, "--magnify", "60,"}, 2, "--magnify takes 2 numbers: FROM,FACTOR"},
        {{pattern, "-o", existing, "--magnify", "60,5,2"}, 2, "--magnify takes 2 numbers: FROM,FACTOR"},
        {{pattern, "-o", existing, "--magnify", "60,0.5"}, 1, "--magnify FACTOR: '0.5' must be between 1 and 100"},
        {{pattern, "-o", existing, "--magnify", "x,5"}, 1, "--magnify FROM: 'x' is not a number"},
        {{pattern, "-o", existing, "--diff-offset", "abc"}, 1, "--diff-offset: 'abc' is not a number nor auto"},
        {{pattern, "-o", existing, "--diff-offset", "-600"}, 1, "--diff-offset: '-600' must be between -500 and 500"},
        {{pattern, "-o", existing, "--legend", "middle"},
         1,
         "--legend: 'middle' is not one of auto, upper-right, upper-left, lower-left, lower-right, outside, none"},
        {{pattern, "-o", existing, "--row-pitch", "0"}, 1, "--row-pitch: '0' must be between 1 and 100 percent"},
        {{pattern, "-o", existing, "--mark-length", "101"}, 1, "--mark-length: '101' must be between 1 and 100"},
        {{pattern, "-o", existing, "--marker-size", "500"},
         1,
         "--marker-size: '500' must be between 0.1 and 400 square points"},
        {{pattern, "-o", existing, "--line-width", "0"}, 1, "--line-width: '0' must be between 0.05 and 10 points"},
        {{pattern, "-o", existing, "--mark-width", "wide"}, 1, "--mark-width: 'wide' is not a number"},
        {{pattern, "-o", existing, "--x-title", "a\nb"}, 1, "holds a line break; it must be one line"},
        {{pattern, "-o", dir.filePath("c.png"), "--diff-offset", "auto", "--legend", "none", "--x-title", "",
          "--y-title", "Intensity", "--legend-difference", "Difference", "--row-pitch", "4", "--marker-size", "2"},
         0,
         QString()},
        {{pattern, "-o", existing, "--phase-name", "Si"}, 1, "--phase-name: 'Si' must be N=TEXT with N a phase"},
        {{pattern, "-o", existing, "--phase-name", "0=Si"}, 1, "--phase-name: '0=Si' must be N=TEXT"},
        {{pattern, "-o", existing, "--preset", "nope"}, 1, "--preset: 'nope' is not a style preset"},
        {{pattern, "-o", existing, "--width", "3mm"}, 1, "--width: '3mm' must be between 1 and 100 inches"},
        {{pattern, "-o", existing, "--series", "blob"}, 1, "--series: 'blob' is not one of map, waterfall"},
        {{pattern, "-o", existing, "--series", "map", "--colormap", "jet"}, 1, "--colormap: 'jet' is not a colour map"},
        {{pattern, "-o", existing, "--series", "waterfall", "--series-step", "-5"},
         1,
         "--series-step: '-5' must be a number from 0 to 1000"},
        {{pattern, "-o", existing, "--series", "map", "--series-value", "both"},
         1,
         "--series-value: 'both' is not one of observed, calculated, difference"},
        {{pattern, "-o", dir.filePath("{stem}.png"), "--series", "map"}, 2, "a series is one figure"},
        {{pattern, "-o", existing, "--series", "map", "--data", dir.filePath("d.csv")}, 2, "a series writes no data"},
    };
    for (const Case& c : cases) {
        const RenderRun run = render(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        if (c.message.isNull()) {
            EXPECT_EQ(run.err.toStdString(), "");
        } else {
            EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        }
    }
    EXPECT_EQ(QImageReader(dir.filePath("a.svg")).format(), "svg");
    EXPECT_EQ(QImageReader(dir.filePath("b.png")).size(), QSize(1000, 600));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(render({"--help"}).status, 0);
}

TEST(RenderCommand, HostileValuesEndInAFigureOrAMessageNamingTheOption)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(200));
    QString nested(5000, QLatin1Char('{'));
    const std::pair<QString, QString> cases[] = {
        {"--compound", QString(10000, QLatin1Char('$'))},
        {"--compound", "$" + nested + "$"},
        {"--compound", QString("$a_b$").repeated(4000)},
        {"--width", "1e308"},
        {"--height", "-0"},
        {"--font-size-ticks", "nan"},
        {"--font-size-axes", "4.9e-324"},
        {"--space-y-axis", "1e308"},
        {"--axes", "1e9,0.23,0.78,0.68"},
        {"--axes", "0.18,0.23,0,0.68"},
        {"--min-angle", "-1e308"},
        {"--max-intensity", "1e-320"},
        {"--color-diff", "#12345g"},
        {"--font", ""},
    };
    for (const auto& [option, value] : cases) {
        const QString out = dir.filePath("out.png");
        QFile::remove(out);
        const RenderRun run = render({pattern, "-o", out, option, value});
        const std::string what = option.toStdString() + " " + value.left(20).toStdString();
        ASSERT_TRUE(run.status == 0 || run.status == 1) << what << "\n" << run.err.toStdString();
        if (run.status == 0) {
            EXPECT_EQ(QImageReader(out).size(), QSize(1000, 600)) << what;
        } else {
            EXPECT_TRUE(run.err.contains(option)) << what << "\n" << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(out)) << what;
        }
    }
}

TEST(RenderCommand, PresetsGiveTheirSizeAndTheOptionsWinOverThem)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(400));
    struct Case {
        QStringList options;
        QSize size;
    };
    const Case cases[] = {
        {{"--preset", "iucr-single"}, QSize(348, 255)},
        // The figure is laid out in whole hundredths of an inch and drawn at 6 times the pixels.
        {{"--preset", "iucr-single", "--dpi", "600"}, QSize(2088, 1530)},
        {{"--preset", "acs-double", "--preset", "rsc-single"}, QSize(326, 240)},
        {{"--preset", "nature-single", "--width", "5", "--height", "40mm"}, QSize(500, 157)},
        {{"--width", "17.1cm", "--height", "3.25in"}, QSize(673, 325)},
    };
    for (const Case& c : cases) {
        const QString out = dir.filePath("out.png");
        QFile::remove(out);
        const RenderRun run = render(QStringList{pattern, "-o", out} + c.options);
        ASSERT_EQ(run.status, 0) << c.options.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_EQ(QImageReader(out).size(), c.size) << c.options.join(' ').toStdString();
    }

    const RenderRun listed = render({"--list-presets"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.startsWith("iucr-single  IUCr journals, single column, 88.5 mm\n    [graph]\n"))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("colorblind  "));

    // Text too small for print is said once, and the figure is written.
    const RenderRun small = render({pattern, "-o", dir.filePath("small.png"), "--font-size-ticks", "4"});
    EXPECT_EQ(small.status, 0);
    EXPECT_EQ(small.messages(), QStringList{"velquin-render: warning: --font-size-ticks 4 points: text smaller than 5 "
                                            "points at the figure's size may be unreadable in print"});
}

TEST(RenderCommand, AnyInstalledFontAndAWordWhenAnotherFaceStandsIn)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(300));
    const auto drawn = [&](const QString& family, const QString& name) {
        const RenderRun run = render({pattern, "-o", dir.filePath(name), "--font", family});
        EXPECT_EQ(run.status, 0) << family.toStdString() << ": " << run.err.toStdString();
        return run;
    };
    // Helvetica is drawn in its metric twin, named as such in a note (no warning: nothing is amiss);
    // the same pixels as asked by name.
    EXPECT_EQ(drawn("Helvetica", "h.png").messages(),
              QStringList{"velquin-render: note: Helvetica is not installed; drawn in TeX Gyre Heros, a metric twin "
                          "(the same widths)"});
    drawn("TeX Gyre Heros", "t.png");
    EXPECT_EQ(QImage(dir.filePath("h.png")), QImage(dir.filePath("t.png")));
    EXPECT_EQ(drawn("DejaVu Sans", "d.png").messages(), QStringList());

    // A family that is not installed is drawn in the face that stands in, which is named.
    const QStringList said = drawn("Gabriola", "g.png").messages();
    ASSERT_EQ(said.size(), 1);
    static const QRegularExpression standIn("^velquin-render: warning: Gabriola is not installed; drawn in (.+)$");
    const QRegularExpressionMatch face = standIn.match(said.front());
    ASSERT_TRUE(face.hasMatch()) << said.front().toStdString();
    EXPECT_TRUE(QFontDatabase::hasFamily(face.captured(1))) << face.captured(1).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("g.png")));

    // No name, or one with a control character, is refused naming the option.
    const std::pair<QString, QString> refused[] = {
        {"", "velquin-render: --font: '' is empty; give a font family such as Times New Roman"},
        {"Ari\x01"
         "al",
         "velquin-render: --font: 'Ari⟨U+0001⟩al' holds a control character, which no font family name has"},
    };
    for (const auto& [family, message] : refused) {
        const RenderRun run = render({pattern, "-o", dir.filePath("r.png"), "--font", family});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.messages(), QStringList{message});
        EXPECT_FALSE(QFile::exists(dir.filePath("r.png")));
    }
}

TEST(RenderCommand, PhaseNamesReachEveryShareOfABatch)
{
    QTemporaryDir dir;
    QStringList inputs;
    for (const char* name : {"a.txt", "b.txt"})
        inputs << writeFile(dir, name, samplePattern(300, {1}));
    const RenderRun run = render(inputs + QStringList{"-o", dir.filePath("{stem}.png"), "--jobs", "2", "--phase-name",
                                                      "1=WWWW", "--phase-name", "2=unused"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The one reflection of phase 1 is at 15 degrees; its name follows it in its blue.
    for (const char* name : {"a.png", "b.png"}) {
        const QImage image(dir.filePath(name));
        // The mark sits at 24 % of the width (the axes span 18 % to 96 %); its name right of it.
        const QRect beside(image.width() / 4, image.height() / 2, image.width() / 5, image.height() / 3);
        EXPECT_GT(countColor(image, QColor(0, 0, 255), beside, 200), 20) << name;
    }
}

TEST(RenderCommand, MagnifiedRegionBeyondTheAnglesIsSaidAndTheFigureWritten)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(300));
    const RenderRun beyond = render({pattern, "-o", dir.filePath("beyond.png"), "--magnify", "90,5"});
    EXPECT_EQ(beyond.status, 0);
    EXPECT_EQ(beyond.messages(),
              QStringList{"velquin-render: warning: the magnified region from 90 degrees starts beyond the pattern's "
                          "last angle, 80 degrees: nothing is magnified"});
    EXPECT_EQ(QImageReader(dir.filePath("beyond.png")).size(), QSize(1000, 600));

    // From the last angle on, one point is magnified: nothing to say.
    const RenderRun atTheEnd = render({pattern, "-o", dir.filePath("end.png"), "--magnify", "80,5"});
    EXPECT_EQ(atTheEnd.status, 0);
    EXPECT_EQ(atTheEnd.messages(), QStringList{});
}

TEST(RenderCommand, NameOfAPhaseTheFileLacksIsSaidForEachFile)
{
    QTemporaryDir dir;
    const QString one = writeFile(dir, "one.txt", samplePattern(300, {1}));
    const QString two = writeFile(dir, "two.txt", samplePattern(300, {1, 2}));
    const RenderRun single =
        render({one, "-o", dir.filePath("one.png"), "--phase-name", "1=Si", "--phase-name", "2=Al$_2$O$_3$"});
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(single.messages(), QStringList{"velquin-render: warning: the pattern has no reflections of phase 2: "
                                             "its name 'Al$_2$O$_3$' is not drawn"});
    EXPECT_EQ(QImageReader(dir.filePath("one.png")).size(), QSize(1000, 600));

    // In a batch, the file that lacks it is named, and only that one.
    const RenderRun batch =
        render({one, two, "-o", dir.filePath("{stem}-b.png"), "--jobs", "2", "--phase-name", "2=Al"});
    EXPECT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_EQ(batch.messages(), QStringList{"velquin-render: warning: " + QDir::toNativeSeparators(one) +
                                            ": the pattern has no reflections of phase 2: its name 'Al' is not drawn"});
    EXPECT_TRUE(QFile::exists(dir.filePath("one-b.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath("two-b.png")));
}

TEST(RenderCommand, ResolutionDrawsTheSameFigureAtMorePixels)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(2000, {1, 2, 3, 1, 2}));
    const QStringList look{"--compound", "La$_2$O$_3$", "--width", "8", "--height", "5"};
    const std::pair<const char*, const char*> runs[] = {{"low.png", "100"}, {"high.png", "300"}, {"high.tif", "300"}};
    for (const auto& [name, dpi] : runs) {
        const RenderRun run = render(QStringList{pattern, "-o", dir.filePath(name), "--dpi", dpi} + look);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err.toStdString();
    }
    const QImage low = QImage(dir.filePath("low.png")).convertToFormat(QImage::Format_RGB32);
    const QImage high = QImage(dir.filePath("high.png")).convertToFormat(QImage::Format_RGB32);
    QImageReader tiffReader(dir.filePath("high.tif"));
    EXPECT_EQ(tiffReader.format(), "tiff");
    const QImage tiff = tiffReader.read();
    ASSERT_EQ(low.size(), QSize(800, 500));
    ASSERT_EQ(high.size(), QSize(2400, 1500));
    for (const QImage* written : {&high, &tiff}) {
        EXPECT_EQ(written->dotsPerMeterX(), kDotsPerMetreAt300Dpi);
        EXPECT_EQ(written->dotsPerMeterY(), kDotsPerMetreAt300Dpi);
    }
    // TIFF is compressed without loss.
    EXPECT_EQ(tiffCompression(dir.filePath("high.tif")), kTiffLzw);
    EXPECT_EQ(tiff.convertToFormat(QImage::Format_RGB32), high);

    // Seen at 100 dpi, the 300 dpi image is the 100 dpi one: same layout, same text and line
    // sizes in inches. Antialiased edges differ by a few grey levels only.
    const QImage shrunk = shrinkByBlocks(high, 3);
    const ImageDifference d = difference(shrunk, low);
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.farShare, 0.01);
    EXPECT_NEAR(double(inkPixels(shrunk)) / double(inkPixels(low)), 1.0, 0.15);
}

TEST(RenderCommand, StyleFileAndTheOptionsOverIt)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(1500));
    const QString style = writeFile(dir, "paper.ini",
                                    "# from a newer version\n"
                                    "[graph]\n"
                                    "figure_width = 7\n"
                                    "line_style = dashed\n"
                                    "[colors]\n"
                                    "experiment = #b06000\n"
                                    "refinement = #a000a0\n");
    const QColor styleObs(0xb0, 0x60, 0x00), styleCalc(0xa0, 0x00, 0xa0), optionCalc(0x00, 0xa0, 0xa0);

    const RenderRun styled = render({pattern, "-o", dir.filePath("styled.png"), "--style", style});
    ASSERT_EQ(styled.status, 0) << styled.err.toStdString();
    EXPECT_TRUE(styled.err.contains("warning: " + style + ", line 4: unknown key 'line_style' in [graph]; skipped"))
        << styled.err.toStdString();
    const QImage a(dir.filePath("styled.png"));
    EXPECT_EQ(a.size(), QSize(700, 600));
    EXPECT_GT(countColor(a, styleObs), 200);
    EXPECT_GT(countColor(a, styleCalc), 100);
    EXPECT_EQ(countColor(a, optionCalc), 0);

    const RenderRun overridden = render(
        {pattern, "-o", dir.filePath("overridden.png"), "--style", style, "--color-calc", "#00a0a0", "--width", "9"});
    ASSERT_EQ(overridden.status, 0) << overridden.err.toStdString();
    const QImage b(dir.filePath("overridden.png"));
    EXPECT_EQ(b.size(), QSize(900, 600));
    EXPECT_GT(countColor(b, styleObs), 200);
    EXPECT_EQ(countColor(b, styleCalc), 0);
    EXPECT_GT(countColor(b, optionCalc), 100);

    // A bad value refuses the whole file, naming its line and key; nothing is written.
    const QString bad = writeFile(dir, "bad.ini", "[graph]\nfont_size_ticks = 12\nfigure_width = 0\n");
    const RenderRun refused = render({pattern, "-o", dir.filePath("refused.png"), "--style", bad});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("bad.ini, line 3: figure_width '0' must be between 1 and 100 inches"))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("refused.png")));
}

namespace {

// Every file below a folder, by its path relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    // Hidden and special files too: a partial file left behind must show.
    for (const QFileInfo& info :
         root.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            for (const QString& file : filesBelow(info.filePath()))
                files << info.fileName() + "/" + file;
        else
            files << info.fileName();
    }
    files.sort();
    return files;
}

// Three patterns in two folders, run from `dir`: run1/alpha.txt, run2/beta.txt and run2/gamma.dat.
QStringList threePatterns(const QTemporaryDir& dir)
{
    QDir(dir.path()).mkpath("run1");
    QDir(dir.path()).mkpath("run2");
    QDir(dir.path()).mkpath("figs");
    writeFile(dir, "run1/alpha.txt", samplePattern(300));
    writeFile(dir, "run2/beta.txt", samplePattern(900, {2, 3}));
    writeFile(dir, "run2/gamma.dat", samplePattern(40, {1}));
    return {"run1/alpha.txt", "run2/beta.txt", "run2/gamma.dat"};
}

}  // namespace

TEST(RenderCommand, BatchWritesOneFigurePerPattern)
{
    struct Case {
        QString output;
        QStringList options;
        QStringList written;
        QSize pixels;
    };
    const QStringList byFolder{"run1/alpha.png", "run2/beta.png", "run2/gamma.png"};
    const Case cases[] = {
        {"{dir}/{stem}.png", {"--jobs", "1"}, byFolder, {700, 400}},
        {"{dir}/{stem}.png", {"--jobs", "3"}, byFolder, {700, 400}},
        {"{dir}/{stem}", {}, byFolder, {700, 400}},
        {"figs/{name}.tif",
         {"--dpi", "150"},
         {"figs/alpha.txt.tif", "figs/beta.txt.tif", "figs/gamma.dat.tif"},
         {1050, 600}},
    };
    QImage firstRun;
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QStringList inputs = threePatterns(dir);
        const RenderRun run =
            render(inputs + QStringList{"-o", c.output, "--width", "7", "--height", "4"} + c.options, dir.path());
        ASSERT_EQ(run.status, 0) << c.output.toStdString() << "\n" << run.err.toStdString();
        EXPECT_EQ(run.messages(), QStringList()) << run.err.toStdString();
        for (const QString& name : c.written) {
            QImageReader reader(dir.filePath(name));
            EXPECT_EQ(reader.size(), c.pixels) << name.toStdString();
        }
        EXPECT_EQ(filesBelow(dir.path()).size(), inputs.size() + c.written.size())
            << filesBelow(dir.path()).join(' ').toStdString();
        // One process or several draw the same figures.
        const QImage beta(dir.filePath("run2/beta.png"));
        if (firstRun.isNull()) {
            firstRun = beta;
        } else if (!beta.isNull()) {
            EXPECT_EQ(beta, firstRun) << c.output.toStdString();
        }
    }
}

TEST(RenderCommand, BatchReportsEachFailureAndWritesTheOthers)
{
    for (const char* processes : {"1", "2", "4"}) {
        QTemporaryDir dir;
        QStringList inputs = threePatterns(dir);
        writeFile(dir, "run1/broken.txt", "h\n10 5 5\n11 x 5\n");
        writeFile(dir, "run2/flat.txt", "h\n10 0 0\n11 0 0\n");
        inputs.insert(1, "run1/broken.txt");
        inputs.insert(3, "run2/flat.txt");
        inputs << "run3/missing.txt";
        const RenderRun run = render(inputs + QStringList{"-o", "{dir}/{stem}.png", "--jobs", processes}, dir.path());
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("velquin-render: run1/broken.txt, line 3: field 2 'x' is not a number"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("velquin-render: run2/flat.txt: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("velquin-render: run3/missing.txt: cannot be read")) << run.err.toStdString();
        EXPECT_EQ(run.messages().size(), 3) << run.err.toStdString();
        for (const char* written : {"run1/alpha.png", "run2/beta.png", "run2/gamma.png"})
            EXPECT_EQ(QImageReader(dir.filePath(written)).size(), QSize(1000, 600)) << written;
        EXPECT_FALSE(QFile::exists(dir.filePath("run1/broken.png")));
        EXPECT_FALSE(QFile::exists(dir.filePath("run2/flat.png")));
    }
}

TEST(RenderCommand, BatchRefusedBeforeAnythingIsWritten)
{
    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    const QStringList three{"run1/alpha.txt", "run2/beta.txt", "run2/gamma.dat"};
    const Case cases[] = {
        {three + QStringList{"-o", "figs/all.png"}, 2,
         "run1/alpha.txt and run2/beta.txt would both write figs/all.png; put {stem} or {dir} into -o"},
        {{"run1/alpha.txt", "run2/alpha.txt", "-o", "figs/{stem}.png"},
         2,
         "run1/alpha.txt and run2/alpha.txt would both write figs/alpha.png; put {dir} into -o"},
        {{"run2/gamma.dat", "run2/gamma.txt", "-o", "figs/{stem}.png"}, 2, "; put {name} into -o"},
        {{"run1/alpha.txt", "run1/alpha.txt", "-o", "figs/{stem}.png"}, 2, "run1/alpha.txt is given twice"},
        {three + QStringList{"-o", "run1/alpha.txt/{stem}.png"}, 1,
         "run1/alpha.txt/alpha.png: run1/alpha.txt is a file, not a folder"},
        {three + QStringList{"-o", "figs/{dir}.png"}, 2,
         "run2/beta.txt and run2/gamma.dat would both write figs/run2.png"},
        {three + QStringList{"run1/../run1/alpha.txt", "-o", "figs/{stem}.png"}, 2,
         "run1/../run1/alpha.txt is given twice"},
        {three + QStringList{"-o", "{dir}/{stem}.txt.png", "run1/alpha.txt.png"}, 2,
         "run1/alpha.txt.png would be written over the input run1/alpha.txt.png"},
        {three + QStringList{"-o", "{stem}/{stem}.png"}, 1, "alpha/alpha.png: the folder alpha does not exist"},
        {three + QStringList{"-o", "{stem}.bmp"}, 1,
         "alpha.bmp: unknown image type (use .png, .jpg, .tif, .pdf or .svg)"},
        {three + QStringList{"-o", "figs/{base}.png"}, 2,
         "-o: 'figs/{base}.png' has the unknown field {base}; the fields are {stem}, {name} and {dir}"},
        {three + QStringList{"-o", "figs/{stem.png"}, 2, "has a '{' that is not closed"},
        {three + QStringList{"-o", "figs/stem}.png"}, 2, "has a '}' that closes no field"},
        {three + QStringList{"-o", "figs/{stem}.png", "--dpi", "5"}, 1, "--dpi: '5' must be a whole number"},
        {three + QStringList{"-o", "figs/{stem}.png", "--data", "figs/all.csv"}, 2,
         "run1/alpha.txt and run2/beta.txt would both write figs/all.csv; put {stem} or {dir} into --data"},
        {three + QStringList{"-o", "figs/{stem}.png", "--data", "figs/{stem}.png"}, 2,
         "figs/alpha.png would be written both by -o and by --data"},
        {three + QStringList{"-o", "figs/{stem}.png", "--data", "{dir}/{stem}.txt"}, 2,
         "run1/alpha.txt would be written over the input run1/alpha.txt"},
        {three + QStringList{"-o", "figs/{stem}.png", "--data", "figs/{base}.csv"}, 2,
         "--data: 'figs/{base}.csv' has the unknown field {base}"},
        {three + QStringList{"-o", "figs/{stem}.png", "--data", "{stem}/{stem}.csv"}, 1,
         "alpha/alpha.csv: the folder alpha does not exist"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        threePatterns(dir);
        writeFile(dir, "run1/alpha.txt.png", samplePattern(50));
        writeFile(dir, "run2/alpha.txt", samplePattern(50));
        writeFile(dir, "run2/gamma.txt", samplePattern(50));
        const QStringList before = filesBelow(dir.path());
        const RenderRun run = render(c.arguments, dir.path());
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(filesBelow(dir.path()), before) << c.arguments.join(' ').toStdString();
    }
}

TEST(RenderCommand, DataWritesThePointsAndTheMarksBesideTheFigure)
{
    QTemporaryDir dir;
    const QStringList inputs = threePatterns(dir);
    const QStringList limits{"--min-angle",   "20",  "--max-angle",  "60",
                             "--diff-offset", "-50", "--phase-name", "2=Al, Si"};
    const RenderRun run = render(inputs +
                                     QStringList{"-o", "figs/{stem}.png", "--data", "{dir}/{stem}", "--jobs", "2",
                                                 "--width", "3", "--height", "2"} +
                                     limits,
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // gamma.dat has no phase 2 to name: said, and drawn all the same. In alpha.txt's small figure
    // the name has no room beside its row: it goes into the legend, and that is said. In figures
    // this small the legend finds no free place, even with the top raised: said too.
    QStringList messages = run.messages();
    messages.sort();
    const QString hides = QStringLiteral(
        "the legend hides part of the drawing: the axes have no place free for it, nor room above them; a taller "
        "figure, a corner or outside (--legend outside) gives it one");
    EXPECT_EQ(messages, (QStringList{"velquin-render: warning: run1/alpha.txt: " + hides,
                                     "velquin-render: warning: run1/alpha.txt: the name of phase 2 is written in the "
                                     "legend: no room beside its row's marks",
                                     "velquin-render: warning: run2/beta.txt: " + hides,
                                     "velquin-render: warning: run2/gamma.dat: " + hides,
                                     "velquin-render: warning: run2/gamma.dat: the pattern has no reflections "
                                     "of phase 2: its name 'Al, Si' is not drawn"}))
        << run.err.toStdString();
    EXPECT_EQ(filesBelow(dir.path()),
              (QStringList{"figs/alpha.png", "figs/beta.png", "figs/gamma.png", "run1/alpha-reflections.csv",
                           "run1/alpha.csv", "run1/alpha.txt", "run2/beta-reflections.csv", "run2/beta.csv",
                           "run2/beta.txt", "run2/gamma-reflections.csv", "run2/gamma.csv", "run2/gamma.dat"}));

    // The tables of the figure the window draws with the same fields and settings.
    MainFields fields;
    fields.minAngle = "20";
    fields.maxAngle = "60";
    GraphSettings settings;
    settings.diff_offset.setText("-50");
    settings.phase_names[2] = "Al, Si";
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QFile file(dir.filePath(input));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        auto pattern = parsePatternBytes(input.toStdString(), std::string_view(bytes.constData(), bytes.size()));
        ASSERT_TRUE(pattern);
        auto figure = checkedPatternFigure(*pattern, settings, PlotColors{}, fields);
        ASSERT_TRUE(figure) << figure.error().message();
        const QString stem = dir.filePath(QFileInfo(input).path() + "/" + QFileInfo(input).completeBaseName());
        QFile data(stem + ".csv"), reflections(stem + "-reflections.csv");
        ASSERT_TRUE(data.open(QIODevice::ReadOnly) && reflections.open(QIODevice::ReadOnly));
        EXPECT_EQ(data.readAll().toStdString(), figureDataCsv(*figure));
        EXPECT_EQ(reflections.readAll().toStdString(), reflectionsCsv(*figure));
    }
    QFile beta(dir.filePath("run2/beta-reflections.csv")), gamma(dir.filePath("run2/gamma-reflections.csv"));
    ASSERT_TRUE(beta.open(QIODevice::ReadOnly) && gamma.open(QIODevice::ReadOnly));
    EXPECT_EQ(beta.readAll(), "phase,two_theta,phase_name\n3,24,\n")
        << "the reflection of phase 2, at 15, lies outside";
    EXPECT_EQ(gamma.readAll(), "phase,two_theta,phase_name\n") << "its one reflection, at 15, lies outside";
    QFile alpha(dir.filePath("run1/alpha-reflections.csv"));
    ASSERT_TRUE(alpha.open(QIODevice::ReadOnly));
    EXPECT_EQ(alpha.readAll(), "phase,two_theta,phase_name\n2,24,\"Al, Si\"\n3,33,\n");

    // A data file that cannot be written fails the run as a figure does, and names it.
    const QStringList single{"run1/alpha.txt", "-o", "one.png", "--data", "one.csv"};
    const RenderRun full = render(single, dir.path(), 10);
    EXPECT_EQ(full.status, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("velquin-render: one.csv: cannot be written: File too large; no file was replaced"))
        << full.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("one.csv")));
    EXPECT_FALSE(QFile::exists(dir.filePath("one.png")));

    // The tables fit under the limit and the figure does not: none of the three old files is
    // replaced, and nothing else is left.
    for (const char* name : {"one.png", "one.csv", "one-reflections.csv"})
        writeFile(dir, name, "OLD");
    const QStringList beforeFailure = filesBelow(dir.path());
    const RenderRun figureFails = render(single + QStringList{"--dpi", "300"}, dir.path(), 40000);
    EXPECT_EQ(figureFails.status, 1) << figureFails.err.toStdString();
    EXPECT_TRUE(figureFails.err.contains("one.png: File too large; no file was replaced"))
        << figureFails.err.toStdString();
    EXPECT_EQ(filesBelow(dir.path()), beforeFailure);
    for (const char* name : {"one.png", "one.csv", "one-reflections.csv"}) {
        QFile old(dir.filePath(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "OLD") << name;
    }
    for (const char* name : {"one.png", "one.csv", "one-reflections.csv"})
        QFile::remove(dir.filePath(name));

    // The help names both files.
    QProcess help;
    help.start(QStringLiteral(VELQUIN_RENDER_PATH), {"--help"});
    ASSERT_TRUE(help.waitForFinished(kRenderTimeoutMs));
    const QString text = QString::fromLocal8Bit(help.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains("--data <FILE.csv>")) << text.toStdString();
    EXPECT_TRUE(text.contains("FILE-reflections.csv")) << text.toStdString();
}

TEST(RenderCommand, OutputsThatCannotBeFigureFilesAreRefusedAndNothingIsWritten)
{
    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    const Case cases[] = {
        // A link to the pattern is the pattern.
        {{"in.txt", "-o", "link.png"}, 2, "link.png would be written over the input in.txt"},
        {{"in.txt", "-o", "pipe.png"}, 1, "-o: 'pipe.png' is not a regular file"},
        {{"in.txt", "-o", "folder.png"}, 1, "folder.png' is a folder"},
        {{"in.txt", "-o", "figs"}, 1, "-o: 'figs' is a folder, not a file"},
        {{"in.txt", "-o", "/dev/null"}, 1, "-o: '/dev/null' is not a regular file"},
        {{"in.txt", "-o", ""}, 2, "-o: '' names no file"},
        {{"in.txt", "-o", "figs/"}, 2, "-o: 'figs/' names a folder, not a file"},
        {{"in.txt", "-o", "out.png", "--data", ""}, 2, "--data: '' names no file"},
        {{"in.txt", "-o", "out.png", "--data", "figs"}, 1, "--data: 'figs' is a folder, not a file"},
        {{"in.txt", "-o", "out.png", "--data", "folder.png"}, 1, "--data: 'folder.png' is a folder, not a file"},
        // No output replaces a file the run reads, nor a file its owner protected.
        {{"in.txt", "--style", "st.png", "-o", "st.png"}, 2, "st.png would be written over the style file st.png"},
        {{"in.txt", "--style", "st.png", "-o", "out.png", "--data", "st.png"},
         2,
         "st.png would be written over the style file st.png"},
        {{"in.txt", "in2.txt", "--series", "map", "--series-labels", "l.png", "-o", "l.png"},
         2,
         "-o: l.png is the series' labels file; it is not written over"},
        {{"in.txt", "-o", "kept.png"}, 1, "kept.png' is write-protected"},
        // A pipe named as the pattern is not read; standard input is how one is drawn.
        {{"pipe.png", "-o", "out.png"},
         1,
         "pipe.png: cannot be read: is not a regular file (a device or a pipe); give - to read standard input"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeFile(dir, "in.txt", samplePattern(50));
        writeFile(dir, "in2.txt", samplePattern(50));
        writeFile(dir, "st.png", "[graph]\nfont_size_axes = 12\n");
        writeFile(dir, "l.png", "in.txt 1\nin2.txt 2\n");
        writeFile(dir, "kept.png", "OLD");
        QFile::setPermissions(dir.filePath("kept.png"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        QDir(dir.path()).mkpath("figs");
        QDir(dir.path()).mkpath("folder.png");
        QFile::link("in.txt", dir.filePath("link.png"));
        ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
        const QByteArray pattern = samplePattern(50);
        const QStringList before = filesBelow(dir.path());
        const RenderRun run = render(c.arguments, dir.path());
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(filesBelow(dir.path()), before) << c.arguments.join(' ').toStdString();
        QFile input(dir.filePath("in.txt"));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        EXPECT_EQ(input.readAll(), pattern);
    }
}

TEST(RenderCommand, NamesWithoutAnExtensionOfTheirOwnGetPng)
{
    QTemporaryDir dir;
    writeFile(dir, "run.1.txt", samplePattern(50));
    const RenderRun run = render({"run.1.txt", "-o", "{stem}", "--width", "3", "--height", "2"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QImageReader(dir.filePath("run.1.png")).size(), QSize(300, 200));
}

// A disk that fills up or a quota hit while a figure is written: the run fails with the system's
// reason and the figure of the last run stays byte for byte, in every format, wherever the
// space runs out (at once, midway, or in the last bytes).
TEST(RenderCommand, AFullDiskKeepsTheOldFigureAndFails)
{
    for (const char* format : {"png", "jpg", "tif", "pdf", "svg"}) {
        QTemporaryDir dir;
        writeFile(dir, "in.txt", samplePattern(300));
        const QString name = QStringLiteral("figure.") + format;
        const QStringList arguments{"in.txt", "-o", name, "--width", "4", "--height", "3"};
        ASSERT_EQ(render(arguments, dir.path()).status, 0) << format;
        const qint64 size = QFileInfo(dir.filePath(name)).size();
        ASSERT_GT(size, 4) << format;
        for (qint64 limit : {qint64(0), size / 2, size - 1}) {
            writeFile(dir, name, "OLD");
            const RenderRun run = render(arguments, dir.path(), rlim_t(limit));
            EXPECT_EQ(run.status, 1) << format << " at " << limit << " bytes: " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(name + ": File too large")) << run.err.toStdString();
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("OLD")) << format << " at " << limit << " bytes";
            EXPECT_EQ(filesBelow(dir.path()), (QStringList{name, "in.txt"})) << format;
        }
    }
}

namespace {

// Processes working in `folder`: the share processes of a batch started there.
int processesWorkingIn(const QString& folder)
{
    int count = 0;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QFileInfo& entry : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        entry.fileName().toInt(&isProcess);
        if (isProcess && QFileInfo(entry.filePath() + "/cwd").canonicalFilePath() == canonical)
            ++count;
    }
    return count;
}

}  // namespace

// Ending a batch (a terminal closed, Ctrl+C, a job scheduler's SIGTERM to the main process only)
// ends the processes drawing its shares too, leaves no partial file, and says it was interrupted.
TEST(RenderCommand, ASignalEndsTheWholeBatchAndLeavesNoPartialFile)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QTemporaryDir dir;
        QStringList inputs;
        const QByteArray pattern = samplePattern(20000);
        for (int i = 0; i < 60; ++i)
            inputs << QFileInfo(writeFile(dir, QStringLiteral("p%1.txt").arg(i), pattern)).fileName();
        QDir(dir.path()).mkpath("out");
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(VELQUIN_RENDER_PATH),
                      inputs + QStringList{"-o", "out/{stem}.png", "--jobs", "3", "--dpi", "300"});
        ASSERT_TRUE(process.waitForStarted());
        // Interrupted once the shares are being drawn.
        QDeadlineTimer deadline(kRenderTimeoutMs);
        while (QDir(dir.filePath("out")).isEmpty() && process.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_EQ(process.state(), QProcess::Running) << "the batch ended before it could be interrupted";
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(kRenderTimeoutMs));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "signal " << signal;
        EXPECT_EQ(processesWorkingIn(dir.path()), 0) << "signal " << signal;
        const QStringList left = filesBelow(dir.filePath("out"));
        EXPECT_LT(left.size(), inputs.size());
        // What is there is whole figures of the patterns, nothing else.
        for (const QString& name : left) {
            EXPECT_TRUE(QRegularExpression("^p[0-9]+\\.png$").match(name).hasMatch())
                << name.toStdString() << " left behind after signal " << signal;
            EXPECT_FALSE(QImage(dir.filePath("out/" + name)).isNull()) << name.toStdString();
        }
    }
}

// Run from cron or CI (no runtime folder, no desktop): a figure written says nothing at all.
TEST(RenderCommand, AQuietRunPrintsNothing)
{
    QTemporaryDir dir;
    writeFile(dir, "in.txt", samplePattern(50));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELQUIN_RENDER_PATH), {"in.txt", "-o", "out.png"});
    ASSERT_TRUE(process.waitForFinished(kRenderTimeoutMs));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
}

// Runs the renderer with a terminal (a pseudo-terminal) as its stdin, stdout and stderr: what it
// wrote there, and its exit status (-1 when it did not end in time or was killed).
struct TerminalRun {
    int status = -1;
    QByteArray written;
};

TerminalRun renderOnTerminal(const QStringList& arguments, const QString& workingDirectory)
{
    // Everything exec needs is made before the fork: the child only changes folder and execs.
    std::vector<std::string> texts{VELQUIN_RENDER_PATH};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList())
        if (!entry.startsWith("XDG_RUNTIME_DIR="))
            environment.push_back(entry.toStdString());
    const QTemporaryDir runtimeDir;
    environment.push_back("XDG_RUNTIME_DIR=" + runtimeDir.path().toStdString());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string folder = workingDirectory.toStdString();

    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (::chdir(folder.c_str()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    TerminalRun run;
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        const int left = int(kRenderTimeoutMs - clock.elapsed());
        if (left <= 0 || ::poll(&ready, 1, left) <= 0)
            break;
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break;  // EIO once the program and its share processes closed the terminal
        run.written.append(buffer, got);
    }
    ::close(terminal);
    // The terminal closes a moment before the program has ended: it is waited for within the
    // time left, and only then ended by force.
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && clock.elapsed() < kRenderTimeoutMs)
        QThread::msleep(10);
    if (ended != pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A batch long enough to take over a second shows how far it came on a terminal, on one line
// written over in place and cleared at the end, counting the figures of its share processes; with
// stderr a pipe (a log, a script), the same batch writes nothing at all.
TEST(RenderCommand, ALongBatchShowsItsProgressOnATerminalOnly)
{
    QTemporaryDir dir;
    constexpr int kFigures = 24;
    QStringList inputs;
    for (int i = 0; i < kFigures; ++i)
        inputs << writeFile(dir, QStringLiteral("p%1.txt").arg(i), samplePattern(20000));
    const QStringList options{"-o", "out/{stem}.png", "--dpi", "300", "--jobs", "2"};

    QDir(dir.path()).mkpath("out");
    const TerminalRun onTerminal = renderOnTerminal(inputs + options, dir.path());
    ASSERT_EQ(onTerminal.status, 0) << onTerminal.written.toStdString();
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files).size(), kFigures);
    const QByteArray& written = onTerminal.written;
    const QByteArray total = QStringLiteral(" of %1 figures…").arg(kFigures).toUtf8();
    EXPECT_TRUE(written.startsWith("\rvelquin-render: Drawing ")) << written.toStdString();
    EXPECT_TRUE(written.contains(total)) << written.toStdString();
    // Never a line of its own: each writing starts at the line's start, and the last clears it.
    EXPECT_FALSE(written.contains('\n')) << written.toStdString();
    EXPECT_TRUE(written.endsWith("\r\033[K")) << written.toStdString();
    // The counts never go back, and the share process's figures are among them: more are counted
    // than this process's own half.
    int last = 0;
    static const QRegularExpression drawn(QStringLiteral("Drawing (\\d+) of"));
    for (auto it = drawn.globalMatch(QString::fromUtf8(written)); it.hasNext();) {
        const int count = it.next().captured(1).toInt();
        EXPECT_GE(count, last) << written.toStdString();
        last = count;
    }
    EXPECT_GT(last, kFigures / 2) << written.toStdString();

    QDir(dir.filePath("out")).removeRecursively();
    QDir(dir.path()).mkpath("out");
    const RenderRun toPipe = render(inputs + options, dir.path());
    ASSERT_EQ(toPipe.status, 0) << toPipe.err.toStdString();
    EXPECT_EQ(toPipe.err, QString());
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files).size(), kFigures);
}

// Whatever a file, its name or an option holds, what reaches the terminal is one line per
// message without control characters (no retitled terminal, no cleared screen).
TEST(RenderCommand, NothingEchoedReachesTheTerminalAsControlCharacters)
{
    QTemporaryDir dir;
    writeFile(dir, "in.txt", samplePattern(50));
    writeFile(dir, "esc.ini", "[graph]\n\033]0;owned\007\033[2J = 1\n");
    writeFile(dir, "bin.ini", QByteArray("\x01\x02\033[31m\xff\xfe\x7f\x9b", 10) + "=\n");
    const QStringList cases[] = {
        {"in.txt", "-o", "x.png", "--min-angle", "\033[2J1"},      {"in.txt", "-o", "x.png", "--style", "esc.ini"},
        {"in.txt", "-o", "x.png", "--style", "bin.ini"},           {"gone\033]0;owned\007\n.txt", "-o", "x.png"},
        {"in.txt", "-o", "x.png", "--font", "Ari\033[2Jal\nnext"},
    };
    for (const QStringList& arguments : cases) {
        const RenderRun run = render(arguments, dir.path());
        EXPECT_GE(run.status, 0) << run.err.toStdString();  // a refusal, or a warning and a figure
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 1) << run.err.toStdString();
        for (QChar c : run.err)
            EXPECT_TRUE(c == '\n' ||
                        (c.unicode() >= 0x20 && c.unicode() != 0x7f && (c.unicode() < 0x80 || c.unicode() > 0x9f)))
                << "U+" << std::hex << int(c.unicode()) << " in " << run.err.toStdString();
    }
}

TEST(RenderCommand, AFolderDrawsAsASeriesAndAMemberThatCannotBeDrawnIsNamedAndLeftOut)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("run");
    for (int i = 1; i <= 3; ++i)
        writeFile(dir, QStringLiteral("run/scan_%1.txt").arg(i), samplePattern(60));
    writeFile(dir, "run/scan_4.txt", "h\n10 5 5\n1e300 6 6\n");
    for (const char* kind : {"map", "waterfall"}) {
        const QString output = QStringLiteral("%1.png").arg(kind);
        const RenderRun run = render({"run", "--series", kind, "-o", output}, dir.path());
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("scan_4.txt: its angles give an angle range from 10 to 1e+300, too wide to draw; "
                                     "left out of the series"))
            << run.err.toStdString();
        const QImage image(dir.filePath(output));
        ASSERT_FALSE(image.isNull()) << kind;
        // The three others are drawn: far more than the frame is inked.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y) != Qt::white;
        EXPECT_GT(inked, image.width() * image.height() / 50) << kind;
    }
}

TEST(RenderCommand, SeriesAtAJournalsColumnKeepTheirColourBarAndLabelsInsideTheFigure)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("run");
    for (int i = 1; i <= 40; ++i)
        writeFile(dir, QStringLiteral("run/scan_%1.5.txt").arg(i * 25), samplePattern(60));
    // A long name among the numbers: the map goes by name and names its rows.
    writeFile(dir, "labels.txt", "scan_25.5.txt after heating to 1200 K\n");
    struct Case {
        QStringList options;
    };
    const Case cases[] = {
        {{"--series", "map", "--preset", "iucr-single"}},
        {{"--series", "map", "--preset", "nature-single", "--series-labels", "labels.txt"}},
        {{"--series", "waterfall", "--preset", "iucr-single", "--series-title", "Temperature / K"}},
        {{"--series", "waterfall", "--preset", "nature-single", "--series-labels", "labels.txt"}},
    };
    for (const Case& c : cases) {
        const RenderRun run = render(QStringList{"run", "-o", "s.png", "--dpi", "300"} + c.options, dir.path());
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QImage image(dir.filePath("s.png"));
        ASSERT_FALSE(image.isNull());
        // The three outermost pixel columns and rows on every side hold no ink.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3)
                    inked += qGray(image.pixel(x, y)) < 200;
        EXPECT_EQ(inked, 0) << c.options.join(' ').toStdString();
    }
}

TEST(RenderCommand, AProjectDrawsTheFigureOfItsCommandLineAgainAfterItsFolderMoved)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("paper/data/run");
    writeFile(dir, "paper/data/p.txt", samplePattern(300));
    for (int i = 1; i <= 4; ++i)
        writeFile(dir, QStringLiteral("paper/data/run/scan_%1.txt").arg(i * 100), samplePattern(200 + 20 * i));
    writeFile(dir, "paper/data/labels.txt", "scan_100.txt 100 K\n");
    struct Case {
        QStringList arguments;
    };
    const Case cases[] = {
        {{"data/p.txt", "--preset", "iucr-single", "--compound", "LaB$_6$", "--min-angle", "15", "--magnify", "40,3",
          "--phase-name", "2=Si", "--color-calc", "#0000FF", "--dpi", "150"}},
        {{"data/run", "--series", "map", "--series-labels", "data/labels.txt", "--series-title", "T / K", "--colormap",
          "cividis", "--series-value", "difference", "--width", "5"}},
        {{"data/run", "--series", "waterfall", "--series-step", "12.5", "--series-calculated", "--font-size-legend",
          "9"}},
    };
    for (const Case& c : cases) {
        const QString paper = dir.filePath("paper");
        const RenderRun direct =
            render(c.arguments + QStringList{"-o", "a.png", "--save-project", "fig.velquin"}, paper);
        ASSERT_EQ(direct.status, 0) << direct.err.toStdString();
        // Drawn from the project alone, after the paper's whole folder moved.
        ASSERT_TRUE(QDir(dir.path()).rename("paper", "moved"));
        const QString moved = dir.filePath("moved");
        const RenderRun again = render({"fig.velquin", "-o", "b.png"}, moved);
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        const QImage a(QDir(moved).filePath("a.png")), b(QDir(moved).filePath("b.png"));
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.size(), b.size()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32))
            << c.arguments.join(' ').toStdString();
        // Without -o: the project's figure beside it, as it was exported.
        EXPECT_EQ(render({"fig.velquin"}, moved).status, 0);
        EXPECT_EQ(QImage(QDir(moved).filePath("fig.png")).size(), a.size());
        for (const char* file : {"a.png", "b.png", "fig.png", "fig.velquin"})
            QFile::remove(QDir(moved).filePath(file));
        ASSERT_TRUE(QDir(dir.path()).rename("moved", "paper"));
    }

    // A project alone, with no figure; a project that names two figures is refused.
    const QString paper = dir.filePath("paper");
    EXPECT_EQ(render({"data/p.txt", "--save-project", "only"}, paper).status, 0);
    EXPECT_TRUE(QFile::exists(QDir(paper).filePath("only.velquin")));
    const RenderRun two =
        render({"data/p.txt", "data/run/scan_100.txt", "-o", "{stem}.png", "--save-project", "x"}, paper);
    EXPECT_EQ(two.status, 2);
    EXPECT_TRUE(two.err.contains("--save-project: a project keeps one figure")) << two.err.toStdString();
}

namespace {

// Runs the renderer with arguments given as bytes, as a shell passes a name that is not UTF-8
// (the toolkit's process start would pass UTF-8 only). The status, or -1 when it did not end
// normally; its stderr.
std::pair<int, std::string> renderBytes(const std::vector<std::string>& arguments, const std::string& folder)
{
    int errPipe[2];
    if (::pipe(errPipe) != 0)
        return {-1, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(errPipe[0]);
        ::dup2(errPipe[1], STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(VELQUIN_RENDER_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(VELQUIN_RENDER_PATH, argv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t got; (got = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, std::size_t(got));
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

bool existsAsBytes(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// A project someone sent cannot direct a write: its [export] holds a format word only, and its
// figure goes beside it, under its name, as a file of its own (never through a link).
TEST(RenderCommand, AProjectNeverDirectsAWrite)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("shared/fig.d");
    QDir(dir.path()).mkpath("home-docs");
    QDir(dir.path()).mkpath("outside");
    const QByteArray thesis = "the thesis";
    writeFile(dir, "home-docs/thesis.pdf", thesis);
    writeFile(dir, "outside/stolen.png", thesis);
    writeFile(dir, "outside/target.png", thesis);
    writeFile(dir, "shared/p.txt", samplePattern(60));
    QFile::link(dir.filePath("outside/target.png"), dir.filePath("shared/linked.png"));
    const QByteArray head = "[project]\nversion = 1\n[figure]\npattern = p.txt\n[export]\n";
    struct Case {
        const char* project;
        QByteArray exported;
        const char* message;
    };
    const Case cases[] = {
        {"..velquin", "format = /home-docs/thesis.pdf\n", "format '/home-docs/thesis.pdf' is not an image type"},
        {"fig.velquin", "format = d/../../outside/stolen.png\n", "format 'd/../../outside/stolen.png' is not"},
        {"linked.velquin", "format = png\n", "linked.png: is a link"},
    };
    for (const Case& c : cases) {
        writeFile(dir, QStringLiteral("shared/") + c.project, head + c.exported);
        const RenderRun run = render({c.project}, dir.filePath("shared"));
        EXPECT_EQ(run.status, 1) << c.project;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        for (const char* file : {"home-docs/thesis.pdf", "outside/stolen.png", "outside/target.png"})
            EXPECT_EQ(bytesOf(dir.filePath(file)), thesis) << file << " after " << c.project;
    }
    // A sound project writes beside itself.
    writeFile(dir, "shared/ok.velquin", head + "format = PDF\n");
    EXPECT_EQ(render({"ok.velquin"}, dir.filePath("shared")).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("shared/ok.pdf")));
}

// --save-project never replaces what the run reads, however it is reached: exit 2, nothing written.
TEST(RenderCommand, SaveProjectNeverReplacesAnInput)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("run");
    writeFile(dir, "p.txt", samplePattern(60));
    for (int i = 1; i <= 3; ++i)
        writeFile(dir, QStringLiteral("run/scan_%1.txt").arg(i), samplePattern(50 + i));
    const QByteArray kept = "# my notes\n[project]\nversion = 1\n[figure]\npattern = p.txt\n[mine]\nx = 1\n";
    writeFile(dir, "keep.velquin", kept);
    writeFile(dir, "st.ini", "[graph]\nfigure_width = 6\n");
    QFile::link(dir.filePath("st.ini"), dir.filePath("stl.velquin"));
    writeFile(dir, "lab.velquin", "scan_1.txt 10 K\n");
    ASSERT_EQ(::link(dir.filePath("p.txt").toLocal8Bit().constData(),
                     dir.filePath("hp.velquin").toLocal8Bit().constData()),
              0);
    ASSERT_EQ(::link(dir.filePath("run/scan_2.txt").toLocal8Bit().constData(),
                     dir.filePath("member.velquin").toLocal8Bit().constData()),
              0);
    struct Case {
        QStringList arguments;
        const char* input;
    };
    const Case cases[] = {
        {{"keep.velquin", "-o", "k.png", "--save-project", "keep.velquin"}, "keep.velquin"},
        {{"p.txt", "--style", "st.ini", "-o", "k.png", "--save-project", "stl.velquin"}, "st.ini"},
        {{"run", "--series", "map", "--series-labels", "lab.velquin", "-o", "k.png", "--save-project", "lab.velquin"},
         "lab.velquin"},
        {{"p.txt", "-o", "k.png", "--save-project", "hp.velquin"}, "p.txt"},
        {{"run", "--series", "map", "-o", "k.png", "--save-project", "member.velquin"}, "run/scan_2.txt"},
    };
    for (const Case& c : cases) {
        const QByteArray before = bytesOf(dir.filePath(c.input));
        const RenderRun run = render(c.arguments, dir.path());
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("it is not written over; nothing written")) << run.err.toStdString();
        EXPECT_EQ(bytesOf(dir.filePath(c.input)), before) << c.input;
        EXPECT_FALSE(QFile::exists(dir.filePath("k.png"))) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(bytesOf(dir.filePath("keep.velquin")), kept);
}

// Names from older instruments and shares are bytes that are not UTF-8: read and written under
// their own names, one process or a batch of several, and shown by their bytes in messages.
TEST(RenderCommand, FileNamesThatAreNotUtf8AreReadAndWrittenAsTheyAre)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (const std::string name : {"Probe_\xC4.txt", "ok.txt", "Mess_\xE9.txt"}) {
        FILE* out = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const QByteArray text = samplePattern(60);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), out);
        std::fclose(out);
    }
    auto [status, err] = renderBytes({"Probe_\xC4.txt", "-o", "fig_\xC4.png", "--data", "d_\xE9.csv"}, folder);
    ASSERT_EQ(status, 0) << err;
    for (const std::string name : {"fig_\xC4.png", "d_\xE9.csv", "d_\xE9-reflections.csv"})
        EXPECT_TRUE(existsAsBytes(folder + "/" + name)) << name;
    EXPECT_FALSE(existsAsBytes(folder + "/fig_\xEF\xBF\xBD.png"));

    // A batch split over processes passes the names on as they are.
    std::tie(status, err) =
        renderBytes({"Probe_\xC4.txt", "ok.txt", "Mess_\xE9.txt", "-o", "out_{stem}.png", "--jobs", "2"}, folder);
    ASSERT_EQ(status, 0) << err;
    for (const std::string name : {"out_Probe_\xC4.png", "out_ok.png", "out_Mess_\xE9.png"})
        EXPECT_TRUE(existsAsBytes(folder + "/" + name)) << name;

    std::tie(status, err) = renderBytes({"Missing_\xC4.txt", "-o", "m.png"}, folder);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Missing_\u27E80xC4\u27E9.txt"), std::string::npos) << err;
}

// A script can tell a figure drawn with warnings: --strict ends with status 1 once everything is
// written. A skipped key names the key it likely stands for, with or without it.
TEST(RenderCommand, StrictTurnsEveryWarningIntoFailureAfterWriting)
{
    QTemporaryDir dir;
    writeFile(dir, "p.txt", samplePattern(60));
    writeFile(dir, "typo.ini", "[graph]\nmagnfy_from = 30\n");
    const RenderRun lenient = render({"p.txt", "--style", "typo.ini", "-o", "a.png"}, dir.path());
    EXPECT_EQ(lenient.status, 0);
    EXPECT_TRUE(lenient.err.contains("unknown key 'magnfy_from' in [graph]; did you mean magnify_from?; skipped"))
        << lenient.err.toStdString();
    const RenderRun strict = render({"p.txt", "--style", "typo.ini", "-o", "b.png", "--strict"}, dir.path());
    EXPECT_EQ(strict.status, 1);
    EXPECT_TRUE(strict.err.contains("--strict: 1 warning said; exit status 1")) << strict.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("b.png"))) << "written all the same";
    EXPECT_EQ(render({"p.txt", "-o", "c.png", "--strict"}, dir.path()).status, 0) << "nothing to warn about";

    // A batch's shares warn for their own figures, and fail with it.
    writeFile(dir, "q.txt", samplePattern(60));
    const RenderRun batch =
        render({"p.txt", "q.txt", "-o", "{stem}-b.png", "--jobs", "2", "--phase-name", "7=X", "--strict"}, dir.path());
    EXPECT_EQ(batch.status, 1) << batch.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("q-b.png")));

    // A project's bad [export] value is named by its file, line and key.
    writeFile(dir, "fig.velquin", "[project]\nversion = 1\n[figure]\npattern = p.txt\n[export]\nresolution = 0\n");
    const RenderRun project = render({"fig.velquin"}, dir.path());
    EXPECT_EQ(project.status, 1);
    EXPECT_TRUE(project.err.contains("fig.velquin, line 6: resolution '0' must be a whole number"))
        << project.err.toStdString();
}

// What is not drawn is counted, and a phase name that a spreadsheet would run is kept as text.
TEST(RenderCommand, PointsLeftOutAreCountedAndDataIsSafeInASpreadsheet)
{
    QTemporaryDir dir;
    writeFile(dir, "p.txt",
              "2Theta Yobs Ycalc\n10 5 4\ninf 5 4\n11 1e308 -1e308\n12 6 5 11.5 1\n13 7 6\n14 5 5 12.5 2\n");
    const RenderRun run =
        render({"p.txt", "-o", "a.png", "--data", "a.csv", "--phase-name", "1==HYPERLINK(\"x\")"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("1 point with an angle that is not a finite number is not drawn"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("1 point with a difference too large to draw")) << run.err.toStdString();
    EXPECT_TRUE(bytesOf(dir.filePath("a-reflections.csv")).contains("1,11.5,\"'=HYPERLINK(\"\"x\"\")\"\n"))
        << bytesOf(dir.filePath("a-reflections.csv")).toStdString();
}

namespace {

// Ink of the axes' frame and of text: darker than the curves' light colours.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The column of the left side of the axes in a panel's cell: the first, from the left, dark over
// most of the rows the axes span in a figure of the default axes rectangle.
int axesLeftEdge(const QImage& image, const QRect& cell)
{
    const int top = cell.top() + cell.height() * 15 / 100, bottom = cell.top() + cell.height() * 70 / 100;
    for (int x = cell.left(); x < cell.center().x(); ++x) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            dark += isDark(image.pixel(x, y)) ? 1 : 0;
        if (dark > (bottom - top) / 2)
            return x;
    }
    return -1;
}

// The row of the bottom side of the axes in a panel's cell, found likewise from the bottom.
int axesBottomEdge(const QImage& image, const QRect& cell)
{
    const int left = cell.left() + cell.width() * 25 / 100, right = cell.left() + cell.width() * 90 / 100;
    for (int y = cell.bottom(); y > cell.center().y(); --y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += isDark(image.pixel(x, y)) ? 1 : 0;
        if (dark > (right - left) / 2)
            return y;
    }
    return -1;
}

// The leftmost ink in the rows of the axes' middle: the y title, as far out as the tick labels push it.
int leftmostInk(const QImage& image, const QRect& cell)
{
    for (int x = cell.left(); x < cell.right(); ++x)
        for (int y = cell.top() + cell.height() / 4; y < cell.top() + cell.height() * 3 / 4; ++y)
            if (isDark(image.pixel(x, y)))
                return x;
    return -1;
}

// Two patterns of other heights and angles than samplePattern's.
QStringList twoPatterns(const QTemporaryDir& dir)
{
    return {writeFile(dir, "p.txt", samplePattern(400)), writeFile(dir, "q.txt", samplePattern(900, {2, 1}))};
}

}  // namespace

// A figure of one panel is the figure drawn alone, and each panel of a column is the figure of its
// pattern drawn alone at the cell's size, pixel for pixel.
TEST(RenderCommand, APanelIsTheFigureOfItsPatternDrawnAlone)
{
    QTemporaryDir dir;
    const QStringList patterns = twoPatterns(dir);
    for (const QString name : {"alone.png", "alone-q.png"}) {
        const RenderRun alone =
            render({patterns[name == QStringLiteral("alone.png") ? 0 : 1], "-o", dir.filePath(name)});
        ASSERT_EQ(alone.status, 0) << alone.err.toStdString();
    }
    const RenderRun one = render({patterns[0], "--panels", "1x1", "-o", dir.filePath("one.png")});
    ASSERT_EQ(one.status, 0) << one.err.toStdString();
    const RenderRun two =
        render({patterns[0], patterns[1], "--panels", "2x1", "--panel-labels", "none", "-o", dir.filePath("two.png")});
    ASSERT_EQ(two.status, 0) << two.err.toStdString();
    const QImage alone(dir.filePath("alone.png"));
    ASSERT_EQ(alone.size(), QSize(1000, 600));
    EXPECT_EQ(QImage(dir.filePath("one.png")), alone);
    const QImage column(dir.filePath("two.png"));
    ASSERT_EQ(column.size(), QSize(1000, 1200));
    EXPECT_EQ(column.copy(0, 0, 1000, 600), alone);
    EXPECT_EQ(column.copy(0, 600, 1000, 600), QImage(dir.filePath("alone-q.png")));
}

// The axes of a column start at one column of pixels and those of a row end at one row of
// pixels, though their tick labels are of other widths.
TEST(RenderCommand, PanelsAlignTheirAxesWhateverTheWidthOfTheirTickLabels)
{
    QTemporaryDir dir;
    const QStringList patterns = twoPatterns(dir);
    const RenderRun run =
        render({patterns[0], patterns[1], patterns[1], patterns[0], "--panels", "2x2", "--panel",
                "2:min_intensity=-1000", "--panel", "3:max_intensity=50000", "--panel", "4:max_angle=40", "--preset",
                "iucr-double", "--dpi", "300", "-o", dir.filePath("grid.png")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage grid(dir.filePath("grid.png"));
    ASSERT_FALSE(grid.isNull());
    const int w = grid.width() / 2, h = grid.height() / 2;
    const QRect cells[] = {{0, 0, w, h}, {grid.width() - w, 0, w, h}, {0, h, w, h}, {grid.width() - w, h, w, h}};
    int left[4], bottom[4];
    for (int i = 0; i < 4; ++i) {
        left[i] = axesLeftEdge(grid, cells[i]);
        bottom[i] = axesBottomEdge(grid, cells[i]);
        ASSERT_GT(left[i], cells[i].left()) << i;
        ASSERT_GT(bottom[i], cells[i].center().y()) << i;
    }
    // The labels differ: the y title of the wider ones stands further out.
    EXPECT_LT(leftmostInk(grid, cells[2]), leftmostInk(grid, cells[0]) - 5);
    EXPECT_NEAR(left[0], left[2], 1);
    EXPECT_NEAR(left[1], left[3], 1);
    EXPECT_NEAR(bottom[0], bottom[1], 1);
    EXPECT_NEAR(bottom[2], bottom[3], 1);
    // The second column's axes are the first's, one cell over.
    EXPECT_NEAR(left[1] - cells[1].left(), left[0], 1);
}

// Each panel's label is text in a vector drawing and ink inside its own panel, outside its axes,
// where no data is drawn; none names no panel.
TEST(RenderCommand, PanelLabelsAreTextInTheirPanelsAndClearOfTheData)
{
    QTemporaryDir dir;
    const QStringList patterns = twoPatterns(dir);
    const QStringList both{patterns[0], patterns[1], "--panels", "2x1"};
    for (const auto& [style, name] : {std::pair{"(a)", "a.png"}, std::pair{"none", "none.png"}}) {
        const RenderRun run = render(both + QStringList{"--panel-labels", style, "-o", dir.filePath(name)});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    const QImage labelled(dir.filePath("a.png")), bare(dir.filePath("none.png"));
    ASSERT_EQ(labelled.size(), QSize(1000, 1200));
    ASSERT_EQ(bare.size(), labelled.size());
    for (int panel = 0; panel < 2; ++panel) {
        const QRect cell(0, 600 * panel, 1000, 600);
        // The default axes: from 0.18 of the width, up to 0.91 of the height.
        const QRect axes(180, cell.top() + 54, 780, 408);
        int differing = 0;
        for (int y = 0; y < labelled.height(); ++y)
            for (int x = 0; x < labelled.width(); ++x)
                if (cell.contains(x, y) && labelled.pixel(x, y) != bare.pixel(x, y)) {
                    ++differing;
                    EXPECT_FALSE(axes.contains(x, y)) << panel << ": " << x << "," << y;
                }
        EXPECT_GT(differing, 20) << panel;
    }
    for (const auto& [style, first, second] :
         {std::tuple{"(a)", "(a)", "(b)"}, std::tuple{"A", "A", "B"}, std::tuple{"(A)", "(A)", "(B)"}}) {
        const RenderRun run = render(both + QStringList{"--panel-labels", style, "-o", dir.filePath("f.svg")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        QStringList texts;
        for (const PrintedText& text : svgTexts(bytesOf(dir.filePath("f.svg"))))
            texts << text.text;
        EXPECT_EQ(texts.count(first), 1) << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(second), 1) << texts.join('|').toStdString();
    }
}

// A panel that cannot be read is named with its file and why; the figure is written with the
// others, and the data, which goes with every panel or none, is not.
TEST(RenderCommand, APanelThatCannotBeReadIsNamedAndTheOthersAreDrawn)
{
    QTemporaryDir dir;
    const QStringList patterns = twoPatterns(dir);
    const QString missing = dir.filePath("missing.txt");
    const RenderRun failed = render(
        {patterns[0], missing, "--panels", "1x2", "--data", dir.filePath("fig.csv"), "-o", dir.filePath("fig.png")});
    EXPECT_EQ(failed.status, 1);
    const QStringList messages = failed.messages();
    ASSERT_EQ(messages.size(), 2) << failed.err.toStdString();
    EXPECT_TRUE(messages[0].startsWith("velquin-render: panel 2, " + missing + ": ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("no data written")) << messages[1].toStdString();
    const QImage figure(dir.filePath("fig.png"));
    ASSERT_EQ(figure.size(), QSize(1000, 600));
    EXPECT_GT(inkPixels(figure.copy(0, 0, 500, 600)), 1000);
    EXPECT_EQ(inkPixels(figure.copy(500, 0, 500, 600)), 0);  // the unread panel's cell stays white
    EXPECT_EQ(QDir(dir.path()).entryList({"*.csv"}).size(), 0);

    const RenderRun drawn = render(
        {patterns[0], patterns[1], "--panels", "1x2", "--data", dir.filePath("fig"), "-o", dir.filePath("fig.png")});
    ASSERT_EQ(drawn.status, 0) << drawn.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.csv"}),
              (QStringList{"fig-a-reflections.csv", "fig-a.csv", "fig-b-reflections.csv", "fig-b.csv"}));
    EXPECT_EQ(bytesOf(dir.filePath("fig-a.csv")).count('\n'), 401);
    EXPECT_EQ(bytesOf(dir.filePath("fig-b.csv")).count('\n'), 901);
}

TEST(RenderCommand, APanelsCommandLineThatCannotBeIsAUsageError)
{
    QTemporaryDir dir;
    const QStringList patterns = twoPatterns(dir);
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"--panels", "27x1"}, "--panels: '27x1' makes 27 panels; a figure holds at most 26"},
        {{"--panels", "2x1", "--panel", "1:figure_width=3"}, "--panel: 'figure_width' is no panel's own setting"},
        {{"--panels", "2x1", "--panel", "3:compound=A"}, "--panel 3: the figure has 2 panels"},
        {{"--panels", "1x1"}, "--panels 1x1 holds 1 panel; 2 inputs were given"},
        {{"--panels", "2x1", "-o", dir.filePath("{stem}.png")}, "-o: a figure of panels is one figure"},
    };
    for (const Case& c : cases) {
        QStringList arguments = patterns + c.arguments;
        if (!arguments.contains("-o"))
            arguments << "-o" << dir.filePath("x.png");
        const RenderRun run = render(arguments);
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"*.png"}).size(), 0);
}

// With --series each folder is a series' panel; a member that cannot be drawn is named under its
// panel and left out, as a series drawn alone leaves it out, and the figure is written.
TEST(RenderCommand, SeriesFoldersArePanelsOfOneFigure)
{
    QTemporaryDir dir;
    for (const char* run : {"one", "two"}) {
        QDir(dir.path()).mkpath(run);
        for (int i = 1; i <= 3; ++i)
            writeFile(dir, QStringLiteral("%1/scan_%2.txt").arg(run).arg(i), samplePattern(60));
    }
    writeFile(dir, "two/scan_4.txt", "h\n10 5 5\n1e300 6 6\n");
    const RenderRun run = render({"one", "two", "--series", "map", "--panels", "1x2", "-o", "maps.png"}, dir.path());
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QStringList messages = run.messages();
    ASSERT_EQ(messages.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(messages[0].startsWith("velquin-render: panel 2, two: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("left out of the series")) << messages[0].toStdString();
    const QImage image(dir.filePath("maps.png"));
    ASSERT_EQ(image.size(), QSize(1000, 600));
    // Both maps are drawn: each half mostly coloured.
    for (const QRect half : {QRect(0, 0, 500, 600), QRect(500, 0, 500, 600)}) {
        int coloured = 0;
        for (int y = half.top(); y <= half.bottom(); ++y)
            for (int x = half.left(); x <= half.right(); ++x)
                coloured += image.pixelColor(x, y) != Qt::white;
        EXPECT_GT(coloured, half.width() * half.height() / 4);
    }
    // --data writes the points of patterns, and a series has none of its own.
    const RenderRun data =
        render({"one", "two", "--series", "map", "--panels", "1x2", "--data", "d.csv", "-o", "maps.png"}, dir.path());
    EXPECT_EQ(data.status, 2);
    EXPECT_TRUE(data.err.contains("--data: a series writes no data")) << data.err.toStdString();
}
