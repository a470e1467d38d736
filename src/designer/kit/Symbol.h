#pragma once

// The designer names every symbol of its chrome by its system symbol name. Linux has no such
// library, so each name is drawn as a close Unicode glyph; the name itself stays on the widget
// (its "systemImage" property) for tests and the accessibility tree.

#include <QString>

namespace kv::Symbol {

// The glyph drawn for a symbol name; a plain dot for a name without one.
QString glyph(const QString& name);
// Whether the name has a glyph of its own.
bool has(const QString& name);
// The glyph the designed phone draws for a symbol: the phone's own look for the symbols of its
// chrome and controls, the designer's glyph for the rest; nothing for no name.
QString phoneGlyph(const QString& name);

} // namespace kv::Symbol
