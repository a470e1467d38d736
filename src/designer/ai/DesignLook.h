#pragma once

// The fonts and colours of the "Design with AI" window, by the names its layout uses.

#include "designer/kit/Theme.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

#include <functional>

class QLabel;
class QLayout;
class QVariantAnimation;

namespace kv::DesignLook {

inline QFont font(double size, QFont::Weight weight = QFont::Normal, bool monospaced = false)
{
    QFont result = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    result.setPointSizeF(size);
    result.setWeight(weight);
    return result;
}

inline QFont mono(double size)
{
    return font(size, QFont::Normal, true);
}

// The tracked capitals of the pane's section headings.
inline QFont headingFont()
{
    QFont result = font(10, QFont::Medium);
    result.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return result;
}

inline QColor ground(const QWidget* w) { return Theme::colour(Theme::Colour::window, w); }
inline QColor card(const QWidget* w) { return Theme::colour(Theme::Colour::panel, w); }
inline QColor field(const QWidget* w) { return Theme::colour(Theme::Colour::field, w); }
inline QColor ink(const QWidget* w) { return Theme::colour(Theme::Colour::ink, w); }
inline QColor muted(const QWidget* w) { return Theme::colour(Theme::Colour::inkTertiary, w); }
inline QColor caption(const QWidget* w) { return Theme::colour(Theme::Colour::inkSecondary, w); }
inline QColor stroke(const QWidget* w) { return Theme::colour(Theme::Colour::stroke, w); }
// The platform's standard orange.
inline QColor orange() { return QColor(0xFF, 0x95, 0x00); }

inline QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

// The pane's one motion: a value from 0 to 1 over a quarter second, easing in and out. Banners
// coming and going and screen cards arriving all move with it.
QVariantAnimation* paneMotion(QObject* parent);

// Empties a layout whose parts are made anew: its widgets are hidden at once and go once the
// event that asked for the change is over (a button may be removing itself).
void clearLayout(QLayout* layout);

// A part filled with a colour of the window, with rounded corners when asked.
class Fill final : public QWidget
{
public:
    Fill(std::function<QColor(const QWidget*)> colour, double radius, QWidget* parent)
        : QWidget(parent), m_colour(std::move(colour)), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor(const QWidget*)> m_colour;
    double m_radius;
};

// Fills the widget's background with the colour.
void fill(QWidget* widget, const QColor& colour);
// A label that wraps onto as many lines as it needs.
QLabel* wrapping(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);
// A label on one line.
QLabel* line(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);
// A symbol drawn at a size in a colour; its name stays in the "systemImage" property.
QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent);

} // namespace kv::DesignLook
