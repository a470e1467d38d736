/*
 * Turns the designer's named colours and fonts into Qt ones and applies them to widgets. Each name
 * leads to a table row; for colours, the lightness of a widget's window colour picks the light or
 * the dark value. Palettes receive the finished colour, so a later change of appearance needs the
 * setter called again.
 */
#include "designer/kit/Theme.h"

#include "designer/kit/PlainLabel.h"
#include "designer/kit/WrappedLabel.h"

#include <QLabel>

#include "core/values/HexColor.h"

#include <QFontDatabase>
#include <QWidget>

#include <cmath>

namespace kv {

QColor Theme::colour(Colour colour, bool dark)
{
    const auto& row = enumRow(colour);
    QColor result = colorFromHex(toView(dark ? row.dark : row.light));
    // The row's opacity sets the alpha, whatever the hex text gave.
    result.setAlphaF(float(row.opacity));
    return result;
}

QColor Theme::colour(Colour colour, const QWidget* widget)
{
    return Theme::colour(colour, isDark(widget));
}

// Both colours are looked up before setPalette, which replaces the very window colour isDark
// judges by.
void Theme::paintAsWindow(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour(Colour::window, widget));
    palette.setColor(QPalette::WindowText, colour(Colour::ink, widget));
    widget->setPalette(palette);
}

void Theme::setInk(QWidget* widget, const QColor& colour)
{
    // Starts from the widget's own palette so that its other colours stay.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* Theme::label(const QString& words, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* result = new PlainLabel(words, parent);
    result->setFont(font);
    setInk(result, colour);
    return result;
}

QLabel* Theme::label(const QString& words, Font font, Colour colour, QWidget* parent)
{
    // The label does not exist yet, so the parent decides between light and dark.
    return label(words, Theme::font(font), Theme::colour(colour, parent), parent);
}

QLabel* Theme::wrappedLabel(const QString& words, Font font, Colour colour, QWidget* parent)
{
    auto* result = new WrappedLabel(words, parent);
    result->setFont(Theme::font(font));
    setInk(result, Theme::colour(colour, parent));
    return result;
}

bool Theme::isDark(const QPalette& palette)
{
    // Qt 6.4 names no colour scheme; a window colour darker than mid-grey is the dark appearance.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool Theme::isDark(const QWidget* widget)
{
    // Without a widget the default palette decides.
    return isDark(widget ? widget->palette() : QPalette());
}

QFont Theme::font(Font font)
{
    const auto& row = enumRow(font);
    QFont result = row.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    result.setPointSizeF(row.size);
    result.setWeight(row.medium ? QFont::Medium : QFont::Normal);
    return result;
}

QFont Theme::trackedFont(double tracking)
{
    QFont result = font(Font::tag);
    result.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return result;
}

// Six upper-case digits without the alpha; an invalid colour gives black. A component of 0.5 is
// 127.5, rounds to 128 and is written 80.
QString Theme::hexText(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    if (!rgb.isValid()) return u"000000"_qs;
    const auto component = [](float value) { return int(std::lround(double(value) * 255.0)); };
    return QString::asprintf("%02X%02X%02X", component(rgb.redF()), component(rgb.greenF()),
                             component(rgb.blueF()));
}

} // namespace kv
