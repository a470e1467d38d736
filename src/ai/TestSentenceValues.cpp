// The small operations that take a test clause apart: words, values, numbers and fields.
#include "ai/TestSentenceClauses.h"

#include "core/authoring/SentenceText.h"
#include "core/values/TextRules.h"

#include <QRegularExpression>

namespace kv::TestSentenceParser {

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

const QSet<QString>& fillerWords()
{
    static const QSet<QString> words{
        u"der"_qs,   u"die"_qs,   u"das"_qs,    u"den"_qs,    u"dem"_qs,   u"ein"_qs,     u"eine"_qs,
        u"einen"_qs, u"the"_qs,   u"a"_qs,      u"an"_qs,     u"genau"_qs, u"exactly"_qs, u"noch"_qs,
        u"still"_qs, u"jetzt"_qs, u"now"_qs,    u"wieder"_qs, u"again"_qs, u"auch"_qs,    u"also"_qs,
        u"nur"_qs,   u"only"_qs,  u"drin"_qs,   u"da"_qs,     u"dort"_qs,  u"there"_qs,   u"auf"_qs,
        u"on"_qs,    u"steht"_qs, u"stehen"_qs, u"ist"_qs,    u"is"_qs,    u"sind"_qs,    u"are"_qs,
        u"mit"_qs,   u"with"_qs,  u"dann"_qs,   u"then"_qs,   u"es"_qs,    u"it"_qs,      u"zu"_qs,
        u"sehen"_qs, u"shown"_qs};
    return words;
}

// Digits of any script as a whole number; none when the run does not fit.
std::optional<qint64> wholeNumber(QStringView digits)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.digitValue();
        if (digit < 0) return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<std::pair<qsizetype, QString>> earliest(const QString& text, const QStringList& words)
{
    std::optional<std::pair<qsizetype, QString>> best;
    for (const QString& word : words) {
        const qsizetype at = text.indexOf(word);
        if (at >= 0 && (!best || at < best->first)) best = std::pair{at, word};
    }
    return best;
}

TestStep makeStep(TestStep::Kind kind, const QString& target, const QString& text,
                  std::optional<qint64> count)
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = kind;
    step.target = target;
    step.text = text;
    step.count = count;
    return step;
}

std::optional<QString> textAfter(const QString& text, const QStringList& words)
{
    for (const QString& word : words) {
        const qsizetype at = text.indexOf(word);
        if (at < 0) continue;
        const QString rest = trimSpacesAndTabs(text.mid(at + word.size()));
        if (!rest.isEmpty()) return rest;
    }
    return std::nullopt;
}

QString cleanValue(const QString& text)
{
    const QString trimmed = trimChars(text, u" .,;:!?\"\u201e\u201c\u201d'");
    QStringList words = trimmed.split(u' ', Qt::SkipEmptyParts);
    while (!words.isEmpty() && fillerWords().contains(words.first()))
        words.removeFirst();
    while (!words.isEmpty() && fillerWords().contains(words.last()))
        words.removeLast();
    return words.join(u' ');
}

QString expectedValue(const QString& text, bool afterIs)
{
    // The words that stand beside "is" and say when ("Name is now Anna", "Summe ist wieder 0").
    static const QSet<QString> adverbs{u"now"_qs,  u"still"_qs, u"again"_qs, u"already"_qs, u"jetzt"_qs,
                                       u"noch"_qs, u"wieder"_qs, u"schon"_qs, u"nun"_qs};
    // A sentence's end is not part of what it expects (a full stop, a colon after the verb), nor
    // are the quote marks of a quote left open.
    constexpr QStringView quotes = u"\"\u201e\u201c\u201d";
    QString value = trimSpacesAndTabs(text);
    while (!value.isEmpty() && (value.front() == u':' || value.front() == u' ' || quotes.contains(value.front())))
        value.remove(0, 1);
    while (!value.isEmpty() && (value.back() == u' ' || quotes.contains(value.back())))
        value.chop(1);
    // One full stop ends the sentence; "Loading..." keeps its dots.
    if (value.endsWith(u'.') && !value.endsWith(u".."_qs)) value = trimSpacesAndTabs(value.chopped(1));
    if (!afterIs) return value;
    QStringList words = value.split(u' ', Qt::SkipEmptyParts);
    while (words.size() > 1 && adverbs.contains(words.first().toLower()))
        words.removeFirst();
    while (words.size() > 1 && adverbs.contains(words.last().toLower()))
        words.removeLast();
    return words.join(u' ');
}

QString restoreCapitalisation(const QString& fragment, const QString& clause)
{
    const qsizetype at = clause.toLower().indexOf(fragment);
    if (at < 0 || clause.size() < at + fragment.size()) return fragment;
    return clause.mid(at, fragment.size());
}

std::optional<qint64> rowNumber(const QString& clauseText)
{
    static const QRegularExpression digits(u"\\b\\d+\\b"_qs, unicode);
    if (const auto match = digits.match(clauseText); match.hasMatch())
        return wholeNumber(match.capturedView());

    static const std::pair<QString, qint64> numberWords[] = {
        {u"keine"_qs, 0},   {u"kein"_qs, 0},   {u"none"_qs, 0},    {u"no "_qs, 0},   {u"zwölf"_qs, 12},
        {u"twelve"_qs, 12}, {u"elf"_qs, 11},   {u"eleven"_qs, 11}, {u"zehn"_qs, 10}, {u"ten "_qs, 10},
        {u"neun"_qs, 9},    {u"nine"_qs, 9},   {u"acht"_qs, 8},    {u"eight"_qs, 8}, {u"sieben"_qs, 7},
        {u"seven"_qs, 7},   {u"sechs"_qs, 6},  {u"six "_qs, 6},    {u"fünf"_qs, 5},  {u"five"_qs, 5},
        {u"vier"_qs, 4},    {u"four"_qs, 4},   {u"drei"_qs, 3},    {u"three"_qs, 3}, {u"zwei"_qs, 2},
        {u"two "_qs, 2},    {u"einen "_qs, 1}, {u"eine "_qs, 1},   {u"ein "_qs, 1},  {u"one "_qs, 1},
        {u"single "_qs, 1}};
    static const QStringList rowStarts{u"zeile"_qs,   u"row"_qs,     u"eintrag"_qs, u"entry"_qs,
                                       u"kontakt"_qs, u"contact"_qs, u"item"_qs,    u"record"_qs};
    static const QStringList rowParts{u"zeile"_qs,   u"row"_qs,     u"eintr"_qs, u"entr"_qs,
                                      u"kontakt"_qs, u"contact"_qs, u"item"_qs,  u"record"_qs};
    for (const auto& [word, value] : numberWords) {
        const qsizetype at = clauseText.indexOf(word);
        if (at < 0) continue;
        const QStringView rest = QStringView(clauseText).mid(at + word.size());
        if (value == 1) {
            if (std::any_of(rowStarts.begin(), rowStarts.end(),
                            [&](const QString& start) { return beginsWith(start, rest); }))
                return 1;
            continue;
        }
        if (value == 0) {
            if (std::any_of(rowParts.begin(), rowParts.end(),
                            [&](const QString& part) { return rest.contains(part); }))
                return 0;
            continue;
        }
        return value;
    }
    return std::nullopt;
}

bool beginsWith(const QString& word, QStringView piece)
{
    return piece.startsWith(word);
}

std::optional<TypeTarget> typeTarget(const QString& clause, const std::optional<QString>& quoted)
{
    static const QRegularExpression field(
        u"\\b(?:in|into|ins|bei|unter|im)\\s+(?:das\\s+|dem\\s+|den\\s+|die\\s+|the\\s+|feld\\s+|field\\s+|"
        u"box\\s+)?"
        u"(.+?)(?:\\s+(?:ein|eingebe|eingeben|eintrage|eintragen|eintippe|schreibe|tippe|steht))?\\s*$"_qs,
        unicode | QRegularExpression::CaseInsensitiveOption);
    static const QStringList leadWords{u"wenn ich"_qs, u"when i"_qs,   u"ich"_qs,     u"i"_qs,    u"dann"_qs,
                                       u"then"_qs,     u"schreibe"_qs, u"schreib"_qs, u"gib"_qs,  u"gebe"_qs,
                                       u"trage"_qs,    u"trag"_qs,     u"tippe"_qs,   u"tipp"_qs, u"type"_qs,
                                       u"enter"_qs,    u"fill in"_qs,  u"fill"_qs,    u"put"_qs,  u"write"_qs,
                                       u"input"_qs,    u"key in"_qs};
    constexpr QStringView ends = u" .\"\u201e\u201c\u201d";

    // The field is named outside the quoted text: "Type "Tap it in here" into Notes".
    const auto match = field.match(SentenceText::withoutQuotes(clause));
    if (!match.hasMatch()) return std::nullopt;
    const QString fieldWords = trimChars(clause.mid(match.capturedStart(1), match.capturedLength(1)), ends);
    if (quoted) return TypeTarget{*quoted, fieldWords};

    QString value = clause.left(match.capturedStart());
    for (;;) {
        value = trimSpacesAndTabs(value);
        const QString lowered = value.toLower();
        const auto lead = std::find_if(leadWords.begin(), leadWords.end(), [&](const QString& word) {
            return lowered == word || lowered.startsWith(word + u' ');
        });
        if (lead == leadWords.end()) break;
        value = value.mid(lead->size());
    }
    value = trimChars(value, ends);
    if (value.isEmpty()) return std::nullopt;
    return TypeTarget{value, fieldWords};
}

QString firstWordOutside(const QString& text, const QSet<QString>& words)
{
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (!words.contains(word)) return word;
    return QString();
}

std::optional<QString> choiceText(const QString& text, const QStringList& stopWords,
                                  const QStringList& leadWords)
{
    QString rest = text.trimmed();
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& lead : leadWords)
            if (rest.startsWith(lead + u' ')) rest = rest.mid(lead.size() + 1);
    const auto stop = earliest(rest, stopWords);
    if (!stop) return std::nullopt;
    return cleanValue(rest.left(stop->first));
}

std::optional<QString> expectedShownText(const QString& text, const QString& subjectWords)
{
    static const QStringList leadWords{u"dann"_qs,   u"then"_qs,      u"es"_qs,      u"there"_qs, u"steht"_qs,
                                       u"stehen"_qs, u"erscheint"_qs, u"appears"_qs, u"is"_qs,    u"are"_qs,
                                       u"the"_qs,    u"die"_qs,       u"der"_qs,     u"das"_qs};
    static const QStringList places{u" in der "_qs, u" in the "_qs, u" in "_qs, u" auf "_qs,
                                    u" on "_qs,     u" unter "_qs,  u" bei "_qs};
    static const QStringList showsWords{u" zeigt "_qs, u" enthält "_qs, u" hat "_qs,      u" listet "_qs,
                                        u" führt "_qs, u" shows "_qs,   u" contains "_qs, u" holds "_qs,
                                        u" has "_qs,   u" lists "_qs,   u" includes "_qs, u" with "_qs};
    QString rest = text;
    for (const QString& lead : leadWords) {
        const QString trimmed = rest.trimmed();
        if (trimmed.startsWith(lead + u' ')) rest = trimmed.mid(lead.size() + 1);
    }
    if (const auto place = earliest(rest, places); place && rest.mid(place->first).contains(subjectWords))
        return rest.left(place->first);
    const auto shown = textAfter(rest, showsWords);
    // With the verb first ("dann zeigt die liste anna") the subject stands after the verb: its words
    // name the list, they are not what it shows.
    if (shown && !subjectWords.isEmpty()) {
        const QString value = cleanValue(*shown);
        if (value.startsWith(subjectWords + u' ')) return value.mid(subjectWords.size() + 1);
    }
    return shown;
}

} // namespace kv::TestSentenceParser
