/*
 * Builds the contacts project in memory and turns test steps into plain text for comparison. The
 * constructor fills tables, forms, handlers and screens from objects the struct's member
 * initialisers have already made; bound views can be appended to the list form afterwards. Tables
 * and views are tied by the name Kunden, so a rename must reach each use.
 */
#include "SentenceSupport.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KScrollForm.h"
#include "support/ProjectFixtures.h"

namespace kv::test {

DatabaseTable table(const QString& name, const QStringList& columns, qsizetype rows)
{
    // Two arguments pick the other overload, so this does not recurse.
    DatabaseTable made = table(name, columns);
    // With 2 columns and 12 rows, the rows run from "0", "0" to "11", "11"; 0 rows adds none.
    for (qsizetype i = 0; i < rows; ++i)
        made.sampleRows.append(QStringList(columns.size(), QString::number(i)));
    return made;
}

Contacts::Contacts()
{
    project->schema.tables = {table(u"Kunden"_qs, {u"Name"_qs, u"Ort"_qs}, 12),
                              table(u"Kundenkarten"_qs, {u"Nummer"_qs}, 0)};
    search->isSearch = true;
    name->isRequired = true;
    // The list type is spelled out because the pointers differ in type and a bare braced list
    // could not be deduced.
    for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{search, customers, add})
        list->scrollForm->append(field);
    for (const KelvasterObjectPtr& field :
         QList<KelvasterObjectPtr>{name, town, colour, notify, save, reset, total})
        form->scrollForm->append(field);

    auto opening = ActionRule::make(ActionVerb::openScreen);
    opening->targetObjectID = form->id;
    add->setHandler(EventHandler::make(ActionTrigger::tapped, {opening}));
    auto saving = ActionRule::make(ActionVerb::saveRecord);
    saving->targetTable = u"Kunden"_qs;
    save->setHandler(
        EventHandler::make(ActionTrigger::tapped, {saving, ActionRule::make(ActionVerb::goBack)}));

    project->screens = {list, form};
    project->startScreenID = list->id;
}

QList<KelvasterObjectPtr> addBoundViews(const Contacts& c)
{
    const QList<KelvasterObjectPtr> views{std::make_shared<KChart>(u"Umsatz"_qs, u"Kunden"_qs),
                                          std::make_shared<KModel>(u"Modell"_qs, u"Kunden"_qs),
                                          std::make_shared<KMap>(u"Karte"_qs, u"Kunden"_qs)};
    // The const reference fixes only the pointers, so the shared form still changes for the
    // caller.
    for (const auto& view : views)
        c.list->scrollForm->append(view);
    return views;
}

QString described(const TestStep& step)
{
    QString out = rawText(step.kind) + u'|' + step.target + u'|' + step.text;
    // Tests presence, not value: a count of 0 still adds "|0".
    if (step.count) out += u'|' + QString::number(*step.count);
    return out;
}

QStringList described(const QList<TestStep>& steps)
{
    QStringList out;
    for (const auto& step : steps)
        out.append(described(step));
    return out;
}

} // namespace kv::test
