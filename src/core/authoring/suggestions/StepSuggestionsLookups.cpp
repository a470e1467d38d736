/*
 * Reads a project's screens, form objects, event handlers, modules and tables to work out how they
 * relate, and turns some of the answers into step offers. Small filters pull objects of one kind
 * out of a form, and the larger searches combine them with text matches between field labels,
 * column names and screen names to pick a likely form, detail screen or source list. Searches run
 * from the strongest evidence to the weakest and take the first hit, so list order decides ties.
 * An empty optional, null pointer or empty list means nothing suitable was found. The functions
 * keep no state between calls and work on their arguments alone.
 */
#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

// Gatekeeper for the binding lookups: boundObjects, boundTable and screenObjectsShowing ignore the
// table of a kind that is not listed here. A new kind that shows table rows has to be added,
// because the default branch rejects it without notice.
bool lookupIsBoundClass(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::listBox:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::camera:
    case ObjectKind::map:
        return true;
    default:
        return false;
    }
}

// Whether one of the top-level steps has the verb and names the screen in the given field.
// A null id stands for no screen: then a step that names nothing matches.
bool lookupStepsName(const QList<ActionRulePtr>& steps, std::initializer_list<ActionVerb> verbs, const QUuid* id,
                     bool bySource)
{
    // The verb is tested first, so a step with another verb never counts, even if it names the
    // screen. bySource picks which of the step's two object ids is compared; the other is ignored.
    return std::ranges::any_of(steps, [&](const ActionRulePtr& step) {
        if (std::ranges::find(verbs, step->verb) == verbs.end()) return false;
        const auto& named = bySource ? step->sourceObjectID : step->targetObjectID;
        if (!id) return !named.has_value();
        return named.has_value() && *named == *id;
    });
}

// A screen without a scroll form is treated as having no fields, so the answer is false rather
// than a null access.
bool lookupHasTextField(const KScreen& screen)
{
    return !StepSuggestions::textFieldObjects(screen.scrollForm ? screen.scrollForm->fields
                                                                : QList<KelvasterObjectPtr>{})
                .isEmpty();
}

} // namespace

// Selects by dynamic cast, so a class derived from KTextField is included too. The other filters
// here compare kind() instead. Order is kept, which matters to callers that take the first match.
QList<StepSuggestions::TextFieldPtr> StepSuggestions::textFieldObjects(const QList<ObjectPtr>& objects)
{
    QList<TextFieldPtr> result;
    for (const auto& object : objects)
        if (auto field = std::dynamic_pointer_cast<KTextField>(object)) result.append(field);
    return result;
}

QList<StepSuggestions::ListBoxPtr> StepSuggestions::listBoxObjects(const QList<ObjectPtr>& objects)
{
    QList<ListBoxPtr> result;
    // The static cast has no runtime check; it relies on kind() being listBox exactly for KListBox
    // objects.
    for (const auto& object : objects)
        if (object->kind() == ObjectKind::listBox) result.append(std::static_pointer_cast<KListBox>(object));
    return result;
}

QList<StepSuggestions::ObjectPtr> StepSuggestions::labelObjects(const QList<ObjectPtr>& objects)
{
    QList<ObjectPtr> result;
    for (const auto& object : objects)
        if (object->kind() == ObjectKind::label) result.append(object);
    return result;
}

// Gives an empty list for a null screen or one without a scroll form, so callers can loop over the
// result without testing either.
QList<StepSuggestions::ObjectPtr> StepSuggestions::formFieldsOf(const ScreenPtr& screen)
{
    if (!screen || !screen->scrollForm) return {};
    return screen->scrollForm->fields;
}

QList<StepSuggestions::ObjectPtr> StepSuggestions::boundObjects(const QList<ObjectPtr>& objects)
{
    QList<ObjectPtr> result;
    for (const auto& object : objects)
        if (lookupIsBoundClass(object->kind()) && kv::boundTable(*object)) result.append(object);
    return result;
}

std::optional<QString> StepSuggestions::boundTable(const KelvasterObject& object)
{
    if (!lookupIsBoundClass(object.kind())) return std::nullopt;
    // The kv:: qualifier is required: a bare boundTable would find this member first and call
    // itself without end.
    return kv::boundTable(object);
}

QString StepSuggestions::buttonWords(const KelvasterObject& object)
{
    if (object.kind() == ObjectKind::button) return static_cast<const KButton&>(object).caption.toLower();
    if (object.kind() == ObjectKind::barButton) {
        const auto& bar = static_cast<const KBarButton&>(object);
        // The space keeps the last caption word and the icon name from running together into a
        // false word. Caption "Add" with icon "plus" gives "add plus".
        return (bar.caption + u' ' + bar.icon.value_or(QString())).toLower();
    }
    return {};
}

// Looks for a fill step whose source, not target, is the screen. With a null screen the id is
// null, and a fill step that names no source matches instead.
bool StepSuggestions::handlersFillScreen(const QList<ScreenPtr>& screens, const ScreenPtr& screen)
{
    const QUuid* id = screen ? &screen->id : nullptr;
    return walkScreenHandlers(screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        return lookupStepsName(handler->steps, {ActionVerb::fillFormFromRow}, id, true);
    });
}

// The same test as handlersFillScreen, applied to the steps of modules rather than to those of
// screen handlers.
bool StepSuggestions::modulesFillScreen(const QList<std::shared_ptr<KelvaModule>>& modules, const ScreenPtr& screen)
{
    const QUuid* id = screen ? &screen->id : nullptr;
    return std::ranges::any_of(modules, [&](const auto& module) {
        return lookupStepsName(module->steps, {ActionVerb::fillFormFromRow}, id, true);
    });
}

bool StepSuggestions::isShownAsSheet(const KelvasterProject& project, const ScreenPtr& screen)
{
    // A null screen ends here, unlike in the two fill checks; passing a null id on would match any
    // sheet step that names no target.
    if (!screen) return false;
    if (walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
            return lookupStepsName(handler->steps, {ActionVerb::presentModal}, &screen->id, false);
        }))
        return true;
    // Modules are searched after the handlers, since a module can present the screen even when no
    // handler does so directly.
    return std::ranges::any_of(project.modules, [&](const auto& module) {
        return lookupStepsName(module->steps, {ActionVerb::presentModal}, &screen->id, false);
    });
}

// Picks the table whose columns match the most field labels. The result is empty solely when there
// are no tables; with no match at all the first table is returned, so a caller that needs a real
// match must check the score itself, as newRecordScreen does.
std::optional<DatabaseTable> StepSuggestions::formTable(const QList<TextFieldPtr>& fields,
                                                        const QList<DatabaseTable>& tables)
{
    if (tables.isEmpty()) return std::nullopt;
    const auto labels = fieldLabels(fields);
    int bestIndex = 0;
    int bestScore = matchingColumnCount(tables.first(), labels);
    for (int index = 1; index < tables.size(); ++index) {
        const int score = matchingColumnCount(tables.at(index), labels);
        // Strictly greater, so a tie stays with the earlier table. Scores 1, 3, 3 choose index 1.
        if (score > bestScore) {
            bestScore = score;
            bestIndex = index;
        }
    }
    return tables.at(bestScore >= 1 ? bestIndex : 0);
}

// A signature is the verb's raw text, a bar and the option, with nothing after the bar when there
// is no option. Source and target ids are left out, so two steps that differ just in the objects
// they name have equal signatures.
QStringList StepSuggestions::stepSignatures(const QList<ActionRulePtr>& steps)
{
    QStringList result;
    for (const auto& step : steps) result.append(rawText(step->verb) + u'|' + step->option.value_or(QString()));
    return result;
}

// Removes offers with a repeated title and offers whose first step is already present. The
// existing set must hold strings in the form stepSignatures produces, or nothing will match.
QList<StepOffer> StepSuggestions::dropRepeats(const QList<StepOffer>& offers, const QSet<QString>& existing)
{
    QSet<QString> seen;
    QList<StepOffer> kept;
    for (const auto& offer : offers) {
        if (seen.contains(offer.title)) continue;
        // The title is recorded before the step check, so once an offer is dropped for an existing
        // step, a later one with the same title is dropped as well.
        seen.insert(offer.title);
        // The steps are built here just to be compared. An offer without a make function, or one
        // that builds no steps, skips the comparison and is kept.
        const auto steps = offer.make ? offer.make() : QList<ActionRulePtr>{};
        // Judges an offer by its first step alone; later steps may differ from what exists. One
        // step in gives one signature out, so first() has an element to return.
        if (!steps.isEmpty() && existing.contains(stepSignatures({steps.first()}).first())) continue;
        kept.append(offer);
    }
    return kept;
}

bool StepSuggestions::hasOfferWithPrefix(const QList<StepOffer>& offers, const QString& prefix)
{
    return std::ranges::any_of(offers, [&](const StepOffer& offer) { return offer.title.startsWith(prefix); });
}

std::optional<DatabaseTable> StepSuggestions::firstMultiColumnTable(const QList<DatabaseTable>& tables)
{
    for (const auto& table : tables)
        if (table.columnNames().size() >= 2) return table;
    return std::nullopt;
}

std::shared_ptr<KMap> StepSuggestions::firstMap(const QList<ObjectPtr>& objects)
{
    for (const auto& object : objects)
        if (object->kind() == ObjectKind::map) return std::static_pointer_cast<KMap>(object);
    return nullptr;
}

std::shared_ptr<KImageView> StepSuggestions::firstImageView(const QList<ObjectPtr>& objects)
{
    for (const auto& object : objects)
        if (object->kind() == ObjectKind::imageView) return std::static_pointer_cast<KImageView>(object);
    return nullptr;
}

StepSuggestions::TextFieldPtr StepSuggestions::firstRequiredField(const QList<TextFieldPtr>& fields)
{
    for (const auto& field : fields)
        if (field->isRequired) return field;
    return nullptr;
}

std::optional<DatabaseTable> StepSuggestions::tableNamed(const QString& name, const KelvasterProject& project)
{
    return firstTableNamed(project.schema.tables, name);
}

// The name must match exactly, including case, unlike the column matching in matchingColumnCount.
std::optional<DatabaseTable> StepSuggestions::firstTableNamed(const QList<DatabaseTable>& tables,
                                                              const QString& name)
{
    for (const auto& table : tables)
        if (table.name == name) return table;
    return std::nullopt;
}

// Finds the list a screen's record was probably picked from. A list among those passed in wins;
// otherwise the project is searched for an object whose handler opens or presents this screen, and
// the first list on that object's screen is used.
StepSuggestions::ListBoxPtr StepSuggestions::sourceList(const QList<ListBoxPtr>& listBoxes,
                                                         const KelvasterProject& project, const ScreenPtr& screen)
{
    if (!listBoxes.isEmpty()) return listBoxes.first();
    const QUuid* id = screen ? &screen->id : nullptr;
    for (const auto& each : project.screens)
        for (const auto& object : each->allObjects())
            for (const auto& handler : std::as_const(object->handlers))
                if (lookupStepsName(handler->steps, {ActionVerb::openScreen, ActionVerb::presentModal}, id, false)) {
                    // The search ends at the first screen that leads here, even if its form has no
                    // list; the result is then null and later screens are not tried.
                    const auto lists = listBoxObjects(formFieldsOf(each));
                    return lists.isEmpty() ? nullptr : lists.first();
                }
    return nullptr;
}

StepSuggestions::ScreenPtr StepSuggestions::newRecordScreen(const KelvasterProject& project, const ScreenPtr& screen)
{
    // First the form for a record of this screen's table: a screen named new or shown as a sheet
    // whose fields match that table's columns best.
    std::optional<QString> shown;
    // The first bound object on the form decides which table new records belong to; tables bound
    // further down are not considered.
    for (const auto& object : formFieldsOf(screen))
        if (const auto table = boundTable(*object)) {
            shown = table;
            break;
        }
    if (const auto table = shown ? project.schema.table(*shown) : std::nullopt)
        for (const auto& each : project.screens) {
            // Excludes the current screen by pointer identity, so the screen passed in must be the
            // same shared object that the project holds.
            if (each == screen || !lookupHasTextField(*each)) continue;
            if (!each->name.toLower().contains(u"new") && !isShownAsSheet(project, each)) continue;
            const auto fields = textFieldObjects(formFieldsOf(each));
            // At least one label has to match, because formTable falls back to the first table at
            // a score of zero and would otherwise make an unrelated form look suitable.
            if (matchingColumnCount(*table, fieldLabels(fields)) < 1) continue;
            // The form must suit this table better than the others. If its labels match one column
            // here but three in another table, it is passed over. formTable has a value whenever
            // the schema has tables, which the lookup of table above relies on.
            if (formTable(fields, project.schema.tables)->name == table->name) return each;
        }
    // Without a table, or without a form that fits it, a name containing "new" is taken as enough,
    // and after that being shown as a sheet. Both still require a text field to type into.
    for (const auto& each : project.screens)
        if (each != screen && each->name.toLower().contains(u"new") && lookupHasTextField(*each)) return each;
    for (const auto& each : project.screens)
        if (each != screen && lookupHasTextField(*each) && isShownAsSheet(project, each)) return each;
    return nullptr;
}

// Finds a table that seems to refer to the named one through a column name. For "Customers" the
// stem is "customer", so a column "idCustomer" matches by its ending and a column "customers"
// matches as a whole. The first such table in list order wins.
std::optional<DatabaseTable> StepSuggestions::childTable(const QList<DatabaseTable>& tables, const QString& name)
{
    const QString stem = name.isEmpty() ? QString() : name.left(name.size() - 1).toLower();
    const QString whole = name.toLower();
    for (const auto& table : tables) {
        // A table may have a column that resembles its own name; skipping it keeps a table from
        // being reported as its own child.
        if (table.name == name) continue;
        for (const auto& column : table.columnNames()) {
            const auto lower = column.toLower();
            if (lower.endsWith(stem) || lower == whole) return table;
        }
    }
    return std::nullopt;
}

QList<DatabaseTable> StepSuggestions::outsideTables(const QList<DatabaseTable>& tables)
{
    QList<DatabaseTable> result;
    for (const auto& table : tables)
        if (table.source.kind != TableSource::Kind::local) result.append(table);
    return result;
}

QList<StepSuggestions::ObjectPtr> StepSuggestions::screenObjectsShowing(const KScreen& screen,
                                                                        const QList<DatabaseTable>& tables)
{
    QList<ObjectPtr> result;
    if (!screen.scrollForm) return result;
    for (const auto& object : screen.scrollForm->fields) {
        if (!lookupIsBoundClass(object->kind())) continue;
        // An object counts when its bound name equals the name of one of the given tables, case
        // included. Objects without a binding are left out.
        const auto bound = kv::boundTable(*object);
        if (bound && std::ranges::any_of(tables, [&](const DatabaseTable& t) { return t.name == *bound; }))
            result.append(object);
    }
    return result;
}

QList<StepSuggestions::ObjectPtr> StepSuggestions::objectsShowingOutsideTables(const QList<ScreenPtr>& screens,
                                                                               const QList<DatabaseTable>& tables)
{
    QList<ObjectPtr> result;
    for (const auto& screen : screens) result.append(screenObjectsShowing(*screen, tables));
    return result;
}

QList<StepSuggestions::ObjectPtr> StepSuggestions::allFormFields(const QList<ScreenPtr>& screens)
{
    QList<ObjectPtr> result;
    for (const auto& screen : screens) result.append(formFieldsOf(screen));
    return result;
}

// Falls back to the object's name when a field has no caption, so the result has one entry per
// field, in the same order.
QStringList StepSuggestions::fieldLabels(const QList<TextFieldPtr>& fields)
{
    QStringList result;
    for (const auto& field : fields) result.append(field->caption.isEmpty() ? field->name : field->caption);
    return result;
}

QString StepSuggestions::theTextOf(const KelvasterObject& object)
{
    return QStringLiteral("the text of ") + object.name;
}

// Matches parts of words in the caption, name or placeholder, ignoring case: a caption "E-Mail" is
// lowered to "e-mail" and contains "mail".
bool StepSuggestions::isContactField(const KTextField& field)
{
    const auto words = (field.caption + field.name + field.placeholder).toLower();
    return containsAnyWord({QStringLiteral("phone"), QStringLiteral("tel"), QStringLiteral("mail"), QStringLiteral("web"), QStringLiteral("url")}, words);
}

StepSuggestions::TextFieldPtr StepSuggestions::firstContactField(const QList<TextFieldPtr>& fields)
{
    for (const auto& field : fields)
        if (isContactField(*field)) return field;
    return nullptr;
}

// Recognises offers by how their titles begin, so rewording a title changes the answer. "Save"
// counts within the data group alone, while "Write" counts in any group.
bool StepSuggestions::hasSaveOffer(const QList<StepOffer>& offers)
{
    return std::ranges::any_of(offers, [](const StepOffer& offer) {
        return (offer.group == ActionVerbGroup::data && offer.title.startsWith(u"Save"))
               || offer.title.startsWith(u"Write");
    });
}

bool StepSuggestions::hasCloseOffer(const QList<StepOffer>& offers)
{
    return std::ranges::any_of(offers, [](const StepOffer& offer) {
        return offer.title.startsWith(u"Close") || offer.title.startsWith(u"Go back")
               || offer.title.contains(u"and close") || offer.title.contains(u"and go back");
    });
}

// Plain case-sensitive substring search; callers lower the text and pass lowercase words.
bool StepSuggestions::containsAnyWord(const QStringList& words, const QString& text)
{
    return std::ranges::any_of(words, [&](const QString& word) { return text.contains(word); });
}

// Counts texts that equal some column name, ignoring case. Columns "Name" and "Email" with texts
// "name", "NAME" and "Phone" give 2, since each text is counted even when two hit the same column.
int StepSuggestions::matchingColumnCount(const DatabaseTable& table, const QStringList& texts)
{
    const auto columns = table.columnNames();
    int count = 0;
    for (const auto& text : texts)
        if (std::ranges::any_of(columns, [&](const QString& c) { return c.compare(text, Qt::CaseInsensitive) == 0; }))
            ++count;
    return count;
}

bool StepSuggestions::fillsTable(const KScreen& screen, const KelvasterProject& project, const QString& tableName)
{
    const auto fields = textFieldObjects(screen.scrollForm ? screen.scrollForm->fields : QList<ObjectPtr>{});
    if (fields.isEmpty()) return false;
    const auto table = tableNamed(tableName, project);
    if (!table) return false;
    QStringList captions;
    // Captions alone are compared here, without the fallback to the object name that fieldLabels
    // applies.
    for (const auto& field : fields) captions.append(field->caption);
    // Screens with "new" in their name are refused even when the columns match, which keeps entry
    // forms apart from screens that show an existing record.
    return matchingColumnCount(*table, captions) >= 1 && !screen.name.toLower().contains(u"new");
}

// Chooses the screen to open for a tapped row in three passes: one whose fields fit the table,
// then one with "detail" in its name, then one with a text field and no "new" in its name. Each
// pass covers all candidates before the next begins, so a weak match early in the list cannot beat
// a strong one further on.
StepSuggestions::ScreenPtr StepSuggestions::detailScreen(const std::optional<QString>& tableName,
                                                         const KelvasterProject& project, const ScreenPtr& screen)
{
    QList<ScreenPtr> candidates;
    for (const auto& each : project.screens) {
        if (each == screen) continue;
        const auto fields = formFieldsOf(each);
        // Labels qualify a screen too, so one that merely displays a record can still be found by
        // its name in the second pass.
        if (!textFieldObjects(fields).isEmpty() || !labelObjects(fields).isEmpty()) candidates.append(each);
    }
    if (tableName)
        for (const auto& each : candidates)
            if (fillsTable(*each, project, *tableName)) return each;
    for (const auto& each : candidates)
        if (each->name.toLower().contains(u"detail")) return each;
    for (const auto& each : candidates)
        if (lookupHasTextField(*each) && !each->name.toLower().contains(u"new")) return each;
    return nullptr;
}

// Gives no offer when there is no detail screen or no tapped object. A missing table name does not
// prevent it; the explanation then says "a table".
std::optional<StepOffer> StepSuggestions::detailOffer(const ObjectPtr& tapped, const std::optional<QString>& tableName,
                                                      const KelvasterProject& project, const ScreenPtr& screen)
{
    const auto detail = detailScreen(tableName, project, screen);
    if (!detail || !tapped) return std::nullopt;
    return StepOffer::build(QStringLiteral("Open ") + detail->name + QStringLiteral(" with the tapped row"),
                            tapped->name + QStringLiteral(" is bound to ") + tableName.value_or(QStringLiteral("a table")) + QStringLiteral("; ")
                                + detail->name + QStringLiteral(" has fields to fill"),
                            QStringLiteral("arrow.right.doc.on.clipboard"), ActionVerbGroup::navigation,
                            [tapped, detail] { return StepBuilders::openDetail(tapped, detail); });
}

StepOffer StepSuggestions::writeBackOffer(const DatabaseTable& table, bool isSheet)
{
    return StepOffer::build(QStringLiteral("Write the fields back into the selected record in ") + table.name + QStringLiteral(", then go back"),
                            QStringLiteral("This screen was filled from a row; the change goes into that row"),
                            QStringLiteral("square.and.arrow.down"), ActionVerbGroup::data,
                            [table, isSheet] { return StepBuilders::writeBack(table, isSheet); });
}

StepOffer StepSuggestions::deleteRecordOffer(const ListBoxPtr& list, const QString& table,
                                             const QList<ListBoxPtr>& listBoxes, bool isSheet)
{
    // The title mentions going back just when listBoxes is empty. The same list is handed to the
    // step builder together with the sheet flag.
    return StepOffer::build(QStringLiteral("Delete the selected record from ") + table + QStringLiteral(", asking first")
                                + (listBoxes.isEmpty() ? QStringLiteral(", then go back") : QString()),
                            QString(), QStringLiteral("trash"), ActionVerbGroup::data, [list, table, listBoxes, isSheet] {
                                return StepBuilders::deleteRecord(list, table, listBoxes, isSheet);
                            });
}

} // namespace kv
