#pragma once

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <memory>

namespace kv {

// A step's condition: the step runs only when it holds. Shared by reference; copied only by copy().
class ActionCondition
{
public:
    enum class Test {
        isEmpty,
        isNotEmpty,
        equals,
        notEquals,
        isOn,
        isOff,
        isGreater,
        isLess,
        hasSelection,
        hasNoSelection,
        contains
    };

    std::optional<QUuid> subjectObjectID;
    Test test = Test::isEmpty;
    QString value;
    std::optional<QString> column;
    std::optional<QString> variableName;
    // An input of the module the step runs in, or one of the app's settings, by name: the subject
    // when the condition names no variable.
    std::optional<QString> parameterName;
    std::optional<QString> preferenceName;

    ActionCondition() = default;
    ActionCondition(std::optional<QUuid> subject, Test test, QString value,
                    std::optional<QString> column = {}, std::optional<QString> variableName = {});

    std::shared_ptr<ActionCondition> copy() const;

    static std::shared_ptr<ActionCondition> decode(JsonReader& reader);
    QJsonObject encode() const;

    // Whether the test compares with `value`.
    static bool needsValue(Test test);
};

using ActionConditionPtr = std::shared_ptr<ActionCondition>;

struct ConditionTestRow
{
    ActionCondition::Test value;
    std::u16string_view raw;
    bool needsValue;
};

template <> struct EnumTable<ActionCondition::Test>
{
    static constexpr auto rows = std::to_array<ConditionTestRow>({
        {ActionCondition::Test::isEmpty, u"IsEmpty", false},
        {ActionCondition::Test::isNotEmpty, u"IsNotEmpty", false},
        {ActionCondition::Test::equals, u"Equals", true},
        {ActionCondition::Test::notEquals, u"NotEquals", true},
        {ActionCondition::Test::isOn, u"IsOn", false},
        {ActionCondition::Test::isOff, u"IsOff", false},
        {ActionCondition::Test::isGreater, u"IsGreater", true},
        {ActionCondition::Test::isLess, u"IsLess", true},
        {ActionCondition::Test::hasSelection, u"HasSelection", false},
        {ActionCondition::Test::hasNoSelection, u"HasNoSelection", false},
        {ActionCondition::Test::contains, u"Contains", true},
    });
};
static_assert(tableIsInDeclarationOrder<ActionCondition::Test>());

inline bool ActionCondition::needsValue(Test test)
{
    return enumRow(test).needsValue;
}

} // namespace kv
