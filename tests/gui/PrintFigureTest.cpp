// SPDX-License-Identifier: GPL-3.0-or-later
// A journal's figure as it is printed: the phases' names clear of every mark and of each other,
// rows spaced for their names, the legend whole and in the same box in every format, series texts
// at the asked sizes, a map's picture sharp in a PDF, the typesetter's minus sign and page size.
#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/FigureItems.h"
#include "draw/FigureLegend.h"
#include "draw/FontResolver.h"
#include "draw/SeriesItems.h"
#include "plotarea/NavigationToolbar.h"
#include "series/SeriesProfile.h"
#include "session/InputChecks.h"
#include "session/Session.h"
#include "session/StylePresets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace velquin;
using namespace velquin::test;

namespace {

constexpr int kPrintDpi = 600;
constexpr double kPrintScale = kPrintDpi / kFigureDpi;

// A refined pattern of 2θ 10 to 90 degrees with peaks on a background, and the reflections of up to
// eight phases spread over it as real ones are: some rows sparse, one dense from end to end.
PatternData phasesPattern(int phases)
{
    PatternData p;
    for (int i = 0; i <= 1600; ++i) {
        const double angle = 10.0 + 0.05 * i;
        double calc = 20;
        for (const auto& [at, height] : {std::pair{31.7, 1000.0}, {45.5, 600.0}, {56.5, 250.0}, {75.4, 150.0}})
            calc += height * std::exp(-std::pow((angle - at) / 0.15, 2));
        p.angle.push_back(angle);
        p.intensity.push_back(calc + (i % 2 ? 3 : -3));
        p.intensity_ref.push_back(calc);
        p.residual.push_back(p.intensity.back() - calc);
    }
    // Phase p's first reflection, and how many it has up to 88 degrees.
    const std::pair<double, int> rows[] = {{27.2, 9}, {38.5, 5}, {10.5, 60}, {22.6, 12},
                                           {28.0, 9}, {44.6, 3}, {18.4, 22}, {20.8, 14}};
    for (int phase = 1; phase <= phases; ++phase) {
        const auto [first, count] = rows[phase - 1];
        for (int k = 0; k < count; ++k) {
            p.reflections.push_back(first + (88.0 - first) * k / std::max(1, count - 1));
            p.phase.push_back(phase);
        }
    }
    return p;
}

const char* const kNames[] =
    {"La$_{0.7}$Sr$_{0.3}$MnO$_3$", "SrCO$_3$", "Mn$_3$O$_4$", "La$_2$O$_3$", "MnO", "Fe", "MgAl$_2$O$_4$", "KBr"};

template <class Layer>
Layer* layerOf(FigureCanvas& canvas)
{
    for (QObject* child : canvas.children())
        if (auto* layer = dynamic_cast<Layer*>(child))
            return layer;
    return nullptr;
}

// The figure of a session's pattern as every drawing draws it.
std::unique_ptr<FigureCanvas> drawnFigure(const PatternData& pattern, const Session& session,
                                          std::vector<std::string>* notes = nullptr)
{
    auto model = checkedPatternFigure(pattern, session.settings, session.colors, session.fields);
    EXPECT_TRUE(model) << model.error().message();
    if (!model)
        return nullptr;
    auto canvas = std::make_unique<FigureCanvas>();
    std::vector<std::string> said = buildFigure(std::move(model).value(), *canvas);
    if (notes)
        *notes = std::move(said);
    canvas->replot();
    return canvas;
}

QImage rendered(FigureCanvas& canvas, double scale)
{
    return canvas.toPixmap(canvas.figureSize().width(), canvas.figureSize().height(), scale)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

struct PrintedNames {
    int touchingMarks = 0;  // name pixels next to a mark's pixel
    int touchingNames = 0;  // name pixels next to another name's pixel
    int namePixels = 0;
    int unlikeWritten = 0;  // pixels of the names' boxes the written image has otherwise
};

// Where the names' pixels meet the marks' or each other's, a pixel's eight neighbours counting as
// touching: the pixels a layer draws are those that change when it is hidden, in the region the
// names stand in, at 600 dpi.
PrintedNames printedNames(FigureCanvas& canvas, const QImage& written)
{
    PrintedNames result;
    auto* names = layerOf<PhaseLabels>(canvas);
    auto* marks = layerOf<ReflectionMarks>(canvas);
    if (!names || !marks)
        return result;
    // Each name's box in the image, and the region around them all.
    std::vector<QRect> boxes;
    QRect region;
    for (const PlacedName& placed : names->settled()) {
        if (placed.place == NamePlace::Legend)
            continue;
        const QRect box = QRectF(placed.box.left * kPrintScale, placed.box.top * kPrintScale,
                                 placed.box.width * kPrintScale, placed.box.height * kPrintScale)
                              .toAlignedRect()
                              .adjusted(-3, -3, 3, 3);
        boxes.push_back(box);
        region = region.united(box);
    }
    region = region.adjusted(-8, -8, 8, 8).intersected(written.rect());
    if (region.isEmpty())
        return result;
    const auto draw = [&](QCPLayerable* hidden) {
        if (hidden)
            hidden->setVisible(false);
        const QImage image = rendered(canvas, kPrintScale).copy(region);
        if (hidden)
            hidden->setVisible(true);
        return image;
    };
    const QImage full = draw(nullptr), noNames = draw(names), noMarks = draw(marks);
    const int w = region.width(), h = region.height();
    const auto nameAt = [&](int x, int y) { return full.pixel(x, y) != noNames.pixel(x, y); };
    const auto markAt = [&](int x, int y) { return full.pixel(x, y) != noMarks.pixel(x, y); };
    const auto nameOf = [&](int x, int y) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].contains(x + region.left(), y + region.top()))
                return int(i);
        return -1;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int own = nameOf(x, y);
            if (own >= 0 && full.pixel(x, y) != written.pixel(x + region.left(), y + region.top()))
                ++result.unlikeWritten;
            if (x == 0 || y == 0 || x + 1 == w || y + 1 == h || !nameAt(x, y))
                continue;
            ++result.namePixels;
            bool nearMark = false, nearName = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    nearMark = nearMark || markAt(x + dx, y + dy);
                    nearName = nearName || (nameAt(x + dx, y + dy) && nameOf(x + dx, y + dy) != own);
                }
            }
            result.touchingMarks += nearMark ? 1 : 0;
            result.touchingNames += nearName ? 1 : 0;
        }
    }
    return result;
}

class NamesInPrint : public testing::TestWithParam<const char*> {};

}  // namespace

// Every journal preset, one to eight named phases, with and without a magnified region: in the
// written 600 dpi PNG no name touches a mark or another name, and the rows stand at least a
// name's height apart in print.
TEST_P(NamesInPrint, NeverTouchAMarkOrEachOtherAndTheRowsLeaveThemRoom)
{
    const QTemporaryDir dir;
    for (int phases = 1; phases <= 8; ++phases) {
        const PatternData pattern = phasesPattern(phases);
        for (const bool magnified : {false, true}) {
            SCOPED_TRACE(std::to_string(phases) + (magnified ? " phases, magnified" : " phases"));
            Session session;
            ASSERT_TRUE(session.applyPreset(GetParam()));
            session.fields.compound = kNames[0];
            for (int phase = 1; phase <= phases; ++phase)
                session.settings.phase_names[phase] = kNames[phase - 1];
            if (magnified) {
                session.settings.magnify_from.setText("60");
                session.settings.magnify_factor.setText("5");
            }
            const auto canvas = drawnFigure(pattern, session);
            ASSERT_TRUE(canvas);
            const QString path = dir.filePath("names.png");
            ASSERT_TRUE(exportFigure(*canvas, path.toStdString(), kPrintDpi));
            const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(written.width(), qRound(canvas->figureSize().width() * kPrintScale));

            const PrintedNames printed = printedNames(*canvas, written);
            EXPECT_EQ(printed.touchingMarks, 0);
            EXPECT_EQ(printed.touchingNames, 0);
            // The names looked at are the names written.
            EXPECT_EQ(printed.unlikeWritten, 0);
            // The names beside their rows are there, the others in the legend.
            auto* names = layerOf<PhaseLabels>(*canvas);
            ASSERT_NE(names, nullptr);
            const std::size_t inLegend = names->inLegend().size();
            int entries = 0;  // in two columns, a cell may stand empty
            for (int i = 0; i < canvas->legend->itemCount(); ++i)
                entries += canvas->legend->item(i) ? 1 : 0;
            EXPECT_EQ(entries, 2 + int(inLegend));
            if (inLegend < std::size_t(phases)) {
                EXPECT_GT(printed.namePixels, 0);
            }

            // Rows apart by the tallest name's height at least, in points of the printed figure.
            const NameRequest request = names->request({});
            double tallest = 0;
            for (std::size_t i = 0; i < request.names.size(); ++i)
                tallest = std::max(tallest, names->text(i).size().height());
            for (std::size_t i = 1; i < request.rows.size(); ++i) {
                const DrawnRow& a = request.rows[i - 1];
                const DrawnRow& b = request.rows[i];
                const double apart = std::abs(a.top + a.bottom - b.top - b.bottom) / 2;
                EXPECT_GE(apart * kPointsPerInch / kFigureDpi, tallest * kPointsPerInch / kFigureDpi)
                    << "rows " << i << " and " << i + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, NamesInPrint,
                         testing::Values("iucr-single", "iucr-double", "elsevier-single", "elsevier-double",
                                         "acs-single", "acs-double", "rsc-single", "rsc-double", "nature-single",
                                         "nature-double", "wiley-single", "wiley-double"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(NamesInPrint, AMovedNameIsSaidAndRowsTooCloseForTheirNamesAreSaid)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    // Phase 3's marks fill its row from end to end: its name cannot stand beside them.
    session.settings.phase_names = {{1, "A"}, {2, "B"}, {3, "Mn$_3$O$_4$"}};
    std::vector<std::string> notes;
    ASSERT_TRUE(drawnFigure(phasesPattern(3), session, &notes));
    EXPECT_EQ(notes, (std::vector<std::string>{"the name of phase 3 is written in the legend: no room beside its "
                                               "row's marks"}));

    // Rows fixed in percent, close in print: the names keep clear of the crowded rows (in the margin
    // here), and the rows are said.
    session.settings.row_pitch.setText("4");
    session.settings.phase_names = {{1, "A"}, {2, "B"}};
    ASSERT_TRUE(drawnFigure(phasesPattern(3), session, &notes));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "the names of phases 1 and 2 are written left of the axes: no room beside their rows' marks");
    EXPECT_TRUE(QString::fromStdString(notes[1]).contains(
        QRegularExpression("^the rows of reflection marks are [0-9.]+ pt apart in print, closer than their names are "
                           "high \\([0-9.]+ pt\\); a Row Pitch of auto \\(--row-pitch auto\\) spaces them")))
        << notes[1];
}

namespace {

// The legend's frame as each format draws it, in the figure's pixels: a rectangle stroked in the
// frame's grey.
QRectF svgLegendFrame(const QByteArray& svg)
{
    static const QRegularExpression frame(QStringLiteral(
        "stroke=\"#cccccc\"[^>]*>\\s*<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch m = frame.match(QString::fromUtf8(svg));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
}

QRectF pdfLegendFrame(const QByteArray& pdf)
{
    // "0.8 0.8 0.8 SCN" sets the frame's grey; its rectangle follows in the figure's pixels,
    // which the transformations around it take to points.
    static const QRegularExpression frame(
        QStringLiteral("0\\.80+1* 0\\.80+1* 0\\.80+1* SCN\\s+[^\\n]*\\n([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re"));
    for (const QByteArray& content : pdfStreams(pdf)) {
        const QRegularExpressionMatch m = frame.match(QString::fromLatin1(content));
        if (m.hasMatch())
            return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()};
    }
    return {};
}

// The clip rectangles a PDF sets, in points from its page's top left: each "x y m … h W* n" path.
std::vector<QRectF> pdfClips(const QByteArray& pdf)
{
    static const QRegularExpression clip(
        QStringLiteral("([-0-9.]+) ([-0-9.]+) m\\n([-0-9.]+) ([-0-9.]+) l\\n([-0-9.]+) ([-0-9.]+) "
                       "l\\n[^\\n]*\\n[^\\n]*\\nh\\nW\\* n"));
    std::vector<QRectF> clips;
    for (const QByteArray& content : pdfStreams(pdf)) {
        auto it = clip.globalMatch(QString::fromLatin1(content));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            clips.push_back(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))
                                .normalized());
        }
    }
    return clips;
}

// Dark pixels (text and lines) inside a rectangle of an image.
int inkIn(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

}  // namespace

// At nature-single a compound with sub-scripts: the legend has the same box in PNG, PDF and SVG,
// and its text, drawn whole, stays inside the frame in every one.
TEST(LegendInPrint, TheSameBoxInEveryFormatWithNoTextCut)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("nature-single"));
    session.fields.compound = kNames[0];
    const auto canvas = drawnFigure(phasesPattern(2), session);
    ASSERT_TRUE(canvas);
    const QRectF frame = canvas->legend->outerRect();
    auto* entry = dynamic_cast<RichLegendItem*>(canvas->legend->item(0));
    ASSERT_NE(entry, nullptr);
    const QRect entryRect = entry->rect();
    QTemporaryDir dir;
    for (const char* name : {"l.png", "l.pdf", "l.svg"})
        ASSERT_TRUE(exportFigure(*canvas, dir.filePath(QLatin1String(name)).toStdString(), kPrintDpi));

    // SVG: drawn in the figure's pixels.
    EXPECT_EQ(svgLegendFrame(bytesOf(dir.filePath("l.svg"))), frame);
    // PDF: the same rectangle of the figure's pixels, and no clip edge runs through it (clips are
    // set in the page's units of the fonts' resolution).
    const QByteArray pdf = bytesOf(dir.filePath("l.pdf"));
    EXPECT_EQ(pdfLegendFrame(pdf), frame);
    const double unitsPerPixel = figureFontDpi() / kFigureDpi;
    const QRectF frameUnits(frame.topLeft() * unitsPerPixel, frame.size() * unitsPerPixel);
    for (const QRectF& clip : pdfClips(pdf)) {
        const bool cuts = frameUnits.intersects(clip) && !clip.contains(frameUnits.adjusted(1, 1, -1, -1));
        EXPECT_FALSE(cuts) << "clip " << clip.x() << " " << clip.y() << " " << clip.width() << " " << clip.height();
    }
    // PNG and SVG drawn at 600 dpi: the frame's grey where the frame is, and every pixel of the
    // compound's entry, drawn alone, is there in the figure: nothing of its scripts is cut.
    QImage fromSvg(qRound(canvas->figureSize().width() * kPrintScale),
                   qRound(canvas->figureSize().height() * kPrintScale), QImage::Format_RGB32);
    fromSvg.fill(Qt::white);
    {
        QPainter painter(&fromSvg);
        QSvgRenderer(dir.filePath("l.svg")).render(&painter);
    }
    const QImage png = QImage(dir.filePath("l.png")).convertToFormat(QImage::Format_RGB32);
    const QImage& svgImage = fromSvg;
    const FigureText text(QString::fromStdString(kNames[0]),
                          figureFont(session.settings.initial_font,
                                     checkGraphSettings(session.settings, DrawingKind::PatternPlot)->font_size_legend));
    QImage alone(png.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.scale(kPrintScale, kPrintScale);
        // Antialiased drawing on a raster device is shifted half a figure pixel, as the plot's
        // painter shifts it.
        painter.translate(0.5, 0.5);
        const QSize icon = canvas->legend->iconSize();
        const double rowHeight = std::max<double>(icon.height(), qCeil(text.size().height()));
        text.draw(&painter,
                  QPointF(entryRect.left() + icon.width() + canvas->legend->iconTextPadding(),
                          entryRect.top() + rowHeight / 2),
                  Qt::AlignLeft | Qt::AlignVCenter, Qt::black);
    }
    const QRect inside = QRectF(frame.topLeft() * kPrintScale, frame.size() * kPrintScale).toAlignedRect();

    for (const QImage* image : {&png, &svgImage}) {
        int missing = 0, ink = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (qGray(alone.pixel(x, y)) < 64) {
                    ++ink;
                    missing += qGray(image->pixel(x, y)) < 192 ? 0 : 1;
                    EXPECT_TRUE(inside.contains(x, y)) << x << "," << y;
                }
        EXPECT_GT(ink, 500);
        // The PNG is drawn as the text alone was, to the pixel. The SVG's own renderer sets the
        // glyphs' edges a little apart; an SVG clips nothing at all.
        if (image == &png)
            EXPECT_EQ(missing, 0) << "png";
        else
            EXPECT_FALSE(bytesOf(dir.filePath("l.svg")).contains("clip"));
        EXPECT_GT(inkIn(*image, inside), ink);
    }
}

// The toolbar's save of a zoomed view: the legend leaves the data the new view shows.
TEST(LegendInPrint, TheToolbarsSaveOfAZoomedViewPlacesTheLegendForIt)
{
    LoadedWindowFixture f(1500);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    FigureCanvas* canvas = w.canvas();
    const QRect home = canvas->legend->outerRect();
    // At the figure's own view the legend covers no data: the calculated curve's colour inside it
    // is its own sample's.
    const QColor calculated(QString::fromStdString(w.session().colors.color_code));
    const int sample = countColor(renderCanvas(w), calculated, home);
    ASSERT_GT(sample, 5);

    // A zoom that puts the strongest peak, at 30 degrees, where the legend was: the upper right.
    const auto at = [&](double x, double y) {
        return QPointF(canvas->xAxis->coordToPixel(x), canvas->yAxis->coordToPixel(y)) * canvas->displayScale();
    };
    const auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, pos, canvas->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    };
    w.toolbar()->zoomAction()->trigger();
    const QPointF from = at(28.8, 10), to = at(30.15, 105);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_LT(canvas->xAxis->range().size(), 2.0);

    f.dialogs->saveAnswers.push_back(f.dir.filePath("zoomed.png"));
    w.toolbar()->saveAction()->trigger();
    const QImage saved = QImage(f.dir.filePath("zoomed.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    const QRect moved = canvas->legend->outerRect();
    EXPECT_NE(moved, home);
    // Where the legend stood, the peak's curve is drawn now; where it stands, nothing but its
    // sample, and nothing in the point of white around it.
    EXPECT_GT(countColor(saved, calculated, home), 10);
    EXPECT_EQ(countColor(saved, calculated, moved), sample);
    EXPECT_EQ(countColor(saved, calculated, moved.adjusted(-1, -1, 1, 1)), sample);

    // Back home, the legend is where the figure put it.
    w.toolbar()->homeAction()->trigger();
    EXPECT_EQ(canvas->legend->outerRect(), home);
}

namespace {

// A series of `count` patterns labelled 10 K, 20 K, …: a peak that moves with the label on a
// background that sags below zero in the difference.
std::vector<SeriesMember> seriesMembers(int count)
{
    std::vector<SeriesMember> members;
    for (int k = 0; k < count; ++k) {
        const double label = 10.0 * (k + 1);
        PatternData p;
        for (int i = 0; i <= 1400; ++i) {
            const double angle = 20 + 0.05 * i;
            const double calc = 10 + 1000 * std::exp(-std::pow((angle - 30 - label / 50) / 0.2, 2));
            p.angle.push_back(angle);
            p.intensity.push_back(calc + (i % 3 == 0 ? -8 : 4));
            p.intensity_ref.push_back(calc);
            p.residual.push_back(p.intensity.back() - calc);
        }
        members.push_back({SeriesPattern{"p.txt", {std::to_string(int(label)), label}, label},
                           std::make_shared<const SeriesProfile>(profileOf(p, SeriesValue::Observed, false))});
    }
    return members;
}

std::unique_ptr<FigureCanvas> drawnSeries(const Session& session, SeriesKind kind, int count)
{
    auto settings = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
    EXPECT_TRUE(settings);
    SeriesSettings series;
    series.kind = kind;
    series.title = "Temperature (K)";
    auto model = buildSeriesFigure(seriesMembers(count), *settings, series, PlotRanges{});
    EXPECT_TRUE(model) << model.error().message();
    if (!model)
        return nullptr;
    auto canvas = std::make_unique<FigureCanvas>();
    drawSeriesFigure(std::move(model).value(), *canvas);
    canvas->replot();
    return canvas;
}

}  // namespace

// Every text of a map and a waterfall prints at the preset's sizes in SVG, as a single pattern's
// texts do: axis titles and the colour bar's title at the axis size, tick labels of the axes and
// of the colour bar at the tick size, the waterfall's title and labels at the legend's size.
TEST(SeriesInPrint, EveryTextAtThePresetsSizes)
{
    for (const char* preset : {"nature-single", "iucr-single"}) {
        SCOPED_TRACE(preset);
        Session session;
        ASSERT_TRUE(session.applyPreset(preset));
        const auto figure = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
        ASSERT_TRUE(figure);
        QTemporaryDir dir;
        for (const SeriesKind kind : {SeriesKind::Map, SeriesKind::Waterfall}) {
            const auto canvas = drawnSeries(session, kind, 12);
            ASSERT_TRUE(canvas);
            const QString path = dir.filePath("s.svg");
            ASSERT_TRUE(exportFigure(*canvas, path.toStdString(), kPrintDpi));
            const std::vector<PrintedText> texts = svgTexts(bytesOf(path));
            int titles = 0, numbers = 0;
            QStringList seen;
            static const QRegularExpression number(QStringLiteral("^\\S?[0-9.]+$"));
            for (const PrintedText& t : texts) {
                SCOPED_TRACE(t.text.toStdString());
                seen << t.text;
                if (t.text == "2" && std::abs(t.points - figure->font_size_axes) < 0.005) {
                    continue;  // the 2 of the x axis's title, 2θ, written apart from its math
                } else if (t.text == "Temperature (K)") {
                    // The map's label axis title; the waterfall's stands above its labels, in their size.
                    EXPECT_NEAR(t.points, kind == SeriesKind::Map ? figure->font_size_axes : figure->font_size_legend,
                                0.005);
                    ++titles;
                } else if (t.text.contains(QStringLiteral("Intensity")) || t.text.contains(QStringLiteral("deg"))) {
                    EXPECT_NEAR(t.points, figure->font_size_axes, 0.005);  // axis and colour bar titles
                    ++titles;
                } else if (number.match(t.text).hasMatch()) {
                    // Tick labels, the colour bar's too, and the waterfall's labels: the presets give
                    // ticks and legend one size.
                    EXPECT_NEAR(t.points, figure->font_size_ticks, 0.005);
                    EXPECT_NEAR(t.points, figure->font_size_legend, 0.005);
                    ++numbers;
                }
            }
            EXPECT_GE(titles, kind == SeriesKind::Map ? 3 : 2) << seen.join('|').toStdString();
            EXPECT_GE(numbers, 6) << seen.join('|').toStdString();
        }
    }
}

// A waterfall too crowded to label every curve labels every n-th, and always its first and its last
// pattern; its lightest curves are darkened as their labels are.
TEST(SeriesInPrint, AWaterfallLabelsItsFirstAndLastPatternAndDarkensLightCurves)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("nature-single"));
    const auto canvas = drawnSeries(session, SeriesKind::Waterfall, 40);
    ASSERT_TRUE(canvas);
    QTemporaryDir dir;
    ASSERT_TRUE(exportFigure(*canvas, dir.filePath("w.svg").toStdString(), kPrintDpi));
    QStringList written;
    for (const PrintedText& t : svgTexts(bytesOf(dir.filePath("w.svg"))))
        written << t.text;
    EXPECT_TRUE(written.contains("10")) << written.join(' ').toStdString();
    EXPECT_TRUE(written.contains("400")) << written.join(' ').toStdString();
    EXPECT_LT(written.filter(QRegularExpression("^[0-9]+0$")).size(), 40);
    // Viridis' last colour, #fde725, is drawn nowhere: its curve and label are darkened alike.
    const QImage image = rendered(*canvas, 1.0);
    EXPECT_EQ(countColor(image, QColor(0xfd, 0xe7, 0x25), image.rect(), 20), 0);
}

// A map in PDF holds a picture of at least 300 pixels per inch, and of the resolution asked above
// that, as its image dictionary says; the colour bar's strip too.
TEST(SeriesInPrint, AMapsPictureInAPdfHasTheResolutionOfPrint)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    const auto canvas = drawnSeries(session, SeriesKind::Map, 12);
    ASSERT_TRUE(canvas);
    const double axesInches = canvas->axisRect()->rect().width() / kFigureDpi;
    QTemporaryDir dir;
    static const QRegularExpression image(QStringLiteral("/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)"));
    for (const auto& [dpi, least] : {std::pair{100, 300}, {300, 300}, {600, 600}}) {
        SCOPED_TRACE(dpi);
        const QString path = dir.filePath("m.pdf");
        ASSERT_TRUE(exportFigure(*canvas, path.toStdString(), dpi));
        const QString pdf = QString::fromLatin1(bytesOf(path));
        double widest = 0;
        auto it = image.globalMatch(pdf);
        while (it.hasNext())
            widest = std::max(widest, it.next().captured(1).toDouble());
        ASSERT_GT(widest, 0) << "no image in the PDF";
        EXPECT_GE(widest / axesInches, least * 0.99);
        EXPECT_LE(widest / axesInches, least * 1.05);
        // Drawn as its pixels are, not smoothed into each other.
        EXPECT_FALSE(pdf.contains(QStringLiteral("/Interpolate true")));
        EXPECT_FALSE(pdf.contains(QStringLiteral("/DCTDecode"))) << "kept lossless, not in JPEG's blocks";
    }
}

// The presets write negative tick labels with the typeset minus sign, in every format; without
// them the hyphen stays. The PDF page is the figure's size to the hundredth of a point.
TEST(TypesetInPrint, MinusSignsAndThePageSize)
{
    PatternData pattern = phasesPattern(2);
    QTemporaryDir dir;
    // The page in points, as asked: 10 x 6 in; 88.5 x 65 mm; 89 x 65 mm, which whole pixels
    // at the figure's resolution would round to 252 pt.
    const struct {
        const char* preset;
        double width, height;
    } pages[] = {{"", 720, 432}, {"iucr-single", 250.87, 184.25}, {"nature-single", 252.28, 184.25}};
    for (const auto& page : pages) {
        const bool preset = *page.preset != 0;
        SCOPED_TRACE(preset ? page.preset : "default");
        Session session;
        if (preset) {
            ASSERT_TRUE(session.applyPreset(page.preset));
        }
        session.settings.diff_offset.setText("-40");
        const auto canvas = drawnFigure(pattern, session);
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(exportFigure(*canvas, dir.filePath("t.svg").toStdString()));
        QStringList negative;
        for (const PrintedText& t : svgTexts(bytesOf(dir.filePath("t.svg"))))
            if (t.text.startsWith(QChar(0x2212)) || t.text.startsWith(QLatin1Char('-')))
                negative << t.text;
        ASSERT_FALSE(negative.isEmpty());
        for (const QString& label : negative)
            EXPECT_EQ(label.front(), preset ? QChar(0x2212) : QChar('-')) << label.toStdString();

        ASSERT_TRUE(exportFigure(*canvas, dir.filePath("t.pdf").toStdString()));
        static const QRegularExpression box(QStringLiteral("/MediaBox \\[([-0-9. ]+)\\]"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytesOf(dir.filePath("t.pdf"))));
        ASSERT_TRUE(m.hasMatch());
        const QStringList corners = m.captured(1).split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(corners.size(), 4);
        const double width = corners[2].toDouble() - corners[0].toDouble();
        const double height = corners[3].toDouble() - corners[1].toDouble();
        EXPECT_NEAR(width, page.width, 0.005);
        EXPECT_NEAR(height, page.height, 0.005);
    }
}

// At iucr-single with a region magnified five times, a 600 dpi export keeps a point of white
// between the legend's frame and every point and curve drawn.
TEST(LegendInPrint, APointOfWhiteBetweenTheFrameAndTheData)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    session.fields.compound = kNames[0];
    session.settings.magnify_from.setText("60");
    session.settings.magnify_factor.setText("5");
    const auto canvas = drawnFigure(phasesPattern(2), session);
    ASSERT_TRUE(canvas);
    QTemporaryDir dir;
    ASSERT_TRUE(exportFigure(*canvas, dir.filePath("w.png").toStdString(), kPrintDpi));
    const QImage image = QImage(dir.filePath("w.png")).convertToFormat(QImage::Format_RGB32);
    const QRectF frame = canvas->legend->outerRect();
    const QRect inner = QRectF(frame.topLeft() * kPrintScale, frame.size() * kPrintScale).toAlignedRect();
    const int point = qRound(kPrintDpi / kPointsPerInch);
    const QRect outer = inner.adjusted(-point, -point, point, point);
    // Beside the frame's own grey, nothing dark and nothing of the calculated curve's colour.
    const QColor calculated(QString::fromStdString(session.colors.color_code));
    int drawn = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.adjusted(2, 2, -2, -2).contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            const bool dark = qGray(c.rgb()) < 150;
            const bool curve = std::abs(c.red() - calculated.red()) + std::abs(c.green() - calculated.green()) +
                                   std::abs(c.blue() - calculated.blue()) <
                               120;
            drawn += dark || curve ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 0);
}

// A legend asked above the axes wraps its entries to the axes' width and takes the height it needs
// from their top: at a column's width with every phase named, it stays whole inside the figure and
// clear of the frame.
TEST(LegendInPrint, ALegendAboveTheAxesStaysInsideTheFigure)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    session.fields.compound = kNames[0];
    session.settings.legend.setText("outside");
    session.settings.magnify_from.setText("45");
    session.settings.magnify_factor.setText("5");
    for (int phase = 1; phase <= 3; ++phase)
        session.settings.phase_names[phase] = std::string(kNames[phase - 1]) + " (a long name)";
    std::vector<std::string> notes;
    const auto canvas = drawnFigure(phasesPattern(3), session, &notes);
    ASSERT_TRUE(canvas);
    ASSERT_GE(canvas->legend->itemCount(), 4) << "names written in the legend, in more than one row";
    const QRect frame = canvas->legend->outerRect();
    const QRect axes = canvas->axesPixels();
    EXPECT_GE(frame.left(), 0);
    EXPECT_GE(frame.top(), 0);
    EXPECT_LE(frame.right(), canvas->figureSize().width() - 1);
    EXPECT_LT(frame.bottom(), axes.top()) << "above the frame, not across it";
    EXPECT_GE(axes.height(), canvas->figureSize().height() / 4) << "the axes keep most of their height";
    for (const std::string& note : notes)
        EXPECT_EQ(note.find("beyond the figure's top"), std::string::npos) << note;

    // Names too many for half the axes: the legend is cut, and the figure says so.
    for (int phase = 4; phase <= 8; ++phase)
        session.settings.phase_names[phase] = std::string(kNames[phase - 1]) + " (a long name)";
    ASSERT_TRUE(drawnFigure(phasesPattern(8), session, &notes));
    EXPECT_TRUE(std::ranges::any_of(notes, [](const std::string& note) {
        return note.find("beyond the figure's top") != std::string::npos;
    }));
}
