/*
 * Turns an appearance, a verb group, a run outcome or a symbol name into the colours, glyphs and
 * fonts of the wiring board. A look is a plain value filled once from the theme, so one taken
 * before the appearance changes keeps its old colours until it is taken again. The group and
 * outcome lookups give symbol names, not text to draw; glyph() is the step that turns such a name
 * into a character. Group tints are fixed for light and dark, while runColour() picks from the
 * look's own members and so needs a filled look.
 */
#include "designer/flow/WireLook.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QFontDatabase>
#include <QHash>

namespace kv {

WireLook WireLook::forAppearance(bool dark)
{
    WireLook look;
    look.ground = Theme::colour(Theme::Colour::window, dark);
    look.panel = Theme::colour(Theme::Colour::field, dark);
    look.card = Theme::colour(Theme::Colour::panel, dark);
    look.hairline = Theme::colour(Theme::Colour::hairline, dark);
    look.ink = Theme::colour(Theme::Colour::ink, dark);
    look.inkSecondary = Theme::colour(Theme::Colour::inkSecondary, dark);
    look.faint = Theme::colour(Theme::Colour::inkTertiary, dark);
    // Accent, green and orange take no dark flag: they are asked for in the same way in both
    // appearances, unlike the colours above.
    look.accent = Theme::accent();
    look.green = Theme::success();
    look.orange = QColor(0xFF, 0x95, 0x00);
    return look;
}

WireLook WireLook::of(const QWidget* widget)
{
    return forAppearance(Theme::isDark(widget));
}

QColor WireLook::groupTint(ActionVerbGroup group)
{
    switch (group) {
    case ActionVerbGroup::navigation:
        return QColor(0x0A, 0x6C, 0xFF);
    case ActionVerbGroup::data:
        return QColor(0x1C, 0x7C, 0x4A);
    case ActionVerbGroup::feedback:
        return QColor(0xB3, 0x54, 0x1E);
    case ActionVerbGroup::system:
        return QColor(0x7A, 0x3F, 0xC4);
    case ActionVerbGroup::intelligence:
        return QColor(0xC2, 0x18, 0x5B);
    case ActionVerbGroup::modules:
        return QColor(0x5C, 0x64, 0x70);
    case ActionVerbGroup::flow:
        return QColor(0x8A, 0x6D, 0x1F);
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that checks enum switches can point out a group added later; until it gets a case,
    // it would show the modules grey.
    return QColor(0x5C, 0x64, 0x70);
}

QString WireLook::groupSymbol(ActionVerbGroup group)
{
    switch (group) {
    case ActionVerbGroup::navigation:
        return u"arrow.turn.down.right"_qs;
    case ActionVerbGroup::data:
        return u"tablecells"_qs;
    case ActionVerbGroup::feedback:
        return u"bubble.left"_qs;
    case ActionVerbGroup::system:
        return u"iphone"_qs;
    case ActionVerbGroup::intelligence:
        return u"sparkles"_qs;
    case ActionVerbGroup::modules:
        return u"cube"_qs;
    case ActionVerbGroup::flow:
        return u"arrow.triangle.branch"_qs;
    }
    return u"cube"_qs;
}

QString WireLook::runSymbol(StepTrace::Outcome outcome)
{
    switch (outcome) {
    case StepTrace::Outcome::ran:
        return u"checkmark"_qs;
    case StepTrace::Outcome::skipped:
        return u"arrow.turn.down.right"_qs;
    case StepTrace::Outcome::refused:
        return u"exclamationmark.octagon"_qs;
    }
    return u"checkmark"_qs;
}

QColor WireLook::runColour(StepTrace::Outcome outcome) const
{
    switch (outcome) {
    case StepTrace::Outcome::ran:
        return green;
    case StepTrace::Outcome::skipped:
        return faint;
    case StepTrace::Outcome::refused:
        return orange;
    }
    return faint;
}

QString WireLook::glyph(const QString& symbol)
{
    // Built once, on the first call. A name found here wins over the designer's own glyph:
    // "bubble.left" gives ❝ from this table, while "sparkles" is not listed and goes on to
    // Symbol::glyph().
    static const QHash<QString, QString> boardGlyphs = {
        {u"ellipsis"_qs, u"…"_qs},
        {u"plus.circle.fill"_qs, u"⊕"_qs},
        {u"exclamationmark.octagon"_qs, u"⊘"_qs},
        {u"figure.walk"_qs, u"↠"_qs},
        {u"arrow.right.to.line"_qs, u"⇥"_qs},
        {u"bubble.left"_qs, u"❝"_qs},
        {u"arrow.triangle.branch"_qs, u"⎇"_qs},
    };
    if (const auto at = boardGlyphs.constFind(symbol); at != boardGlyphs.cend()) return *at;
    return Symbol::glyph(symbol);
}

QFont WireLook::font(double size, QFont::Weight weight, bool monospaced)
{
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    // Pixel sizes are whole numbers and Qt refuses zero or less, so the size is rounded and held
    // at 1 or more: 11.5 becomes 12, and 0.3 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

} // namespace kv
