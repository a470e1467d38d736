/*
 * Offers a fixed list of symbols from a button's menu and reports the pick through a callback. A
 * pick changes nothing on the button itself: the caller stores the name and calls setSymbolName()
 * to show it. That call does not run the callback, so showing a value cannot start another write.
 */
#include "designer/sheets/SymbolMenuField.h"

#include "designer/Symbol.h"

#include <QMenu>

namespace kv {

const QStringList& SymbolMenuField::offered()
{
    static const QStringList names = {
        u"cube"_qs, u"square"_qs, u"square.grid.2x2"_qs, u"star"_qs, u"heart"_qs, u"bolt"_qs,
        u"person"_qs, u"person.2"_qs, u"cart"_qs, u"creditcard"_qs, u"doc.text"_qs, u"folder"_qs,
        u"calendar"_qs, u"clock"_qs, u"map"_qs, u"location"_qs, u"envelope"_qs, u"phone"_qs,
        u"camera"_qs, u"photo"_qs, u"gearshape"_qs, u"house"_qs, u"list.bullet"_qs, u"tray"_qs,
        u"shippingbox"_qs, u"wrench"_qs, u"chart.bar"_qs, u"tag"_qs, u"bell"_qs, u"checkmark.circle"_qs,
    };
    return names;
}

SymbolMenuField::SymbolMenuField(std::function<void(const QString&)> write, QWidget* parent)
    : QToolButton(parent), m_write(std::move(write))
{
    setObjectName(u"symbolField"_qs);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    for (const auto& name : offered()) {
        auto* action = menu->addAction(Symbol::glyph(name) + u"  "_qs + name);
        connect(action, &QAction::triggered, this, [this, name] { choose(name); });
    }
    setMenu(menu);
}

// The name need not be among those offered; it is shown as glyph, two spaces and name all the
// same, with no menu entry for it.
void SymbolMenuField::setSymbolName(const QString& name)
{
    m_name = name;
    setText(Symbol::glyph(name) + u"  "_qs + name);
    setProperty("systemImage", name);
    setToolTip(name);
}

void SymbolMenuField::choose(const QString& name)
{
    if (m_write) m_write(name);
}

} // namespace kv
