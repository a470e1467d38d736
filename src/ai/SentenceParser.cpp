// Reading a step sentence: clause by clause, or as one branch when it begins with "if".
#include "ai/SentenceParser.h"

#include "core/authoring/StepsByKind.h"
#include "core/values/TextRules.h"

#include <QRegularExpression>

namespace kv::SentenceParser {

namespace {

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
    if (auto branch = readBranch(sentence, object, screen, project)) return *branch;
    const QList<ActionVerb> verbs = allowedVerbs(object->kind());
    const QSet<ActionVerb> allowed(verbs.begin(), verbs.end());
    Reading reading;
    for (const QString& clause : clauses(sentence)) {
        const ActionRulePtr step = readClause(clause, allowed, object, screen, project);
        if (!step) {
            reading.unclear.append(clause);
            continue;
        }
        reading.steps.append(step);
        const QString lowered = clause.toLower();
        if (step->verb == ActionVerb::fillFormFromRow && step->sourceObjectID &&
            allowed.contains(ActionVerb::openScreen) &&
            (lowered.contains(u"öffn"_qs) || lowered.contains(u"open"_qs))) {
            auto opening = ActionRule::make(ActionVerb::openScreen);
            opening->targetObjectID = step->sourceObjectID;
            reading.steps.append(opening);
        }
    }
    return reading;
}

std::optional<Reading> readBranch(const QString& sentence, const KelvasterObjectPtr& object,
                                  const KScreenPtr& screen, const KelvasterProject& project)
{
    static const QRegularExpression triggerPrefix(u"^\\s*(?:wenn|when|bei|on|beim)\\b[^:]*:\\s*"_qs,
                                                  QRegularExpression::UseUnicodePropertiesOption |
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QStringList prefixes{u"wenn "_qs, u"falls "_qs, u"sofern "_qs, u"if "_qs};
    static const QStringList thenSeparators{u", dann "_qs, u" dann "_qs, u", then "_qs, u" then "_qs,
                                            u","_qs};
    static const QStringList elseSeparators{u", sonst "_qs,      u" sonst "_qs,      u", andernfalls "_qs,
                                            u" andernfalls "_qs, u", otherwise "_qs, u" otherwise "_qs,
                                            u", else "_qs,       u" else "_qs};

    QString text = sentence;
    text.replace(triggerPrefix, QString());
    text = trimSpacesAndTabs(text);
    const QString lowered = text.toLower();
    const auto prefix =
        std::ranges::find_if(prefixes, [&](const QString& p) { return lowered.startsWith(p); });
    if (prefix == prefixes.end()) return std::nullopt;
    const QString rest = text.mid(prefix->size());

    const auto then = earliestSeparator(rest, thenSeparators);
    if (!then) return std::nullopt;
    const auto condition = readCondition(rest.left(then->first), screen, project);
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
    const Reading thenReading = parse(thenPart, object, screen, project);
    const Reading elseReading = elsePart.isEmpty() ? Reading() : parse(elsePart, object, screen, project);
    if (thenReading.steps.isEmpty() && elseReading.steps.isEmpty()) return std::nullopt;

    auto branch = ActionRule::make(ActionVerb::branch);
    branch->condition = condition;
    branch->thenSteps = thenReading.steps;
    branch->elseSteps = elseReading.steps;
    return Reading{{branch}, thenReading.unclear + elseReading.unclear};
}

} // namespace kv::SentenceParser
