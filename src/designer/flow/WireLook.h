#pragma once

// The wiring board's colours and marks: the designer colours it is drawn with (light or dark),
// the tint and symbol of each verb group, the run marks of a tried step and the glyphs of the
// symbols it draws. The board's cards and the flow inspector show steps by these.

#include "core/models/behaviour/ActionVerbGroup.h"
#include "preview/StepTrace.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace kv {

struct WireLook
{
    QColor ground;
    QColor panel;
    QColor card;
    QColor hairline;
    QColor ink;
    QColor inkSecondary;
    QColor faint;
    QColor accent;
    QColor green;
    QColor orange;

    static WireLook of(const QWidget* widget);
    static WireLook forAppearance(bool dark);

    // The value cables', value ports' and module inputs' green.
    static QColor valueColour() { return QColor(0x1C, 0x7C, 0x4A); }
    static QColor groupTint(ActionVerbGroup group);
    static QString groupSymbol(ActionVerbGroup group);
    static QString runSymbol(StepTrace::Outcome outcome);
    QColor runColour(StepTrace::Outcome outcome) const;

    // The glyph drawn for a symbol name (the board's own symbols first, then the designer's).
    static QString glyph(const QString& symbol);
    // The system font at a size in board points; monospaced when asked.
    static QFont font(double size, QFont::Weight weight = QFont::Normal, bool monospaced = false);
};

} // namespace kv
