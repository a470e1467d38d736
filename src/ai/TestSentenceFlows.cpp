// The three test clauses that stand for a small flow: a save refused without a required field,
// what is shown after saving, and a search.
#include "ai/TestSentenceClauses.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"

namespace kv::TestSentenceParser {

namespace {

using K = TestStep::Kind;

// A screen without a scroll form gives an empty list, so callers can loop without a check of their
// own. The list comes back by value; a caller that keeps an iterator into it has to hold the list
// in a local first, as refusedSave does.
QList<KelvasterObjectPtr> formFields(const KScreen& screen)
{
    return screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();
}

// Takes the first saving step in list order, or null when there is none; callers use the null as
// their "does not save" answer.
ActionRulePtr firstSave(const QList<ActionRulePtr>& steps)
{
    for (const auto& step : steps)
        if (step->verb == ActionVerb::saveRecord) return step;
    return nullptr;
}

// A step of the handler saves a record, itself or through the module it calls.
bool handlerSaves(const EventHandler& handler, const KelvasterProject& project)
{
    if (firstSave(handler.steps)) return true;
    // Modules are followed one level deep: a save that sits in a module called by another module
    // is not found here.
    for (const auto& step : handler.steps)
        if (auto module = moduleWithID(project, step->moduleID); module && firstSave(module->steps))
            return true;
    return false;
}

// The kind of the object and the event of the handler are not looked at; callers test for a button
// themselves.
bool isSaveButton(const KelvasterObject& object, const KelvasterProject& project)
{
    return std::any_of(object.handlers.begin(), object.handlers.end(),
                       [&](const EventHandlerPtr& handler) { return handlerSaves(*handler, project); });
}

// The table the button's last save writes to; a later save decides, one without a table too.
std::optional<QString> savedTable(const KelvasterObject& button, const KelvasterProject& project)
{
    std::optional<QString> table;
    for (const auto& handler : button.handlers)
        for (const auto& step : handler->steps) {
            // A save step settles the table by itself, so the module lookup below is skipped for
            // it.
            if (step->verb == ActionVerb::saveRecord) {
                table = step->targetTable;
                continue;
            }
            // A called module counts with its first save, while among the handler's own steps the
            // last one wins. A module that saves nothing leaves the table found so far untouched.
            if (auto module = moduleWithID(project, step->moduleID))
                if (auto save = firstSave(module->steps)) table = save->targetTable;
        }
    return table;
}

// The caption wins and the placeholder stands in for it. The same text is matched against the
// clause and then expected in the alert, so both uses have to go through this function.
QString labelOf(const KTextField& field)
{
    return field.caption.isEmpty() ? field.placeholder : field.caption;
}

// Loose match between a field's label and the word from the clause, so that endings do not matter.
// Only the label is lowercased here; the word has to arrive in lower case.
bool fits(const QString& label, const QString& fieldWord)
{
    // A clause that names no field accepts whichever required field comes first.
    if (fieldWord.isEmpty()) return true;
    const QString lowered = label.toLower();
    // The label gives up its last letter but keeps at least three, or all of it when shorter:
    // "Name" compares as "nam", "E-mail" as "e-mai", "Id" as "id".
    const qsizetype n = std::min<qsizetype>(lowered.size(), std::max<qsizetype>(lowered.size() - 1, 3));
    // The first test lets "namen" fit "Name". The second compares only the word's first three
    // letters, so "customer" fits "Customer name" through "cus".
    return fieldWord.startsWith(lowered.left(n)) || lowered.startsWith(fieldWord.left(3));
}

} // namespace

// Reads clauses such as "must not be saved without a name". The screen is changed only when a flow
// is found, so a clause that fails here leaves it untouched for the next rule.
std::optional<QList<TestStep>> refusedSave(const QString& clauseText, KScreenPtr& screen,
                                           const KelvasterProject& project)
{
    static const QStringList missingWords{u"ohne"_qs, u"without"_qs, u"leer"_qs, u"empty"_qs, u"blank"_qs};
    static const QStringList saveWords{u"speicher"_qs, u"gesichert"_qs, u"angelegt"_qs, u"saved"_qs,
                                       u"save"_qs,     u"stored"_qs,    u"created"_qs};
    static const QStringList refusedWords{u"nicht"_qs, u"not"_qs,   u"darf"_qs,     u"must"_qs,
                                          u"kein"_qs,  u"refus"_qs, u"abgelehnt"_qs};
    static const QStringList fieldFollows{u"ohne "_qs, u"without "_qs};
    static const QSet<QString> articles{u"a"_qs,     u"an"_qs,    u"the"_qs, u"ein"_qs, u"eine"_qs,
                                        u"einen"_qs, u"einem"_qs, u"den"_qs, u"dem"_qs, u"der"_qs,
                                        u"die"_qs,   u"das"_qs,   u"any"_qs, u"no"_qs};
    // One word from each of the three groups has to be there: something missing, a save and a
    // refusal.
    if (!containsAny(clauseText, missingWords) || !containsAny(clauseText, saveWords) ||
        !containsAny(clauseText, refusedWords))
        return std::nullopt;
    const auto rest = textAfter(clauseText, fieldFollows);
    // Articles are skipped, so "without a name" yields "name". A clause without "ohne" or
    // "without" leaves the word empty, and fits then accepts any label.
    const QString fieldWord = rest ? firstWordOutside(*rest, articles) : QString();

    for (const auto& formScreen : project.screens) {
        const auto fields = formFields(*formScreen);
        for (const auto& object : fields) {
            if (!isTextField(*object)) continue;
            const auto& field = static_cast<const KTextField&>(*object);
            if (!field.isRequired || !fits(labelOf(field), fieldWord)) continue;
            const auto button =
                std::find_if(fields.begin(), fields.end(), [&](const KelvasterObjectPtr& candidate) {
                    // Only buttons among the form's own fields are considered, whereas saveForm
                    // searches all objects of the screen and takes bar buttons too.
                    return candidate->kind() == ObjectKind::button && isSaveButton(*candidate, project);
                });
            // No saving button on this form: the search goes on with later fields and screens.
            if (button == fields.end()) continue;

            // Nothing is typed before the tap, so the required field is still empty when the save
            // is tried, and the alert is expected to carry its label.
            QList<TestStep> steps{makeStep(K::open, formScreen->name), makeStep(K::tap, (*button)->name),
                                  makeStep(K::expectAlert, QString(), labelOf(field))};
            // A refused save adds no row, so the count expected is that of the sample rows: with
            // three sample rows the step expects 3. When the table is unknown or not in the
            // schema, the alert remains the only check.
            if (const auto table = savedTable(**button, project))
                for (const auto& candidate : project.schema.tables)
                    if (candidate.name == *table) {
                        steps.append(makeStep(K::expectTableCount, candidate.name, QString(),
                                              candidate.sampleRows.size()));
                        break;
                    }
            screen = formScreen;
            return steps;
        }
    }
    return std::nullopt;
}

// A screen qualifies only with both parts: a text field in its form, preferably a required one,
// and a saving button anywhere on it. The first such screen in project order wins.
std::optional<SaveForm> saveForm(const KelvasterProject& project)
{
    for (const auto& screen : project.screens) {
        KelvasterObjectPtr field;
        for (const auto& object : formFields(*screen))
            if (isTextField(*object) && static_cast<const KTextField&>(*object).isRequired) {
                field = object;
                break;
            }
        // Second pass, reached only when no text field of the form is required.
        if (!field)
            for (const auto& object : formFields(*screen))
                if (isTextField(*object)) {
                    field = object;
                    break;
                }
        if (!field) continue;
        for (const auto& object : screen->allObjects())
            if ((object->kind() == ObjectKind::button || object->kind() == ObjectKind::barButton) &&
                isSaveButton(*object, project))
                return SaveForm{screen, field, object};
    }
    return std::nullopt;
}

std::optional<QList<TestStep>> afterSaving(const QString& clause, const QString& clauseText, const QString& head,
                                           const std::optional<QString>& quoted, KScreenPtr& screen,
                                           const KelvasterProject& project)
{
    static const QStringList afterWords{
        u"nach dem speichern"_qs, u"nach dem sichern"_qs, u"nach dem anlegen"_qs,    u"after saving"_qs,
        u"once saved"_qs,         u"after the save"_qs,   u"nachdem gespeichert"_qs, u"nach dem save"_qs};
    static const QStringList separators{
        u" steht "_qs,     u" stehen "_qs,   u" ist "_qs,       u" sind "_qs, u" zeigt "_qs,
        u" erscheint "_qs, u" gibt es "_qs,  u" is "_qs,        u" are "_qs,  u" shows "_qs,
        u" appears "_qs,   u" the list "_qs, u" die liste "_qs, u" hat "_qs,  u" has "_qs};
    static const QStringList valueFollows{u" von "_qs, u" of "_qs, u" saving "_qs};
    // The words are looked for in the head alone, so the same words inside the text that is
    // expected to show do not start this flow.
    if (!containsAny(head, afterWords)) return std::nullopt;
    const auto form = saveForm(project);
    if (!form) return std::nullopt;

    const auto separator = earliest(clauseText, separators);
    QString value;
    // A quoted text wins. Otherwise the value is sought only before the separator: in "after
    // saving Anna the list shows Anna" the part before " the list " gives "anna", which gets its
    // capital back from the clause.
    if (quoted) {
        value = *quoted;
    } else if (const auto rest =
                   textAfter(separator ? clauseText.left(separator->first) : clauseText, valueFollows)) {
        value = restoreCapitalisation(cleanValue(*rest), clause);
    }

    QList<TestStep> steps{makeStep(K::open, form->screen->name)};
    // A clause that names no value, such as "after saving the list shows Anna", gets no typing
    // step and goes straight to the button.
    if (!value.isEmpty()) steps.append(makeStep(K::type, form->field->name, value));
    steps.append(makeStep(K::tap, form->button->name));
    // Has to happen before the remaining text is read, because parseClause resolves what is shown
    // against this screen and may move it again.
    if (auto opener = openerOf(form->screen->id, project)) screen = opener;

    // A separator at the very start leaves nothing after the flow to read: reading the clause again
    // would only find the same flow.
    if (separator && separator->first > 0) {
        const QString rest = trimSpacesAndTabs(clause.mid(separator->first - 1));
        if (const auto more = parseClause(rest, screen, project)) steps.append(*more);
    }
    return steps;
}

std::optional<QList<TestStep>> search(const QString& clause, const QString& clauseText, const QString& head,
                                      const std::optional<QString>& quoted, KScreenPtr& screen,
                                      const KelvasterProject& project)
{
    static const QStringList searchWords{u"suche nach"_qs, u"suche "_qs,        u"gesucht"_qs,
                                         u"search for"_qs, u"searching for"_qs, u"search "_qs,
                                         u"searching "_qs};
    static const QStringList typingWords{u"tipp"_qs, u"type"_qs, u"schreib"_qs, u"enter"_qs};
    static const QStringList termFollows{u" nach "_qs, u" for "_qs};
    static const QStringList termEnds{u" zeigt"_qs, u" ergibt"_qs, u" liefert"_qs, u" findet"_qs,
                                      u" shows"_qs, u" gives"_qs,  u" finds"_qs,   u" returns"_qs,
                                      u" lists"_qs, u","_qs};
    static const QStringList showsWords{u"zeigt"_qs, u"shows"_qs, u"findet"_qs, u"finds"_qs};
    // A typing verb in the head rules this flow out, even when a search word stands beside it.
    if (!containsAny(head, searchWords) || containsAny(head, typingWords)) return std::nullopt;

    QString term;
    if (quoted) {
        term = *quoted;
    } else {
        // Without a quote the term has to follow " nach " or " for "; otherwise the clause is left
        // to other rules.
        const auto rest = textAfter(clauseText, termFollows);
        if (!rest) return std::nullopt;
        // The term stops at the first result verb or comma: "search for Anna shows 2 rows" leaves
        // "anna shows 2 rows", cut at " shows" to "anna". With no such ending the whole rest is
        // the term.
        const auto end = earliest(*rest, termEnds);
        term = restoreCapitalisation(cleanValue(end ? rest->left(end->first) : *rest), clause);
    }
    if (term.isEmpty()) return std::nullopt;

    // The current screen goes first, so its own search field is preferred over one on an earlier
    // screen of the project. It may be null, and it may appear twice, which only repeats a
    // fruitless look.
    QList<KScreenPtr> candidates;
    if (screen) candidates.append(screen);
    candidates.append(project.screens);
    KelvasterObjectPtr field;
    for (const auto& candidate : candidates) {
        for (const auto& object : formFields(*candidate))
            if (isTextField(*object) && static_cast<const KTextField&>(*object).isSearch) {
                field = object;
                break;
            }
        if (field) break;
    }
    if (!field) return std::nullopt;
    // The screen has to move before listToCheck is asked, so that the list is chosen for the
    // screen holding the search field.
    if (auto holder = project.screenContaining(field->id)) screen = holder;

    QList<TestStep> steps{makeStep(K::type, field->name, term)};
    const auto list = listToCheck(screen, project);
    // A number decides over a result verb: "shows 2 rows" becomes a row count of 2, not a search
    // for the term in a row. Without a list, or with neither number nor verb, the typing step
    // stands alone.
    if (const auto number = rowNumber(clauseText); number && list)
        steps.append(makeStep(K::expectRowCount, list->name, QString(), number));
    else if (list && containsAny(clauseText, showsWords))
        steps.append(makeStep(K::expectRowContains, list->name, term));
    return steps;
}

} // namespace kv::TestSentenceParser
