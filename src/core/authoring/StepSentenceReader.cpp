#include "core/authoring/StepSentenceReader.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace kv {

namespace {

using Hole = StepPhrases::Hole;
using StepPhrases::Lacking;
using StepPhrases::Part;

constexpr std::array tongues{Tongue::english, Tongue::german};

using SentenceText::sameWords;
using SentenceText::startsWithWords;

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
        return 4;
    }
}

} // namespace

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

QStringView StepSentenceReader::spanText(Span span) const
{
    if (span.from < 0 || span.to > m_masked.text.size() || span.to <= span.from) return {};
    return QStringView(m_masked.text).sliced(span.from, span.to - span.from);
}

QString StepSentenceReader::written(Span span) const
{
    return SentenceText::unmask(spanText(span), m_masked.quotes);
}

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
        qsizetype start;
        qsizetype end;
    };
    QList<Cut> cuts;
    for (const QString& joint : joints)
        for (qsizetype at = m_masked.text.indexOf(joint, whole.from, Qt::CaseInsensitive);
             at >= 0 && at + joint.size() <= whole.to;
             at = m_masked.text.indexOf(joint, at + 1, Qt::CaseInsensitive))
            cuts.append({at, at + joint.size()});
    std::ranges::sort(cuts, {}, &Cut::start);

    const auto read = [&](qsizetype a, qsizetype b) { return arms ? step(a, b, true) : element(a, b); };
    // Where a part may begin, with the fewest steps that reach it; walked in the text's order.
    std::map<qsizetype, QList<ActionRulePtr>> reached{{whole.from, {}}};
    std::optional<QList<ActionRulePtr>> best;
    for (auto node = reached.begin(); node != reached.end(); ++node) {
        const qsizetype start = node->first;
        const QList<ActionRulePtr> before = node->second;
        if (best && before.size() + 1 >= best->size()) continue;
        if (const ActionRulePtr last = read(start, whole.to)) best = before + QList<ActionRulePtr>{last};
        for (const Cut& cut : cuts) {
            if (cut.start <= start) continue;
            const ActionRulePtr step = read(start, cut.start);
            if (!step) continue;
            const auto known = reached.find(cut.end);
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
    if (const auto known = m_elements.constFind(key); known != m_elements.constEnd())
        return *known ? (*known)->copy() : nullptr;
    m_elements.insert(key, nullptr);
    if (whole.from >= whole.to) return nullptr;

    // What it asks first: "Ask first, if yes …" or "Ask “…”, if yes …".
    Span body = whole;
    bool asks = false;
    std::optional<QString> question;
    const QStringView text = spanText(whole);
    for (const Tongue tongue : tongues) {
        const auto& joints = StepPhrases::joints(tongue);
        if (startsWithWords(text, joints.askFirst)) {
            asks = true;
            body.from += joints.askFirst.size();
            break;
        }
        if (!startsWithWords(text, joints.ask)) continue;
        const qsizetype markStart = whole.from + joints.ask.size();
        const qsizetype markEnd = m_masked.text.indexOf(u'\u0001', markStart + 1);
        if (markEnd < 0 || markEnd >= whole.to) continue;
        const auto quote = SentenceText::onlyQuote(QStringView(m_masked.text).sliced(markStart, markEnd + 1 - markStart),
                                                   m_masked.quotes);
        if (!quote || !startsWithWords(QStringView(m_masked.text).sliced(markEnd + 1), joints.ifYes)) continue;
        question = quote;
        body.from = markEnd + 1 + joints.ifYes.size();
        break;
    }

    if (body.from >= body.to) return nullptr;

    // The condition it runs under: "…, only if …", the last such words first.
    ActionRulePtr found;
    for (const Tongue tongue : tongues) {
        const QString onlyIf = StepPhrases::joints(tongue).onlyIf;
        for (qsizetype at = m_masked.text.lastIndexOf(u' ' + onlyIf, body.to - 1, Qt::CaseInsensitive);
             at > body.from && !found; at = m_masked.text.lastIndexOf(u' ' + onlyIf, at - 1, Qt::CaseInsensitive)) {
            const ActionConditionPtr condition = this->condition(at + 1 + onlyIf.size(), body.to);
            if (!condition) continue;
            qsizetype end = at;
            if (end > body.from && m_masked.text.at(end - 1) == u',') --end;
            if (ActionRulePtr step = this->step(body.from, end, false)) {
                step->condition = condition;
                found = step;
            }
        }
        if (found) break;
    }
    if (!found) found = step(body.from, body.to, false);
    if (!found) return nullptr;

    if (asks || question) {
        // The running app asks with the step's own text, so a question and a text must agree.
        if (asks && !found->stringValue.isEmpty()) return nullptr;
        if (question) {
            if (!found->stringValue.isEmpty() && found->stringValue != *question) return nullptr;
            found->stringValue = *question;
        }
        found->confirms = true;
    }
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

ActionConditionPtr StepSentenceReader::conditionIn(Span span, Tongue tongue) const
{
    for (const StepPhrases::ConditionForm& form : StepPhrases::conditionForms()) {
        ActionConditionPtr found;
        Holes holes;
        matchParts(StepPhrases::parts(form, tongue), 0, span.from, span.to, holes, [&](const Holes& read) {
            auto condition = std::make_shared<ActionCondition>();
            condition->test = form.test;
            for (const auto& [hole, at] : read) {
                const QString words = written(trimmed(at));
                if (hole == Hole::comparedText) {
                    const auto quote = SentenceText::onlyQuote(spanText(trimmed(at)), m_masked.quotes);
                    if (!quote) return false;
                    condition->value = *quote;
                } else if (hole == Hole::comparedWords) {
                    if (words.contains(u'"')) return false;
                    condition->value = words.trimmed();
                } else {
                    const QString name = SentenceText::withoutArticle(words).toString();
                    if (const auto object = objectNamed(name, ActionVerb::branch, StepField::targetObjectID)) {
                        condition->subjectObjectID = object;
                    } else if (const qsizetype apostrophe =
                                   tongue == Tongue::german ? name.lastIndexOf(u" von "_qs) : name.indexOf(u"'s "_qs);
                               apostrophe > 0) {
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

ActionRulePtr StepSentenceReader::step(qsizetype from, qsizetype to, bool arm) const
{
    const Span span = trimmed({from, to});
    auto& memo = arm ? m_arms : m_steps;
    const auto key = std::pair{span.from, span.to};
    if (const auto known = memo.constFind(key); known != memo.constEnd()) return *known ? (*known)->copy() : nullptr;
    memo.insert(key, nullptr);
    if (span.from >= span.to) return nullptr;
    const QStringView text = spanText(span);
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (arm != (verb == ActionVerb::whenValue)) continue;
        if (!arm && !m_allowed.contains(verb)) continue;
        for (const StepPhrases::Form& form : StepPhrases::forms(verb)) {
            if (!form.readable) continue;
            for (const Tongue tongue : tongues) {
                const auto& parts = StepPhrases::parts(form, tongue);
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

ActionRulePtr StepSentenceReader::stepOfForm(const StepPhrases::Form& form, Tongue tongue, Span span) const
{
    const auto& parts = StepPhrases::parts(form, tongue);
    QList<const Part*> holeParts;
    for (const Part& part : parts)
        if (part.hole) holeParts.append(&part);
    ActionRulePtr found;
    Holes holes;
    matchParts(parts, 0, span.from, span.to, holes, [&](const Holes& read) {
        auto step = ActionRule::make(form.verb);
        QList<qsizetype> order(read.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, {}, [&](qsizetype i) { return readingRank(read.at(i).first); });
        for (const qsizetype i : order) {
            const Span at = trimmed(read.at(i).second);
            if (at.from >= at.to) return false;
            if (readHole(read.at(i).first, at, tongue, *step)) continue;
            // Words that tell the value left empty ("nothing", "this screen").
            const Part& part = *holeParts.at(i);
            if (part.lacking != Lacking::none || !sameWords(written(at), part.lackingWords)) return false;
        }
        if (form.sets) form.sets(*step);
        if (sentences(tongue).formOf(*step) != &form) return false;
        // A count reads no column, but runs only with one: the table's first.
        if (step->verb == ActionVerb::addUp && step->option == u"How many"_qs && !step->resultColumn)
            if (const auto table = m_project.schema.table(step->targetTable); table && !table->columns.isEmpty())
                step->resultColumn = table->columns.first().name;
        for (qsizetype i = 0; i < read.size(); ++i)
            if (!holeSays(read.at(i).first, *holeParts.at(i), trimmed(read.at(i).second), tongue, *step)) return false;
        found = step;
        return true;
    });
    return found;
}

bool StepSentenceReader::matchParts(const QList<Part>& parts, qsizetype part, qsizetype at, qsizetype to,
                                    Holes& holes, const std::function<bool(const Holes&)>& accept) const
{
    if (part == parts.size()) return at == to && accept(holes);
    const Part& here = parts.at(part);
    if (!here.hole) {
        const QString& literal = here.literal;
        if (to - at < literal.size()) return false;
        if (QStringView(m_masked.text).sliced(at, literal.size()).compare(literal, Qt::CaseInsensitive) != 0)
            return false;
        return matchParts(parts, part + 1, at + literal.size(), to, holes, accept);
    }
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
    for (qsizetype end = m_masked.text.indexOf(next, at + 1, Qt::CaseInsensitive); end >= 0 && end + next.size() <= to;
         end = m_masked.text.indexOf(next, end + 1, Qt::CaseInsensitive)) {
        holes.append({*here.hole, Span{at, end}});
        const bool accepted = matchParts(parts, part + 1, end, to, holes, accept);
        holes.removeLast();
        if (accepted) return true;
    }
    return false;
}

} // namespace kv
