#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KListBox.h"
#include "core/values/TextRules.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"
#include "store/ProjectStore.h"

#include <charconv>
#include <cmath>
#include <locale.h>
#include <stdlib.h>

namespace kv {

namespace {

using Setting = RemoteControl::Setting;

// What the remote's setting writes beside the name and the two properties every object has: for
// each class exactly the properties a script may set, each written through the inspector's row in
// the remote's mode. The inspector's other rows (a label's style, a slider's step, a timer's
// interval, …) are its own: a script naming one hears "Unknown property" and nothing changes.
QStringList settableNames(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::screen: return {u"title"_qs, u"showNavigationBar"_qs, u"showTabBar"_qs};
    case ObjectKind::navigationBar: return {u"title"_qs, u"tintColor"_qs};
    case ObjectKind::barButton: return {u"caption"_qs, u"icon"_qs, u"style"_qs};
    case ObjectKind::tabBar: return {u"selectedIndex"_qs};
    case ObjectKind::tabItem: return {u"caption"_qs, u"icon"_qs, u"linkedScreen"_qs};
    case ObjectKind::scrollForm: return {u"spacing"_qs};
    case ObjectKind::label: return {u"text"_qs, u"isHeading"_qs};
    case ObjectKind::textArea: return {u"height"_qs, u"text"_qs, u"placeholder"_qs, u"caption"_qs};
    case ObjectKind::textField: return {u"text"_qs, u"placeholder"_qs, u"caption"_qs};
    case ObjectKind::button: return {u"caption"_qs, u"style"_qs};
    case ObjectKind::switchControl: return {u"caption"_qs, u"value"_qs};
    case ObjectKind::slider: return {u"caption"_qs, u"value"_qs, u"minimum"_qs, u"maximum"_qs};
    case ObjectKind::datePicker: return {u"caption"_qs, u"date"_qs};
    case ObjectKind::picker: return {u"caption"_qs, u"selectedIndex"_qs, u"options"_qs};
    case ObjectKind::imageView: return {u"imageName"_qs, u"height"_qs};
    case ObjectKind::spacer: return {u"height"_qs};
    case ObjectKind::listBox: return {u"columnHeadings"_qs, u"boundTable"_qs, u"height"_qs, u"showsHeader"_qs};
    default: return {};
    }
}

bool remoteSets(ObjectKind kind, QStringView property)
{
    static const QStringList everyObject{u"isVisible"_qs, u"visible"_qs, u"isEnabled"_qs, u"enabled"_qs};
    return everyObject.contains(property) || settableNames(kind).contains(property);
}

// A number as the shortest decimal text that reads back to it, in the C locale.
QString numberText(double number)
{
    if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The whole text read as one floating-point number the way the C library reads it in the C
// locale: decimal or hexadecimal, with its words for infinity and not-a-number.
std::optional<double> wholeNumber(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace()) return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const double number = strtod_l(bytes.constData(), &end, cLocale);
    if (end == bytes.constData() || end != bytes.constData() + bytes.size()) return std::nullopt;
    return number;
}

// The value as the row's field reads it, the way the remote control reads a command's value.
std::optional<PropertyValue> reading(PropertyField field, const std::optional<QJsonValue>& value)
{
    const auto given = [](const auto& read) -> std::optional<PropertyValue> {
        if (!read) return std::nullopt;
        return PropertyValue(*read);
    };
    switch (field) {
    case PropertyField::flag:
        return given(remote::boolValue(value));
    case PropertyField::number:
    case PropertyField::wholeNumber:
        return given(remote::numberValue(value));
    case PropertyField::textList:
        return given(remote::textListValue(value));
    default:
        return given(remote::textValue(value));
    }
}

// The value the row takes when the command's value gives no reading; none: the setting is refused.
std::optional<PropertyValue> withoutReading(const ObjectProperty& row, const KelvasterObject& object)
{
    switch (row.unreadable) {
    case PropertyUnreadable::rewrites:
        return row.read(object);
    case PropertyUnreadable::writes:
        return row.unreadableValue;
    default:
        return std::nullopt;
    }
}

// What a property takes, for the sentence of a value it cannot read.
QString takenAs(PropertyField field)
{
    switch (field) {
    case PropertyField::flag:
        return u"true or false"_qs;
    case PropertyField::number:
    case PropertyField::wholeNumber:
        return u"a number"_qs;
    case PropertyField::textList:
        return u"a list of texts, or one text with commas between them"_qs;
    default:
        return u"a text or a number"_qs;
    }
}

// "'title' cannot take a list: it takes a text or a number."
QString unreadableSentence(const QString& property, const std::optional<QJsonValue>& value,
                           const QString& takes)
{
    if (!value) return u"'%1' needs a value: it takes %2."_qs.arg(property, takes);
    QString given;
    switch (value->type()) {
    case QJsonValue::Null:
        given = u"null"_qs;
        break;
    case QJsonValue::Array:
        given = u"a list"_qs;
        break;
    case QJsonValue::Object:
        given = u"an object"_qs;
        break;
    case QJsonValue::String:
        given = u"the text “%1”"_qs.arg(value->toString().left(80));
        break;
    default:
        given = u"that value"_qs;
        break;
    }
    return u"'%1' cannot take %2: it takes %3."_qs.arg(property, given, takes);
}

} // namespace

std::optional<QString> remote::textValue(const std::optional<QJsonValue>& value)
{
    if (!value) return std::nullopt;
    if (value->isString()) return value->toString();
    if (value->isBool()) return value->toBool() ? u"1"_qs : u"0"_qs;
    if (value->isDouble()) return numberText(value->toDouble());
    return std::nullopt;
}

std::optional<bool> remote::boolValue(const std::optional<QJsonValue>& value)
{
    if (!value) return std::nullopt;
    if (value->isBool()) return value->toBool();
    if (value->isString()) {
        const QString word = value->toString().toLower();
        return word == u"true"_qs || word == u"yes"_qs || word == u"1"_qs || word == u"on"_qs;
    }
    if (value->isDouble()) return value->toDouble() != 0;
    return std::nullopt;
}

std::optional<double> remote::numberValue(const std::optional<QJsonValue>& value)
{
    if (!value) return std::nullopt;
    if (value->isDouble()) return value->toDouble();
    if (value->isBool()) return value->toBool() ? 1.0 : 0.0;
    if (value->isString()) return wholeNumber(value->toString());
    return std::nullopt;
}

std::optional<QStringList> remote::textListValue(const std::optional<QJsonValue>& value)
{
    if (!value) return std::nullopt;
    if (value->isArray()) {
        QStringList texts;
        for (const auto& element : value->toArray()) {
            if (!element.isString()) return std::nullopt;
            texts.append(element.toString());
        }
        return texts;
    }
    if (!value->isString()) return std::nullopt;
    QStringList texts;
    for (const QString& piece : value->toString().split(u',', Qt::SkipEmptyParts))
        texts.append(trimSpacesAndTabs(piece));
    return texts;
}

QStringList remote::padRow(const QStringList& row, const KListBox& list)
{
    return ObjectProperties::paddedListBoxRow(row, list);
}

// The remote's own commands come first (a name, a list box's table and design rows); every other
// property is a row of the object's table, written in the remote mode through the store.
RemoteControl::Setting remote::setProperty(const QString& property, const std::optional<QJsonValue>& value,
                                           KelvasterObject& object, ProjectStore& store, QString* refusal)
{
    const auto unreadable = [&](const QString& takes) {
        if (refusal) *refusal = unreadableSentence(property, value, takes);
        return Setting::unreadable;
    };
    const KelvasterObjectPtr held = object.shared_from_this();
    if (property == u"name"_qs) {
        const auto text = textValue(value);
        if (!text) return unreadable(u"a text"_qs);
        return store.renameObject(held, *text) ? Setting::set : Setting::refused;
    }
    if (object.kind() == ObjectKind::listBox) {
        if (property == u"boundTable"_qs) {
            const auto text = textValue(value);
            store.bindTable(static_cast<KListBox&>(object), text && !text->isEmpty() ? text : std::nullopt);
            return Setting::set;
        }
        if (property == u"rows"_qs) {
            const auto rows = value ? rowList(*value) : std::nullopt;
            if (!rows) return unreadable(u"a list of rows, each a list of texts"_qs);
            return store.setListBoxRows(held, *rows) ? Setting::set : Setting::refused;
        }
        if (property == u"addRow"_qs) {
            const auto list = textListValue(value);
            const auto text = textValue(value);
            return store.appendListBoxRow(held, list   ? *list
                                                : text ? QStringList{*text}
                                                       : QStringList{u"New row"_qs})
                       ? Setting::set
                       : Setting::refused;
        }
    }

    if (!remoteSets(object.kind(), property)) return Setting::unknownProperty;
    const ObjectProperty* row = ObjectProperties::named(object, property);
    if (!row) return Setting::unknownProperty;
    auto given = reading(row->field, value);
    if (!given) given = withoutReading(*row, object);
    // A value the row cannot read and has nothing of its own to write for is refused with what the
    // row takes: an answer of ok while nothing changed would tell the script it did.
    if (!given) return unreadable(takenAs(row->field));
    if (const auto* number = std::get_if<double>(&*given); number && !std::isfinite(*number))
        return Setting::notFinite;
    // A value the row refuses: the store's status line says why.
    return store.setObjectProperty(object, *row, *given, PropertyWriteMode::remote) ? Setting::set
                                                                                    : Setting::refused;
}

} // namespace kv
