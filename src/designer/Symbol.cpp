/*
 * Turns dotted symbol names into short texts, so that an icon can be shown by an ordinary label.
 * One table, built at the first lookup, serves both functions: glyph gives the text or a bullet in
 * its place, and has tells whether a name is known. Since glyph answers an unknown name with
 * something visible, has is the direct way to notice a gap.
 */
#include "designer/Symbol.h"

#include <QHash>

namespace kv::Symbol {

namespace {

// The table sits in a function so that it is built when first needed. As a global it would be
// built at program start, in no fixed order against the statics of other source files. C++ runs
// the initialisation of a local static once, even when two threads arrive together, and the const
// table is only read afterwards.
const QHash<QString, QString>& symbolGlyphs()
{
    // Names match exactly, dots and case included: "doc" and "doc.richtext" are separate entries,
    // and a longer name does not fall back to a shorter one. A name must stand here once, since a
    // QHash keeps only the last value given for a key. Glyphs may repeat: "folder.badge.plus" and
    // "square.grid.2x2" both give ⊞, so a glyph cannot be turned back into its name.
    static const QHash<QString, QString> glyphs = {
        {u"arrow.uturn.backward"_qs, u"↶"_qs},
        {u"arrow.uturn.forward"_qs, u"↷"_qs},
        {u"magnifyingglass"_qs, u"⌕"_qs},
        // The wiring board's chrome: zoom, walk, step order and the board's cards.
        {u"minus.magnifyingglass"_qs, u"−"_qs},
        {u"plus.magnifyingglass"_qs, u"+"_qs},
        {u"figure.walk"_qs, u"»"_qs},
        {u"backward.end.fill"_qs, u"⇤"_qs},
        {u"arrow.up"_qs, u"↑"_qs},
        {u"arrow.down"_qs, u"↓"_qs},
        {u"arrow.right.to.line"_qs, u"⇥"_qs},
        {u"arrow.triangle.branch"_qs, u"⎇"_qs},
        {u"bubble.left"_qs, u"“"_qs},
        {u"ellipsis"_qs, u"…"_qs},
        {u"exclamationmark.octagon"_qs, u"‼"_qs},
        {u"plus.square.on.square"_qs, u"⊞"_qs},
        {u"square.on.square"_qs, u"❐"_qs},
        {u"point.3.filled.connected.trianglepath.dotted"_qs, u"⁂"_qs},
        {u"text.cursor"_qs, u"⌶"_qs},
        {u"folder"_qs, u"▭"_qs},
        {u"folder.badge.plus"_qs, u"⊞"_qs},
        {u"plus"_qs, u"+"_qs},
        {u"arrow.down.to.line"_qs, u"⤓"_qs},
        {u"square.and.arrow.up"_qs, u"⇪"_qs},
        {u"xmark"_qs, u"✕"_qs},
        {u"trash"_qs, u"⌫"_qs},
        {u"checkmark"_qs, u"✓"_qs},
        {u"checkmark.circle"_qs, u"✓"_qs},
        {u"checkmark.circle.fill"_qs, u"✔"_qs},
        {u"exclamationmark.triangle.fill"_qs, u"⚠"_qs},
        {u"circle.dashed"_qs, u"◌"_qs},
        {u"circle.fill"_qs, u"●"_qs},
        {u"key"_qs, u"⚷"_qs},
        {u"eye"_qs, u"◉"_qs},
        {u"eye.slash"_qs, u"◎"_qs},
        {u"gearshape"_qs, u"⚙"_qs},
        {u"arrow.counterclockwise"_qs, u"↺"_qs},
        {u"questionmark.bubble"_qs, u"?"_qs},
        {u"mic.fill"_qs, u"♪"_qs},
        {u"waveform"_qs, u"∿"_qs},
        {u"photo"_qs, u"▨"_qs},
        {u"arrow.up.forward.app"_qs, u"↗"_qs},
        {u"arrow.turn.down.right"_qs, u"↳"_qs},
        {u"play.fill"_qs, u"▶"_qs},
        {u"antenna.radiowaves.left.and.right"_qs, u"⌁"_qs},
        {u"iphone"_qs, u"▯"_qs},
        {u"flag.fill"_qs, u"⚑"_qs},
        {u"chevron.right"_qs, u"›"_qs},
        {u"chevron.down"_qs, u"⌄"_qs},
        {u"app.badge"_qs, u"▣"_qs},
        {u"cube"_qs, u"◇"_qs},
        {u"shippingbox"_qs, u"▦"_qs},
        {u"tablecells"_qs, u"▤"_qs},
        {u"doc.richtext"_qs, u"▥"_qs},
        {u"plus.rectangle.on.folder"_qs, u"⊕"_qs},
        {u"clock.arrow.circlepath"_qs, u"↻"_qs},
        {u"sparkles"_qs, u"✦"_qs},
        {u"doc.viewfinder"_qs, u"⊡"_qs},
        {u"square.dashed"_qs, u"⬚"_qs},
        {u"list.bullet.rectangle.portrait"_qs, u"☰"_qs},
        {u"sidebar.right"_qs, u"◨"_qs},
        {u"square.grid.2x2"_qs, u"⊞"_qs},
        {u"building.2"_qs, u"▙"_qs},
        {u"person.crop.circle"_qs, u"☺"_qs},
        {u"bolt.fill"_qs, u"⚡"_qs},
        {u"stop.fill"_qs, u"■"_qs},
        {u"text.alignleft"_qs, u"≡"_qs},
        {u"arrow.triangle.2.circlepath"_qs, u"⟳"_qs},
        {u"questionmark.circle"_qs, u"?"_qs},
        {u"star.fill"_qs, u"★"_qs},
        {u"plus.circle"_qs, u"⊕"_qs},
        {u"wrench.and.screwdriver"_qs, u"⚒"_qs},
        {u"cross.case"_qs, u"✚"_qs},
        {u"person.3"_qs, u"☻"_qs},
        {u"sparkles.rectangle.stack"_qs, u"✦"_qs},
        {u"checkmark.seal.fill"_qs, u"✔"_qs},
        {u"arrow.uturn.left"_qs, u"↶"_qs},
        {u"photo.on.rectangle"_qs, u"▨"_qs},
        {u"calendar"_qs, u"▦"_qs},
        {u"textformat"_qs, u"T"_qs},
        {u"character.cursor.ibeam"_qs, u"I"_qs},
        {u"hand.tap"_qs, u"☝"_qs},
        {u"list.bullet"_qs, u"☰"_qs},
        {u"chevron.up.chevron.down"_qs, u"⇕"_qs},
        {u"switch.2"_qs, u"◐"_qs},
        {u"calendar.badge.clock"_qs, u"◷"_qs},
        {u"chart.bar"_qs, u"▥"_qs},
        {u"slider.horizontal.3"_qs, u"☷"_qs},
        {u"square"_qs, u"□"_qs},
        // The paper editor's blocks and bands.
        {u"rectangle.topthird.inset.filled"_qs, u"▀"_qs},
        {u"rectangle.bottomthird.inset.filled"_qs, u"▄"_qs},
        {u"chevron.up"_qs, u"⌃"_qs},
        {u"envelope"_qs, u"✉"_qs},
        {u"textformat.size.larger"_qs, u"A"_qs},
        {u"text.append"_qs, u"⇥"_qs},
        {u"repeat"_qs, u"↻"_qs},
        {u"sum"_qs, u"Σ"_qs},
        {u"percent"_qs, u"%"_qs},
        {u"arrow.up.and.down"_qs, u"↕"_qs},
        {u"plus.circle.fill"_qs, u"⊕"_qs},
        {u"minus.circle"_qs, u"⊖"_qs},
        // The data window: its buttons, the import's file kinds and the grid's cells.
        {u"minus"_qs, u"−"_qs},
        {u"square.and.arrow.down"_qs, u"⇩"_qs},
        {u"rectangle.stack.badge.plus"_qs, u"⊞"_qs},
        {u"doc.on.clipboard"_qs, u"❏"_qs},
        {u"arrow.down.doc"_qs, u"⇓"_qs},
        {u"arrow.down.circle"_qs, u"⬇"_qs},
        {u"wand.and.stars"_qs, u"✧"_qs},
        {u"doc"_qs, u"▯"_qs},
        {u"checkmark.square.fill"_qs, u"☑"_qs},
        {u"curlybraces"_qs, u"{}"_qs},
        {u"cylinder.split.1x2"_qs, u"⛁"_qs},
        {u"tablecells.badge.ellipsis"_qs, u"▤"_qs},
        {u"number"_qs, u"#"_qs},
        {u"textformat.123"_qs, u"½"_qs},
        {u"eurosign"_qs, u"€"_qs},
        {u"clock"_qs, u"◴"_qs},
        {u"checkmark.square"_qs, u"☑"_qs},
        {u"tray"_qs, u"⊔"_qs},
        {u"arrow.up.circle"_qs, u"⬆"_qs},
        {u"icloud.and.arrow.up"_qs, u"☁"_qs},
    };
    // The table lasts until the program ends, so callers get a reference and no lookup copies it.
    return glyphs;
}

} // namespace

// "trash" gives ⌫, while "trash.fill" has no entry and gives the bullet. The result is text, not
// one character: "curlybraces" gives two, so a caller should not take just the first.
QString glyph(const QString& name)
{
    // No entry uses the bullet itself, so a bullet on the screen means that the name is not in the
    // table.
    return symbolGlyphs().value(name, u"•"_qs);
}

// Looks at the names only. Comparing glyph's result with an empty string would not do, as an
// unknown name does not give one.
bool has(const QString& name)
{
    return symbolGlyphs().contains(name);
}

} // namespace kv::Symbol
