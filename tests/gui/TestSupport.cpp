// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "pattern/PatternReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace velquin::test {

namespace {
// Gives the GUI tests scripted dialogs, sample data and ways to measure what was drawn or
// exported. A fake dialog records what it was asked and then takes the front answer of its queue,
// or the fallback when the queue is empty, so tests queue answers in the order the dialogs will
// come. Sample patterns are generated as text, written to a temporary folder or read straight into
// a canvas. Rendered images are judged by counting pixels of a colour, SVG and PDF files by the
// texts and streams found in them.
template <typename T>
T takeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
}  // namespace

QString FakeDialogs::openFileName(QWidget*, const QString& title, const QString& filter)
{
    // Recorded before the answer is taken, so that a cancelled dialog is counted too.
    titles << title;
    filters << filter;
    return takeFront(openAnswers, QString());
}

QStringList FakeDialogs::openFileNames(QWidget*, const QString& title, const QString& filter)
{
    titles << title;
    filters << filter;
    return takeFront(openManyAnswers, QStringList());
}

QString FakeDialogs::existingFolder(QWidget*, const QString& title)
{
    titles << title;
    return takeFront(folderAnswers, QString());
}

std::optional<QString> FakeDialogs::askText(QWidget*, const QString& title, const QString&, const QString&)
{
    titles << title;
    // The queue holds optionals, so a queued nullopt cancels this one question and leaves the
    // later answers in place.
    return takeFront(textAnswers, std::optional<QString>());
}

QString FakeDialogs::saveFileName(QWidget*, const QString& title, const QString& filter)
{
    titles << title;
    filters << filter;
    return takeFront(saveAnswers, QString());
}

std::optional<QString> FakeDialogs::chooseColor(QWidget*, const QString& title)
{
    titles << title;
    return takeFront(colorAnswers, std::optional<QString>());
}

bool FakeDialogs::confirmOverwrite(QWidget*, const QString& path)
{
    overwriteAsked << path;
    return takeFront(overwriteAnswers, false);
}

// Plays a user who tries again in the same dialog: answers are taken until the check accepts one,
// a queued nullopt cancels, or the queue runs out.
std::optional<ExportChoice> FakeDialogs::exportChoice(QWidget*, const ExportChoice& suggested, const ExportCheck& check)
{
    exportSuggested = suggested.path;
    exportSuggestedResolution = suggested.resolution;
    titles << QStringLiteral("Export Figure");
    while (!exportAnswers.empty()) {
        std::optional<ExportChoice> answer = takeFront(exportAnswers, std::optional<ExportChoice>());
        if (!answer)
            return std::nullopt;
        const Result<void> taken = check(*answer);
        if (taken)
            return answer;
        // The refusal's text is kept and the loop goes on with the next answer; with two bad
        // choices and a good one queued, two refusals are recorded and the third choice is
        // returned.
        exportRefusals << QString::fromStdString(taken.error().message());
    }
    return std::nullopt;
}

// The base class is built first, so the window exists here; then dir, pattern and loaded follow in
// the order they are declared. The file is therefore written before it is loaded, and reordering
// the members would break that.
LoadedWindowFixture::LoadedWindowFixture(int points)
    : pattern(writeFile(dir, QStringLiteral("p.txt"), samplePattern(points))),
      loaded(window->presenter().loadFile(pattern))
{
}

void deliverNotices()
{
    // Handling the first notices may queue further events, which the second pass picks up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool seriesFinished(MainPresenter& presenter)
{
    // Waiting runs the event loop, so that what the worker sends to this thread can arrive
    // meanwhile.
    return QTest::qWaitFor([&] { return !presenter.isDrawingSeries(); }, 20000);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // An empty result stands for an empty file as well as for one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString status(const MainApplication& window)
{
    return window.statusBar()->currentMessage();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path tells the caller that the file could not be opened. On success the file is
    // closed when it goes out of scope, so the bytes are written out before the caller uses the
    // path.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

QByteArray samplePattern(int points, const std::vector<int>& phases)
{
    QByteArray text = "2Theta Yobs Ycalc\n";
    for (int i = 0; i < points; ++i) {
        // The points are evenly spaced with both ends included: 8 points give 10, 20 and so on up
        // to 80. A single point would divide by zero, so it is put at 30, on the first peak.
        const double angle = points > 1 ? 10.0 + 70.0 * i / (points - 1) : 30.0;
        const double peak = 1000.0 * std::exp(-std::pow((angle - 30.0) / 0.5, 2)) +
                            600.0 * std::exp(-std::pow((angle - 55.0) / 0.5, 2));
        // At 30 degrees the peak is 1000, so the row reads 1100.000 observed and 1050.000
        // calculated; far from both peaks each is 100.
        const double obs = 100.0 + peak;
        const double calc = 100.0 + 0.95 * peak;
        text += QByteArray::number(angle, 'f', 4) + ' ' + QByteArray::number(obs, 'f', 3) + ' ' +
                QByteArray::number(calc, 'f', 3);
        // Reflections fill extra columns of the first rows: the default phases give 15.000 1,
        // 24.000 2 and 33.000 3 on rows 0 to 2. With fewer points than phases the remaining phases
        // are left out.
        if (std::size_t(i) < phases.size())
            text += ' ' + QByteArray::number(15.0 + 9.0 * i, 'f', 3) + ' ' + QByteArray::number(phases[std::size_t(i)]);
        text += '\n';
    }
    return text;
}

QString repeated(const QString& piece, int times)
{
    QString text;
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QImage renderCanvas(MainApplication& window)
{
    return renderFigure(*window.canvas());
}

QImage renderFigure(FigureCanvas& canvas)
{
    // A scale of 1.0 gives one image pixel for each pixel of the figure size, and RGB32 leaves no
    // transparency to disturb the colour comparisons.
    return canvas.toPixmap(canvas.figureSize().width(), canvas.figureSize().height(), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Null when the pattern cannot be read or the settings are refused, so callers check the result
// before using it.
std::unique_ptr<FigureCanvas> patternCanvas(int points, const GraphSettings& settings, const std::string& compound)
{
    const PatternReadResult read = readPattern(samplePattern(points).toStdString());
    if (!read.ok())
        return nullptr;
    MainFields fields;
    fields.compound = compound;
    Result<FigureModel> model = checkedPatternFigure(*read, settings, PlotColors{}, fields);
    if (!model)
        return nullptr;
    auto canvas = std::make_unique<FigureCanvas>();
    buildFigure(std::move(model).value(), *canvas);
    canvas->replot();
    return canvas;
}

int countColor(const QImage& image, const QColor& color, const QRect& rect, int tolerance)
{
    // A null rect means the whole image. Any other is clipped to it, so no pixel outside is read,
    // and a rect wholly outside counts 0.
    const QRect area = rect.isNull() ? image.rect() : rect.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance bounds the sum of the three channel differences: at 40, a pixel (10,
            // 10, 235) still counts as blue (0, 0, 255), since 10 + 10 + 20 = 40.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <=
                tolerance)
                ++n;
        }
    }
    return n;
}

namespace {

// The scale a transform attribute of QSvgGenerator's gives lengths: matrix(a,b,c,d,e,f).
double svgScale(const QString& transform)
{
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^,]+),([^,]+),([^,]+),([^,]+),"));
    const QRegularExpressionMatch m = matrix.match(transform);
    if (!m.hasMatch())
        return 1.0;
    const double a = m.captured(1).toDouble(), b = m.captured(2).toDouble();
    const double c = m.captured(3).toDouble(), d = m.captured(4).toDouble();
    // The root of the determinant's size is the mean length scale and ignores rotation:
    // matrix(2,0,0,2,5,5) gives 2, and the quarter turn matrix(0,1,-1,0,0,0) gives 1.
    return std::sqrt(std::abs(a * d - b * c));
}

// A font-size in the drawing's units: "8.3" and "8.3px" are units, "6pt" is 4/3 of them as in CSS.
double svgLength(QString size)
{
    // "6pt" becomes 6 * 4 / 3 = 8 units.
    if (size.endsWith(QLatin1String("pt")))
        return size.chopped(2).toDouble() * 4 / 3;
    if (size.endsWith(QLatin1String("px")))
        size.chop(2);
    return size.toDouble();
}

}  // namespace

std::vector<PrintedText> svgTexts(const QByteArray& svg)
{
    std::vector<PrintedText> texts;
    QXmlStreamReader xml(svg);
    double pointsPerUnit = 0;
    struct Level {
        double scale;
        double fontSize;
    };
    // One level for each open element, above a base level that gives the root something to inherit
    // from.
    std::vector<Level> levels{{1.0, 0.0}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            levels.pop_back();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Level level = levels.back();
        if (xml.name() == QLatin1String("svg")) {
            const QString width = a.value(QLatin1String("width")).toString();
            const QStringList box = a.value(QLatin1String("viewBox")).toString().split(' ', Qt::SkipEmptyParts);
            // A width of 127mm on a view box 720 units wide is 5 inches or 360 points, so 0.5
            // point to the unit. Without a width in mm and a four-number view box the factor stays
            // 0, and so do the sizes.
            if (width.endsWith(QLatin1String("mm")) && box.size() == 4)
                pointsPerUnit = width.chopped(2).toDouble() / 25.4 * 72 / box[2].toDouble();
        }
        // Scales of nested groups multiply, while a font-size replaces the inherited one.
        if (a.hasAttribute(QLatin1String("transform")))
            level.scale *= svgScale(a.value(QLatin1String("transform")).toString());
        if (a.hasAttribute(QLatin1String("font-size")))
            level.fontSize = svgLength(a.value(QLatin1String("font-size")).toString());
        levels.push_back(level);
        if (xml.name() == QLatin1String("text")) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            levels.pop_back();  // the text's end was read with it
            if (!text.trimmed().isEmpty())
                texts.push_back({text, level.fontSize * level.scale * pointsPerUnit});
        }
    }
    return texts;
}

std::vector<QByteArray> pdfStreams(const QByteArray& pdf)
{
    std::vector<QByteArray> streams;
    qsizetype at = 0;
    // The search goes on from inside the data just read, so it also matches the end of
    // "endstream". What follows there is no zlib data and is dropped below, and the next real
    // stream is found after it.
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        // Flate streams: qUncompress wants the length first; a generous one does.
        QByteArray zipped = pdf.mid(at, end - at);
        // The length is 4 bytes, highest first: 0x00400000, or 4 MiB. The explicit 4 is needed
        // because the literal begins with a zero byte, which would otherwise end it.
        zipped.prepend(QByteArray("\x00\x40\x00\x00", 4));
        if (QByteArray content = qUncompress(zipped); !content.isEmpty())
            streams.push_back(std::move(content));
    }
    return streams;
}

}  // namespace velquin::test
