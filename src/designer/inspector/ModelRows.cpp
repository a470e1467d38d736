/*
 * Adds to a model's rows the button that completes its bound table, the file import and the import
 * of a folder of parts. missingPartColumns is the common source: columnsRow shows its button only
 * while that list has entries, and signature() joins the same list, so a change in the missing
 * columns can be noticed.
 */
#include "designer/inspector/ModelRows.h"

#include "core/models/objects/KModel.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/inspector/TableBoundRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>

namespace kv::ModelRows {

// A model whose table is not found gives an empty list, just like a complete table, so in both
// cases no button is offered.
QStringList missingPartColumns(const KelvasterProject& project, const KModel& model)
{
    static const QStringList required{u"Name"_qs, u"File"_qs,     u"Shape"_qs, u"X"_qs,     u"Y"_qs,
                                      u"Z"_qs,    u"W"_qs,        u"H"_qs,     u"D"_qs,     u"Rotation"_qs,
                                      u"Size"_qs, u"Color"_qs,    u"Visible"_qs, u"Tag"_qs, u"Value"_qs};
    const auto table = project.schema.table(model.boundTable);
    if (!table) return {};
    return TableBoundRows::missingColumns(required, table->columnNames());
}

QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& model, QWidget* parent)
{
    const auto& shown = static_cast<const KModel&>(*model);
    if (missingPartColumns(*store.project(), shown).isEmpty()) return nullptr;
    // A missing column can be reported only after the bound table was found, so boundTable holds a
    // name here. The handler copies that name and does not need the model.
    const QString table = *shown.boundTable;
    return TableBoundRows::addColumnsRow(u"Add the part columns"_qs,
                                         [&store, table] { store.addPartColumns(table); }, parent);
}

void addImportButton(ProjectStore& store, const KelvasterObjectPtr& model, PropertyRow* fileRow)
{
    const std::weak_ptr<KelvasterObject> held = model;
    auto* import = new ChromeButton(u"Import…"_qs, u"square.and.arrow.down"_qs, false,
                                    [&store, held] {
                                        if (const auto object = held.lock())
                                            store.importModelFile(static_cast<KModel&>(*object));
                                    },
                                    fileRow);
    import->setObjectName(u"importModelFile"_qs);
    // The button extends the file property's own line, so the row must already be built.
    fileRow->row()->layout()->addWidget(import);
}

QWidget* partsRow(ProjectStore& store, const KelvasterObjectPtr& model, QWidget* parent)
{
    const std::weak_ptr<KelvasterObject> held = model;
    auto* button = new ChromeButton(u"Import a folder of parts…"_qs, u"shippingbox"_qs, false, [&store, held] {
        // The store receives shared ownership of the model here, whereas the single file import
        // passes a reference that the locked pointer keeps valid during the call.
        if (const auto object = held.lock()) store.choosePartsFolder(std::static_pointer_cast<KModel>(object));
    });
    button->setObjectName(u"importParts"_qs);
    button->setToolTip(u"Every .stl and .usdz under a folder becomes a row, already in its place"_qs);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    return new InspectorRow(u"Parts"_qs, holder, parent);
}

QString signature(const KelvasterProject& project, const KModel& model)
{
    // A table lacking only X and Y gives "X,Y"; once both are added the string is empty.
    return missingPartColumns(project, model).join(u',');
}

} // namespace kv::ModelRows
