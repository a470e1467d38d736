/*
 * Describes the properties a KGantt offers for editing, and the footer that explains them. Most
 * rows tie a part of a bar to a column, and all of those column menus refer to the one boundTable
 * that the first row edits. The list is built once and shared by all callers.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KGantt.h"

namespace kv::prow {

const QList<ObjectProperty>& ganttProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // Title, start and end must name a column: their menus offer no empty choice.
        const auto column = [](QString key, QString label, QString KGantt::*member, bool mayBeNone) {
            // The last argument is the title of the empty choice. Passing no title is what keeps
            // that choice out of the menus for title, start and end, while lane, progress, after,
            // colour and locked pass "None".
            return columnMenuRow<KGantt>(std::move(key), std::move(label), member, &KGantt::boundTable,
                                         mayBeNone ? std::optional<QString>(u"None"_qs) : std::nullopt);
        };
        // The wrappers nest, as on the scale row, where the result of checkedOnItsScreen is handed
        // on to readByScripts. A row without readByScripts, such as progressColumn, differs from
        // its neighbours in that mark, so a new row needs a decision on it.
        return QList<ObjectProperty>{
            readByScripts(boundTableRow<KGantt>(&KGantt::boundTable, QString())),
            readByScripts(column(u"titleColumn"_qs, u"Title"_qs, &KGantt::titleColumn, false)),
            readByScripts(column(u"startColumn"_qs, u"Start"_qs, &KGantt::startColumn, false)),
            readByScripts(column(u"endColumn"_qs, u"End"_qs, &KGantt::endColumn, false)),
            readByScripts(column(u"groupColumn"_qs, u"Lane"_qs, &KGantt::groupColumn, true)),
            column(u"progressColumn"_qs, u"Progress"_qs, &KGantt::progressColumn, true),
            column(u"afterColumn"_qs, u"After"_qs, &KGantt::afterColumn, true),
            column(u"colorColumn"_qs, u"Colour"_qs, &KGantt::colorColumn, true),
            column(u"lockedColumn"_qs, u"Locked"_qs, &KGantt::lockedColumn, true),
            readByScripts(checkedOnItsScreen(
                choiceRow<KGantt>(u"scale"_qs, u"Scale"_qs, &KGantt::scale, enumChoices<KGantt::Scale>()))),
            checkedOnItsScreen(textRow<KGantt>(u"caption"_qs, u"Header"_qs, &KGantt::caption)),
            flagRow<KGantt>(u"isDraggable"_qs, u"Bars"_qs, u"Can be dragged"_qs, &KGantt::isDraggable),
            flagRow<KGantt>(u"showsToday"_qs, u"Today"_qs, u"Show the today line"_qs, &KGantt::showsToday),
            fillRow<KGantt>(u"Take the rest of the screen"_qs),
            readByScripts(heightRow<KGantt>(&KGantt::height)),
        };
    }();
    return rows;
}

QString ganttFooter()
{
    return u"Start and End are ISO days (2026-09-14). Start = End is a milestone. Lane groups the bars; After "
           u"names the predecessor's tag or title and draws the arrow. Dragging a bar writes its dates back and "
           u"fires Row Moved."_qs;
}

} // namespace kv::prow
