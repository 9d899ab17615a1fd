#include "TestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

struct RenderRun {
    int status = -1;
    QString err;
};

// Generous: the renderer runs under the sanitizers on a shared machine.
constexpr int kRenderTimeoutMs = 120000;

// Runs the renderer; a run that does not start, crashes or hangs has status -1 and says why.
RenderRun render(const QStringList& arguments)
{
    QProcess process;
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
    return {process.exitCode(), err};
}

}  // namespace

TEST(RenderCommand, WritesThePixelsSavePlotWrites)
{
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(800, {1, 2, 3, 1, 2}));
    MainWindowFixture f;
    MainApplication& w = *f.window;
    ASSERT_TRUE(w.loadFile(pattern));
    w.compound->set_name("La$_2$O$_3$");
    w.minAngle->set_name("15");
    w.maxIntensity->set_name("110");
    w.session().settings.size_x.setText("8");
    w.session().settings.font_size_ticks.setText("12");
    w.session().settings.size_x_space.setText("0.15");
    w.session().settings.initial_font = "Arial";
    w.session().colors.color_code = "#0a0b0c";
    w.session().colors.color_code_reflection2 = "#a0b0c0";
    f.dialogs->saveAnswers = {dir.filePath("gui.png")};
    w.save();

    const RenderRun run = render({pattern, "-o", dir.filePath("cli.png"), "--compound", "La$_2$O$_3$", "--min-angle", "15",
                            "--max-intensity", "110", "--width", "8", "--font-size-ticks", "12", "--axes",
                            "0.15,0.23,0.78,0.68", "--font", "Arial", "--color-calc", "#0a0b0c", "--color-refl2",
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
        {{pattern, "-o", existing, "--font", "Comic"}, 1, "--font: 'Comic' is not one of Times New Roman"},
        {{pattern, "-o", existing, "--axes", "0.18,0.23,-1,0.68"}, 1, "--axes WIDTH: '-1' must be between 0.01 and 1.5"},
        {{pattern, "-o", existing, "--height", "0.01"}, 1, "--height: '0.01' must be between 1 and 100 inches"},
        {{pattern, "-o", existing, "--font-size-legend", "1000"}, 1, "--font-size-legend: '1000' must be between 1"},
        {{pattern, "-o", existing, "--min-angle", "1e400"}, 1, "--min-angle: '1e400' is out of range"},
        {{pattern, "-o", existing, "--min-intensity", "  "}, 1, "--min-intensity: '  ' holds only blanks"},
        {{pattern}, 2, "usage"},
        {{pattern, "-o", existing, "--axes", "1,2"}, 2, "--axes"},
        {{pattern, "-o", existing, "--bogus"}, 2, "bogus"},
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
