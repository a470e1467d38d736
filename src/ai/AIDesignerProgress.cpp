#include "ai/AIDesignerProgress.h"

#include "core/values/TextRules.h"

#include <QRegularExpression>

namespace kv::AIDesigner {

namespace {

qint64 integerOf(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble()) return 0;
    const double number = value.toDouble();
    // Only whole numbers count; a count with a fraction is not a count.
    if (number != std::floor(number) || std::abs(number) > 9.0e18) return 0;
    return qint64(number);
}

QRegularExpression pattern(const char16_t* expression)
{
    return QRegularExpression(QString::fromUtf16(expression), QRegularExpression::UseUnicodePropertiesOption);
}

int matchCount(const QRegularExpression& expression, const QString& text)
{
    int count = 0;
    for (auto it = expression.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

QStringList firstGroups(const QRegularExpression& expression, const QString& text)
{
    QStringList found;
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

} // namespace

Usage& Usage::operator+=(const Usage& other)
{
    input += other.input;
    output += other.output;
    cacheRead += other.cacheRead;
    cacheWrite += other.cacheWrite;
    return *this;
}

Usage readUsage(const QJsonObject& object)
{
    const QJsonValue value = object.value(u"usage");
    if (!value.isObject()) return {};
    const QJsonObject usage = value.toObject();
    return {integerOf(usage, u"input_tokens"), integerOf(usage, u"output_tokens"),
            integerOf(usage, u"cache_read_input_tokens"), integerOf(usage, u"cache_creation_input_tokens")};
}

namespace {

// What a glimpse looks for; the order is the tracker's.
struct GlimpsePatterns
{
    QRegularExpression title = pattern(uR"re("title"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    QRegularExpression tableName = pattern(uR"re("name"\s*:\s*"((?:[^"\\]|\\.)*)"\s*,\s*"columns")re");
    QRegularExpression columnsOpen = pattern(uR"re("columns"\s*:\s*\[\s*\{)re");
    QRegularExpression verb = pattern(uR"re("verb"\s*:)re");
    QRegularExpression question = pattern(uR"re("question"\s*:)re");
    QRegularExpression tabs = pattern(uR"re("tabs"\s*:)re");
};

const GlimpsePatterns& glimpsePatterns()
{
    static const GlimpsePatterns patterns;
    return patterns;
}


} // namespace

const Glimpse& GlimpseTracker::update(const QString& text, qsizetype characters, qint64 outputTokens)
{
    m_glimpse.characters = characters;
    m_glimpse.outputTokens = outputTokens;
    if (text.size() == m_seen) return m_glimpse;
    const GlimpsePatterns& p = glimpsePatterns();
    const QRegularExpression* expressions[] = {&p.title, &p.tableName, &p.columnsOpen,
                                               &p.verb,  &p.question,  &p.tabs};
    int found[6] = {};
    for (std::size_t i = 0; i < std::size(expressions); ++i) {
        for (auto it = expressions[i]->globalMatch(text, m_resume[i]); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            m_resume[i] = match.capturedEnd(0);
            ++found[i];
            if (i == 0) m_glimpse.screens.append(match.captured(1));
            if (i == 1) m_glimpse.tables.append(match.captured(1));
        }
        // The next call reads again from the first place where a match has begun but the text
        // ends before it does, however long ago it began; before that place no match can begin.
        const QRegularExpressionMatch pending =
            expressions[i]->match(text, m_resume[i], QRegularExpression::PartialPreferFirstMatch);
        m_resume[i] = pending.hasPartialMatch() ? pending.capturedStart(0) : text.size();
    }
    m_seen = text.size();
    m_columnsOpen += found[2];
    m_glimpse.tableCount = std::max(m_columnsOpen, int(m_glimpse.tables.size()));
    m_glimpse.steps += found[3];
    m_glimpse.questions += found[4];
    m_glimpse.areas += found[5];
    return m_glimpse;
}

Glimpse glimpse(const QString& text, qint64 outputTokens)
{
    const GlimpsePatterns& p = glimpsePatterns();
    const QRegularExpression& title = p.title;
    const QRegularExpression& tableName = p.tableName;
    const QRegularExpression& columnsOpen = p.columnsOpen;
    const QRegularExpression& verb = p.verb;
    const QRegularExpression& question = p.question;
    const QRegularExpression& tabs = p.tabs;

    Glimpse g;
    g.characters = characterCount(text);
    g.outputTokens = outputTokens;
    g.screens = firstGroups(title, text);
    g.tables = firstGroups(tableName, text);
    g.tableCount = std::max(matchCount(columnsOpen, text), int(g.tables.size()));
    g.steps = matchCount(verb, text);
    g.questions = matchCount(question, text);
    g.areas = matchCount(tabs, text);
    return g;
}

} // namespace kv::AIDesigner
