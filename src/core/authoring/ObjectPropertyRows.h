#pragma once

// The pieces the property tables of the design-object classes are made of: the builders of
// RowBuilders.h bound to a member of the class, and the rows only objects have (a bound table, a
// column menu, the fill and the height). Each class's table lives in the file named after it;
// `ObjectProperties` gathers them.

#include "core/authoring/ObjectProperties.h"
#include "core/authoring/RowBuilders.h"
#include "core/values/ColumnType.h"
#include "core/values/HexColor.h"

#include <QRegularExpression>

#include <cmath>

namespace kv {

class KelvasterProject;

namespace prow {

using Written = std::expected<void, QString>;

using rowkit::largestWholeNumber;
using rowkit::NumberRule;
using rowkit::propertyColour;
using rowkit::propertyFlag;
using rowkit::propertyWholeNumber;
using rowkit::propertyList;
using rowkit::propertyNumber;
using rowkit::propertyText;
using rowkit::propertyTooLargeSentence;

template <class C> C& propertyObject(KelvasterObject& object)
{
    return static_cast<C&>(object);
}

template <class C> const C& propertyObject(const KelvasterObject& object)
{
    return static_cast<const C&>(object);
}

// The member of a class of object, read through the object every row of an object's table takes:
// what the builders of RowBuilders.h bind a row to.
template <class C, class M> auto ofClass(M C::*member)
{
    return [member](auto& object) -> auto& { return propertyObject<C>(object).*member; };
}

template <class C> ObjectProperty textRow(QString key, QString label, QString C::*member)
{
    return rowkit::textRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C> ObjectProperty symbolRow(QString key, QString label, QString C::*member)
{
    return rowkit::symbolRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C>
ObjectProperty optionalTextRow(QString key, QString label, std::optional<QString> C::*member)
{
    return rowkit::optionalTextRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C>
ObjectProperty optionalSymbolRow(QString key, QString label, std::optional<QString> C::*member)
{
    ObjectProperty row = optionalTextRow<C>(std::move(key), std::move(label), member);
    row.field = PropertyField::optionalSymbol;
    return row;
}

template <class C> ObjectProperty flagRow(QString key, QString label, QString caption, bool C::*member)
{
    return rowkit::flagRow<KelvasterObject>(std::move(key), std::move(label), std::move(caption), ofClass(member));
}

using rowkit::enumChoices;

template <class C, class E>
ObjectProperty choiceRow(QString key, QString label, E C::*member, QList<PropertyChoice> choices)
{
    ObjectProperty row = rowkit::enumRow<KelvasterObject, E>(std::move(key), std::move(label), ofClass(member));
    row.choices = std::move(choices);
    // A text that names none of the choices keeps the choice.
    row.writeAsGiven = [member](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        if (const auto chosen = enumFromRaw<E>(*text)) propertyObject<C>(o).*member = *chosen;
        return {};
    };
    return row;
}

// The column types a label or a text field can hold, with their titles and symbols.
using rowkit::columnTypeChoices;

template <class C> ObjectProperty numberRow(QString key, QString label, double C::*member, NumberRule rule)
{
    return rowkit::numberRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member), rule);
}

template <class C> ObjectProperty wholeNumberRow(QString key, QString label, qint64 C::*member)
{
    return rowkit::wholeNumberRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C> ObjectProperty colourRow(QString key, QString label, QString C::*member)
{
    return rowkit::colourRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C> ObjectProperty textListRow(QString key, QString label, QStringList C::*member)
{
    return rowkit::textListRow<KelvasterObject>(std::move(key), std::move(label), ofClass(member));
}

template <class C, class E> std::function<bool(const KelvasterObject&)> offeredUnless(E C::*member, E value)
{
    return [member, value](const KelvasterObject& o) { return propertyObject<C>(o).*member != value; };
}

template <class C> std::function<bool(const KelvasterObject&)> offeredForDecimals(ColumnType C::*member)
{
    return [member](const KelvasterObject& o) {
        const ColumnType type = propertyObject<C>(o).*member;
        return type == ColumnType::decimal || type == ColumnType::amount;
    };
}

// --- Rows of the controls that draw a table's rows

// The table menu's choices: the empty text titled as given, then every table in schema order.
QList<PropertyChoice> tableChoices(const KelvasterProject& project, const QString& emptyTitle);
// A column menu's choices: the empty text titled as given when the column may be none, then the
// columns of the table of exactly that name in column order (none without such a table).
QList<PropertyChoice> columnChoices(const KelvasterProject& project, const std::optional<QString>& table,
                                    const std::optional<QString>& emptyTitle);

// The row of a property a script sets through the remote control's `set` (and reads back in its
// `inspect`), or one it only reads there.
inline ObjectProperty setByScripts(ObjectProperty row)
{
    row.remote = PropertyRemote::set;
    return row;
}
inline ObjectProperty readByScripts(ObjectProperty row)
{
    row.remote = PropertyRemote::reported;
    return row;
}

// The row of a property a script sets, as the remote control also knows it: by further names, and
// what a value that does not read as the field's kind does.
inline ObjectProperty remoteReading(ObjectProperty row, QStringList names, PropertyUnreadable unreadable,
                                    PropertyValue unreadableValue = {})
{
    row.remote = PropertyRemote::set;
    row.remoteNames = std::move(names);
    row.unreadable = unreadable;
    row.unreadableValue = std::move(unreadableValue);
    return row;
}

// A row the remote control sets by its own name and that no editor's sheet shows.
inline ObjectProperty remoteOnly(ObjectProperty row)
{
    row.offeredAlone = [](const KelvasterObject&) { return false; };
    row.remote = PropertyRemote::set;
    return row;
}

// The row of a property only its own screen's export checks read: a control's words, looks or
// starting value.
inline ObjectProperty checkedOnItsScreen(ObjectProperty row)
{
    row.readOnItsScreenAlone = true;
    return row;
}

// The row with what the inspector shows beside it.
inline ObjectProperty withExtra(ObjectProperty row, PropertyExtra extra)
{
    row.extra = extra;
    return row;
}

// "Table": the bound table; the empty choice stores none.
template <class C>
ObjectProperty boundTableRow(std::optional<QString> C::*member, QString emptyTitle,
                             PropertyExtra extra = PropertyExtra::dataLine)
{
    ObjectProperty row{u"boundTable"_qs, u"Table"_qs, PropertyField::choice};
    row.extra = extra;
    row.choicesIn = [member, emptyTitle](const KelvasterProject& project, const KelvasterObject&) {
        return tableChoices(project, emptyTitle);
    };
    row.read = [member](const KelvasterObject& o) -> PropertyValue {
        return (propertyObject<C>(o).*member).value_or(QString());
    };
    row.write = [member](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        propertyObject<C>(o).*member = text->isEmpty() ? std::nullopt : std::optional<QString>(*text);
        return {};
    };
    return row;
}

// A menu naming a column of the bound table; with an empty title the column may be none.
template <class C>
ObjectProperty columnMenuRow(QString key, QString label, QString C::*member, std::optional<QString> C::*table,
                             std::optional<QString> emptyTitle)
{
    ObjectProperty row = textRow<C>(std::move(key), std::move(label), member);
    row.field = PropertyField::choice;
    row.choicesIn = [table, emptyTitle](const KelvasterProject& project, const KelvasterObject& o) {
        return columnChoices(project, propertyObject<C>(o).*table, emptyTitle);
    };
    return row;
}

// "Fill": take the rest of the screen.
template <class C> ObjectProperty fillRow(QString caption)
{
    return flagRow<C>(u"fillsHeight"_qs, u"Fill"_qs, std::move(caption), &KelvasterObject::fillsHeight);
}

// "Height", stored as typed; greyed out while the object fills the screen.
template <class C> ObjectProperty heightRow(double C::*member)
{
    ObjectProperty row = checkedOnItsScreen(numberRow<C>(u"height"_qs, u"Height"_qs, member, NumberRule::any));
    row.editable = [](const KelvasterObject& o) { return !o.fillsHeight; };
    return row;
}

// The tables of a screen, of its form and of its bars (ScreenProperties.cpp).
const QList<ObjectProperty>& screenProperties();
const QList<ObjectProperty>& scrollFormProperties();
const QList<ObjectProperty>& navigationBarProperties();
const QList<ObjectProperty>& barButtonProperties();
const QList<ObjectProperty>& tabBarProperties();
const QList<ObjectProperty>& tabItemProperties();
// The tables of the classes that have their own file; each with its help footer.
const QList<ObjectProperty>& calendarProperties();
const QList<ObjectProperty>& chartProperties();
const QList<ObjectProperty>& photoGridProperties();
const QList<ObjectProperty>& ganttProperties();
QString calendarFooter();
QString chartFooter();
QString photoGridFooter();
QString ganttFooter();
const QList<ObjectProperty>& mapProperties();
QString mapFooter();
const QList<ObjectProperty>& cameraProperties();
QString cameraFooter();
const QList<ObjectProperty>& canvasProperties();
QString canvasFooter();
const QList<ObjectProperty>& modelProperties();
QString modelFooter();
const QList<ObjectProperty>& documentProperties();
QString documentFooter();
const QList<ObjectProperty>& areaGridProperties();
const QList<ObjectProperty>& settingsListProperties();

} // namespace prow

} // namespace kv
