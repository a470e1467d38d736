/*
 * Supplies the drawing canvas's property rows and the note on how its table's rows become shapes.
 * The table is built on the first call and shared afterwards. The pen's colour and width are
 * prepared ahead of the list because they depend on whether the canvas can be drawn on.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KCanvas.h"

namespace kv::prow {

const QList<ObjectProperty>& canvasProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // Looks at the object on each call, so the two pen rows follow the Drawing switch as it
        // changes.
        const auto whileDrawable = [](const KelvasterObject& o) { return propertyObject<KCanvas>(o).isDrawable; };
        ObjectProperty pen = textRow<KCanvas>(u"penColor"_qs, u"Pen"_qs, &KCanvas::penColor);
        pen.offeredAlone = whileDrawable;
        ObjectProperty width =
            numberRow<KCanvas>(u"penWidth"_qs, QString(), &KCanvas::penWidth, NumberRule::atLeastOne);
        width.offeredAlone = whileDrawable;
        return QList<ObjectProperty>{
            readByScripts(boundTableRow<KCanvas>(&KCanvas::boundTable, QString(), PropertyExtra::canvasTable)),
            checkedOnItsScreen(textRow<KCanvas>(u"caption"_qs, u"Header"_qs, &KCanvas::caption)),
            readByScripts(flagRow<KCanvas>(u"keepsAspect"_qs, u"Board"_qs, u"Keep it square"_qs, &KCanvas::keepsAspect)),
            textRow<KCanvas>(u"background"_qs, u"Background"_qs, &KCanvas::background),
            flagRow<KCanvas>(u"isDrawable"_qs, u"Drawing"_qs, u"A finger draws strokes"_qs, &KCanvas::isDrawable),
            pen,
            width,
            textRow<KCanvas>(u"scaleLow"_qs, u"Scale"_qs, &KCanvas::scaleLow),
            textRow<KCanvas>(u"scaleHigh"_qs, QString(), &KCanvas::scaleHigh),
            fillRow<KCanvas>(u"Take the rest of the screen"_qs),
            readByScripts(heightRow<KCanvas>(&KCanvas::height)),
        };
    }();
    return rows;
}

// The ready-made pictures in CanvasTemplate.cpp use the same column names, kinds and 1000 unit
// board. A change to how shapes are read has to be carried through both.
QString canvasFooter()
{
    return u"Every row is a shape. Kind is rect, ellipse, line, arrow, text, image or path; X Y W H are shares of a "
           u"1000 × 1000 board; Fill and Stroke are hex colours; Tag is the name a step gets when the shape is "
           u"tapped. Draggable lets a finger move it (Row Moved). A line with From and To runs between the shapes "
           u"those tags name. Scale colours a shape's Value from low to high, hex each. Rows stack in table order."_qs;
}

} // namespace kv::prow
