#pragma once

// The designer's own chrome colours and fonts. Each chrome colour has a dark and a light value;
// which one a widget gets follows the lightness of the palette it is drawn with, so a widget
// forced into a dark palette inside a light window draws the dark values.

#include "core/values/EnumTable.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QLabel;
class QWidget;

namespace kv {

class Theme
{
public:
    enum class Colour { canvas, window, panel, field, ink, inkSecondary, inkTertiary, hairline, stroke };
    enum class Font { tag, note, body, strong, title, code, smallCode };

    // The colours that are the same in both appearances: the accent, and what went well or wrong
    // (a green test, a red one; a console line of either kind; the phone menu's overflow dot).
    static QColor accent() { return QColor(0x3D, 0x8B, 0xFF); }
    static QColor success() { return QColor(0x35, 0xC7, 0x59); }
    static QColor failure() { return QColor(0xFF, 0x3B, 0x30); }

    // The colour for the dark or the light appearance.
    static QColor colour(Colour colour, bool dark);
    // The colour as the widget's palette asks for it.
    static QColor colour(Colour colour, const QWidget* widget);
    static bool isDark(const QPalette& palette);
    static bool isDark(const QWidget* widget);

    static QFont font(Font font);

    // Fills the widget with the window colour and writes in ink, in the appearance its palette asks for.
    static void paintAsWindow(QWidget* widget);

    // Writes the widget's text in the colour.
    static void setInk(QWidget* widget, const QColor& colour);
    // A label of the words in the font, written in the colour.
    static QLabel* label(const QString& words, const QFont& font, const QColor& colour, QWidget* parent);
    // A label in a chrome font and colour, as the parent's palette asks for it.
    static QLabel* label(const QString& words, Font font, Colour colour, QWidget* parent);
    // A label whose words wrap at its width.
    static QLabel* wrappedLabel(const QString& words, Font font, Colour colour, QWidget* parent);

    // A colour's six upper-case hex digits without "#"; halves of a component round up.
    static QString hexText(const QColor& colour);

    // The tracked capitals of section headings: the text upper-cased in the tag font with
    // 0.6 points of letter spacing.
    static QFont trackedFont(double tracking = 0.6);
};

struct ThemeColourRow
{
    Theme::Colour value;
    std::u16string_view raw;
    std::u16string_view dark;
    std::u16string_view light;
    double opacity;
};

template <> struct EnumTable<Theme::Colour>
{
    static constexpr auto rows = std::to_array<ThemeColourRow>({
        {Theme::Colour::canvas, u"canvas", u"0F1115", u"E6E4DE", 1},
        {Theme::Colour::window, u"window", u"15171C", u"F7F6F3", 1},
        {Theme::Colour::panel, u"panel", u"1D2027", u"FFFFFF", 1},
        {Theme::Colour::field, u"field", u"252932", u"F2F1ED", 1},
        {Theme::Colour::ink, u"ink", u"E7EAF0", u"1B1D22", 1},
        {Theme::Colour::inkSecondary, u"inkSecondary", u"9AA1AC", u"5B6068", 1},
        {Theme::Colour::inkTertiary, u"inkTertiary", u"6B7280", u"8C9099", 1},
        {Theme::Colour::hairline, u"hairline", u"FFFFFF", u"000000", 0.08},
        {Theme::Colour::stroke, u"stroke", u"FFFFFF", u"000000", 0.14},
    });
};
static_assert(tableIsInDeclarationOrder<Theme::Colour>());

struct ThemeFontRow
{
    Theme::Font value;
    std::u16string_view raw;
    double size;
    bool medium;
    bool monospaced;
};

template <> struct EnumTable<Theme::Font>
{
    static constexpr auto rows = std::to_array<ThemeFontRow>({
        {Theme::Font::tag, u"tag", 10, true, false},
        {Theme::Font::note, u"note", 11, false, false},
        {Theme::Font::body, u"body", 12, false, false},
        {Theme::Font::strong, u"strong", 12, true, false},
        {Theme::Font::title, u"title", 14, true, false},
        {Theme::Font::code, u"code", 12, false, true},
        {Theme::Font::smallCode, u"smallCode", 10, false, true},
    });
};
static_assert(tableIsInDeclarationOrder<Theme::Font>());

// The fixed colours of the phone's own look, the same in both appearances.
struct PhoneTheme
{
    static QColor white() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor black() { return QColor(0, 0, 0); }
    static QColor groupedBackground() { return QColor(0xF2, 0xF2, 0xF7); }
    static QColor barBackground() { return QColor(0xF9, 0xF9, 0xF9); }
    static QColor separator() { return QColor(0xC6, 0xC6, 0xC8); }
    static QColor secondaryLabel() { return QColor(0x8A, 0x8A, 0x8E); }
    static QColor tint() { return QColor(0x00, 0x7A, 0xFF); }
    static QColor fill() { return QColor(0xE9, 0xE9, 0xEB); }
};

} // namespace kv
