#pragma once

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QHashFunctions>

namespace kv {

// Where a step takes a value from: a parameter of the module the step runs in, a preference, a
// variable, an object's property, a fact of the triggering event, an earlier step's result or a column.
struct ValueRef
{
    enum class Property { text, value, selectedIndex, selectedRow, rowCount, cell, result };

    std::optional<QString> parameterName;
    std::optional<QString> preferenceName;
    std::optional<QString> variableName;
    std::optional<QUuid> objectID;
    std::optional<QString> eventFact;
    std::optional<QUuid> stepID;
    Property property = Property::text;
    std::optional<QString> column;

    // A reference to a parameter of the module the step runs in, read as text.
    static ValueRef parameter(const QString& name);

    static ValueRef decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const ValueRef&) const = default;
};

size_t qHash(const ValueRef& ref, size_t seed = 0);

template <> struct EnumTable<ValueRef::Property>
{
    static constexpr auto rows = std::to_array<EnumRow<ValueRef::Property>>({
        {ValueRef::Property::text, u"Text"},
        {ValueRef::Property::value, u"Value"},
        {ValueRef::Property::selectedIndex, u"SelectedIndex"},
        {ValueRef::Property::selectedRow, u"SelectedRow"},
        {ValueRef::Property::rowCount, u"RowCount"},
        {ValueRef::Property::cell, u"Cell"},
        {ValueRef::Property::result, u"Result"},
    });
};
static_assert(tableIsInDeclarationOrder<ValueRef::Property>());

} // namespace kv
