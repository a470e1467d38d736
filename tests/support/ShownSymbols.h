#pragma once

// The symbol names a window shows, read from its widgets: the "systemImage" every symbol widget
// keeps (chrome buttons, symbol labels, badges, tool buttons) and the symbols of every menu row.

#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"

#include <QStringList>
#include <QWidget>

#include <string>

namespace kv::test {

// One "where: name" a line, in the order of the widget tree; hidden widgets count too.
inline QStringList shownSymbols(const QWidget& root)
{
    QStringList shown;
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        const QString name = widget->property("systemImage").toString();
        if (!name.isEmpty())
            shown << QString::fromLatin1(widget->metaObject()->className()) + u" "_qs + widget->objectName() +
                         u": "_qs + name;
        if (const auto* menu = qobject_cast<const InspectorMenu*>(widget))
            for (const auto& item : menu->items())
                for (const auto& symbol : {item.symbol, item.leadingSymbol})
                    if (!symbol.isEmpty()) shown << item.title + u": "_qs + symbol;
    }
    return shown;
}

// The lines of shownSymbols whose name has no glyph of its own, joined by new lines.
inline std::string symbolsWithoutGlyph(const QWidget& root)
{
    QStringList missing;
    for (const QString& line : shownSymbols(root))
        if (!Symbol::has(line.section(u": "_qs, -1))) missing << line;
    return missing.join(u'\n').toStdString();
}

} // namespace kv::test
