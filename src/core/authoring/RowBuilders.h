#pragma once

// The pieces every property table is made of, whatever the edited thing: the typed reading of a
// value with the sentences that refuse it, and rows over one member of the target. A member is
// named by a member pointer (`&PaperBlock::label`) or by a lambda over a target of either constness
// (`[](auto& table) -> auto& { return table.source.url; }`).

#include "core/authoring/PropertyTable.h"
#include "core/values/EnumTable.h"
#include "core/values/HexColor.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

namespace kv::rowkit {

inline const QString& propertyTooLargeSentence()
{
    static const QString sentence = u"That number is too large to keep."_qs;
    return sentence;
}

inline std::expected<double, QString> propertyNumber(const PropertyValue& value)
{
    const auto* number = std::get_if<double>(&value);
    if (!number) return std::unexpected(u"That is not a number."_qs);
    if (!std::isfinite(*number)) return std::unexpected(propertyTooLargeSentence());
    return *number;
}

inline std::expected<QString, QString> propertyText(const PropertyValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    if (!text) return std::unexpected(u"That is not a text."_qs);
    return *text;
}

inline std::expected<bool, QString> propertyFlag(const PropertyValue& value)
{
    const auto* flag = std::get_if<bool>(&value);
    if (!flag) return std::unexpected(u"That is neither on nor off."_qs);
    return *flag;
}

inline std::expected<QStringList, QString> propertyList(const PropertyValue& value)
{
    const auto* list = std::get_if<QStringList>(&value);
    if (!list) return std::unexpected(u"That is not a list of texts."_qs);
    return *list;
}

// The one refusal of a text that names none of a row's choices.
inline QString notAChoice(const QString& text)
{
    return u"“"_qs + text + u"” is not one of the choices."_qs;
}

// The choices of an enumeration in its table's order, titled by its raw text unless given titles.
template <class E>
QList<PropertyChoice> enumChoices(const QList<std::pair<QString, QString>>& titlesAndSymbols = {})
{
    QList<PropertyChoice> choices;
    qsizetype index = 0;
    for (const E value : allCases<E>()) {
        PropertyChoice choice{rawText(value), rawText(value), QString()};
        if (index < titlesAndSymbols.size()) {
            choice.title = titlesAndSymbols[index].first;
            choice.symbol = titlesAndSymbols[index].second;
        }
        choices.append(choice);
        ++index;
    }
    return choices;
}

// A row whose value `typed` reads as the member's type and stores as it is. The member is read as
// it is where a value can hold it; the caller gives the read of any other.
template <class Target, class Member, class Typed>
PropertyRowOf<Target> memberRow(QString key, QString label, PropertyField field, Member member, Typed typed)
{
    PropertyRowOf<Target> row{std::move(key), std::move(label), field};
    if constexpr (std::is_constructible_v<PropertyValue, std::invoke_result_t<Member, const Target&>>)
        row.read = [member](const Target& target) -> PropertyValue { return std::invoke(member, target); };
    row.write = [member, typed](KelvasterProject&, Target& target,
                                const PropertyValue& value) -> std::expected<void, QString> {
        const auto read = typed(value);
        if (!read) return std::unexpected(read.error());
        std::invoke(member, target) = *read;
        return {};
    };
    return row;
}

template <class Target, class Member>
PropertyRowOf<Target> textRow(QString key, QString label, Member member, QString hint = {})
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::text, member, &propertyText);
    row.hint = std::move(hint);
    return row;
}

// A row of a name: a text no longer than a project file keeps a name.
template <class Target, class Member>
PropertyRowOf<Target> nameRow(QString key, QString label, Member member, QString hint = {})
{
    auto row = textRow<Target>(std::move(key), std::move(label), member, std::move(hint));
    row.longest = JsonTextBounds::longestName;
    return row;
}

// A row of a system symbol's name. With a default, choosing none stores the default symbol, while
// the remote control's name is stored as given, none included; without one, none is stored as none.
template <class Target, class Member>
PropertyRowOf<Target> symbolRow(QString key, QString label, Member member, QString (*defaultSymbol)() = nullptr)
{
    auto row = textRow<Target>(std::move(key), std::move(label), member);
    row.field = PropertyField::symbol;
    if (!defaultSymbol) return row;
    row.writeAsGiven = row.write;
    row.write = [member, defaultSymbol](KelvasterProject&, Target& target,
                                        const PropertyValue& value) -> std::expected<void, QString> {
        const auto name = propertyText(value);
        if (!name) return std::unexpected(name.error());
        std::invoke(member, target) = name->isEmpty() ? defaultSymbol() : *name;
        return {};
    };
    return row;
}

template <class Target, class Member>
PropertyRowOf<Target> flagRow(QString key, QString label, QString caption, Member member)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::flag, member, &propertyFlag);
    row.caption = std::move(caption);
    return row;
}

// The write of a text row that takes only the row's own choices.
template <class Target, class Member>
auto choiceWrite(const PropertyRowOf<Target>& row, Member member)
{
    return [member, choices = row.choices](KelvasterProject&, Target& target,
                                           const PropertyValue& value) -> std::expected<void, QString> {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        if (std::none_of(choices.begin(), choices.end(), [&](const PropertyChoice& c) { return c.raw == *text; }))
            return std::unexpected(notAChoice(*text));
        std::invoke(member, target) = *text;
        return {};
    };
}

// A choice among the cases of an enumeration, by raw text, titled by `title` where given.
template <class Target, class E, class Member>
PropertyRowOf<Target> enumRow(QString key, QString label, Member member, QString (*title)(E) = nullptr)
{
    PropertyRowOf<Target> row{std::move(key), std::move(label), PropertyField::choice};
    row.choices = enumChoices<E>();
    if (title)
        for (PropertyChoice& choice : row.choices)
            choice.title = title(*enumFromRaw<E>(choice.raw));
    row.read = [member](const Target& target) -> PropertyValue { return rawText(std::invoke(member, target)); };
    row.write = [member](KelvasterProject&, Target& target, const PropertyValue& value) -> std::expected<void, QString> {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        const auto chosen = enumFromRaw<E>(*text);
        if (!chosen) return std::unexpected(notAChoice(*text));
        std::invoke(member, target) = *chosen;
        return {};
    };
    return row;
}

// A number held between the two ends, which the row carries as its hints.
template <class Target, class Member>
PropertyRowOf<Target> clampedRow(QString key, QString label, Member member, double least, double most)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::number, member,
                                 [least, most](const PropertyValue& value) -> std::expected<double, QString> {
                                     const auto number = propertyNumber(value);
                                     if (!number) return number;
                                     return std::clamp(*number, least, most);
                                 });
    row.minimum = least;
    row.maximum = most;
    return row;
}

// How a number property holds the numbers it is given.
enum class NumberRule {
    any,       // as given
    size,      // no negative number: a size or a distance
    atLeastOne // the larger of the number and 1
};

// Beyond this a double no longer lands on a whole number that a 64-bit one can hold.
inline constexpr double largestWholeNumber = 9.0e18;

template <class Target, class Member>
PropertyRowOf<Target> optionalTextRow(QString key, QString label, Member member)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::optionalText, member,
                                 [](const PropertyValue& value) -> std::expected<std::optional<QString>, QString> {
                                     const auto text = propertyText(value);
                                     if (!text) return std::unexpected(text.error());
                                     return text->isEmpty() ? std::nullopt : std::optional<QString>(*text);
                                 });
    row.read = [member](const Target& o) -> PropertyValue { return std::invoke(member, o).value_or(QString()); };
    return row;
}

template <class Target, class Member>
PropertyRowOf<Target> numberRow(QString key, QString label, Member member, NumberRule rule)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::number, member,
                                 [rule](const PropertyValue& value) -> std::expected<double, QString> {
                                     const auto number = propertyNumber(value);
                                     if (!number) return number;
                                     if (rule == NumberRule::size && *number < 0)
                                         return std::unexpected(u"A size cannot be negative."_qs);
                                     return rule == NumberRule::atLeastOne ? std::max(*number, 1.0) : *number;
                                 });
    if (rule == NumberRule::size)
        row.writeAsGiven = memberRow<Target>({}, {}, row.field, member, &propertyNumber).write;
    return row;
}

// A whole number from a real one, the fraction dropped toward zero.
inline std::expected<qint64, QString> propertyWholeNumber(const PropertyValue& value)
{
    const auto number = propertyNumber(value);
    if (!number) return std::unexpected(number.error());
    const double whole = std::trunc(*number);
    if (std::abs(whole) > largestWholeNumber) return std::unexpected(propertyTooLargeSentence());
    return qint64(whole);
}

template <class Target, class Member> PropertyRowOf<Target> wholeNumberRow(QString key, QString label, Member member)
{
    auto row =
        memberRow<Target>(std::move(key), std::move(label), PropertyField::wholeNumber, member, &propertyWholeNumber);
    row.read = [member](const Target& o) -> PropertyValue { return double(std::invoke(member, o)); };
    // A finite number beyond what an index can be is held at the end of the range.
    row.writeAsGiven = memberRow<Target>({}, {}, row.field, member,
                                         [](const PropertyValue& value) -> std::expected<qint64, QString> {
                                             const auto number = propertyNumber(value);
                                             if (!number) return std::unexpected(number.error());
                                             return qint64(std::clamp(std::trunc(*number), -largestWholeNumber,
                                                                      largestWholeNumber));
                                         })
                           .write;
    return row;
}

// A colour typed as six hex digits, with or without "#", as stored: six upper-case digits.
inline std::expected<QString, QString> propertyColour(const PropertyValue& value)
{
    const auto text = propertyText(value);
    if (!text) return std::unexpected(text.error());
    static const QRegularExpression hex(u"^#?[0-9A-Fa-f]{6}$"_qs);
    const QString trimmed = text->trimmed();
    if (!hex.match(trimmed).hasMatch())
        return std::unexpected(u"“"_qs + trimmed + u"” is not a colour: type six hex digits such as 3D8BFF."_qs);
    const QColor colour = colorFromHex(trimmed);
    return QString::asprintf("%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

template <class Target, class Member> PropertyRowOf<Target> colourRow(QString key, QString label, Member member)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::colour, member, &propertyColour);
    row.writeAsGiven = memberRow<Target>({}, {}, row.field, member, &propertyText).write;
    return row;
}

template <class Target, class Member> PropertyRowOf<Target> textListRow(QString key, QString label, Member member)
{
    return memberRow<Target>(std::move(key), std::move(label), PropertyField::textList, member, &propertyList);
}

} // namespace kv::rowkit
