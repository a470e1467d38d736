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

Glimpse glimpse(const QString& text, qint64 outputTokens)
{
    static const QRegularExpression title = pattern(uR"re("title"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    static const QRegularExpression tableName =
        pattern(uR"re("name"\s*:\s*"((?:[^"\\]|\\.)*)"\s*,\s*"columns")re");
    static const QRegularExpression columnsOpen = pattern(uR"re("columns"\s*:\s*\[\s*\{)re");
    static const QRegularExpression verb = pattern(uR"re("verb"\s*:)re");
    static const QRegularExpression question = pattern(uR"re("question"\s*:)re");
    static const QRegularExpression tabs = pattern(uR"re("tabs"\s*:)re");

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
