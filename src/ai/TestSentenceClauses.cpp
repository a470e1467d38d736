// The rule chain that reads one test clause into steps.
#include "ai/TestSentenceClauses.h"

#include "ai/SentenceParser.h"
#include "core/models/objects/KListBox.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::TestSentenceParser {

namespace {

using K = TestStep::Kind;

const QStringList negationWords{u"kein"_qs,  u"keine"_qs,  u"nicht"_qs,   u"nirgends"_qs, u"ohne"_qs,
                                u"not "_qs,  u"no "_qs,    u"none"_qs,    u"never"_qs,    u"without"_qs,
                                u"isn't"_qs, u"aren't"_qs, u"doesn't"_qs, u"gone"_qs};
const QStringList backWords{u"zurück"_qs, u"go back"_qs, u" back "_qs, u"return"_qs};
const QStringList resetWords{u"zurücksetz"_qs, u"reset"_qs};
const QStringList shortAlertWords{u"meldung"_qs, u"alert"_qs};
const QStringList confirmWords{u"bestätig"_qs, u"confirm"_qs, u"answer yes"_qs,
                               u"say yes"_qs,  u"sage ja"_qs, u"mit ja"_qs};
const QStringList tapWords{u"tipp"_qs,
                           u"drück"_qs,
                           u"klick"_qs,
                           u"tap"_qs,
                           u"press"_qs,
                           u"click"_qs,
                           u" hit "_qs,
                           u"touch"_qs,
                           u"betätig"_qs,
                           u"wähle den knopf"_qs,
                           u"choose the button"_qs};
const QStringList dismissWords{u"schließ"_qs,    u"close"_qs,   u"dismiss"_qs, u"blatt weg"_qs,
                               u"sheet away"_qs, u"abbrech"_qs, u"cancel"_qs};
const QStringList staysWords{u" ist "_qs, u" is "_qs, u"bleibt"_qs, u"stays"_qs, u"remains"_qs};
const QStringList typeWords{u"schreib"_qs, u"gib "_qs,     u"geb "_qs,    u"trag"_qs,
                            u"eingeb"_qs,  u"eintrag"_qs,  u"eintipp"_qs, u"type"_qs,
                            u"enter"_qs,   u"fill"_qs,     u" put "_qs,   u"write"_qs,
                            u"input"_qs,   u"tippe \""_qs, u"tippe "_qs,  u"keyed"_qs};
const QStringList toggleWords{u"schalt"_qs,     u"stell"_qs,  u"turn"_qs,    u"switch"_qs, u"aktivier"_qs,
                              u"deaktivier"_qs, u"enable"_qs, u"disable"_qs, u" set "_qs};
const QStringList toggleIsWords{u" ist "_qs,  u" is "_qs,   u" are "_qs,
                                u" sind "_qs, u"bleibt"_qs, u"stays"_qs};
const QStringList offWords{u" aus"_qs, u" off"_qs, u"deaktivier"_qs, u"disable"_qs};
const QStringList pickWords{u"wähl"_qs, u"pick"_qs,  u"choose"_qs, u"select"_qs,
                            u"nimm"_qs, u"nehme"_qs, u"markier"_qs};
const QStringList pickPlaceWords{u" in "_qs,   u" im "_qs, u" bei "_qs, u" unter "_qs,
                                 u" from "_qs, u" of "_qs, u" aus "_qs};
const QStringList selectPlaceWords{u" in "_qs, u" im "_qs,     u" aus "_qs,   u" from "_qs,
                                   u" of "_qs, u" in der "_qs, u" in the "_qs};
const QStringList chooseWords{u"wähle"_qs,  u"wähl"_qs, u"pick"_qs,  u"choose"_qs,
                              u"select"_qs, u"nimm"_qs, u"nehme"_qs, u"ich"_qs};
const QStringList openWords{u"öffn"_qs,          u"open"_qs,           u"gehe zu"_qs,
                            u"geh zu"_qs,        u"go to"_qs,          u"goto"_qs,
                            u"start"_qs,         u"begin"_qs,          u"bin auf"_qs,
                            u"bin im"_qs,        u"am on"_qs,          u"i'm on"_qs,
                            u"on the screen"_qs, u"auf dem screen"_qs, u"auf dem bildschirm"_qs,
                            u" auf "_qs,         u" on "_qs,           u" im "_qs,
                            u" in "_qs};
const QStringList shownWords{u" ist "_qs, u" is "_qs,  u" are "_qs,     u" sind "_qs, u"steht"_qs,
                             u"zeigt"_qs, u"shows"_qs, u"erscheint"_qs, u"appears"_qs};
const QStringList goToWords{u"gehe zu"_qs, u"geh zu"_qs,    u"go to"_qs, u"öffne"_qs, u"open"_qs,
                            u"wechsl"_qs,  u"switch to"_qs, u"tipp"_qs,  u"tap"_qs};
const QStringList longAlertWords{u"meldung"_qs, u"hinweis"_qs, u"alert"_qs,   u"message"_qs, u"fehler"_qs,
                                 u"warnung"_qs, u"error"_qs,   u"warning"_qs, u"dialog"_qs,  u"popup"_qs};
const QStringList mentionWords{u"nennt"_qs,    u"enthält"_qs, u"erwähnt"_qs, u"sagt"_qs,
                               u"lautet"_qs,   u"zeigt"_qs,   u"says"_qs,    u"mentions"_qs,
                               u"contains"_qs, u"reads"_qs,   u"shows"_qs,   u"names"_qs,
                               u"with"_qs,     u"about"_qs,   u" mit "_qs,   u"über"_qs};
const QSet<QString> alertFillerWords{
    u"die"_qs,    u"der"_qs,     u"das"_qs,     u"the"_qs,     u"a"_qs,       u"an"_qs,
    u"eine"_qs,   u"meldung"_qs, u"hinweis"_qs, u"alert"_qs,   u"message"_qs, u"nachricht"_qs,
    u"fehler"_qs, u"warnung"_qs, u"error"_qs,   u"warning"_qs, u"dialog"_qs,  u"popup"_qs};
const QStringList visibilityWords{u"sichtbar"_qs,     u"versteckt"_qs, u"ausgeblendet"_qs, u"unsichtbar"_qs,
                                  u"verschwunden"_qs, u"visible"_qs,   u"hidden"_qs,       u"invisible"_qs,
                                  u"shown"_qs,        u"gone"_qs,      u"zu sehen"_qs,     u"disappear"_qs,
                                  u"deaktiviert"_qs,  u"gesperrt"_qs,  u"ausgegraut"_qs,   u"inaktiv"_qs,
                                  u"disabled"_qs,     u"greyed"_qs,    u"grayed"_qs,       u"inactive"_qs,
                                  u"enabled"_qs,      u"aktiv"_qs,     u"tappable"_qs,     u"anklickbar"_qs};
const QStringList disabledWords{u"deaktiviert"_qs, u"gesperrt"_qs,   u"ausgegraut"_qs, u"inaktiv"_qs,
                                u"disabled"_qs,    u"greyed"_qs,     u"grayed"_qs,     u"inactive"_qs,
                                u"not enabled"_qs, u"nicht aktiv"_qs};
const QStringList enabledWords{u"enabled"_qs, u"aktiv"_qs, u"tappable"_qs, u"anklickbar"_qs};
const QStringList hiddenWords{u"versteckt"_qs, u"ausgeblendet"_qs, u"unsichtbar"_qs, u"verschwunden"_qs,
                              u"hidden"_qs,    u"invisible"_qs,    u"gone"_qs,       u"disappear"_qs};
const QStringList screenWords{
    u"offen"_qs,       u"open"_qs,    u"zu sehen"_qs,   u"sehen wir"_qs,  u"are on"_qs,    u"am on"_qs,
    u"is shown"_qs,    u"bin auf"_qs, u"sind auf"_qs,   u"is up"_qs,      u"erscheint"_qs, u"appears"_qs,
    u"öffnet sich"_qs, u"opens"_qs,   u"screen"_qs,     u"bildschirm"_qs, u"seite"_qs,     u"page"_qs,
    u"landet"_qs,      u"land on"_qs, u"zurück auf"_qs, u"back on"_qs};
const QStringList contentWords{u"zeigt"_qs, u"shows"_qs, u"steht"_qs, u"enthält"_qs, u"contains"_qs,
                               u"holds"_qs, u" hat "_qs, u" has "_qs, u"zeile"_qs,   u"row"_qs,
                               u"leer"_qs,  u"empty"_qs, u"liest"_qs, u"reads"_qs,   u"lautet"_qs};
const QStringList rowWords{u"zeile"_qs,   u"eintr"_qs,  u"reihe"_qs,     u"row"_qs,        u"entr"_qs,
                           u"item"_qs,    u"record"_qs, u"datensatz"_qs, u"datensätze"_qs, u"kontakt"_qs,
                           u"contact"_qs, u"lines"_qs,  u"ergebnis"_qs,  u"result"_qs,     u"treffer"_qs,
                           u"hit"_qs,     u"match"_qs};
const QStringList emptyWords{u"leer"_qs, u"empty"_qs, u"nichts"_qs, u"blank"_qs, u"nothing"_qs};
const QStringList countWords{u" hat "_qs, u" has "_qs, u"genau"_qs,   u"exactly"_qs,
                             u"sind "_qs, u"are "_qs,  u"gibt es"_qs, u"there are"_qs};
const QStringList showsWords{u" zeigt "_qs,  u" liest "_qs,    u" lautet "_qs,  u" sagt "_qs,  u" steht "_qs,
                             u" ist "_qs,    u" reads "_qs,    u" says "_qs,    u" shows "_qs, u" is "_qs,
                             u" equals "_qs, u" contains "_qs, u" enthält "_qs, u" holds "_qs};

const QStringList containsWords{u" contains "_qs, u" enthält "_qs, u" includes "_qs, u" mentions "_qs,
                                u" erwähnt "_qs,  u" holds "_qs};

bool isTextField(ObjectKind kind)
{
    return kind == ObjectKind::textField || kind == ObjectKind::textArea;
}

// Everything a rule looks at in one clause.
struct Clause
{
    QString written; // as the splitter gave it
    QString text;    // lowercased, straight quotes, a space at each end
    std::optional<QString> quoted;
    bool negated = false;
};

// A value cut from the clause text, cleaned and as the person wrote it.
QString writtenValue(const QString& fragment, const Clause& clause)
{
    return restoreCapitalisation(cleanValue(fragment), clause.written);
}

// The list box of the screen when it has exactly one.
KelvasterObjectPtr onlyList(const KScreenPtr& screen)
{
    if (!screen || !screen->scrollForm) return nullptr;
    KelvasterObjectPtr found;
    for (const auto& field : screen->scrollForm->fields) {
        if (field->kind() != ObjectKind::listBox) continue;
        if (found) return nullptr;
        found = field;
    }
    return found;
}

QList<TestStep> tap(const KelvasterObjectPtr& control, const Clause& clause, KScreenPtr& screen,
                    const KelvasterProject& project)
{
    std::optional<qint64> count;
    if (control->kind() == ObjectKind::listBox) count = rowNumber(clause.text).value_or(1);
    screenAfterTap(*control, screen, project, screen);
    return {makeStep(K::tap, control->name, QString(), count)};
}

std::optional<QList<TestStep>> pickOrSelect(const KelvasterObjectPtr& control, const Clause& clause)
{
    if (control->kind() == ObjectKind::picker) {
        std::optional<QString> value = clause.quoted;
        if (!value) value = choiceText(clause.text, pickPlaceWords, chooseWords);
        if (!value || value->isEmpty()) return std::nullopt;
        return QList<TestStep>{
            makeStep(K::pick, control->name, restoreCapitalisation(*value, clause.written))};
    }
    if (const auto number = rowNumber(clause.text))
        return QList<TestStep>{makeStep(K::selectRow, control->name, QString(), number)};
    if (clause.quoted) return QList<TestStep>{makeStep(K::selectRow, control->name, *clause.quoted)};
    const auto value = choiceText(clause.text, selectPlaceWords, chooseWords);
    if (!value || value->isEmpty()) return std::nullopt;
    return QList<TestStep>{
        makeStep(K::selectRow, control->name, restoreCapitalisation(*value, clause.written))};
}

TestStep alert(const Clause& clause)
{
    if (clause.negated) return makeStep(K::expectNoAlert);
    QString text;
    if (clause.quoted)
        text = *clause.quoted;
    else if (const auto rest = textAfter(clause.text, mentionWords))
        text = writtenValue(*rest, clause);
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    while (!words.isEmpty() && alertFillerWords.contains(words.first().toLower()))
        words.removeFirst();
    return makeStep(K::expectAlert, QString(), cleanValue(words.join(u' ')));
}

TestStep visibility(const KelvasterObjectPtr& control, const Clause& clause)
{
    K kind;
    if (containsAny(clause.text, disabledWords))
        kind = K::expectDisabled;
    else if (containsAny(clause.text, enabledWords))
        kind = clause.negated ? K::expectDisabled : K::expectEnabled;
    else
        kind = containsAny(clause.text, hiddenWords) || clause.negated ? K::expectHidden : K::expectVisible;
    return makeStep(kind, control->name);
}

std::optional<QList<TestStep>> check(const Clause& clause, const KScreenPtr& screen,
                                     const KelvasterProject& project)
{
    const bool speaksOfRows = containsAny(clause.text, rowWords);
    const auto subject = findSubject(clause.written, screen, project);
    if (!subject) return std::nullopt;
    const bool tableSubject = subject->table && !subject->control;
    const QString target = subject->control ? subject->control->name
                           : subject->table ? subject->table->name
                                            : QString();
    const ObjectKind kind = subject->control ? subject->control->kind() : ObjectKind::app;

    if (containsAny(clause.text, emptyWords) && !clause.text.contains(u"nicht leer"_qs) &&
        !clause.text.contains(u"not empty"_qs)) {
        if (subject->control &&
            (isTextField(kind) || kind == ObjectKind::label || kind == ObjectKind::picker))
            return QList<TestStep>{makeStep(K::expectEmpty, target)};
        return QList<TestStep>{
            makeStep(tableSubject ? K::expectTableCount : K::expectRowCount, target, QString(), 0)};
    }

    if (const auto number = rowNumber(clause.text);
        number && (speaksOfRows || containsAny(clause.text, countWords)))
        return QList<TestStep>{
            makeStep(tableSubject ? K::expectTableCount : K::expectRowCount, target, QString(), number)};

    if (subject->control && (isTextField(kind) || kind == ObjectKind::switchControl ||
                             kind == ObjectKind::label || kind == ObjectKind::picker)) {
        std::optional<QString> expected = clause.quoted;
        if (!expected)
            if (const auto rest = textAfter(clause.text, showsWords)) expected = writtenValue(*rest, clause);
        if (expected) {
            // "Shows" is the whole text; "contains" a part of it.
            const bool part = containsAny(clause.text, containsWords);
            const QString text = cleanValue(*expected);
            if (!text.isEmpty())
                return QList<TestStep>{makeStep(part ? K::expectTextContains : K::expectText, target, text)};
        }
    }

    QString rowText;
    if (clause.quoted) {
        rowText = *clause.quoted;
    } else {
        const auto shown = expectedShownText(clause.text, subject->words);
        if (!shown) return std::nullopt;
        // The text before a place phrase still holds the clause text's leading space, which the
        // clause itself does not: trimmed, it is found there and keeps the person's capitals.
        rowText = restoreCapitalisation(shown->trimmed(), clause.written);
    }
    rowText = cleanValue(rowText);
    if (rowText.isEmpty()) return std::nullopt;
    const K rowKind = tableSubject     ? K::expectTableContains
                      : clause.negated ? K::expectRowMissing
                                       : K::expectRowContains;
    return QList<TestStep>{makeStep(rowKind, target, rowText)};
}

} // namespace

Reading parse(const QString& sentence, const KelvasterProject& project)
{
    KScreenPtr screen = project.screen(project.startScreenID);
    if (!screen && !project.screens.isEmpty()) screen = project.screens.first();
    Reading reading;
    for (const QString& clause : SentenceParser::clauses(sentence)) {
        if (auto steps = parseClause(clause, screen, project))
            reading.steps.append(*steps);
        else
            reading.unclear.append(clause);
    }
    return reading;
}

std::optional<QList<TestStep>> parseClause(const QString& written, KScreenPtr& screen,
                                           const KelvasterProject& project)
{
    Clause clause;
    clause.written = written;
    QString lowered = written.toLower();
    lowered.replace(u'\u201e', u'"').replace(u'\u201c', u'"').replace(u'\u201d', u'"');
    clause.text = u' ' + lowered + u' ';
    clause.quoted = SentenceParser::quotedText(written);
    clause.negated = containsAny(clause.text, negationWords);
    const QString& t = clause.text;

    if (auto steps = refusedSave(t, screen, project)) return steps;
    if (auto steps = afterSaving(written, t, clause.quoted, screen, project)) return steps;
    if (auto steps = search(written, t, clause.quoted, screen, project)) return steps;

    if (containsAny(t, backWords) && !containsAny(t, resetWords) && !containsAny(t, shortAlertWords))
        return QList<TestStep>{makeStep(K::back)};
    if (containsAny(t, confirmWords)) return QList<TestStep>{makeStep(K::confirm)};
    if (!containsAny(t, tapWords) && containsAny(t, dismissWords) && !containsAny(t, staysWords))
        return QList<TestStep>{makeStep(K::dismiss)};

    if (containsAny(t, typeWords))
        if (const auto typing = typeTarget(written, clause.quoted)) {
            const auto field =
                findControl(typing->fieldWords, screen, project, false, Preference::typePreferred);
            if (field && isTextField(field->object->kind()))
                return QList<TestStep>{makeStep(K::type, field->object->name, typing->value)};
        }

    if (containsAny(t, toggleWords) && !containsAny(t, toggleIsWords)) {
        const auto found = findControl(written, screen, project, false, Preference::switchPreferred);
        if (found && found->object->kind() == ObjectKind::switchControl)
            return QList<TestStep>{
                makeStep(K::toggle, found->object->name, containsAny(t, offWords) ? u"off"_qs : u"on"_qs)};
    }

    if (containsAny(t, pickWords) && !t.contains(u" ist "_qs) && !t.contains(u" is "_qs)) {
        const auto found = findControl(written, screen, project, false, Preference::choicePreferred);
        if (found &&
            (found->object->kind() == ObjectKind::picker || found->object->kind() == ObjectKind::listBox))
            if (auto steps = pickOrSelect(found->object, clause)) return steps;
    }

    if (containsAny(t, tapWords)) {
        if (const auto found = findControl(written, screen, project, false, Preference::tapPreferred))
            return tap(found->object, clause, screen, project);
        // "Tap row 2 in the list": the one list of the screen on show.
        if (rowNumber(t) && containsAny(t, rowWords))
            if (const auto list = onlyList(screen)) return tap(list, clause, screen, project);
    }

    // A quoted text is the app's own words (an alert's, a row's), never a screen the person names.
    const QString unquoted = SentenceParser::withoutQuotedText(written);
    if (containsAny(t, openWords) && !containsAny(t, shownWords))
        if (auto named = findScreen(unquoted, project)) {
            screen = named;
            return QList<TestStep>{makeStep(K::open, named->name)};
        }

    if (containsAny(t, goToWords)) {
        const auto found = findControl(written, screen, project, false, Preference::tabPreferred);
        if (found && found->object->kind() == ObjectKind::tabItem)
            return tap(found->object, clause, screen, project);
    }

    if (containsAny(t, longAlertWords)) return QList<TestStep>{alert(clause)};

    if (containsAny(t, visibilityWords))
        if (const auto found = findAnyControl(written, screen, project))
            return QList<TestStep>{visibility(found->object, clause)};

    if (containsAny(t, screenWords))
        if (auto named = findScreen(unquoted, project); named && !containsAny(t, contentWords)) {
            screen = named;
            return QList<TestStep>{makeStep(K::expectScreen, named->name)};
        }

    return check(clause, screen, project);
}

} // namespace kv::TestSentenceParser
