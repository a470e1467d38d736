// The rule chain that reads one test clause into steps.
#include "ai/TestSentenceClauses.h"

#include "ai/SentenceParser.h"
#include "core/authoring/SentenceText.h"
#include "core/models/objects/KListBox.h"
#include "core/models/project/AppArea.h"
#include "core/values/TextRules.h"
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
    u" be on "_qs, u"offen"_qs,       u"open"_qs,    u"zu sehen"_qs,   u"sehen wir"_qs,  u"are on"_qs,    u"am on"_qs,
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

// The words after which a clause says what is shown: what follows them is the text expected, and
// the words the rules look for stand before them ("LabelHint shows Tap a part" taps nothing).
const QStringList showingWords{u" shows "_qs,    u" zeigt "_qs,    u" reads "_qs,      u" liest "_qs,
                               u" lautet "_qs,   u" says "_qs,     u" sagt "_qs,       u" displays "_qs,
                               u" contains "_qs, u" enthält "_qs,  u" includes "_qs,   u" mentions "_qs,
                               u" erwähnt "_qs,  u" to read "_qs,  u" to contain "_qs, u" to show "_qs,
                               u" to mention "_qs, u" shows: "_qs, u" zeigt: "_qs,     u" reads: "_qs};
// Those of them that ask for a part of the text rather than the whole of it.
const QStringList containsWords{u" contains "_qs, u" enthält "_qs,   u" includes "_qs, u" mentions "_qs,
                                u" erwähnt "_qs,  u" to contain "_qs, u" to mention "_qs};
// The weaker verbs a value may follow ("Name is Anna"), tried when no showing word stands.
const QStringList isWords{u" ist "_qs,  u" is "_qs,     u" steht "_qs, u" equals "_qs,
                          u" holds "_qs, u" lautet "_qs, u" sind "_qs,  u" are "_qs};
// A clause that begins so only says what must be true.
const QStringList expectWords{u" expect "_qs, u" erwarte "_qs, u" expecting "_qs};
// Words that name the app itself, and what it is asked to do as a whole.
const QStringList appWords{u" app "_qs, u" app,"_qs, u" application "_qs, u" anwendung "_qs};
const QStringList awayWords{u" away"_qs,      u"background"_qs, u"hintergrund"_qs, u" weg"_qs,
                            u"minimi"_qs,     u" leave "_qs,    u" verlass"_qs,    u" switch away"_qs};
const QStringList backAgainWords{u" back"_qs,       u"zurück"_qs, u"foreground"_qs, u"vordergrund"_qs,
                                 u" again"_qs,      u"wieder"_qs, u"return"_qs,     u"reopen"_qs,
                                 u"nach vorn"_qs,   u"to the front"_qs};
// Putting away and bringing back, said of the app or of "it" ("put it away, then bring it back").
const QStringList putWords{u" put "_qs, u" leg"_qs, u"schick"_qs, u" send"_qs, u"schieb"_qs};
const QStringList bringWords{u"bring"_qs,      u" hol "_qs,          u" hole "_qs,        u"come back"_qs,
                             u"comes back"_qs, u"kommt zurück"_qs,   u"komm zurück"_qs,   u"kommt wieder"_qs};
// The preview's notice line, which staged services write into.
const QStringList noticeWords{u"notice"_qs, u"banner"_qs, u"einblendung"_qs, u"hinweiszeile"_qs,
                              u"hinweisleiste"_qs};
const QSet<QString> noticeNouns{u"notice"_qs, u"banner"_qs, u"einblendung"_qs, u"hinweiszeile"_qs,
                                u"hinweisleiste"_qs, u"line"_qs};
// Words that say the text stands on the screen as a whole rather than in one control.
const QStringList screenTextWords{u"screen"_qs,  u"bildschirm"_qs, u"seite"_qs,    u"page"_qs,
                                  u" i see "_qs, u"ich sehe"_qs,   u"man sieht"_qs, u"we see"_qs,
                                  u"sehen wir"_qs, u" the app "_qs, u" die app "_qs};
const QStringList seeWords{u" see "_qs, u" sehe "_qs, u" sieht "_qs, u" sehen wir "_qs, u" steht "_qs};
const QSet<QString> articles{u"a"_qs,   u"an"_qs,  u"the"_qs, u"ein"_qs, u"eine"_qs,
                             u"einen"_qs, u"der"_qs, u"die"_qs, u"das"_qs, u"den"_qs};
// Negation words that end a German clause ("Die Liste zeigt Anna nicht").
const QStringList trailingNegations{u" nicht"_qs, u" not"_qs, u" nirgends"_qs, u" nowhere"_qs};

bool isTextField(ObjectKind kind)
{
    return kind == ObjectKind::textField || kind == ObjectKind::textArea;
}

// A control whose check is about the text it shows rather than about rows.
bool showsText(ObjectKind kind)
{
    return isTextField(kind) || kind == ObjectKind::switchControl || kind == ObjectKind::label ||
           kind == ObjectKind::picker || kind == ObjectKind::datePicker;
}

bool holdsRows(ObjectKind kind)
{
    return kind == ObjectKind::listBox || kind == ObjectKind::photoGrid || kind == ObjectKind::calendar ||
           kind == ObjectKind::canvas || kind == ObjectKind::gantt || kind == ObjectKind::map;
}

// Everything a rule looks at in one clause.
struct Clause
{
    QString written; // as the splitter gave it
    QString text;    // lowercased, straight quotes, a space at each end
    std::optional<QString> quoted;
    bool negated = false;
    // The clause text before its first showing word, with quoted texts blanked: where the words
    // of every rule but the check itself must stand. The whole clause text without one.
    QString head;
    // The same before the design's texts are blanked: the whole-flow readers' words ("Speichern
    // ohne Namen geht nicht") are often a control's own name.
    QString plainHead;
    // The clause text with its quoted texts blanked: where a row's number is read, never from a
    // text the person quotes ("€ 1,234.50").
    QString plain;
    // Where the text after the showing word (or after "is") begins in `text`, and whether that
    // word asks for a part only or follows "is".
    std::optional<qsizetype> valueAt;
    bool asksPart = false;
    bool afterIs = false;
    // "Expect …": a check, never something done.
    bool expects = false;

    // The written clause from `from` (a position in `text`) to its end, as the person wrote it.
    QString writtenFrom(qsizetype from) const
    {
        const qsizetype at = std::clamp<qsizetype>(from - 1, 0, written.size());
        if (written.toLower().size() == written.size()) return written.mid(at);
        return restoreCapitalisation(text.mid(from).trimmed(), written);
    }
    QString writtenHead() const { return written.left(std::clamp<qsizetype>(head.size() - 1, 0, written.size())); }
};

// The words of the rules, each as a design text may be exactly ("Back", "Cancel", "Open"): such a
// name is the person's word as much as the control's, and stays for the rules to read.
const QSet<QString>& ruleWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> all;
        for (const QStringList* list :
             {&backWords, &confirmWords, &tapWords, &dismissWords, &typeWords, &toggleWords, &pickWords, &openWords,
              &goToWords, &longAlertWords, &visibilityWords, &screenWords, &noticeWords, &emptyWords})
            for (const QString& word : *list)
                all.insert(word.trimmed());
        return all;
    }();
    return words;
}

Clause readClause(const QString& written, const KelvasterProject& project)
{
    Clause clause;
    clause.written = written;
    QString lowered = written.toLower();
    lowered.replace(u'\u201e', u'"').replace(u'\u201c', u'"').replace(u'\u201d', u'"');
    clause.text = u' ' + lowered + u' ';
    clause.quoted = quotedValue(written);
    // The rules' words count only where the person wrote them: not inside a quoted text, nor inside
    // a name or text of the design ("LabelOpenTicketsCaption" opens nothing).
    const QString plain = u' ' + SentenceText::withoutQuotes(written).toLower() + u' ';
    const QString masked = withoutDesignTexts(plain, project, ruleWords());
    clause.head = masked;
    clause.plainHead = plain;
    clause.plain = plain;
    if (const auto shows = earliest(masked, showingWords)) {
        clause.head = masked.left(shows->first + 1);
        clause.plainHead = plain.left(shows->first + 1);
        clause.valueAt = shows->first + shows->second.size();
        clause.asksPart = containsWords.contains(shows->second);
    } else if (const auto is = earliest(masked, isWords)) {
        clause.valueAt = is->first + is->second.size();
        clause.afterIs = true;
    }
    clause.expects = std::ranges::any_of(expectWords, [&](const QString& word) { return masked.startsWith(word); });
    const QString unquotedEnd = masked.trimmed();
    clause.negated = containsAny(clause.head, negationWords) ||
                     std::ranges::any_of(trailingNegations, [&](const QString& word) {
                         return (u' ' + unquotedEnd).endsWith(word);
                     });
    return clause;
}

// The text the clause expects after its showing word (or after "is"), as written; empty without one.
QString valueOf(const Clause& clause)
{
    if (clause.quoted) return *clause.quoted;
    if (!clause.valueAt) return QString();
    QString value = expectedValue(clause.writtenFrom(*clause.valueAt), clause.afterIs);
    // "Die Liste zeigt Anna nicht": the negation ends the clause, it is not shown.
    for (const QString& word : trailingNegations)
        if ((u' ' + value.toLower()).endsWith(word)) value = trimSpacesAndTabs(value.chopped(word.size() - 1));
    return value;
}

// Leading words that name what is spoken of rather than what it says: an article, then one of
// the nouns ("the error message Name fehlt", "a row with Anna").
QString withoutLeadingNouns(const QString& value, const QSet<QString>& nouns)
{
    QStringList words = value.split(u' ', Qt::SkipEmptyParts);
    qsizetype skip = 0;
    while (skip < words.size()) {
        qsizetype at = skip;
        if (articles.contains(words.at(at).toLower())) ++at;
        if (at >= words.size() || !nouns.contains(words.at(at).toLower())) break;
        skip = at + 1;
    }
    if (skip >= words.size()) return value;
    return words.mid(skip).join(u' ');
}

// The step with the words that named its control, when they are one of the control's names (a
// list taken for the word "list" was named by none).
TestStep named(TestStep step, const KelvasterObject& control, const QString& words)
{
    if (namesOf(control).contains(words)) step.named = words;
    return step;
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

QList<TestStep> tap(const KelvasterObjectPtr& control, const QString& words, const Clause& clause, KScreenPtr& screen,
                    const KelvasterProject& project)
{
    std::optional<qint64> count;
    if (control->kind() == ObjectKind::listBox) count = rowNumber(clause.plain).value_or(1);
    screenAfterTap(*control, screen, project, screen);
    return {named(makeStep(K::tap, control->name, QString(), count), *control, words)};
}

std::optional<QList<TestStep>> pickOrSelect(const ControlMatch& found, const Clause& clause)
{
    const KelvasterObjectPtr& control = found.object;
    const auto step = [&](K kind, const QString& text, std::optional<qint64> count = std::nullopt) {
        return QList<TestStep>{named(makeStep(kind, control->name, text, count), *control, found.words)};
    };
    if (control->kind() == ObjectKind::picker) {
        std::optional<QString> value = clause.quoted;
        if (!value) value = choiceText(clause.text, pickPlaceWords, chooseWords);
        if (!value || value->isEmpty()) return std::nullopt;
        return step(K::pick, restoreCapitalisation(*value, clause.written));
    }
    if (const auto number = rowNumber(clause.plain)) return step(K::selectRow, QString(), number);
    if (clause.quoted) return step(K::selectRow, *clause.quoted);
    const auto value = choiceText(clause.text, selectPlaceWords, chooseWords);
    if (!value || value->isEmpty()) return std::nullopt;
    return step(K::selectRow, restoreCapitalisation(*value, clause.written));
}

// The text an alert or a notice is said to mention: quoted, or after a mention word; the words
// that name the alert itself ("the error message …") go, the rest stays.
QString mentioned(const Clause& clause, const QSet<QString>& nouns)
{
    if (clause.quoted) return *clause.quoted;
    const QString head = clause.head;
    QString text;
    // "An alert is up", "an alert shows up": it is there, it says nothing in particular.
    if (clause.valueAt && !clause.afterIs)
        text = valueOf(clause);
    else
        for (const QString& word : mentionWords) {
            const qsizetype at = head.indexOf(word);
            if (at < 0) continue;
            text = expectedValue(clause.writtenFrom(at + word.size()), false);
            if (!text.isEmpty()) break;
        }
    if (text.compare(u"up"_qs, Qt::CaseInsensitive) == 0) return QString();
    return withoutLeadingNouns(text, nouns);
}

TestStep alert(const Clause& clause)
{
    if (clause.negated) return makeStep(K::expectNoAlert);
    return makeStep(K::expectAlert, QString(), mentioned(clause, alertFillerWords));
}

TestStep visibility(const ControlMatch& found, const Clause& clause)
{
    const KelvasterObjectPtr& control = found.object;
    K kind;
    const QString& h = clause.head;
    if (containsAny(h, disabledWords))
        kind = K::expectDisabled;
    else if (containsAny(h, enabledWords))
        kind = clause.negated ? K::expectDisabled : K::expectEnabled;
    else
        kind = containsAny(h, hiddenWords) || clause.negated ? K::expectHidden : K::expectVisible;
    return named(makeStep(kind, control->name), *control, found.words);
}

// Whether the clause says the subject shows nothing: its value is an empty word ("ist leer",
// "shows nothing"), or it ends with one; a text that only begins so ("Nothing to do") is a text.
bool saysEmpty(const Clause& clause)
{
    if (clause.text.contains(u"nicht leer"_qs) || clause.text.contains(u"not empty"_qs)) return false;
    if (clause.quoted) return false;
    const QStringList words = clause.text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return false;
    QString last = words.last();
    last = trimChars(last, u".!?,;:");
    static const QSet<QString> stillWords{u"now"_qs, u"again"_qs, u"still"_qs, u"jetzt"_qs, u"wieder"_qs, u"noch"_qs};
    for (qsizetype i = words.size() - 1; i > 0 && stillWords.contains(last); --i)
        last = trimChars(words.at(i - 1), u".!?,;:");
    return containsAny(u' ' + last + u' ', emptyWords);
}

std::optional<QList<TestStep>> check(const Clause& clause, const KScreenPtr& screen,
                                     const KelvasterProject& project)
{
    // The subject stands before the showing word; when nothing there names one ("dann zeigt die
    // Liste Anna"), the whole clause is looked at.
    std::optional<Subject> subject;
    if (clause.valueAt && !clause.writtenHead().trimmed().isEmpty())
        subject = findSubject(clause.writtenHead(), screen, project);
    const bool verbFirst = !subject && clause.valueAt;
    if (!subject && clause.quoted) subject = findSubject(SentenceText::withoutQuotes(clause.written), screen, project);
    if (!subject) subject = findSubject(clause.written, screen, project);
    if (!subject) return std::nullopt;
    // With the verb first ("dann zeigt LabelState Back again") the subject stands at the head of
    // the value: its words name the control, they are not what it shows.
    const auto withoutSubject = [&](QString value) {
        if (!verbFirst || clause.quoted) return value;
        QStringList words = value.split(u' ', Qt::SkipEmptyParts);
        qsizetype skip = 0;
        if (!words.isEmpty() && articles.contains(words.first().toLower())) ++skip;
        const qsizetype named = subject->words.split(u' ', Qt::SkipEmptyParts).size();
        if (words.size() > skip + named &&
            words.mid(skip, named).join(u' ').compare(subject->words, Qt::CaseInsensitive) == 0)
            return words.mid(skip + named).join(u' ');
        return value;
    };
    const bool tableSubject = subject->table && !subject->control;
    const QString target = subject->control ? subject->control->name
                           : subject->table ? subject->table->name
                                            : QString();
    const ObjectKind kind = subject->control ? subject->control->kind() : ObjectKind::app;
    const auto step = [&](K stepKind, const QString& text = {}, std::optional<qint64> count = std::nullopt) {
        TestStep made = makeStep(stepKind, target, text, count);
        return QList<TestStep>{subject->control ? named(made, *subject->control, subject->words) : made};
    };
    const bool rowsShown = tableSubject || holdsRows(kind);

    if (saysEmpty(clause)) {
        if (subject->control && showsText(kind) && kind != ObjectKind::switchControl) return step(K::expectEmpty);
        if (rowsShown) return step(tableSubject ? K::expectTableCount : K::expectRowCount, QString(), 0);
    }

    // A count quotes no text: "no row with "Anna"" is about Anna.
    if (rowsShown && !clause.quoted)
        if (const auto number = rowNumber(clause.plain);
            number && (containsAny(clause.plain, rowWords) || containsAny(clause.plain, countWords)))
            return step(tableSubject ? K::expectTableCount : K::expectRowCount, QString(), number);

    if (subject->control && showsText(kind)) {
        // A control's text is checked for what it shows, never for what it does not.
        if (clause.negated) return std::nullopt;
        const QString text = withoutSubject(valueOf(clause));
        if (!text.isEmpty()) return step(clause.asksPart ? K::expectText : K::expectWholeText, text);
        return std::nullopt;
    }

    QString rowText;
    if (clause.quoted) {
        rowText = *clause.quoted;
    } else {
        const auto shown = expectedShownText(clause.text, subject->words);
        if (!shown) return std::nullopt;
        // The text before a place phrase still holds the clause text's leading space, which the
        // clause itself does not: trimmed, it is found there and keeps the person's capitals.
        rowText = expectedValue(restoreCapitalisation(shown->trimmed(), clause.written), false);
        // "Anna steht in der Liste": the verb before the place is not in the row.
        static const QStringList placeVerbs{u" steht"_qs, u" stehen"_qs, u" ist"_qs,      u" sind"_qs,
                                            u" is"_qs,    u" are"_qs,    u" erscheint"_qs, u" appears"_qs};
        for (const QString& verb : placeVerbs)
            if ((u' ' + rowText.toLower()).endsWith(verb) && rowText.size() > verb.size()) {
                rowText = trimSpacesAndTabs(rowText.chopped(verb.size() - 1));
                break;
            }
        static const QSet<QString> rowNouns{u"row"_qs,   u"rows"_qs,    u"entry"_qs,  u"line"_qs,
                                            u"item"_qs,  u"record"_qs,  u"result"_qs, u"zeile"_qs,
                                            u"eintrag"_qs, u"datensatz"_qs, u"treffer"_qs, u"reihe"_qs};
        static const QSet<QString> linkWords{u"with"_qs, u"holding"_qs, u"showing"_qs, u"for"_qs,
                                             u"mit"_qs,  u"für"_qs};
        QStringList words = withoutLeadingNouns(rowText, rowNouns).split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 1 && words.size() < rowText.split(u' ', Qt::SkipEmptyParts).size() &&
            linkWords.contains(words.first().toLower()))
            words.removeFirst();
        rowText = words.join(u' ');
        for (const QString& word : trailingNegations)
            if ((u' ' + rowText.toLower()).endsWith(word)) rowText = trimSpacesAndTabs(rowText.chopped(word.size() - 1));
    }
    if (rowText.isEmpty()) return std::nullopt;
    const K rowKind = tableSubject     ? K::expectTableContains
                      : clause.negated ? K::expectRowMissing
                                       : K::expectRowContains;
    return step(rowKind, rowText);
}

// "The screen shows "Rock'n'Roll Bar"", "ich sehe „Willkommen“": a text anywhere on the screen on
// show, or on the screen named.
std::optional<QList<TestStep>> screenText(const Clause& clause, const KelvasterProject& project)
{
    if (!containsAny(clause.head, screenTextWords) || clause.negated) return std::nullopt;
    QString text = valueOf(clause);
    if (text.isEmpty())
        for (const QString& word : seeWords)
            if (const qsizetype at = clause.head.indexOf(word); at >= 0) {
                text = expectedValue(clause.writtenFrom(at + word.size()), false);
                if (!text.isEmpty()) break;
            }
    if (text.isEmpty()) return std::nullopt;
    const auto named = findScreen(clause.writtenHead(), project);
    return QList<TestStep>{makeStep(K::expectScreenText, named ? named->name : QString(), text)};
}

// An area's tile the tap lands on, when it is one: the tap moves the test into the area.
std::optional<QList<TestStep>> tapTile(const Clause& clause, KScreenPtr& screen, const KelvasterProject& project)
{
    const auto target = findTapTarget(clause.written, screen, project);
    if (!target || !target->area) return std::nullopt;
    // A caption that holds the area's name and more ("Make the letters" beside the area Letters) is
    // the control's.
    if (const auto control = findControl(clause.written, screen, project, true, Preference::tapPreferred);
        control && control->words.size() > target->area->name.size())
        return std::nullopt;
    if (const auto first = project.screen(target->area->firstScreenID())) screen = first;
    return QList<TestStep>{makeStep(K::tapArea, target->object->name, target->area->name)};
}

} // namespace

Reading parse(const QString& sentence, const KelvasterProject& project)
{
    KScreenPtr screen = project.screen(project.startScreenID);
    if (!screen && !project.screens.isEmpty()) screen = project.screens.first();
    // The kinds of step whose text may run on past a separator the person did not mean as one.
    const auto endsInText = [](const TestStep& step, const QString& clause) {
        static const QList<K> kinds{K::expectText,        K::expectWholeText,     K::expectRowContains,
                                    K::expectRowMissing,  K::expectTableContains, K::expectAlert,
                                    K::expectNotice,      K::expectScreenText};
        if (!kinds.contains(step.kind) || step.text.isEmpty() || quotedValue(clause)) return false;
        return trimChars(clause, u" .").toLower().endsWith(step.text.toLower());
    };
    const HeldDesignTexts held(project);
    const QList<ClausePiece> pieces = clausePieces(sentence, project);
    Reading reading;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const KScreenPtr before = screen;
        QString clause = pieces.at(i).text;
        auto steps = parseClause(clause, screen, project);
        if (steps && !steps->isEmpty() && endsInText(steps->last(), clause)) {
            qsizetype next = i + 1;
            QString longer = clause;
            for (; next < pieces.size(); ++next) {
                KScreenPtr probe = screen;
                if (parseClause(pieces.at(next).text, probe, project)) break;
                longer += pieces.at(next).before + pieces.at(next).text;
            }
            if (next > i + 1) {
                screen = before;
                if (auto joined = parseClause(longer, screen, project)) {
                    steps = joined;
                    i = next - 1;
                } else {
                    screen = before;
                    steps = parseClause(clause, screen, project);
                }
            }
        }
        if (steps)
            reading.steps.append(*steps);
        else
            reading.unclear.append(clause);
    }
    return reading;
}

std::optional<QList<TestStep>> parseClause(const QString& written, KScreenPtr& screen,
                                           const KelvasterProject& project)
{
    const Clause clause = readClause(written, project);
    const QString& t = clause.text;
    const QString& h = clause.head;

    if (!clause.expects) {
        const QString& flowWords = clause.plainHead;
        if (auto steps = refusedSave(flowWords, screen, project)) return steps;
        if (auto steps = afterSaving(written, t, flowWords, clause.quoted, screen, project)) return steps;
        if (auto steps = search(written, t, flowWords, clause.quoted, screen, project)) return steps;

        // The app put away and brought back, before "back" is read as going back a screen.
        if (!containsAny(h, tapWords)) {
            if ((containsAny(h, appWords) || containsAny(h, putWords)) && containsAny(h, awayWords))
                return QList<TestStep>{makeStep(K::putAway)};
            if ((containsAny(h, appWords) || containsAny(h, bringWords)) && containsAny(h, backAgainWords))
                return QList<TestStep>{makeStep(K::bringBack)};
        }

        // "Tap Back" taps the control of that caption when there is one, as "tap Cancel" does.
        const bool tapsControl =
            containsAny(h, tapWords) && findControl(written, screen, project, false, Preference::tapPreferred);
        if (containsAny(h, backWords) && !containsAny(h, resetWords) && !containsAny(h, shortAlertWords) && !tapsControl)
            return QList<TestStep>{makeStep(K::back)};
        if (containsAny(h, confirmWords)) return QList<TestStep>{makeStep(K::confirm)};
        if (!containsAny(h, tapWords) && containsAny(h, dismissWords) && !containsAny(h, staysWords))
            return QList<TestStep>{makeStep(K::dismiss)};

        if (containsAny(h, typeWords))
            if (const auto typing = typeTarget(written, clause.quoted)) {
                const auto field =
                    findControl(typing->fieldWords, screen, project, false, Preference::typePreferred);
                if (field && isTextField(field->object->kind()))
                    return QList<TestStep>{
                        named(makeStep(K::type, field->object->name, typing->value), *field->object, field->words)};
            }

        // A quoted text is what is picked, typed or looked for; the control is named beside it.
        const QString naming = clause.quoted ? SentenceText::withoutQuotes(written) : written;
        if (containsAny(h, toggleWords) && !containsAny(h, toggleIsWords)) {
            const auto found = findControl(naming, screen, project, false, Preference::switchPreferred);
            if (found && found->object->kind() == ObjectKind::switchControl)
                return QList<TestStep>{named(
                    makeStep(K::toggle, found->object->name, containsAny(h, offWords) ? u"off"_qs : u"on"_qs),
                    *found->object, found->words)};
        }

        if (containsAny(h, pickWords) && !h.contains(u" ist "_qs) && !h.contains(u" is "_qs)) {
            const auto found = findControl(naming, screen, project, false, Preference::choicePreferred);
            if (found &&
                (found->object->kind() == ObjectKind::picker || found->object->kind() == ObjectKind::listBox))
                if (auto steps = pickOrSelect(*found, clause)) return steps;
        }

        if (containsAny(h, tapWords)) {
            if (auto steps = tapTile(clause, screen, project)) return steps;
            // "Tap "Save"" names the control by its quoted caption.
            auto found = findControl(naming, screen, project, false, Preference::tapPreferred);
            if (!found) found = findControl(written, screen, project, false, Preference::tapPreferred);
            if (found) return tap(found->object, found->words, clause, screen, project);
            // "Tap row 2 in the list": the one list of the screen on show.
            if (rowNumber(clause.plain) && containsAny(clause.plain, rowWords))
                if (const auto list = onlyList(screen)) return tap(list, QString(), clause, screen, project);
        }

        // A quoted text is the app's own words (an alert's, a row's), never a screen the person names.
        const QString unquoted = SentenceText::withoutQuotes(written);
        if (containsAny(h, openWords) && !containsAny(h, shownWords))
            if (auto named = findScreen(unquoted, project)) {
                screen = named;
                return QList<TestStep>{makeStep(K::open, named->name)};
            }

        if (containsAny(h, goToWords)) {
            const auto found = findControl(written, screen, project, false, Preference::tabPreferred);
            if (found && found->object->kind() == ObjectKind::tabItem)
                return tap(found->object, found->words, clause, screen, project);
        }
    }

    if (containsAny(h, noticeWords)) {
        if (clause.negated) return std::nullopt;
        return QList<TestStep>{makeStep(K::expectNotice, QString(), mentioned(clause, noticeNouns))};
    }

    if (containsAny(h, longAlertWords)) return QList<TestStep>{alert(clause)};

    if (containsAny(h, visibilityWords))
        if (const auto found = findAnyControl(clause.valueAt ? clause.writtenHead() : written, screen, project))
            return QList<TestStep>{visibility(*found, clause)};

    const bool showing = clause.valueAt && !clause.afterIs;
    if (containsAny(h, screenWords) && !showing)
        if (auto named = findScreen(SentenceText::withoutQuotes(written), project); named && !containsAny(clause.plain, contentWords)) {
            screen = named;
            return QList<TestStep>{makeStep(K::expectScreen, named->name)};
        }

    // "The screen shows …": a text anywhere on the screen, unless the words before the showing word
    // name a control of their own.
    if (containsAny(h, screenTextWords) && !(clause.valueAt && findSubject(clause.writtenHead(), screen, project)))
        if (auto steps = screenText(clause, project)) return steps;
    return check(clause, screen, project);
}

} // namespace kv::TestSentenceParser
