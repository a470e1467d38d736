/*
 * Reads sentences back into steps by running the telling forms in reverse. flow() cuts the text at
 * its joints, element() peels off the asking and the condition, step() tries the forms of the
 * allowed verbs in both tongues, and matchParts() proposes where each hole lies, trying further
 * places until one is accepted. A reading stands only if StepSentence would choose the same form
 * for the new step and say the same words, so words that do not fit give no step rather than a
 * near guess. Quoted texts are masked beforehand, and readings are remembered by span and handed
 * out as copies.
 */
#include "core/authoring/StepSentenceReader.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapOptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace kv {

namespace {

using Hole = StepPhrases::Hole;
using StepPhrases::Lacking;
using StepPhrases::Part;

// English comes first, so a text that reads in both tongues is taken as English.
constexpr std::array tongues{Tongue::english, Tongue::german};

bool startsWithWords(QStringView text, const QString& words)
{
    return text.startsWith(words, Qt::CaseInsensitive);
}

bool sameWords(QStringView a, QStringView b)
{
    return SentenceText::comparable(a) == SentenceText::comparable(b);
}

// Holes whose words are a name, which a person may write with an article before it.
bool namesAThing(Hole hole)
{
    return hole == Hole::target || hole == Hole::source || hole == Hole::table || hole == Hole::module ||
           hole == Hole::area || hole == Hole::subject;
}

// The order holes are read in: what a later hole is looked up in first (a module before what is
// handed to it, a table and a list before their columns).
int readingRank(Hole hole)
{
    switch (hole) {
    case Hole::module:
        return 0;
    case Hole::table:
        return 1;
    case Hole::target:
        return 2;
    case Hole::source:
        return 3;
    default:
        // The remaining holes share one rank, and the stable sort in stepOfForm() keeps them in
        // the order of the text.
        return 4;
    }
}

std::optional<double> numberIn(QStringView words)
{
    bool ok = false;
    const double number = words.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Refuses a fraction, even "3.0", and a number that 64 bits cannot hold.
std::optional<qint64> wholeNumberIn(QStringView words)
{
    bool ok = false;
    const qint64 number = words.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// Two decimal numbers with a full stop, parted by a comma: "52.52, 13.4" matches and a single
// number does not. The static pattern is built once and shared.
const QRegularExpression& coordinatePattern()
{
    static const QRegularExpression pattern(u"^-?\\d+(?:\\.\\d+)?,\\s*-?\\d+(?:\\.\\d+)?$"_qs);
    return pattern;
}

// The words a menu of places or scopes tells its texts in, with the text each names.
struct Named
{
    std::u16string_view english;
    std::u16string_view german;
    std::u16string_view text;
};

// The first two columns must stay the words placeWords() tells. Around a place is not listed,
// because it carries a quoted name and is read separately in readHole().
constexpr std::array centres{
    Named{u"around the phone", u"um das Telefon", u"Around me"},
    Named{u"around the selected pin", u"um die gewählte Nadel", u"Around the selected pin"},
    Named{u"around what the map shows", u"um die Kartenmitte", u"Around the map's centre"},
};

// The first two columns must stay the words scopeWords() tells; the third goes into the step's
// option.
constexpr std::array scopes{
    Named{u"the record on this screen", u"den Datensatz dieses Screens", u"The record on this screen"},
    Named{u"the rows the list has found", u"die Zeilen, die die Liste gefunden hat", u"The rows the list has found"},
    Named{u"every row", u"jede Zeile", u"Every row in the table"},
};

// Whatever the tongue of the words, the answer is the one stored text: "jede Zeile" and "every
// row" both give "Every row in the table".
template <std::size_t N>
std::optional<QString> namedText(const std::array<Named, N>& named, QStringView words, Tongue tongue)
{
    for (const Named& each : named)
        if (sameWords(toView(tongue == Tongue::german ? each.german : each.english), words))
            return staticText(each.text);
    return std::nullopt;
}

// The counterpart of the second pass in formSentence(): what a part says when its hole has no
// words. holeSays() compares the typed words with it.
QString lackingText(const Part& part)
{
    switch (part.lacking) {
    case Lacking::dash:
        return u"—"_qs;
    case Lacking::part:
    case Lacking::sentence:
        return StepSentence::missing(part.lackingWords);
    case Lacking::words:
    case Lacking::none:
        return part.lackingWords;
    }
    return QString();
}

} // namespace

// The two tellers are made once here, since each takes the screen's object list when built, and
// are used for every reading. They have no index, so their look-ups walk the project. The event
// object may be null, and then no event fact can be read.
StepSentenceReader::StepSentenceReader(const KelvasterProject& project, const KScreen& screen,
                                       QSet<ActionVerb> allowed, const SentenceText::Masked& masked,
                                       KelvasterObjectPtr eventObject)
    : m_project(project), m_screen(screen), m_allowed(std::move(allowed)), m_masked(masked),
      m_eventObject(std::move(eventObject)), m_english(project, screen, nullptr, Tongue::english), m_german(project, screen, nullptr, Tongue::german)
{
}

const StepSentence& StepSentenceReader::sentences(Tongue tongue) const
{
    return tongue == Tongue::german ? m_german : m_english;
}

// A reversed, empty or out-of-range span gives an empty view, so callers need not test before
// slicing. The view points into the masked text and does not own it.
QStringView StepSentenceReader::spanText(Span span) const
{
    if (span.from < 0 || span.to > m_masked.text.size() || span.to <= span.from) return {};
    return QStringView(m_masked.text).sliced(span.from, span.to - span.from);
}

// Puts the quoted texts back in place of their marks, because the tellers' sentences carry the
// real quotes and not the marks.
QString StepSentenceReader::written(Span span) const
{
    return SentenceText::unmask(spanText(span), m_masked.quotes);
}

// Spaces go at both ends, full stops only at the end, in whatever mix they come. Spans that differ
// only in this become the same one and so share a remembered reading.
StepSentenceReader::Span StepSentenceReader::trimmed(Span span) const
{
    while (span.from < span.to && m_masked.text.at(span.from).isSpace())
        ++span.from;
    while (span.to > span.from && (m_masked.text.at(span.to - 1).isSpace() || m_masked.text.at(span.to - 1) == u'.'))
        --span.to;
    return span;
}

std::optional<QList<ActionRulePtr>> StepSentenceReader::flow() const
{
    return flow(0, m_masked.text.size());
}

std::optional<QList<ActionRulePtr>> StepSentenceReader::flow(qsizetype from, qsizetype to) const
{
    // The order here does not matter, because every place of every joint becomes a possible cut.
    // In "…, then …" the joints ", then ", " then " and ", " all match; a cut at ", " leaves a
    // part beginning with "then", which has to tell a step by itself to count.
    static const QStringList joints{u", and then "_qs, u" and then "_qs, u", then "_qs,      u" then "_qs,
                                    u", und dann "_qs, u" und dann "_qs, u", dann "_qs,      u" dann "_qs,
                                    u", danach "_qs,   u"; "_qs,        u", "_qs};
    return stepList(from, to, joints, false);
}

// The fewest steps the span splits into at the joints, each part one step; none when it does not
// split so. A joint that stands inside a step's own sentence ("Put my location, as coordinates,
// into …") is passed over where cutting there leaves a part that tells no step.
std::optional<QList<ActionRulePtr>> StepSentenceReader::stepList(qsizetype from, qsizetype to,
                                                                 const QStringList& joints, bool arms) const
{
    const Span whole = trimmed({from, to});
    if (whole.from >= whole.to) return std::nullopt;
    struct Cut
    {
        // The step before a joint ends at start and the next one begins at end; the joint's own
        // words belong to neither.
        qsizetype start;
        qsizetype end;
    };
    QList<Cut> cuts;
    // Each search goes on one character after the last hit, so overlapping places are found too.
    // Hits that reach beyond the trimmed span are dropped.
    for (const QString& joint : joints)
        for (qsizetype at = m_masked.text.indexOf(joint, whole.from, Qt::CaseInsensitive);
             at >= 0 && at + joint.size() <= whole.to;
             at = m_masked.text.indexOf(joint, at + 1, Qt::CaseInsensitive))
            cuts.append({at, at + joint.size()});
    std::ranges::sort(cuts, {}, &Cut::start);

    // Arms are read straight by step(), without an asking or a condition around them; other parts
    // go through element(), which takes off both.
    const auto read = [&](qsizetype a, qsizetype b) { return arms ? step(a, b, true) : element(a, b); };
    // Where a part may begin, with the fewest steps that reach it; walked in the text's order.
    std::map<qsizetype, QList<ActionRulePtr>> reached{{whole.from, {}}};
    std::optional<QList<ActionRulePtr>> best;
    // The map may grow while it is walked: emplace leaves a std::map's iterators valid, and a new
    // entry always lies ahead, since a cut ends after it starts and starts after this part. By the
    // time an entry is visited, every way to reach it has been tried, so its list is already the
    // shortest.
    for (auto node = reached.begin(); node != reached.end(); ++node) {
        const qsizetype start = node->first;
        const QList<ActionRulePtr> before = node->second;
        // Finishing from here takes at least one more step, so a start that cannot beat the best
        // reading is skipped.
        if (best && before.size() + 1 >= best->size()) continue;
        // The rest is tried as one last step before it is cut further. In "A, then B" this fails
        // at A if the whole tells no step; the cut then records B's start with A before it, and
        // from there the rest completes two steps.
        if (const ActionRulePtr last = read(start, whole.to)) best = before + QList<ActionRulePtr>{last};
        for (const Cut& cut : cuts) {
            // A cut at or before the start would leave an empty part.
            if (cut.start <= start) continue;
            const ActionRulePtr step = read(start, cut.start);
            if (!step) continue;
            const auto known = reached.find(cut.end);
            // Only a strictly shorter way replaces a known one, so among equal ways the first
            // found stays.
            if (known == reached.end())
                reached.emplace(cut.end, before + QList<ActionRulePtr>{step});
            else if (known->second.size() > before.size() + 1)
                known->second = before + QList<ActionRulePtr>{step};
        }
    }
    return best;
}

ActionRulePtr StepSentenceReader::element(qsizetype from, qsizetype to) const
{
    const Span whole = trimmed({from, to});
    const auto key = std::pair{whole.from, whole.to};
    // A copy goes out because callers change what they get, such as its condition; sharing the
    // remembered step would let one reading alter another.
    if (const auto known = m_elements.constFind(key); known != m_elements.constEnd())
        return *known ? (*known)->copy() : nullptr;
    // Remembers failure in advance: each return of null below leaves this entry standing, and only
    // success replaces it. Should the same span be asked for again during its own reading, that
    // answer is null instead of endless recursion.
    m_elements.insert(key, nullptr);
    if (whole.from >= whole.to) return nullptr;

    // What it asks first: "Ask first, if yes …" or "Ask “…”, if yes …".
    Span body = whole;
    bool asks = false;
    std::optional<QString> question;
    const QStringView text = spanText(whole);
    for (const Tongue tongue : tongues) {
        const auto& joints = StepPhrases::joints(tongue);
        // Asking without a question is tried before the quoted one, and its lead already includes
        // the words up to the step itself.
        if (startsWithWords(text, joints.askFirst)) {
            asks = true;
            body.from += joints.askFirst.size();
            break;
        }
        if (!startsWithWords(text, joints.ask)) continue;
        const qsizetype markStart = whole.from + joints.ask.size();
        // A masked quote stands between two U+0001 marks. The search starts one character further
        // on so that it finds the closing mark and not the opening one.
        const qsizetype markEnd = m_masked.text.indexOf(u'\u0001', markStart + 1);
        if (markEnd < 0 || markEnd >= whole.to) continue;
        const auto quote = SentenceText::onlyQuote(QStringView(m_masked.text).sliced(markStart, markEnd + 1 - markStart),
                                                   m_masked.quotes);
        // Lead, quote and "if yes" words must all be there in one tongue. Otherwise nothing is
        // taken off and the next tongue is tried.
        if (!quote || !startsWithWords(QStringView(m_masked.text).sliced(markEnd + 1), joints.ifYes)) continue;
        question = quote;
        body.from = markEnd + 1 + joints.ifYes.size();
        break;
    }

    // An asking with no step after it is no step.
    if (body.from >= body.to) return nullptr;

    // The condition it runs under: "…, only if …", the last such words first.
    ActionRulePtr found;
    for (const Tongue tongue : tongues) {
        const QString onlyIf = StepPhrases::joints(tongue).onlyIf;
        // Walks from the last "only if" toward the front until both the condition and the step
        // before it can be read. The loop goes on only while at lies beyond body.from, so at - 1
        // is not negative; lastIndexOf would take -1 as the end of the text.
        for (qsizetype at = m_masked.text.lastIndexOf(u' ' + onlyIf, body.to - 1, Qt::CaseInsensitive);
             at > body.from && !found; at = m_masked.text.lastIndexOf(u' ' + onlyIf, at - 1, Qt::CaseInsensitive)) {
            const ActionConditionPtr condition = this->condition(at + 1 + onlyIf.size(), body.to);
            if (!condition) continue;
            // The comma before the condition is the joint's and not the step's; people may leave
            // it out.
            qsizetype end = at;
            if (end > body.from && m_masked.text.at(end - 1) == u',') --end;
            if (ActionRulePtr step = this->step(body.from, end, false)) {
                step->condition = condition;
                found = step;
            }
        }
        if (found) break;
    }
    // With no condition split off, the whole body has to be one step. An "only if" may still stand
    // in it, inside a nested step that reads its own condition.
    if (!found) found = step(body.from, body.to, false);
    if (!found) return nullptr;

    if (asks || question) {
        // The running app asks with the step's own text, so a question and a text must agree.
        if (asks && !found->stringValue.isEmpty()) return nullptr;
        if (question) {
            // One field holds both the question and the step's text. Asking "Sure?" before a step
            // that already says "Hi" would lose one of them, so the sentence is refused; equal
            // texts pass.
            if (!found->stringValue.isEmpty() && found->stringValue != *question) return nullptr;
            found->stringValue = *question;
        }
        found->confirms = true;
    }
    // The finished step, with its condition and asking, replaces the failure noted above. The
    // caller gets its own copy.
    m_elements.insert(key, found);
    return found->copy();
}

ActionConditionPtr StepSentenceReader::condition(qsizetype from, qsizetype to) const
{
    const Span span = trimmed({from, to});
    for (const Tongue tongue : tongues)
        if (auto found = conditionIn(span, tongue)) return found;
    return nullptr;
}

// Reads a condition in one tongue. A match is only a proposal: it counts when conditionWords()
// tells the new condition in the words that were typed.
ActionConditionPtr StepSentenceReader::conditionIn(Span span, Tongue tongue) const
{
    for (const StepPhrases::ConditionForm& form : StepPhrases::conditionForms()) {
        ActionConditionPtr found;
        Holes holes;
        // Returning false from here does not end the reading: matchParts() goes on to the next way
        // of placing the holes, and after that the next form is tried.
        matchParts(StepPhrases::parts(form, tongue), 0, span.from, span.to, holes, [&](const Holes& read) {
            auto condition = std::make_shared<ActionCondition>();
            condition->test = form.test;
            for (const auto& [hole, at] : read) {
                const QString words = written(trimmed(at));
                if (hole == Hole::comparedText) {
                    // The compared text must be one quote and nothing else.
                    const auto quote = SentenceText::onlyQuote(spanText(trimmed(at)), m_masked.quotes);
                    if (!quote) return false;
                    condition->value = *quote;
                } else if (hole == Hole::comparedWords) {
                    // Bare words may hold no quotation mark, so a quoted value is left to the
                    // forms that compare a text.
                    if (words.contains(u'"')) return false;
                    condition->value = words.trimmed();
                } else {
                    // The name is tried as an object, then as an object with a column, then as a
                    // variable and last as a preference. An object therefore wins over a variable
                    // of the same name.
                    const QString name = SentenceText::withoutArticle(words).toString();
                    if (const auto object = objectNamed(name, ActionVerb::branch, StepField::targetObjectID)) {
                        condition->subjectObjectID = object;
                    } else if (const qsizetype apostrophe =
                                   tongue == Tongue::german ? name.lastIndexOf(u" von "_qs) : name.indexOf(u"'s "_qs);
                               apostrophe > 0) {
                        // The German joint " von " has 5 characters and the English "'s " has 3,
                        // hence the offsets. German cuts at the last joint, because the owner
                        // comes last: "Ort von Kauf von Liste" gives the column "Ort von Kauf" and
                        // the owner "Liste".
                        const QString owner = tongue == Tongue::german ? name.mid(apostrophe + 5) : name.left(apostrophe);
                        const QString column = tongue == Tongue::german ? name.left(apostrophe) : name.mid(apostrophe + 3);
                        const auto object = objectNamed(owner, ActionVerb::branch, StepField::targetObjectID);
                        if (!object || column.trimmed().isEmpty()) return false;
                        condition->subjectObjectID = object;
                        condition->column = column.trimmed();
                    } else if (const auto variable = std::ranges::find_if(
                                   m_project.variables,
                                   [&](const ProjectVariable& v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
                               variable != m_project.variables.end()) {
                        // The project's own spelling is stored, not the typed one, because the
                        // letter case may differ.
                        condition->variableName = variable->name;
                    } else if (const auto preference = std::ranges::find_if(
                                   m_project.preferences,
                                   [&](const AppPreference& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
                               preference != m_project.preferences.end()) {
                        condition->preferenceName = preference->name;
                    } else {
                        return false;
                    }
                }
            }
            // The final test: telling the new condition has to give the typed words again.
            const auto told = sentences(tongue).conditionWords(*condition);
            if (!told || !sameWords(*told, written(span))) {
                // An article before the subject is the person's own: compare without it.
                const QString bare = written(span);
                if (!told || !sameWords(*told, SentenceText::withoutArticle(bare))) return false;
            }
            found = condition;
            return true;
        });
        if (found) return found;
    }
    return nullptr;
}

// Reads one step without asking or condition. The first verb, form and tongue that pass every test
// win, so the order of the verbs and of their forms settles an ambiguous text.
ActionRulePtr StepSentenceReader::step(qsizetype from, qsizetype to, bool arm) const
{
    const Span span = trimmed({from, to});
    // The same span can read differently as an arm and as an ordinary step, so each has its own
    // memory.
    auto& memo = arm ? m_arms : m_steps;
    const auto key = std::pair{span.from, span.to};
    if (const auto known = memo.constFind(key); known != memo.constEnd()) return *known ? (*known)->copy() : nullptr;
    // Failure is noted first and replaced on success, as in element().
    memo.insert(key, nullptr);
    if (span.from >= span.to) return nullptr;
    const QStringView text = spanText(span);
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        // An arm can only be a When It Is step, and such a step can only be an arm.
        if (arm != (verb == ActionVerb::whenValue)) continue;
        // Arms are not checked against the allowed verbs; they come as part of the step that holds
        // them.
        if (!arm && !m_allowed.contains(verb)) continue;
        for (const StepPhrases::Form& form : StepPhrases::forms(verb)) {
            // Some forms are only told and not read back.
            if (!form.readable) continue;
            for (const Tongue tongue : tongues) {
                const auto& parts = StepPhrases::parts(form, tongue);
                // A cheap test that spares the search for holes when the form's opening words
                // already differ.
                if (!parts.isEmpty() && !parts.first().hole && !startsWithWords(text, parts.first().literal)) continue;
                if (ActionRulePtr found = stepOfForm(form, tongue, span)) {
                    memo.insert(key, found);
                    return found->copy();
                }
            }
        }
    }
    return nullptr;
}

// Builds a step from one form. Every way of placing the holes gets a fresh step, so nothing a
// failed attempt has set can leak into the next.
ActionRulePtr StepSentenceReader::stepOfForm(const StepPhrases::Form& form, Tongue tongue, Span span) const
{
    const auto& parts = StepPhrases::parts(form, tongue);
    // matchParts() records holes from left to right, so entry i of what it read belongs to entry i
    // here.
    QList<const Part*> holeParts;
    for (const Part& part : parts)
        if (part.hole) holeParts.append(&part);
    ActionRulePtr found;
    Holes holes;
    matchParts(parts, 0, span.from, span.to, holes, [&](const Holes& read) {
        auto step = ActionRule::make(form.verb);
        // Positions are sorted, not the holes themselves, so the link to holeParts survives. If a
        // sentence names the column before its table, ranks 4 and 1 make the table be read first,
        // and the column can then be looked up in it.
        QList<qsizetype> order(read.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, {}, [&](qsizetype i) { return readingRank(read.at(i).first); });
        for (const qsizetype i : order) {
            const Span at = trimmed(read.at(i).second);
            if (at.from >= at.to) return false;
            // Words that cannot be read as a value may still be right: the part may have words of
            // its own for an empty value, and the test below accepts exactly those.
            if (readHole(read.at(i).first, at, tongue, *step)) continue;
            // Words that tell the value left empty ("nothing", "this screen").
            const Part& part = *holeParts.at(i);
            if (part.lacking != Lacking::none || !sameWords(written(at), part.lackingWords)) return false;
        }
        // This has to come before formOf(), which looks at the finished step to choose its form.
        if (form.sets) form.sets(*step);
        // If the teller would choose another form for this step, these words are not how the step
        // is told, so the reading is refused. It runs before the count's column is filled in, so
        // that the form is judged by what the words gave.
        if (sentences(tongue).formOf(*step) != &form) return false;
        // A count reads no column, but runs only with one: the table's first.
        if (step->verb == ActionVerb::addUp && step->option == u"How many"_qs && !step->resultColumn)
            if (const auto table = m_project.schema.table(step->targetTable); table && !table->columns.isEmpty())
                step->resultColumn = table->columns.first().name;
        // Checked only once all holes are read, because the words of one hole can depend on
        // another, as a sort column's name depends on the target list.
        for (qsizetype i = 0; i < read.size(); ++i)
            if (!holeSays(read.at(i).first, *holeParts.at(i), trimmed(read.at(i).second), tongue, *step)) return false;
        found = step;
        return true;
    });
    return found;
}

// Matches the parts from left to right and calls accept for each complete placing of the holes
// until one is accepted. Holes are appended before the recursion and removed after it, so the list
// is as it was when this returns; accept must take what it needs while it runs.
bool StepSentenceReader::matchParts(const QList<Part>& parts, qsizetype part, qsizetype at, qsizetype to,
                                    Holes& holes, const std::function<bool(const Holes&)>& accept) const
{
    // The parts must use up the whole span; words left over make the form fail.
    if (part == parts.size()) return at == to && accept(holes);
    const Part& here = parts.at(part);
    if (!here.hole) {
        const QString& literal = here.literal;
        // The length is tested first, since slicing beyond the text would not be valid.
        if (to - at < literal.size()) return false;
        if (QStringView(m_masked.text).sliced(at, literal.size()).compare(literal, Qt::CaseInsensitive) != 0)
            return false;
        return matchParts(parts, part + 1, at + literal.size(), to, holes, accept);
    }
    // A last hole has no words after it to end it, so it takes everything that is left, which must
    // be at least one character.
    if (part + 1 == parts.size()) {
        if (to <= at) return false;
        holes.append({*here.hole, Span{at, to}});
        const bool accepted = matchParts(parts, part + 1, to, to, holes, accept);
        holes.removeLast();
        return accepted;
    }
    // Every place the words after the hole stand is a place the hole may end.
    Q_ASSERT(!parts.at(part + 1).hole);
    const QString& next = parts.at(part + 1).literal;
    // Starting at at + 1 gives the hole at least one character, and the shortest hole is tried
    // first. With "Put ", a hole, " into " and a hole, "Put tea into cup into box" is first tried
    // as "tea" and "cup into box", and if that is refused as "tea into cup" and "box".
    for (qsizetype end = m_masked.text.indexOf(next, at + 1, Qt::CaseInsensitive); end >= 0 && end + next.size() <= to;
         end = m_masked.text.indexOf(next, end + 1, Qt::CaseInsensitive)) {
        holes.append({*here.hole, Span{at, end}});
        // Goes on at end and not after the words found there, because the next call matches that
        // literal itself.
        const bool accepted = matchParts(parts, part + 1, end, to, holes, accept);
        holes.removeLast();
        if (accepted) return true;
    }
    return false;
}

// Finds the id behind a written name, as the given field of the verb allows. Letter case and a
// leading article do not count, and among equal names the first suitable one wins.
std::optional<QUuid> StepSentenceReader::objectNamed(QStringView written, ActionVerb verb, StepField field) const
{
    const QString name = SentenceText::withoutArticle(written).toString();
    // A U+0001 mark means there is quoted text among the words, and that cannot be an object's
    // name.
    if (name.isEmpty() || name.contains(u'\u0001')) return std::nullopt;
    const VerbSlot* slot = VerbSlots::find(verb, field);
    // A field that picks a screen searches the screens by name; their titles are read through the
    // screenTitle hole instead.
    if (slot && slot->gap == GapField::screenPicker) {
        for (const auto& screen : m_project.screens)
            if (screen->name.compare(name, Qt::CaseInsensitive) == 0) return screen->id;
        return std::nullopt;
    }
    // Kinds matter only where the field offers certain kinds of control. If a label and a list are
    // both called Total and the field takes lists only, the label is passed over and the list
    // found.
    const bool kindsCount = slot && slot->gap == GapField::controlPicker && !slot->kinds.empty();
    const auto suits = [&](const KelvasterObjectPtr& object) {
        return object->name.compare(name, Qt::CaseInsensitive) == 0 && (!kindsCount || slot->offers(object->kind()));
    };
    // This screen comes first and then every screen in order, the same preference findObject() has
    // for ids.
    for (const auto& object : m_screen.allObjects())
        if (suits(object)) return object->id;
    for (const auto& screen : m_project.screens)
        for (const auto& object : screen->allObjects())
            if (suits(object)) return object->id;
    return std::nullopt;
}

// Reads the words of wording() back into a reference. The shapes are tried from the most
// distinctive lead words to the loosest pattern, and every name stored is the project's own
// spelling.
std::optional<ValueRef> StepSentenceReader::reference(QStringView words, Tongue tongue) const
{
    const auto& joints = StepPhrases::joints(tongue);
    const QStringView text = words.trimmed();
    ValueRef ref;
    if (startsWithWords(text, joints.setting)) {
        // A setting is told in quotes, so the rest must be exactly one quote that names a
        // preference of the project.
        const auto name = SentenceText::onlyQuote(text.sliced(joints.setting.size()), m_masked.quotes);
        if (!name || !m_project.preference(*name)) return std::nullopt;
        ref.preferenceName = m_project.preference(*name)->name;
        return ref;
    }
    // Settings are the only references told with quoted text, so a mark anywhere rules out the
    // other shapes.
    if (text.contains(u'\u0001') || text.isEmpty()) return std::nullopt;
    // "the row this event gave": a fact the event's object hands over on one of its events.
    const QString factLead = tongue == Tongue::german ? u"der Wert "_qs : u"the "_qs;
    const QString factTail = tongue == Tongue::german ? u" dieses Ereignisses"_qs : u" this event gave"_qs;
    if (m_eventObject && startsWithWords(text, factLead) && text.endsWith(factTail, Qt::CaseInsensitive)) {
        const QStringView fact = text.sliced(factLead.size(), text.size() - factLead.size() - factTail.size());
        // Only facts of events this object offers are accepted. The offered spelling is stored, as
        // the sentence tells it in lower case: "row" finds Row.
        for (const ActionTrigger trigger : m_eventObject->offeredTriggers())
            for (const ActionTriggerFact& offered : facts(trigger, m_eventObject->kind()))
                if (offered.name.compare(fact, Qt::CaseInsensitive) == 0) {
                    // The object's id goes along with the fact; wording() tests the fact first and
                    // so does not tell it as a property.
                    ref.objectID = m_eventObject->id;
                    ref.eventFact = offered.name;
                    return ref;
                }
    }
    if (startsWithWords(text, joints.variable)) {
        const QStringView name = text.sliced(joints.variable.size()).trimmed();
        for (const ProjectVariable& variable : m_project.variables)
            if (variable.name.compare(name, Qt::CaseInsensitive) == 0) {
                ref.variableName = variable.name;
                return ref;
            }
        // The lead words settle that a variable is meant, so an unknown name ends the reading
        // instead of being tried as an object.
        return std::nullopt;
    }
    // The last dot parts the object from its property, so an object's name may hold dots itself:
    // "My.List.Value" is the property Value of "My.List".
    if (const qsizetype dot = text.lastIndexOf(u'.'); dot > 0) {
        const QStringView property = text.sliced(dot + 1);
        for (const auto& row : EnumTable<ValueRef::Property>::rows)
            if (toView(row.raw).compare(property, Qt::CaseInsensitive) == 0)
                if (const auto object = objectNamed(text.first(dot), ActionVerb::branch, StepField::targetObjectID)) {
                    ref.objectID = object;
                    ref.property = row.value;
                    return ref;
                }
    }
    // A cell of the row picked in a list: "DogsList's Breed", "Breed von DogsList", a column of
    // the table the list shows.
    const bool german = tongue == Tongue::german;
    // Both tongues name owner and column in opposite order, so German cuts at the last joint and
    // English at the first, as in conditionIn().
    const qsizetype joint = german ? text.lastIndexOf(u" von "_qs) : text.indexOf(u"'s "_qs);
    if (joint > 0) {
        const QStringView owner = german ? text.sliced(joint + 5) : text.first(joint);
        const QStringView column = (german ? text.first(joint) : text.sliced(joint + 3)).trimmed();
        const auto object = objectNamed(owner, ActionVerb::branch, StepField::targetObjectID);
        // The column has to exist in the table the list is bound to. That makes this loose pattern
        // a reference only when both names are real.
        const KelvasterObjectPtr list = object ? m_project.object(*object) : nullptr;
        if (list)
            if (const auto table = m_project.schema.table(boundTable(*list)))
                for (const QString& name : table->columnNames())
                    if (name.compare(column, Qt::CaseInsensitive) == 0) {
                        ref.objectID = object;
                        // Without this property wording() would tell the object's property and
                        // leave the column out.
                        ref.property = ValueRef::Property::cell;
                        ref.column = name;
                        return ref;
                    }
    }
    return std::nullopt;
}

// Reads one of three shapes: a quoted text alone, a quoted text with a reference standing in for
// its "…", or a reference alone.
bool StepSentenceReader::readValue(Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    if (const auto quote = SentenceText::onlyQuote(text, m_masked.quotes)) {
        step.stringValue = *quote;
        return true;
    }
    // "“Hi …”, with the variable who in place of …"
    const auto& joints = StepPhrases::joints(tongue);
    // The words begin with a quote but are more than one, so only the shape with a reference
    // remains; anything else is refused rather than tried as a reference.
    if (text.startsWith(u'\u0001')) {
        const qsizetype markEnd = text.indexOf(u'\u0001', 1);
        const auto quote = markEnd > 0 ? SentenceText::onlyQuote(text.first(markEnd + 1), m_masked.quotes) : std::nullopt;
        const QStringView rest = markEnd > 0 ? text.sliced(markEnd + 1) : QStringView();
        // The words around the reference must stand on both sides, since they are what marks where
        // it begins and ends.
        if (!quote || !startsWithWords(rest, joints.with) || !rest.endsWith(joints.inPlaceOf, Qt::CaseInsensitive))
            return false;
        const auto ref = reference(rest.sliced(joints.with.size(), rest.size() - joints.with.size() - joints.inPlaceOf.size()),
                                   tongue);
        if (!ref) return false;
        step.stringValue = *quote;
        // Undoes what valueWording() did for reading: "Hi …" is stored as "Hi {}".
        step.stringValue.replace(u"…"_qs, u"{}"_qs);
        step.valueRef = ref;
        return true;
    }
    const auto ref = reference(text, tongue);
    if (!ref) return false;
    step.valueRef = ref;
    // The text stays empty, so the step's value comes from the reference alone.
    return true;
}

// Relies on the module being read already, which readingRank() sees to by giving it the lowest
// rank. Without a module there are no parameters to match.
bool StepSentenceReader::readArguments(Span span, Tongue tongue, ActionRule& step) const
{
    const auto module = m_project.moduleWithID(step.moduleID);
    if (!module) return false;
    const QString as = StepPhrases::joints(tongue).as;
    for (const QStringView piece : spanText(span).split(u", "_qs)) {
        // The last joint counts, because the parameter's name comes last and the value before it
        // may hold the same word. A piece that begins with the joint has no value and is refused.
        const qsizetype joint = piece.lastIndexOf(as, -1, Qt::CaseInsensitive);
        if (joint <= 0) return false;
        const QStringView name = piece.sliced(joint + as.size()).trimmed();
        const auto parameter = std::ranges::find_if(module->parameters, [&](const ModuleParameterPtr& p) {
            return p->name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // An unknown parameter or one named twice spoils the whole list, so no argument is dropped
        // or overwritten silently.
        if (parameter == module->parameters.end() || step.arguments.contains((*parameter)->name)) return false;
        const QStringView value = piece.first(joint);
        ModuleArgument argument;
        if (const auto literal = SentenceText::onlyQuote(value, m_masked.quotes))
            argument.literal = *literal;
        else if (const auto ref = reference(value, tongue))
            argument.valueRef = ref;
        else
            return false;
        step.arguments.insert((*parameter)->name, argument);
    }
    return !step.arguments.isEmpty();
}

// Stores what one hole says in the step and answers false when the words name nothing that fits.
// Several holes rely on fields set by holes read before them, so the order from readingRank() has
// to be kept. The caller passes a trimmed span that is not empty.
bool StepSentenceReader::readHole(Hole hole, Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    const auto quote = SentenceText::onlyQuote(text, m_masked.quotes);
    const bool german = tongue == Tongue::german;
    // Gives the column in the schema's spelling, or none when the table or the column is unknown.
    const auto columnOf = [&](const std::optional<QString>& tableName) -> std::optional<QString> {
        const auto table = m_project.schema.table(tableName);
        if (!table) return std::nullopt;
        for (const QString& name : table->columnNames())
            if (name.compare(text, Qt::CaseInsensitive) == 0) return name;
        return std::nullopt;
    };
    // Needs the target to be read already. A step without one is looked up with a null id.
    const auto targetTable = [&]() -> std::optional<QString> {
        if (const auto object = m_project.object(step.targetObjectID.value_or(QUuid()))) return boundTable(*object);
        return std::nullopt;
    };
    switch (hole) {
    case Hole::target:
        // A name that is not found leaves the field empty, so the step then counts as having no
        // target.
        step.targetObjectID = objectNamed(text, step.verb, StepField::targetObjectID);
        return step.targetObjectID.has_value();
    case Hole::source:
        step.sourceObjectID = objectNamed(text, step.verb, StepField::sourceObjectID);
        return step.sourceObjectID.has_value();
    case Hole::table: {
        const QStringView name = SentenceText::withoutArticle(text);
        for (const auto& table : m_project.schema.tables)
            if (table.name.compare(name, Qt::CaseInsensitive) == 0) {
                step.targetTable = table.name;
                return true;
            }
        return false;
    }
    case Hole::column:
        // Find Similar names a column of the table its target list shows; the other verbs name one
        // of the step's own table.
        step.columnName = columnOf(step.verb == ActionVerb::findSimilar ? targetTable() : step.targetTable);
        return step.columnName.has_value();
    case Hole::result:
        step.resultColumn = columnOf(step.targetTable);
        return step.resultColumn.has_value();
    case Hole::variable:
        // Kept in columnName, where holeWords() reads a variable from.
        for (const ProjectVariable& variable : m_project.variables)
            if (variable.name.compare(text, Qt::CaseInsensitive) == 0) {
                step.columnName = variable.name;
                return true;
            }
        return false;
    case Hole::value:
        return readValue(span, tongue, step);
    case Hole::from: {
        // The word and the kind of value must agree, as fromWording() tells them: with "from" it
        // has to be a reference, without it a plain quoted text. So "from" before a quote alone is
        // refused.
        const QString from = StepPhrases::joints(tongue).from;
        if (startsWithWords(text, from))
            return readValue(Span{span.from + from.size(), span.to}, tongue, step) && step.valueRef;
        return readValue(span, tongue, step) && !step.valueRef;
    }
    case Hole::option: {
        const auto menu = StepPhrases::menuOf(step.verb);
        // A verb without a menu has no option to name.
        step.option = menu ? StepPhrases::optionNamed(*menu, text, tongue) : std::nullopt;
        return step.option.has_value();
    }
    case Hole::number:
        if (const auto number = numberIn(text)) {
            step.numberValue = *number;
            return true;
        }
        return false;
    case Hole::apart:
        // Zero or a negative distance is refused here, though the plain number hole takes both.
        if (const auto number = numberIn(text); number && *number > 0) {
            step.numberValue = *number;
            return true;
        }
        return false;
    case Hole::place:
        // The words must be one quote and nothing more, as the place is told in quotes.
        step.place = quote;
        return quote.has_value();
    case Hole::coordinate:
        if (!coordinatePattern().match(text).hasMatch()) return false;
        // Stored as typed, so the space after the comma stays if there was one.
        step.place = text.toString();
        return true;
    case Hole::setting:
        if (!quote || !m_project.preference(*quote)) return false;
        step.targetPreference = m_project.preference(*quote)->name;
        return true;
    case Hole::area:
        if (const auto area = m_project.areaNamed(SentenceText::withoutArticle(text).toString())) {
            step.areaID = area->id;
            return true;
        }
        return false;
    case Hole::module: {
        const QStringView name = SentenceText::withoutArticle(text);
        for (const auto& module : m_project.modules)
            if (module->name.compare(name, Qt::CaseInsensitive) == 0) {
                step.moduleID = module->id;
                return true;
            }
        return false;
    }
    case Hole::arguments:
        return readArguments(span, tongue, step);
    case Hole::steps:
    case Hole::elseSteps: {
        // Nested steps are split only at the nested joint of the sentence's own tongue, not at the
        // joints flow() uses. Each part goes through element(), so it may ask and have a condition
        // of its own.
        const auto steps = stepList(span.from, span.to, {StepPhrases::joints(tongue).nested}, false);
        if (!steps) return false;
        (hole == Hole::steps ? step.thenSteps : step.elseSteps) = *steps;
        return true;
    }
    case Hole::arms: {
        // The last argument makes stepList() read the parts as arms.
        const auto arms = stepList(span.from, span.to, {u"; "_qs}, true);
        if (!arms) return false;
        step.thenSteps = *arms;
        return true;
    }
    case Hole::question:
        step.condition = condition(span.from, span.to);
        return step.condition != nullptr;
    case Hole::paper:
        // Unlike most names here, a paper's name is compared letter for letter, case included.
        if (!quote || std::ranges::none_of(m_project.papers, [&](const KelvasterPaperPtr& p) { return p->name == *quote; }))
            return false;
        step.paperName = quote;
        return true;
    case Hole::scope:
        step.option = namedText(scopes, text, tongue);
        return step.option.has_value();
    case Hole::screenTitle:
        for (const auto& screen : m_project.screens)
            if (screen->title.compare(text, Qt::CaseInsensitive) == 0) {
                step.sourceObjectID = screen->id;
                return true;
            }
        return false;
    case Hole::formula: {
        QString source = text.toString();
        // The typographic signs become the plain operators before parsing, so "2 × 3" is parsed
        // and stored as "2 * 3".
        source.replace(u'×', u'*').replace(u'÷', u'/').replace(u'−', u'-');
        const Formula formula(source);
        // A formula that only comes out empty is refused like one with an error.
        if (formula.error || !formula.root) return false;
        step.stringValue = source;
        return true;
    }
    case Hole::sound:
        for (const QString& name : systemSoundNames())
            if (name.compare(text, Qt::CaseInsensitive) == 0) {
                step.stringValue = name;
                return true;
            }
        return false;
    case Hole::centre: {
        // The fixed centres are tried first, because they begin with the same word as a named
        // place: "around the phone" is a centre, and only a quote after "around " is a place.
        if (const auto centre = namedText(centres, text, tongue)) {
            step.option = centre;
            return true;
        }
        const QString around = german ? u"um "_qs : u"around "_qs;
        if (!startsWithWords(text, around)) return false;
        step.place = SentenceText::onlyQuote(text.sliced(around.size()), m_masked.quotes);
        step.option = u"Around a place"_qs;
        return step.place.has_value();
    }
    case Hole::watchCentre:
        // Watching tells its centre without "around", so it has its own words and does not use the
        // table of centres.
        if (sameWords(text, german ? u"die gewählte Nadel" : u"the selected pin")) {
            step.option = u"Around the selected pin"_qs;
            return true;
        }
        step.place = quote;
        step.option = u"Around a place"_qs;
        return quote.has_value();
    case Hole::radius:
    case Hole::metres:
        // Only whole numbers above zero are taken, so the value is told again without being cut or
        // raised to 1.
        if (const auto whole = wholeNumberIn(text); whole && *whole > 0) {
            step.numberValue = double(*whole);
            return true;
        }
        return false;
    case Hole::sortColumn: {
        // A column's name in the list's table is tried first and the numbered form only after
        // that.
        if (const auto column = columnOf(targetTable())) {
            step.numberValue = double(m_project.schema.table(targetTable())->columnNames().indexOf(*column));
            return true;
        }
        const QString word = german ? u"Spalte "_qs : u"column "_qs;
        const auto number = startsWithWords(text, word) ? wholeNumberIn(text.sliced(word.size())) : std::nullopt;
        if (!number || *number < 1) return false;
        // People count columns from 1 and the step from 0, so "column 3" is stored as 2, the
        // reverse of sortColumnWords().
        step.numberValue = double(*number - 1);
        return true;
    }
    case Hole::whenText:
        if (!quote || quote->isEmpty()) return false;
        step.stringValue = *quote;
        return true;
    // A formula's error is only told, and the other three are read by conditionIn().
    case Hole::formulaError:
    case Hole::subject:
    case Hole::comparedText:
    case Hole::comparedWords:
        return false;
    }
    return false;
}

// Compares what the finished step would say for one hole with what was typed. This catches words
// that could be read but would be told differently.
bool StepSentenceReader::holeSays(Hole hole, const Part& part, Span span, Tongue tongue, const ActionRule& step) const
{
    const StepSentence& told = sentences(tongue);
    const auto words = told.holeWords(hole, step);
    // Nested steps were each read back as their own sentences.
    if (words && (hole == Hole::steps || hole == Hole::elseSteps || hole == Hole::arms)) return true;
    // When the step has no value here, the typed words must be the ones the part uses for a lack.
    const QString said = words ? *words : lackingText(part);
    const QString wrote = written(span);
    if (sameWords(wrote, said)) return true;
    // An article before a name is the person's own and is not told back, so it is dropped for a
    // second comparison.
    if (namesAThing(hole) && sameWords(SentenceText::withoutArticle(wrote), said)) return true;
    // Numbers are compared by value: "2.5" is told as "2.50" and still agrees. In the number hole
    // "2.345" is told with two decimals, no longer equals what was typed, and is refused instead
    // of being rounded unnoticed.
    if (hole == Hole::number || hole == Hole::apart) {
        const auto a = numberIn(wrote);
        const auto b = numberIn(said);
        return a && b && *a == *b;
    }
    return false;
}

} // namespace kv
