#include "analysis/SwiftGenerator.h"

#include "core/models/objects/KPicker.h"
#include "core/values/TextRules.h"

#include <QTextBoundaryFinder>

namespace kv {

namespace {

template <std::size_t N> QSet<QString> textSet(const std::u16string_view (&list)[N])
{
    QSet<QString> set;
    for (const auto text : list)
        set.insert(staticText(text));
    return set;
}

// The language's keywords, then member names every generated type already has.
const QSet<QString>& reservedWords()
{
    static constexpr std::u16string_view list[] = {
        u"associatedtype",
        u"class",
        u"deinit",
        u"enum",
        u"extension",
        u"fileprivate",
        u"func",
        u"import",
        u"init",
        u"inout",
        u"internal",
        u"let",
        u"open",
        u"operator",
        u"private",
        u"precedencegroup",
        u"protocol",
        u"public",
        u"rethrows",
        u"static",
        u"struct",
        u"subscript",
        u"typealias",
        u"var",
        u"break",
        u"case",
        u"catch",
        u"continue",
        u"default",
        u"defer",
        u"do",
        u"else",
        u"fallthrough",
        u"for",
        u"guard",
        u"if",
        u"in",
        u"repeat",
        u"return",
        u"throw",
        u"switch",
        u"where",
        u"while",
        u"as",
        u"Any",
        u"false",
        u"is",
        u"nil",
        u"self",
        u"Self",
        u"super",
        u"throws",
        u"true",
        u"try",
        u"actor",
        u"async",
        u"await",
        u"some",
        u"each",
        u"body",
        u"id",
        u"description",
        u"type",
        u"value",
        u"index",
        u"count",
    };
    static const QSet<QString> words = textSet(list);
    return words;
}

// Standard, SwiftUI and Foundation type names and the ones the generated app declares itself.
const QSet<QString>& reservedTypeNames()
{
    static constexpr std::u16string_view list[] = {
        u"Task",         u"Text",     u"Image",       u"Button",   u"Toggle",     u"Slider",   u"Picker",
        u"DatePicker",   u"Section",  u"List",        u"Group",    u"Color",      u"Font",     u"View",
        u"State",        u"Binding",  u"Date",        u"URL",      u"Data",       u"String",   u"Int",
        u"Double",       u"Bool",     u"Array",       u"Set",      u"Dictionary", u"Result",   u"Error",
        u"Notification", u"Database", u"AppModel",    u"RowGroup", u"Route",      u"RootView", u"UUID",
        u"Timer",        u"Bundle",   u"Environment",
    };
    static const QSet<QString> names = textSet(list);
    return names;
}

// The user-perceived characters of a text: an accented letter written as a letter and a
// combining mark stays one character, as does an emoji made of several code points.
QStringList characters(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

char32_t firstCodePoint(const QString& character)
{
    const auto points = character.toUcs4();
    return points.isEmpty() ? 0 : points.first();
}

bool isLetterOrNumber(const QString& character)
{
    const char32_t point = firstCodePoint(character);
    return QChar::isLetter(point) || QChar::isNumber(point);
}

// The first character replaced by its lower- or upper-case form, the rest unchanged.
QString withFirstCharacter(const QString& text, bool upper)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0) return text;
    const QString first = text.left(end);
    return (upper ? first.toUpper() : first.toLower()) + text.mid(end);
}

// The checks and the generator ask for the same few hundred names over and over, after every
// change: each rule's answer is kept per thread, so a name is worked out once and then looked up.
// A thread that has seen very many names starts afresh rather than keep them all.
template <typename Rule> QString rememberedSwiftName(QHash<QString, QString>& answers, const QString& name, Rule rule)
{
    const auto found = answers.constFind(name);
    if (found != answers.cend()) return *found;
    static constexpr qsizetype mostKept = 1 << 16;
    if (answers.size() >= mostKept) answers.clear();
    QString answer = rule(name);
    answers.insert(name, answer);
    return answer;
}

QString swiftIdentifierOf(const QString& name)
{
    QString result;
    bool capitaliseNext = false;
    // Swift reads identifiers in NFC: a name with a combining accent and one with the composed
    // letter are one identifier, so they are made one here and told apart by number where needed.
    for (const QString& character : characters(nfc(name))) {
        if (isLetterOrNumber(character)) {
            result += capitaliseNext ? character.toUpper() : character;
            capitaliseNext = false;
        } else if (!result.isEmpty()) {
            capitaliseNext = true;
        }
    }
    if (result.isEmpty()) return u"item"_qs;
    if (QChar::isNumber(firstCodePoint(result))) result.prepend(u'n');
    return result;
}

} // namespace

bool SwiftGenerator::isReservedWord(const QString& word)
{
    return reservedWords().contains(word);
}

bool SwiftGenerator::isReservedTypeName(const QString& name)
{
    return reservedTypeNames().contains(name);
}

QString SwiftGenerator::literal(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            result += u"\\\\";
        } else if (c == u'"') {
            result += u"\\\"";
        } else if (c == u'\n') {
            result += u"\\n";
        } else if (c == u'\r') {
            // Written out, never copied: a line break of any kind would end the literal's line.
            result += u"\\r";
        } else if (c == u'\t') {
            result += u"\\t";
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            result += u"\\u{"_qs + QString::number(c.unicode(), 16).toUpper() + u'}';
        } else {
            result += c;
        }
    }
    result += u'"';
    return result;
}

QString SwiftGenerator::identifier(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, swiftIdentifierOf);
}

QString SwiftGenerator::lowerCamel(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, [](const QString& named) {
        const QString result = withFirstCharacter(identifier(named), false);
        return isReservedWord(result) ? result + u"Field"_qs : result;
    });
}

QString SwiftGenerator::upperCamel(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, [](const QString& named) {
        const QString result = withFirstCharacter(identifier(named), true);
        return isReservedWord(result) ? result + u"Type"_qs : result;
    });
}

QString SwiftGenerator::screenBase(const QString& screenName)
{
    static const QString word = u"Screen"_qs;
    QString rest = screenName;
    if (rest.startsWith(word)) rest = rest.mid(word.size());
    if (rest.endsWith(word)) rest.chop(word.size());
    if (rest.isEmpty()) rest = screenName;
    return upperCamel(rest);
}

QString SwiftGenerator::routeCase(const KScreen& screen)
{
    return lowerCamel(screenBase(screen.name));
}

QString SwiftGenerator::rowTypeName(const QString& tableName)
{
    QString result = upperCamel(tableName);
    if (result.endsWith(u"ies") && result.size() > 3) {
        result.chop(3);
        result += u'y';
    } else if (result.endsWith(u's') && !result.endsWith(u"ss") && !result.endsWith(u"us") &&
               result.size() > 1) {
        result.chop(1);
    }
    if (isReservedTypeName(result)) result += u"Row"_qs;
    return result;
}

QString SwiftGenerator::uniqueName(const QString& name, QSet<QString>& taken)
{
    QString candidate = name;
    for (qint64 number = 2; taken.contains(candidate); ++number)
        candidate = name + QString::number(number);
    taken.insert(candidate);
    return candidate;
}

QStringList SwiftGenerator::uniqued(const QStringList& names)
{
    QSet<QString> taken;
    QStringList result;
    result.reserve(names.size());
    for (const QString& name : names)
        result.append(uniqueName(name, taken));
    return result;
}

QString SwiftGenerator::rowType(const QString& tableName) const
{
    const auto found = rowTypes.constFind(tableName);
    return found != rowTypes.cend() ? *found : rowTypeName(tableName);
}

QString SwiftGenerator::tableProperty(const QString& tableName) const
{
    const auto found = tableProperties.constFind(tableName);
    return found != tableProperties.cend() ? *found : lowerCamel(tableName);
}

QString SwiftGenerator::columnProperty(const QString& tableName, const QString& columnName) const
{
    const auto table = columnProperties.constFind(tableName);
    if (table != columnProperties.cend()) {
        const auto column = table->constFind(columnName);
        if (column != table->cend()) return *column;
    }
    return lowerCamel(columnName);
}

std::optional<QString> SwiftGenerator::controlPath(const std::optional<QUuid>& id) const
{
    if (!id) return std::nullopt;
    const auto found = objectsByID.constFind(*id);
    if (found == objectsByID.cend()) return std::nullopt;
    return routeCase(*found->screen) + u'.' + lowerCamel(found->object->name);
}

QString SwiftGenerator::pickerProperty(const KPicker& picker, const KScreen& screen, bool withModel,
                                       const QString& suffix) const
{
    const QString prefix = withModel ? u"model."_qs : QString();
    // A table-filled picker's options come from the database, so the model itself holds them.
    if (picker.takesOptionsFromTable()) return prefix + routeCase(screen) + upperCamel(picker.name) + suffix;
    return prefix + routeCase(screen) + u'.' + lowerCamel(picker.name) + suffix;
}

QString SwiftGenerator::textProperty(const KPicker& picker, const KScreen& screen, bool withModel) const
{
    return pickerProperty(picker, screen, withModel, u"Text"_qs);
}

QString SwiftGenerator::optionsProperty(const KPicker& picker, const KScreen& screen, bool withModel) const
{
    return pickerProperty(picker, screen, withModel, u"Options"_qs);
}

} // namespace kv
