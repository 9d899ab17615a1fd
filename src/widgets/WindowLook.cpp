// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/WindowLook.h"

#include "base/ColorText.h"
#include "figure/PlotColors.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace velquin {

// Gives windows and the small widgets on them a common look. applyWindowLook() sets title, icon
// and a palette colour; captions then take the application's own background back, while swatches
// and coloured buttons use style sheets instead of the palette. The make functions return widgets
// parented to the one passed in, which therefore owns them when it is not null.
QString windowBackground()
{
    return QString::fromStdString(_from_rgb(241, 165, 193));
}

QIcon iconFromFileOrBuiltIn(const QString& path)
{
    // The icon engine reads lazily: only sizes it could read prove the file is an icon.
    QIcon fromFile(path);
    if (QFile::exists(path) && !fromFile.availableSizes().isEmpty())
        return fromFile;
    return QIcon(QStringLiteral(":/icon_spb.ico"));
}

QIcon programIcon()
{
    // Loaded on the first call and shared from then on, so the relative file name is resolved
    // against the working directory of that moment and a later change of the file is not noticed.
    static const QIcon icon = iconFromFileOrBuiltIn(QString::fromLatin1(kIconFile));
    return icon;
}

void applyWindowLook(QWidget* window)
{
    window->setWindowTitle(QString::fromLatin1(kWindowTitle));
    window->setWindowIcon(programIcon());
    // Changing a copy of the palette leaves its other roles as they were. Child widgets inherit
    // the Window colour, which is why captions reset theirs.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(windowBackground()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QFont fontWindow()
{
    QFont font(QStringLiteral("Helvetica"), 10);
    font.setBold(true);
    return font;
}

namespace {

// Widgets keep the toolkit's own background rather than the window's colour.
void useDefaultBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

QLineEdit* makeEntry(QWidget* parent, int width)
{
    auto* entry = new QLineEdit(parent);
    const QFontMetrics metrics(entry->font());
    // With a zero 7 pixels wide, a width of 8 gives 66 pixels. The width is fixed, so the layout
    // can neither stretch nor squeeze the entry.
    entry->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('0')) * width + 10);
    return entry;
}

QLabel* makeCaption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Box | QFrame::Raised);
    label->setLineWidth(1);
    label->setMidLineWidth(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMargin(1);
    useDefaultBackground(label);
    return label;
}

void setSwatchColor(QLineEdit* swatch, const QString& color)
{
    // The rule matches only while the entry is disabled; an enabled one keeps its usual
    // background. Each call replaces the whole sheet, so old colours do not pile up.
    swatch->setStyleSheet(QStringLiteral("QLineEdit:disabled { background-color: %1; }").arg(color));
}

QPushButton* makeButton(QWidget* parent, const QString& text, const QString& background, const QString& foreground,
                        bool windowFont)
{
    auto* button = new QPushButton(text, parent);
    if (windowFont)
        button->setFont(fontWindow());
    // Without a background no sheet is set at all, and then a foreground passed alone has no
    // effect.
    if (!background.isEmpty()) {
        QString sheet =
            QStringLiteral("QPushButton { background-color: %1; border: 1px solid #3a2a2e; padding: 4px 6px;")
                .arg(background);
        if (!foreground.isEmpty())
            sheet += QStringLiteral(" color: %1;").arg(foreground);
        // Closes the first rule, left open above for the optional text colour. darker(130) divides
        // the brightness by 1.3, so "#d0d0d0" is pressed as "#a0a0a0".
        sheet += QStringLiteral(" } QPushButton:pressed { background-color: %1; }")
                     .arg(QColor(background).darker(130).name());
        button->setStyleSheet(sheet);
    }
    return button;
}

}  // namespace velquin
