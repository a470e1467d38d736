// Making a step, and the values a step sentence holds: distances, search words, places, messages,
// formulas, web addresses and languages.
#include "ai/SentenceParser.h"

#include "core/values/TextRules.h"

#include <QRegularExpression>

namespace kv::SentenceParser {

namespace {

// The Unicode option makes \w, \d and \b in the patterns below treat letters such as ä and ß as
// word characters, which the German words need.
constexpr auto caseless =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

} // namespace

// A verb outside the allowed set gives null and the configure function is not run. The rule chains
// in readClause wrap that null in a filled optional, so a forbidden verb ends the reading of the
// clause instead of passing it to the next rule.
ActionRulePtr makeStep(ActionVerb verb, const QSet<ActionVerb>& allowed,
                       const std::function<void(ActionRule&)>& configure)
{
    if (!allowed.contains(verb)) return nullptr;
    auto step = ActionRule::make(verb);
    // The default argument is an empty function, and calling one throws.
    if (configure) configure(*step);
    return step;
}

// Takes the first number followed by a unit and returns whole metres as text: "1,5 km" becomes
// 1.5, then 1500. On none, the map rules use their own defaults, 200 for a radius and 2000 for a
// search.
std::optional<QString> distanceInMetres(const QString& clause)
{
    // The boundary after the bare m keeps "5 minutes" from being read as five metres, while "5
    // meter" still matches by its longer form.
    static const QRegularExpression pattern(
        u"(\\d+(?:[.,]\\d+)?)\\s*(km|kilometer|kilometre|m\\b|meter|metre)"_qs, caseless);
    const auto match = pattern.match(clause);
    if (!match.hasMatch()) return std::nullopt;
    QString digits = match.captured(1);
    digits.replace(u',', u'.');
    bool ok = false;
    double metres = digits.toDouble(&ok);
    if (!ok) return std::nullopt;
    // Only the kilometre forms start with k; lowering first covers "KM", since the match ignores
    // case.
    if (match.captured(2).toLower().startsWith(u'k')) metres *= 1000;
    // A distance past what a whole number holds is no distance a person means.
    if (!(metres < 9.0e18)) return std::nullopt;
    // The cast drops any fraction, so "2,7 m" gives 2. It must follow the limit above, because
    // casting a double outside the qint64 range is undefined.
    return QString::number(static_cast<qint64>(metres));
}

// Captures at most two words after the search verb, then drops the filler: "Suche Cafés in der
// Nähe" captures "Cafés in" and gives "Cafés".
std::optional<QString> searchTerm(const QString& clause)
{
    static const QRegularExpression pattern(u"(?:such\\w*|search(?:\\s+for)?|finde|find|zeig mir alle|show "
                                            u"me all)\\s+(?:nach\\s+|alle\\s+|die\\s+)?"
                                            u"([\\p{L}\\-]+(?:\\s+[\\p{L}\\-]+)?)"_qs,
                                            caseless);
    static const QSet<QString> stopWords{
        u"in"_qs,  u"im"_qs,  u"auf"_qs,  u"um"_qs,   u"mich"_qs,   u"mir"_qs, u"hier"_qs,   u"der"_qs,
        u"die"_qs, u"das"_qs, u"nähe"_qs, u"near"_qs, u"around"_qs, u"me"_qs,  u"nearby"_qs, u"here"_qs};
    const auto match = pattern.match(clause);
    if (!match.hasMatch()) return std::nullopt;
    QStringList kept;
    for (const QString& word : match.captured(1).split(u' '))
        if (!stopWords.contains(word.toLower())) kept.append(word);
    const QString term = trimChars(kept.join(u' '), u" ,.");
    // A clause such as "find me here" leaves only stop words, hence no term, and the map rule then
    // makes no step.
    if (term.isEmpty()) return std::nullopt;
    return term;
}

// Needs the clause in its original case, as a capital or a digit marks where the name starts. "Put
// a pin at Baker Street 12 and zoom" gives "Baker Street 12".
std::optional<QString> placeName(const QString& clause)
{
    static const QSet<QString> stopWords{
        u"nadel"_qs,   u"pin"_qs,   u"karte"_qs, u"map"_qs,  u"standort"_qs, u"position"_qs, u"markiere"_qs,
        u"markier"_qs, u"mark"_qs,  u"setze"_qs, u"set"_qs,  u"put"_qs,      u"place"_qs,    u"eine"_qs,
        u"einer"_qs,   u"einen"_qs, u"mit"_qs,   u"with"_qs, u"auf"_qs,      u"on"_qs,       u"at"_qs,
        u"bei"_qs,     u"in"_qs,    u"an"_qs,    u"und"_qs,  u"and"_qs,      u"die"_qs,      u"der"_qs,
        u"den"_qs,     u"das"_qs,   u"the"_qs,   u"a"_qs,    u"my"_qs,       u"meinen"_qs,   u"mein"_qs};
    QStringList name;
    for (const QString& raw : clause.split(u' ', Qt::SkipEmptyParts)) {
        const QString word = trimChars(raw, u",.;\u201e\u201c\"'");
        if (word.isEmpty()) continue;
        if (stopWords.contains(word.toLower())) {
            // Before the name a stop word is skipped; after it has begun, the same word ends it.
            if (!name.isEmpty()) break;
            continue;
        }
        const QChar first = word.at(0);
        if (first.isUpper() || first.isDigit()) {
            name.append(word);
            continue;
        }
        // Lower-case words count only inside a name that has begun, so "Café am Markt" stays
        // whole.
        if (name.isEmpty()) continue;
        if (!std::ranges::all_of(word, [](QChar c) { return c.isLetterOrNumber(); })) break;
        name.append(word);
    }
    const QString joined = name.join(u' ');
    // Names of one or two characters are refused; unlike a missing search term, this lets the
    // general rules still try the clause.
    if (joined.size() <= 2) return std::nullopt;
    return joined;
}

std::optional<QString> messageText(const QString& clause)
{
    // The words of the message follow a colon or "that": "show an alert: done", "Zeige eine
    // Meldung, dass gespeichert wurde". Other words after "message" are the person's, not the app's.
    static const QRegularExpression pattern(u"(?:meldung|hinweis|message|alert|nachricht|bescheid|"
                                            u"informier\\w*)\\s*(?::|,?\\s*(?:dass|that|saying)\\b)"
                                            u"\\s*[:,]?\\s*(.+)$"_qs,
                                            caseless);
    const auto match = pattern.match(clause);
    if (!match.hasMatch()) return std::nullopt;
    QString text = trimChars(match.captured(1), u" .\"\u201e\u201c\u201d");
    if (text.isEmpty()) return std::nullopt;
    // The message starts with a capital even when cut from mid-sentence: "dass gespeichert wurde"
    // gives "Gespeichert wurde". The emptiness check above must come first, as this reads the
    // first character.
    text.replace(0, 1, text.at(0).toUpper());
    return text;
}

// Each keyword found cuts away everything up to its end, so "Berechne 3 mal 4" is cut by "rechne"
// and becomes "3 * 4". Text without a keyword is kept from its start.
QString formula(const QString& clause)
{
    static const QStringList keywords{u"rechne"_qs,   u"berechne"_qs, u"calculate"_qs, u"work out"_qs,
                                      u"schreibe"_qs, u"formel"_qs,   u"formula"_qs};
    // The spaces around each word keep letters inside longer words, such as "normal", from turning
    // into operators.
    static const std::pair<QString, QString> operators[] = {{u" mal "_qs, u" * "_qs},
                                                            {u" times "_qs, u" * "_qs},
                                                            {u" plus "_qs, u" + "_qs},
                                                            {u" minus "_qs, u" - "_qs},
                                                            {u" geteilt durch "_qs, u" / "_qs}};
    QString text = clause;
    for (const QString& keyword : keywords) {
        const qsizetype at = text.indexOf(keyword, 0, Qt::CaseInsensitive);
        if (at >= 0) text = text.mid(at + keyword.size());
    }
    for (const auto& [word, replacement] : operators)
        text.replace(word, replacement);
    return trimSpacesAndTabs(text);
}

std::optional<QString> webAddress(const QString& clause)
{
    for (const QString& word : clause.split(u' ', Qt::SkipEmptyParts)) {
        if (word.toLower().startsWith(u"http"_qs) || word.contains(u".de"_qs) || word.contains(u".com"_qs))
            return word;
    }
    return std::nullopt;
}

// Expects a lower-cased clause, since both names are compared in lower case. The order of the list
// decides when several languages are named, not their order in the clause.
std::optional<TranslationLanguage> languageNamed(const QList<TranslationLanguage>& languages,
                                                 const QString& clause)
{
    static const QHash<QString, QString> germanNames{
        {u"en"_qs, u"englisch"_qs},       {u"de"_qs, u"deutsch"_qs},     {u"fr"_qs, u"französisch"_qs},
        {u"es"_qs, u"spanisch"_qs},       {u"it"_qs, u"italienisch"_qs}, {u"pt"_qs, u"portugiesisch"_qs},
        {u"nl"_qs, u"niederländisch"_qs}, {u"pl"_qs, u"polnisch"_qs},    {u"tr"_qs, u"türkisch"_qs},
        {u"uk"_qs, u"ukrainisch"_qs},     {u"ar"_qs, u"arabisch"_qs},    {u"zh"_qs, u"chinesisch"_qs},
        {u"ja"_qs, u"japanisch"_qs}};
    for (const auto& language : languages) {
        if (clause.contains(language.name.toLower())) return language;
        // A code without a German name is looked for itself. An empty fallback would be contained
        // in every clause and match at once.
        if (clause.contains(germanNames.value(language.code, language.code))) return language;
    }
    return std::nullopt;
}

} // namespace kv::SentenceParser
