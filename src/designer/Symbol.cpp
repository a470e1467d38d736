#include "designer/Symbol.h"

#include <QHash>

namespace kv::Symbol {

QString glyph(const QString& name)
{
    static const QHash<QString, QString> glyphs = {
        {u"arrow.uturn.backward"_qs, u"↶"_qs},
        {u"arrow.uturn.forward"_qs, u"↷"_qs},
        {u"magnifyingglass"_qs, u"⌕"_qs},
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
    };
    return glyphs.value(name, u"•"_qs);
}

} // namespace kv::Symbol
