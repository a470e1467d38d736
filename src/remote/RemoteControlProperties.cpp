#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "core/values/TextRules.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <locale.h>
#include <stdlib.h>

namespace kv {

namespace {

using Setting = RemoteControl::Setting;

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

// Sets a number field unless the reading gives none; a number that is not finite is refused,
// since the project could not be written with it.
Setting keepNumber(double& field, const std::optional<double>& number)
{
    if (!number) return Setting::set;
    if (!std::isfinite(*number)) return Setting::notFinite;
    field = *number;
    return Setting::set;
}

// An index from a number truncated toward zero; 0 without a number, held inside what an index
// can be.
Setting setIndex(qint64& field, const std::optional<double>& number)
{
    if (number && !std::isfinite(*number)) return Setting::notFinite;
    constexpr double limit = 9.0e18;
    field = number ? qint64(std::clamp(std::trunc(*number), -limit, limit)) : 0;
    return Setting::set;
}

// A date and time as the remote control writes it: the full date, the time to the second and a
// zone, "Z" or an offset with its colon (2026-03-01T09:30:00Z, 2026-03-01T10:30:00+01:00). Qt's own
// ISO reading would also take a day alone or a time without a zone and guess the rest.
std::optional<QDateTime> dateAndTime(const QString& text)
{
    static const QRegularExpression form(
        u"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2})$"_qs);
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date;
}

void keepText(QString& field, const std::optional<QString>& text)
{
    if (text) field = *text;
}

template <class E> void keepStyle(E& field, const std::optional<QString>& text)
{
    if (!text) return;
    if (auto style = enumFromRaw<E>(*text)) field = *style;
}

Setting fromBool(bool handled)
{
    return handled ? Setting::set : Setting::unknownProperty;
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
    QStringList padded = row;
    if (list.columnHeadings.isEmpty()) {
        if (padded.isEmpty()) padded.append(QString());
        return padded;
    }
    while (padded.size() < list.columnHeadings.size())
        padded.append(QString());
    return padded;
}

RemoteControl::Setting remote::setProperty(const QString& property, const std::optional<QJsonValue>& value,
                                           KelvasterObject& object, ProjectStore& store)
{
    const auto text = textValue(value);
    const auto flag = boolValue(value);
    const auto number = numberValue(value);
    const auto list = textListValue(value);

    if (property == u"isVisible"_qs || property == u"visible"_qs) {
        if (!flag) return Setting::unknownProperty;
        object.isVisible = *flag;
        return Setting::set;
    }
    if (property == u"isEnabled"_qs || property == u"enabled"_qs) {
        if (!flag) return Setting::unknownProperty;
        object.isEnabled = *flag;
        return Setting::set;
    }
    if (property == u"name"_qs) {
        if (!text) return Setting::unknownProperty;
        return store.renameObject(object.shared_from_this(), *text) ? Setting::set : Setting::refused;
    }

    switch (object.kind()) {
    case ObjectKind::screen: {
        auto& o = static_cast<KScreen&>(object);
        if (property == u"title"_qs) {
            if (!text) return Setting::unknownProperty;
            o.title = *text;
            if (o.navigationBar) o.navigationBar->title = *text;
            return Setting::set;
        }
        if (property == u"showNavigationBar"_qs) {
            o.showNavigationBar = flag.value_or(true);
            return Setting::set;
        }
        if (property == u"showTabBar"_qs) {
            o.showTabBar = flag.value_or(false);
            if (o.showTabBar && !o.tabBar) store.addTabBar();
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::navigationBar: {
        auto& o = static_cast<KNavigationBar&>(object);
        if (property == u"title"_qs) return keepText(o.title, text), Setting::set;
        if (property == u"tintColor"_qs) return keepText(o.tintColor, text), Setting::set;
        return Setting::unknownProperty;
    }
    case ObjectKind::barButton: {
        auto& o = static_cast<KBarButton&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"icon"_qs) {
            o.icon = text && !text->isEmpty() ? text : std::nullopt;
            return Setting::set;
        }
        if (property == u"style"_qs) return keepStyle(o.style, text), Setting::set;
        return Setting::unknownProperty;
    }
    case ObjectKind::tabBar:
        if (property == u"selectedIndex"_qs)
            return setIndex(static_cast<KTabBar&>(object).selectedIndex, number);
        return Setting::unknownProperty;
    case ObjectKind::tabItem: {
        auto& o = static_cast<KTabItem&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"icon"_qs) return keepText(o.icon, text), Setting::set;
        if (property == u"linkedScreen"_qs) {
            const auto screen = text ? screenExactlyNamed(store.project()->screens, *text) : nullptr;
            o.linkedScreenID = screen ? std::optional<QUuid>(screen->id) : std::nullopt;
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::scrollForm:
        if (property == u"spacing"_qs) return keepNumber(static_cast<KScrollForm&>(object).spacing, number);
        return Setting::unknownProperty;
    case ObjectKind::label: {
        auto& o = static_cast<KLabel&>(object);
        if (property == u"text"_qs) return keepText(o.text, text), Setting::set;
        if (property == u"isHeading"_qs) {
            if (flag)
                o.style = *flag ? KLabel::Style::heading : KLabel::Style::body;
            else if (o.style != KLabel::Style::heading)
                o.style = KLabel::Style::body;
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::textArea:
        if (property == u"height"_qs) return keepNumber(static_cast<KTextArea&>(object).height, number);
        [[fallthrough]];
    case ObjectKind::textField: {
        auto& o = static_cast<KTextField&>(object);
        if (property == u"text"_qs) return keepText(o.text, text), Setting::set;
        if (property == u"placeholder"_qs) return keepText(o.placeholder, text), Setting::set;
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        return Setting::unknownProperty;
    }
    case ObjectKind::button: {
        auto& o = static_cast<KButton&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"style"_qs) return keepStyle(o.style, text), Setting::set;
        return Setting::unknownProperty;
    }
    case ObjectKind::switchControl: {
        auto& o = static_cast<KSwitch&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"value"_qs) {
            if (flag) o.value = *flag;
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::slider: {
        auto& o = static_cast<KSlider&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"value"_qs) return keepNumber(o.value, number);
        if (property == u"minimum"_qs) return keepNumber(o.minimum, number);
        if (property == u"maximum"_qs) return keepNumber(o.maximum, number);
        return Setting::unknownProperty;
    }
    case ObjectKind::datePicker: {
        auto& o = static_cast<KDatePicker&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"date"_qs) {
            if (!text) return Setting::unknownProperty;
            const auto date = dateAndTime(*text);
            if (!date) return Setting::unknownProperty;
            o.date = *date;
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::picker: {
        auto& o = static_cast<KPicker&>(object);
        if (property == u"caption"_qs) return keepText(o.caption, text), Setting::set;
        if (property == u"selectedIndex"_qs) return setIndex(o.selectedIndex, number);
        if (property == u"options"_qs) {
            if (list) o.options = *list;
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    case ObjectKind::imageView: {
        auto& o = static_cast<KImageView&>(object);
        if (property == u"imageName"_qs) return keepText(o.imageName, text), Setting::set;
        if (property == u"height"_qs) return keepNumber(o.height, number);
        return Setting::unknownProperty;
    }
    case ObjectKind::spacer:
        if (property == u"height"_qs) return keepNumber(static_cast<KSpacer&>(object).height, number);
        return Setting::unknownProperty;
    case ObjectKind::listBox: {
        auto& o = static_cast<KListBox&>(object);
        if (property == u"columnHeadings"_qs) {
            if (list) o.columnHeadings = *list;
            for (auto& row : o.rows)
                row = padRow(row, o);
            return Setting::set;
        }
        if (property == u"boundTable"_qs) {
            store.bindTable(o, text && !text->isEmpty() ? text : std::nullopt);
            return Setting::set;
        }
        if (property == u"height"_qs) return keepNumber(o.height, number);
        if (property == u"showsHeader"_qs) {
            if (flag) o.showsHeader = *flag;
            return Setting::set;
        }
        if (property == u"rows"_qs) {
            if (!value || !value->isArray()) return Setting::unknownProperty;
            QList<QStringList> rows;
            for (const auto& row : value->toArray()) {
                if (!row.isArray()) return Setting::unknownProperty;
                QStringList cells;
                for (const auto& cell : row.toArray()) {
                    if (!cell.isString()) return Setting::unknownProperty;
                    cells.append(cell.toString());
                }
                rows.append(padRow(cells, o));
            }
            o.rows = rows;
            return Setting::set;
        }
        if (property == u"addRow"_qs) {
            QStringList row = list ? *list : text ? QStringList{*text} : QStringList{u"New row"_qs};
            o.rows.append(padRow(row, o));
            return Setting::set;
        }
        return Setting::unknownProperty;
    }
    default:
        return fromBool(false);
    }
}

} // namespace kv
