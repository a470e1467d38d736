/*
 * Describes the properties a KChart offers for editing, and the footer text that explains them.
 * Both column menus are tied to boundTable, the member that the table row edits, so the three
 * belong together.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KChart.h"

namespace kv::prow {

const QList<ObjectProperty>& chartProperties()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<ObjectProperty> rows{
        checkedOnItsScreen(choiceRow<KChart>(u"style"_qs, u"Style"_qs, &KChart::style, enumChoices<KChart::Style>())),
        boundTableRow<KChart>(&KChart::boundTable, u"None"_qs),
        columnMenuRow<KChart>(u"labelColumn"_qs, u"Bars"_qs, &KChart::labelColumn, &KChart::boundTable, u"—"_qs),
        columnMenuRow<KChart>(u"valueColumn"_qs, u"Height by"_qs, &KChart::valueColumn, &KChart::boundTable,
                              KChart::countTitle()),
        checkedOnItsScreen(textRow<KChart>(u"caption"_qs, u"Caption"_qs, &KChart::caption)),
        colourRow<KChart>(u"tint"_qs, u"Colour"_qs, &KChart::tint),
        fillRow<KChart>(u"Take the rest of the screen"_qs),
        heightRow<KChart>(&KChart::height),
    };
    return rows;
}

QString chartFooter()
{
    return u"The Bars column names each bar; Height by is read as a number — €1.240 counts as 1240, a word "
           u"as 0. With Number of rows, each bar counts the rows that share its name."_qs;
}

} // namespace kv::prow
