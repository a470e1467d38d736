/*
 * Finds contact details, dates and postal addresses in a text with fixed patterns, and compares
 * texts by the words they contain. `detect` runs the patterns from `ruleFor` kind by kind, drops
 * overlapping matches and sorts the rest by position; `extractByRules` then hands their values to
 * the field names that ask for them. Picking an option and ordering candidates do not use the
 * patterns.
 */
#include "preview/LanguageRules.h"

#include "core/models/rich/CalendarModel.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kv::LanguageRules {

namespace {

// The values index the table in `ruleFor`, so both must keep the same order.
enum class Kind { mail, link, phone, date, address };

struct Match
{
    qsizetype at = 0;
    qsizetype length = 0;
    Kind kind = Kind::link;
    QString value;
};

// What each kind of detail looks like in a text, and the words of a field that asks for it.
struct KindRule
{
    QStringList words;
    QRegularExpression pattern;
};

const KindRule& ruleFor(Kind kind)
{
    // Makes `\w` and `\b` follow Unicode, so letters with umlauts count as word characters.
    constexpr auto options = QRegularExpression::UseUnicodePropertiesOption;
    static const KindRule rules[] = {
        {{u"email"_qs, u"e-mail"_qs, u"mail"_qs},
         QRegularExpression(u"(?:mailto:)?[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+"_qs, options)},
        {{u"web"_qs, u"url"_qs, u"link"_qs, u"website"_qs},
         QRegularExpression(u"\\b(?:https?://|www\\.)[^\\s<>\"]+[^\\s<>\".,;:!?)]"_qs, options)},
        {{u"phone"_qs, u"telefon"_qs, u"tel"_qs, u"zoruri"_qs, u"handy"_qs},
         QRegularExpression(u"(?<![\\w+])\\+?\\d[\\d ()/.-]{5,}\\d(?!\\w)"_qs, options)},
        {{u"date"_qs, u"datum"_qs, u"when"_qs, u"termin"_qs, u"appointment"_qs, u"due"_qs},
         QRegularExpression(u"\\b(\\d{4})-(\\d{1,2})-(\\d{1,2})\\b|\\b(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\b|"
                            u"\\b(\\d{1,2})/(\\d{1,2})/(\\d{4})\\b"_qs,
                            options)},
        {{u"address"_qs, u"adresse"_qs, u"street"_qs, u"stra\u00DFe"_qs},
         QRegularExpression(u"\\b[\\p{L}][\\p{L}.-]*(?:stra\u00DFe|strasse|str\\.|weg|platz|allee|gasse|"
                            u"street|st\\.|road|rd\\.|"
                            u"avenue|ave\\.|lane|way)"
                            u"\\s+\\d+[a-z]?(?:,\\s*\\d{4,5}\\s+[\\p{L}][\\p{L} -]*[\\p{L}])?"_qs,
                            options | QRegularExpression::CaseInsensitiveOption)},
    };
    return rules[int(kind)];
}

std::optional<QString> dateValue(const QRegularExpressionMatch& m)
{
    int year = 0, month = 0, day = 0;
    // The groups that took part tell the notation: 1 to 3 are year-month-day, 4 to 6
    // day.month.year, 7 to 9 month/day/year. So 3.4.2025 is 3 April, but 3/4/2025 is 4 March.
    if (m.capturedLength(1)) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (m.capturedLength(4)) {
        day = m.captured(4).toInt();
        month = m.captured(5).toInt();
        year = m.captured(6).toInt();
    } else {
        month = m.captured(7).toInt();
        day = m.captured(8).toInt();
        year = m.captured(9).toInt();
    }
    const QDate date(year, month, day);
    // The pattern checks only the number of digits, so 31.2.2025 gets this far and is rejected
    // here.
    if (!date.isValid()) return std::nullopt;
    return dayKey(QDateTime(date, QTime(12, 0)));
}

// Every match in text order; a later match inside an earlier one is the same finding.
QList<Match> detect(const QString& text)
{
    QList<Match> found;
    // This order is the priority when matches overlap. Dates come before phone numbers because
    // 2025-03-14 also fits the phone pattern.
    for (Kind kind : {Kind::mail, Kind::link, Kind::date, Kind::phone, Kind::address}) {
        auto it = ruleFor(kind).pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            Match match{m.capturedStart(), m.capturedLength(), kind, m.captured()};
            if (kind == Kind::mail) {
                match.value.remove(u"mailto:"_qs);
            } else if (kind == Kind::date) {
                const auto day = dateValue(m);
                if (!day) continue;
                match.value = *day;
            }
            // Ranges exclude their end, so a match starting exactly where another stops is kept.
            const bool overlaps = std::ranges::any_of(found, [&](const Match& other) {
                return match.at < other.at + other.length && other.at < match.at + match.length;
            });
            if (!overlaps) found.append(match);
        }
    }
    // Matches were gathered by kind; `extractByRules` relies on text order to give the earliest
    // one away first.
    std::ranges::stable_sort(found, {}, &Match::at);
    return found;
}

} // namespace

QHash<QString, QString> extractByRules(const QString& text, const QStringList& keys)
{
    QHash<QString, QString> values;
    for (const Match& match : detect(text)) {
        for (const QString& key : keys) {
            // A filled key is passed over, so with the keys "Email" and "Work email" the first
            // mail address goes to "Email" and the second to "Work email". Matches left without a
            // free key are dropped.
            if (values.contains(key)) continue;
            const QString lower = key.toLower();
            if (std::ranges::any_of(ruleFor(match.kind).words,
                                    [&](const QString& word) { return lower.contains(word); })) {
                values.insert(key, match.value);
                break;
            }
        }
    }
    return values;
}

QString classifyByWords(const QString& text, const QStringList& options)
{
    const QString lower = text.toLower();
    QStringList hits;
    for (const QString& option : options)
        if (lower.contains(option.toLower())) hits.append(option);
    // Two hits are as undecided as none: a text naming both "Bug" and "Praise" gives the empty
    // string.
    return hits.size() == 1 ? hits.first() : QString();
}

QList<qsizetype> orderBySharedWords(const QString& query, const QStringList& candidates)
{
    const auto words = [](const QString& text) {
        const QStringList pieces = text.toLower().split(u' ', Qt::SkipEmptyParts);
        // As a set, a repeated word counts once. Only spaces separate words, so "milk," and "milk"
        // differ.
        return QSet<QString>(pieces.begin(), pieces.end());
    };
    const QSet<QString> asked = words(query);
    QList<std::pair<qsizetype, qsizetype>> scored;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        scored.append({i, (words(candidates.at(i)) & asked).size()});
    // For the query "red apple", the candidates "green pear", "Red apple pie" and "apple" score 0,
    // 2 and 1, giving the order 1, 2, 0. An empty query scores 0 throughout and keeps the given
    // order.
    std::ranges::stable_sort(scored, std::greater<>{}, &std::pair<qsizetype, qsizetype>::second);
    QList<qsizetype> order;
    for (const auto& [index, shared] : scored)
        order.append(index);
    return order;
}

} // namespace kv::LanguageRules
