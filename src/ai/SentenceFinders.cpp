// What a step sentence names: controls of a class, text fields with a role, screens, tables,
// modules and areas, and the settings of the data steps made from them.
#include "ai/SentenceParser.h"

#include "core/authoring/SentenceText.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/TestSentenceParser.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

// Keeps the order of `objects`, on which callers that take the first match depend.
QList<KelvasterObjectPtr> ofKind(const QList<KelvasterObjectPtr>& objects, ObjectKind kind)
{
    QList<KelvasterObjectPtr> out;
    for (const auto& object : objects)
        if (object->kind() == kind) out.append(object);
    return out;
}

// A name is named by the clause when its words stand in it whole; never as a piece of another word.
bool clauseNames(const QString& clause, const QString& name)
{
    return !name.isEmpty() && SentenceText::namesWhole(SentenceText::words(clause), name);
}

// Compares names, not captions. If two objects fit, the earlier one in the list wins, wherever the
// names stand in the clause.
KelvasterObjectPtr firstNamed(const QList<KelvasterObjectPtr>& objects, const QString& clause)
{
    for (const auto& object : objects)
        if (clauseNames(clause, object->name)) return object;
    return nullptr;
}

// The cast is unchecked, so the object must have passed isTextField(). The reference points into
// the field and lasts no longer than it does.
const QString& captionOf(const KelvasterObject& field)
{
    return static_cast<const KTextField&>(field).caption;
}

// A screen without a form counts as having no text field.
bool formHasTextField(const KScreen& screen)
{
    if (!screen.scrollForm) return false;
    return std::ranges::any_of(screen.scrollForm->fields,
                               [](const KelvasterObjectPtr& field) { return isTextField(*field); });
}

} // namespace

// Asks isTextField() instead of comparing one ObjectKind as its siblings do. The finders that read
// a caption through captionOf() need a list filtered this way.
QList<KelvasterObjectPtr> textFieldObjects(const QList<KelvasterObjectPtr>& objects)
{
    QList<KelvasterObjectPtr> out;
    for (const auto& object : objects)
        if (isTextField(*object)) out.append(object);
    return out;
}

QList<KelvasterObjectPtr> labelObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::label);
}

QList<KelvasterObjectPtr> datePickerObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::datePicker);
}

QList<KelvasterObjectPtr> imageViewObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::imageView);
}

// The configure functions below cast the list they are given to KListBox without a check, so what
// they get has to be of this kind.
QList<KelvasterObjectPtr> listBoxObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::listBox);
}

QList<KelvasterObjectPtr> mapObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::map);
}

QList<KelvasterObjectPtr> cameraObjects(const QList<KelvasterObjectPtr>& objects)
{
    return ofKind(objects, ObjectKind::camera);
}

// The first entry is no language but the choice "device", the same code the translate rule falls
// back to when a clause names no language. The list is built once and the reference stays valid.
const QList<TranslationLanguage>& translationLanguages()
{
    static const QList<TranslationLanguage> languages{
        {u"device"_qs, u"The device's language"_qs},
        {u"en"_qs, u"English"_qs},
        {u"de"_qs, u"German"_qs},
        {u"fr"_qs, u"French"_qs},
        {u"es"_qs, u"Spanish"_qs},
        {u"it"_qs, u"Italian"_qs},
        {u"pt"_qs, u"Portuguese"_qs},
        {u"nl"_qs, u"Dutch"_qs},
        {u"pl"_qs, u"Polish"_qs},
        {u"tr"_qs, u"Turkish"_qs},
        {u"uk"_qs, u"Ukrainian"_qs},
        {u"ar"_qs, u"Arabic"_qs},
        {u"zh"_qs, u"Chinese"_qs},
        {u"ja"_qs, u"Japanese"_qs},
    };
    return languages;
}

namespace SentenceParser {

// Objects come in screen order, so a search over the result meets those of earlier screens first.
// The screens must not be null.
QList<KelvasterObjectPtr> allObjects(const QList<KScreenPtr>& screens)
{
    QList<KelvasterObjectPtr> out;
    for (const auto& screen : screens)
        out.append(screen->allObjects());
    return out;
}

// Name and caption are tested together for each field, so an earlier field that fits by its
// caption beats a later one that fits by its name. The list must hold text fields only.
KelvasterObjectPtr namedTextField(const QList<KelvasterObjectPtr>& formTextFields, const QString& clause)
{
    for (const auto& field : formTextFields)
        if (clauseNames(clause, field->name) || clauseNames(clause, captionOf(*field))) return field;
    return nullptr;
}

KelvasterObjectPtr namedListBox(const QList<KelvasterObjectPtr>& objects, const QString& clause)
{
    return firstNamed(listBoxObjects(objects), clause);
}

KelvasterObjectPtr namedMap(const QList<KelvasterObjectPtr>& objects, const QString& clause)
{
    return firstNamed(mapObjects(objects), clause);
}

KelvasterObjectPtr namedImageView(const QList<KelvasterObjectPtr>& objects, const QString& clause)
{
    return firstNamed(imageViewObjects(objects), clause);
}

// Name or title will do, and the first screen in project order wins.
KScreenPtr namedScreen(const KelvasterProject& project, const QString& clause)
{
    for (const auto& screen : project.screens)
        if (clauseNames(clause, screen->name) || clauseNames(clause, screen->title)) return screen;
    return nullptr;
}

// The pointer leads into the project's own table list; it must not be kept across a change to that
// list.
const DatabaseTable* namedTable(const KelvasterProject& project, const QString& clause)
{
    for (const auto& table : project.schema.tables)
        if (clauseNames(clause, table.name)) return &table;
    return nullptr;
}

// For a stored name such as a list's bound table, not for typed text: the whole name must be
// equal, capitals included. No name, or one the schema lacks, gives null. The pointer is bound to
// the project as in namedTable().
const DatabaseTable* tableNamedExactly(const std::optional<QString>& name, const KelvasterProject& project)
{
    if (!name) return nullptr;
    for (const auto& table : project.schema.tables)
        if (table.name == *name) return &table;
    return nullptr;
}

// Reads isSearch through an unchecked cast, so only text fields may be passed in.
KelvasterObjectPtr searchField(const QList<KelvasterObjectPtr>& formTextFields)
{
    for (const auto& field : formTextFields)
        if (static_cast<const KTextField&>(*field).isSearch) return field;
    return nullptr;
}

// Looks for "location" anywhere in the caption or the name, whatever the capitals: "Shop Location"
// fits. It goes by the field alone, not by the clause.
KelvasterObjectPtr locationField(const QList<KelvasterObjectPtr>& formTextFields)
{
    for (const auto& field : formTextFields)
        if (captionOf(*field).toLower().contains(u"location"_qs) ||
            field->name.toLower().contains(u"location"_qs))
            return field;
    return nullptr;
}

// Goes by the caption alone; the field's name is not looked at. "Due date" and "Start time" both
// fit.
KelvasterObjectPtr dueField(const QList<KelvasterObjectPtr>& formTextFields)
{
    for (const auto& field : formTextFields) {
        const QString caption = captionOf(*field).toLower();
        if (caption.contains(u"due"_qs) || caption.contains(u"time"_qs)) return field;
    }
    return nullptr;
}

// Picks the table with the most columns matching the form's fields. With scores 0, 2 and 2 the
// second table is taken, as a later one has to score higher to replace it.
const DatabaseTable* bestTableForForm(const QList<DatabaseTable>& tables,
                                      const QList<KelvasterObjectPtr>& formTextFields)
{
    const DatabaseTable* best = nullptr;
    // Starts below zero so that a table without a single match is still chosen; null comes back
    // only when there are no tables.
    qsizetype bestScore = -1;
    for (const auto& table : tables) {
        const qsizetype score = matchingFieldCount(table, formTextFields);
        if (score > bestScore) {
            best = &table;
            bestScore = score;
        }
    }
    return best;
}

// A lookup takes one column to search and a second for the result, so a table with a single column
// is passed over.
const DatabaseTable* firstWideTable(const QList<DatabaseTable>& tables)
{
    for (const auto& table : tables)
        if (table.columns.size() > 1) return &table;
    return nullptr;
}

// Counts fields whose caption, or name if the caption is empty, equals a column name apart from
// capitals. Fields "name" and "City" against the columns Name, City and Zip give 2. Two fields
// with the same label count twice.
qsizetype matchingFieldCount(const DatabaseTable& table, const QList<KelvasterObjectPtr>& textFields)
{
    const QStringList columns = table.columnNames();
    qsizetype count = 0;
    for (const auto& field : textFields) {
        const QString& caption = captionOf(*field);
        const QString& label = caption.isEmpty() ? field->name : caption;
        if (columns.contains(label, Qt::CaseInsensitive)) ++count;
    }
    return count;
}

// Goes by the handlers of the given screens: the callback answers true for one with a presentModal
// step that targets this screen's id.
bool isShownAsSheet(const QList<KScreenPtr>& screens, const KScreen& screen)
{
    return walkScreenHandlers(screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        return std::ranges::any_of(handler->steps, [&](const ActionRulePtr& step) {
            return step->verb == ActionVerb::presentModal && step->targetObjectID == screen.id;
        });
    });
}

// Needs "detail" in the name, not the title, and a text field on the form to be filled. The
// current screen is left out by pointer, so `current` must be the same object as in `screens`.
KScreenPtr detailScreen(const QList<KScreenPtr>& screens, const KScreenPtr& current)
{
    for (const auto& screen : screens)
        if (screen != current && screen->name.toLower().contains(u"detail"_qs) && formHasTextField(*screen))
            return screen;
    return nullptr;
}

// Like detailScreen() but without the test of the name: the first other screen with a text field.
KScreenPtr screenWithTextField(const QList<KScreenPtr>& screens, const KScreenPtr& current)
{
    for (const auto& screen : screens)
        if (screen != current && formHasTextField(*screen)) return screen;
    return nullptr;
}

KelvaModulePtr moduleNamed(const QList<KelvaModulePtr>& modules, const QString& clause)
{
    for (const auto& module : modules)
        if (clauseNames(clause, module->name)) return module;
    return nullptr;
}

std::shared_ptr<AppArea> areaNamed(const QList<std::shared_ptr<AppArea>>& areas, const QString& clause)
{
    for (const auto& area : areas)
        if (clauseNames(clause, area->name)) return area;
    return nullptr;
}

// The order of `names` decides, not that of the clause: with the columns Name and City, "filter by
// city and name" gives Name.
std::optional<QString> firstNameContained(const QStringList& names, const QString& clause)
{
    for (const QString& name : names)
        if (clauseNames(clause, name)) return name;
    return std::nullopt;
}

// Goes through the form twice: all names first, then captions. A button named Save is therefore
// found before a field that merely has the caption "Save", even if the field stands earlier.
// Captions are read for text fields, switches and buttons; other kinds are reached by name alone.
KelvasterObjectPtr controlNamed(const QString& clause, const QList<KelvasterObjectPtr>& formFields)
{
    if (auto named = firstNamed(formFields, clause)) return named;
    for (const auto& field : formFields) {
        // Each cast below is covered by the kind test in its own branch; a new kind needs its own
        // test and cast.
        if (isTextField(*field)) {
            if (clauseNames(clause, captionOf(*field))) return field;
        } else if (field->kind() == ObjectKind::switchControl) {
            // A switch is called by the words beside it, as a person reads it on the screen.
            if (clauseNames(clause, static_cast<const KSwitch&>(*field).caption)) return field;
        } else if (field->kind() == ObjectKind::button) {
            if (clauseNames(clause, static_cast<const KButton&>(*field).caption)) return field;
        }
    }
    return nullptr;
}

// Name and caption are tested together for each switch, so the first switch that fits by either
// wins.
KelvasterObjectPtr switchNamed(const QString& clause, const QList<KelvasterObjectPtr>& formFields)
{
    for (const auto& field : formFields)
        if (field->kind() == ObjectKind::switchControl) {
            const QString& caption = static_cast<const KSwitch&>(*field).caption;
            if (clauseNames(clause, field->name) || clauseNames(clause, caption)) return field;
        }
    return nullptr;
}

// Finds a second control beside one already in use: from A and B without A it gives B. A null
// `object` excludes nothing, so the first entry comes back.
KelvasterObjectPtr firstOther(const QList<KelvasterObjectPtr>& objects, const KelvasterObjectPtr& object)
{
    for (const auto& each : objects)
        if (each != object) return each;
    return nullptr;
}

// A missing field gives no reference rather than a reference without an object, so callers can
// pass on a null field unchecked.
std::optional<ValueRef> textOf(const KelvasterObjectPtr& field)
{
    if (!field) return std::nullopt;
    ValueRef ref;
    ref.objectID = field->id;
    ref.property = ValueRef::Property::text;
    return ref;
}

// A null table clears targetTable instead of leaving an earlier value in the step.
void configureTable(ActionRule& step, const DatabaseTable* table)
{
    step.targetTable = table ? std::optional(table->name) : std::nullopt;
}

// The table bound to the list goes before `table`, so the step deletes from the table whose rows
// the list shows. `table` serves when there is no list or the list is unbound; without either,
// targetTable is cleared.
void configureDelete(ActionRule& step, const KelvasterObjectPtr& listBox, const DatabaseTable* table,
                     const QString& clause)
{
    static const QStringList confirmWords{u"nachfrag"_qs, u"ask"_qs, u"fragen"_qs, u"bestätig"_qs,
                                          u"confirm"_qs};
    step.targetObjectID = listBox ? std::optional(listBox->id) : std::nullopt;
    const auto bound = listBox ? static_cast<const KListBox&>(*listBox).boundTable : std::nullopt;
    step.targetTable = bound ? bound : table ? std::optional(table->name) : std::nullopt;
    // Asking first is switched on by the clause itself, by words such as "confirm" or "nachfrag";
    // otherwise `confirms` is set to false.
    step.confirms = containsAnyWord(confirmWords, clause);
}

// Same order as configureDelete(), but the second choice is a table the clause names: a bound list
// keeps its own table even if the clause mentions another.
void configureLoad(ActionRule& step, const KelvasterObjectPtr& listBox, const KelvasterProject& project,
                   const QString& clause)
{
    step.targetObjectID = listBox ? std::optional(listBox->id) : std::nullopt;
    const auto bound = listBox ? static_cast<const KListBox&>(*listBox).boundTable : std::nullopt;
    const DatabaseTable* named = namedTable(project, clause);
    step.targetTable = bound ? bound : named ? std::optional(named->name) : std::nullopt;
}

// Overwrites all four settings, with nothing where an argument is missing. A filter by quoted text
// passes a null field, and its caller then sets stringValue itself.
void configureFilter(ActionRule& step, const KelvasterObjectPtr& listBox, const DatabaseTable* table,
                     const std::optional<QString>& column, const KelvasterObjectPtr& field)
{
    step.targetObjectID = listBox ? std::optional(listBox->id) : std::nullopt;
    step.targetTable = table ? std::optional(table->name) : std::nullopt;
    step.columnName = column;
    step.valueRef = textOf(field);
}

// Takes the columns by position: for Code and Price, columnName becomes Code and resultColumn
// Price. The text of `input` is the value looked for and `output` is the target. With one column
// there is no resultColumn, and without a table neither column is set.
void configureLookup(ActionRule& step, const KelvasterObjectPtr& output, const DatabaseTable* table,
                     const KelvasterObjectPtr& input)
{
    step.targetObjectID = output ? std::optional(output->id) : std::nullopt;
    step.targetTable = table ? std::optional(table->name) : std::nullopt;
    step.valueRef = textOf(input);
    const QStringList columns = table ? table->columnNames() : QStringList();
    step.columnName = columns.isEmpty() ? std::nullopt : std::optional(columns.first());
    step.resultColumn = columns.size() > 1 ? std::optional(columns.at(1)) : std::nullopt;
}

} // namespace SentenceParser

} // namespace kv
