// Reading a step sentence. A sentence that is step sentences as the narration tells them (joined by
// "then", asking first, "only if") is read by their forms, surely. Any other is cut into pieces; a
// run of pieces that is one step's own sentence is read by its form, each other piece by the word
// rules, and a piece neither reads is handed back as not understood: never guessed into a step.
#include "ai/SentenceParser.h"

#include "core/authoring/SentenceText.h"
#include "core/authoring/StepSentenceReader.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/values/TextRules.h"

#include <QRegularExpression>

namespace kv::SentenceParser {

namespace {

constexpr auto caselessUnicode =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& askingLead()
{
    static const QRegularExpression pattern(
        u"^(?:ask|frage?)\\s*(first|erst|zuerst|\u0001\\d+\u0001)?\\s*,?\\s*(?:(?:and\\s+)?if yes|wenn ja|falls ja)\\b\\s*,?\\s*"_qs,
        caselessUnicode);
    return pattern;
}

const QRegularExpression& lonelyAsking()
{
    static const QRegularExpression pattern(u"^(?:ask|frage?)\\s*(?:first|erst|zuerst|\u0001\\d+\u0001)?\\s*$"_qs,
                                            caselessUnicode);
    return pattern;
}

const QRegularExpression& confirmingLead()
{
    static const QRegularExpression pattern(u"^(?:if yes|wenn ja|falls ja)\\b"_qs, caselessUnicode);
    return pattern;
}

const QRegularExpression& conditionLead()
{
    static const QRegularExpression pattern(u"^(?:but\\s+|aber\\s+)?(?:only if|only when|nur wenn|nur falls)\\b"_qs,
                                            caselessUnicode);
    return pattern;
}

const QRegularExpression& conditionCut()
{
    static const QRegularExpression pattern(
        u",?\\s+(?:but\\s+|aber\\s+)?(?:only if|only when|nur wenn|nur falls)\\s+"_qs, caselessUnicode);
    return pattern;
}

// A piece that only asks or only ends a branch tells no step by itself.
const QRegularExpression& branchWords()
{
    static const QRegularExpression pattern(u"^(?:if|when|wenn|falls|sofern|otherwise|else|sonst|andernfalls)\\b"_qs,
                                            caselessUnicode);
    return pattern;
}

// The earliest of the separators in the text, ignoring case; on a tie the one listed first.
std::optional<std::pair<qsizetype, qsizetype>> earliestSeparator(const QString& text,
                                                                 const QStringList& separators)
{
    std::optional<std::pair<qsizetype, qsizetype>> best;
    for (const QString& separator : separators) {
        const qsizetype at = text.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at >= 0 && (!best || at < best->first)) best = std::pair{at, separator.size()};
    }
    return best;
}

QSet<ActionVerb> toldVerbs(ObjectKind kind)
{
    const QList<ActionVerb> verbs = otherVerbs(kind);
    QSet<ActionVerb> allowed(verbs.begin(), verbs.end());
    if (!verbs.isEmpty()) allowed.insert(ActionVerb::branch);
    return allowed;
}

// Everything one reading of a sentence works with.
struct Reader
{
    const SentenceText::Masked& masked;
    const StepSentenceReader& told;
    const QSet<ActionVerb>& allowed;
    const KelvasterObjectPtr& object;
    const KScreenPtr& screen;
    const KelvasterProject& project;

    QStringView text(const SentenceText::Clause& clause) const
    {
        return QStringView(masked.text).sliced(clause.start(), clause.end() - clause.start());
    }
    QString written(const SentenceText::Clause& clause) const
    {
        return SentenceText::unmask(text(clause), masked.quotes).trimmed();
    }

    QList<SentenceText::Clause> pieces() const;
    ActionRulePtr typed(const SentenceText::Clause& piece) const;
    Reading readPieces() const;
};

QList<SentenceText::Clause> Reader::pieces() const
{
    // "…, only if …" and "ask …, if yes …" belong to the step beside them.
    return SentenceText::clauses(masked.text, [](QStringView piece, QStringView before) {
        return conditionLead().match(piece).hasMatch() ||
               (confirmingLead().match(piece).hasMatch() && lonelyAsking().match(before).hasMatch());
    });
}

// One piece read by the word rules, with what it asks first and when it runs.
ActionRulePtr Reader::typed(const SentenceText::Clause& piece) const
{
    QString words = text(piece).trimmed().toString();
    std::optional<QString> question;
    bool asks = false;
    if (const auto lead = askingLead().match(words); lead.hasMatch()) {
        asks = true;
        if (const auto mark = SentenceText::onlyQuote(lead.captured(1), masked.quotes)) question = mark;
        words = words.mid(lead.capturedLength());
    } else if (const auto yes = confirmingLead().match(words); yes.hasMatch()) {
        asks = true;
        words = words.mid(yes.capturedLength()).trimmed();
        if (words.startsWith(u',')) words = words.mid(1).trimmed();
    }

    QString conditionWords;
    QRegularExpressionMatch last;
    for (auto it = conditionCut().globalMatch(words); it.hasNext();)
        last = it.next();
    if (last.hasMatch()) {
        conditionWords = words.mid(last.capturedEnd());
        words = words.left(last.capturedStart());
    }
    if (words.trimmed().isEmpty() || branchWords().match(words.trimmed()).hasMatch()) return nullptr;

    // The words are read again from their own text: its quoted texts keep their places.
    const SentenceText::Masked body = SentenceText::mask(SentenceText::unmask(words, masked.quotes));
    const StepSentenceReader bodyReader(project, *screen, toldVerbs(object->kind()), body, object);
    ActionRulePtr step = bodyReader.element(0, body.text.size());
    if (!step) {
        const QList<ActionVerb> verbs = allowedVerbs(object->kind());
        step = readClause(SentenceText::unmask(body.text, body.quotes), QSet<ActionVerb>(verbs.begin(), verbs.end()),
                          object, screen, project);
    }
    if (!step) return nullptr;

    if (!conditionWords.isEmpty()) {
        const QString condition = SentenceText::unmask(conditionWords, masked.quotes);
        const SentenceText::Masked maskedCondition = SentenceText::mask(condition);
        const StepSentenceReader conditionReader(project, *screen, {}, maskedCondition);
        ActionConditionPtr read = conditionReader.condition(0, maskedCondition.text.size());
        if (!read) read = readCondition(condition, screen, project);
        if (!read) return nullptr;
        step->condition = read;
    }
    if (asks) {
        // The running app asks with the step's own text: a question and a text must agree.
        if (question) {
            if (!step->stringValue.isEmpty() && step->stringValue != *question) return nullptr;
            step->stringValue = *question;
        }
        step->confirms = true;
    }
    return step;
}

// The pieces read in turn: a run of pieces that is one step sentence is taken whole, each other
// piece by the word rules; of the ways to read the sentence, the one that understands the most
// pieces with the fewest steps.
Reading Reader::readPieces() const
{
    const QList<SentenceText::Clause> cut = pieces();
    struct Best
    {
        qsizetype understood = -1;
        qsizetype steps = 0;
        Reading reading;
    };
    QList<Best> best(cut.size() + 1);
    best[0].understood = 0;
    const auto offer = [&](qsizetype end, const Best& from, qsizetype understood, const ActionRulePtr& step,
                           const QString& unclear) {
        Best next = from;
        next.understood += understood;
        if (step) {
            ++next.steps;
            next.reading.steps.append(step);
        } else {
            next.reading.unclear.append(unclear);
        }
        Best& known = best[end];
        if (known.understood < next.understood ||
            (known.understood == next.understood && next.steps < known.steps))
            known = next;
    };
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (best[i].understood < 0) continue;
        for (qsizetype j = cut.size() - 1; j > i; --j)
            if (const ActionRulePtr whole = told.element(cut[i].start(), cut[j].end()))
                offer(j + 1, best[i], j - i + 1, whole, QString());
        const ActionRulePtr one = typed(cut[i]);
        offer(i + 1, best[i], one ? 1 : 0, one, written(cut[i]));
    }
    Reading reading = best[cut.size()].reading;

    // Details of a row: the form is filled and, where the sentence says to open it, the screen opened.
    QList<ActionRulePtr> steps;
    for (const ActionRulePtr& step : reading.steps) {
        steps.append(step);
        if (step->verb != ActionVerb::fillFormFromRow || !step->sourceObjectID) continue;
        if (!allowed.contains(ActionVerb::openScreen)) continue;
        const QString lowered = masked.text.toLower();
        if (!lowered.contains(u"öffn"_qs) && !lowered.contains(u"open"_qs)) continue;
        auto opening = ActionRule::make(ActionVerb::openScreen);
        opening->targetObjectID = step->sourceObjectID;
        steps.append(opening);
    }
    reading.steps = steps;
    return reading;
}

// The sentence without a leading "When tapped:"; but "Wenn VaccinatedSwitch an ist: …" begins a
// branch, not an event, and keeps its words.
QString withoutTrigger(const QString& sentence, const KScreen& screen, const KelvasterProject& project)
{
    const qsizetype lead = SentenceText::triggerLength(sentence);
    if (lead == 0) return sentence;
    QString asked = sentence.left(lead).trimmed();
    asked.chop(1);
    asked = asked.mid(asked.indexOf(u' ') + 1);
    const SentenceText::Masked masked = SentenceText::mask(asked);
    if (StepSentenceReader(project, screen, {}, masked).condition(0, masked.text.size())) return sentence;
    return sentence.mid(lead);
}

} // namespace

QList<ActionVerb> allowedVerbs(ObjectKind kind)
{
    QList<ActionVerb> verbs = otherVerbs(kind);
    verbs.removeIf([](ActionVerb verb) {
        return verb == ActionVerb::forEachRow || verb == ActionVerb::choose ||
               verb == ActionVerb::whenValue || verb == ActionVerb::branch;
    });
    return verbs;
}

Reading parse(const QString& sentence, const KelvasterObjectPtr& object, const KScreenPtr& screen,
              const KelvasterProject& project)
{
    const KScreenPtr context = screen ? screen : KScreen::make(QString(), QString());
    const SentenceText::Masked masked = SentenceText::mask(withoutTrigger(sentence, *context, project));
    if (masked.text.trimmed().isEmpty()) return {};

    const QSet<ActionVerb> told = toldVerbs(object->kind());
    const StepSentenceReader exact(project, *context, told, masked, object);
    if (auto steps = exact.flow()) return Reading{*steps, {}};
    if (auto branch = readBranch(sentence, object, context, project)) return *branch;

    const QList<ActionVerb> verbs = allowedVerbs(object->kind());
    const QSet<ActionVerb> allowed(verbs.begin(), verbs.end());
    return Reader{masked, exact, allowed, object, context, project}.readPieces();
}

std::optional<Reading> readBranch(const QString& sentence, const KelvasterObjectPtr& object,
                                  const KScreenPtr& screen, const KelvasterProject& project)
{
    // "When …:" is a branch only where "…" is a condition; an event's "When tapped:" is gone by now.
    static const QStringList prefixes{u"wenn "_qs, u"falls "_qs, u"sofern "_qs, u"if "_qs, u"when "_qs};
    static const QStringList thenSeparators{u", dann "_qs, u" dann "_qs, u", then "_qs, u" then "_qs,
                                            u": "_qs,      u","_qs};
    static const QStringList elseSeparators{u", sonst "_qs,      u" sonst "_qs,      u", andernfalls "_qs,
                                            u" andernfalls "_qs, u", otherwise "_qs, u" otherwise "_qs,
                                            u", else "_qs,       u" else "_qs};

    const KScreenPtr context = screen ? screen : KScreen::make(QString(), QString());
    // The separators are looked for outside the quoted texts.
    const SentenceText::Masked masked =
        SentenceText::mask(trimSpacesAndTabs(withoutTrigger(sentence, *context, project)));
    const QString& words = masked.text;
    const QString lowered = words.toLower();
    const auto prefix =
        std::ranges::find_if(prefixes, [&](const QString& p) { return lowered.startsWith(p); });
    if (prefix == prefixes.end()) return std::nullopt;
    const QString rest = words.mid(prefix->size());

    const auto then = earliestSeparator(rest, thenSeparators);
    if (!then) return std::nullopt;
    const QString conditionText = SentenceText::unmask(rest.left(then->first), masked.quotes);
    const SentenceText::Masked maskedCondition = SentenceText::mask(conditionText);
    const StepSentenceReader conditionReader(project, *context, {}, maskedCondition);
    ActionConditionPtr condition = conditionReader.condition(0, maskedCondition.text.size());
    if (!condition) condition = readCondition(conditionText, context, project);
    if (!condition) return std::nullopt;
    const QString thenText = rest.mid(then->first + then->second);

    QString thenPart = thenText, elsePart;
    for (const QString& separator : elseSeparators) {
        const qsizetype at = thenText.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        thenPart = thenText.left(at);
        elsePart = thenText.mid(at + separator.size());
        break;
    }
    const Reading thenReading = parse(SentenceText::unmask(thenPart, masked.quotes), object, context, project);
    const Reading elseReading =
        elsePart.isEmpty() ? Reading() : parse(SentenceText::unmask(elsePart, masked.quotes), object, context, project);
    if (thenReading.steps.isEmpty() && elseReading.steps.isEmpty()) return std::nullopt;

    auto branch = ActionRule::make(ActionVerb::branch);
    branch->condition = condition;
    branch->thenSteps = thenReading.steps;
    branch->elseSteps = elseReading.steps;
    return Reading{{branch}, thenReading.unclear + elseReading.unclear};
}

} // namespace kv::SentenceParser
