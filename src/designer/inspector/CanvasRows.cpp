/*
 * Builds the canvas's extra inspector rows: a button that adds the shape columns its table lacks,
 * and a menu that fills the canvas from a template. The columns row appears only when a bound
 * table is found and lacks some of the required names, while the template row is always built,
 * with or without a table. Both read the project when they are built and act through the store on
 * a click, so the table name is captured by value and the store must outlive the rows.
 */
#include "designer/inspector/CanvasRows.h"

#include "core/authoring/CanvasTemplate.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/TableBoundRows.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace kv::CanvasRows {

namespace {

const QStringList& canvasRequiredColumns()
{
    static const QStringList names{u"Kind"_qs, u"X"_qs,     u"Y"_qs,      u"W"_qs,     u"H"_qs,      u"X2"_qs,
                                   u"Y2"_qs,   u"Fill"_qs, u"Stroke"_qs, u"Width"_qs, u"Radius"_qs, u"Text"_qs};
    return names;
}

QString canvasTemplateHelp(CanvasTemplate which)
{
    switch (which) {
    case CanvasTemplate::room:
        return u"Walls, a door and six tables with chairs — tables draggable, tagged T1…T6."_qs;
    case CanvasTemplate::kanban:
        return u"Three columns and four cards to drag between them; a Row Moved step reads X."_qs;
    case CanvasTemplate::whiteboard:
        return u"A titled frame to draw on — turn Drawing on and every stroke is a row."_qs;
    case CanvasTemplate::sitePlan:
        return u"A plot with a building, a crane, an access road and three zones with badges."_qs;
    }
    // Only a value outside the enumerators gets here, and it yields an empty tooltip.
    return {};
}

} // namespace

QStringList missingShapeColumns(const KelvasterProject& project, const KCanvas& canvas)
{
    const auto table = project.schema.table(canvas.boundTable);
    // No table gives an empty list, the same answer as a complete table, so columnsRow() shows
    // nothing in either case and dereferences the binding only after a table was found.
    if (!table) return {};
    return TableBoundRows::missingColumns(canvasRequiredColumns(), table->columnNames());
}

QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& canvas, QWidget* parent)
{
    const auto& shown = static_cast<const KCanvas&>(*canvas);
    if (missingShapeColumns(*store.project(), shown).isEmpty()) return nullptr;
    const QString table = *shown.boundTable;
    return TableBoundRows::addColumnsRow(u"Add the shape columns"_qs,
                                         [&store, table] { store.addShapeColumns(table); }, parent);
}

QWidget* templateRow(ProjectStore& store, const KelvasterObjectPtr& canvas, QWidget* parent)
{
    const auto& shown = static_cast<const KCanvas&>(*canvas);
    const auto table = store.project()->schema.table(shown.boundTable);
    auto* button = new QToolButton;
    button->setObjectName(u"canvasTemplate"_qs);
    button->setAutoRaise(true);
    // The button has no action of its own, so a plain click opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFont(Theme::font(Theme::Font::note));
    button->setText(Symbol::glyph(u"square.grid.3x3.topleft.filled"_qs) + u" Start from a template"_qs);
    // The button's text holds only the drawn glyph, so the symbol's name is kept beside it as a
    // property.
    button->setProperty("systemImage", u"square.grid.3x3.topleft.filled"_qs);
    // The button is made the menu's parent because setMenu() does not take ownership; without it
    // the menu would outlive the button.
    auto* menu = new QMenu(button);
    // A QMenu does not show its actions' tooltips unless told to, and the template descriptions
    // set below would stay hidden.
    menu->setToolTipsVisible(true);
    const std::weak_ptr<KelvasterObject> held = canvas;
    // Without a table the template starts one of its own.
    const QString tableName = table ? table->name : QString();
    for (const CanvasTemplate which : allCases<CanvasTemplate>()) {
        QAction* action = menu->addAction(rawText(which));
        action->setToolTip(canvasTemplateHelp(which));
        // The button is the connection's context object, so the connection ends with it. The
        // canvas is held weakly, and choosing a template after it was deleted does nothing.
        QObject::connect(action, &QAction::triggered, button, [&store, held, tableName, which] {
            if (const auto object = held.lock())
                store.fillFromTemplate(which, tableName, &static_cast<KCanvas&>(*object));
        });
    }
    button->setMenu(menu);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    return new InspectorRow(u"Template"_qs, holder, parent);
}

// The table flag is needed beside the list because the list is empty both without a table and with
// a complete one: the first gives "0|", the second "1|".
QString signature(const KelvasterProject& project, const KCanvas& canvas)
{
    return QString::number(project.schema.table(canvas.boundTable).has_value()) + u'|' +
           missingShapeColumns(project, canvas).join(u',');
}

} // namespace kv::CanvasRows
