// The keys the windows bind by name: each named key is a row of its table, and each row of a table a
// window builds by hand has its name, so a key renamed in a table fails here and not in a window.

#include "core/authoring/AreaProperties.h"
#include "core/authoring/ModuleProperties.h"
#include "support/QStringPrinting.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kv {
namespace {

template <class Target>
QStringList keysOf(const QList<PropertyRowOf<Target>>& table)
{
    QStringList keys;
    for (const auto& row : table)
        keys << row.key;
    return keys;
}

QStringList named(std::initializer_list<QStringView> keys)
{
    QStringList list;
    for (const QStringView key : keys)
        list << key.toString();
    return list;
}

TEST(PropertyKeys, EveryNamedKeyIsARowAndEveryRowIsNamed)
{
    struct Case
    {
        const char* table;
        QStringList rows;
        QStringList named;
    };
    const Case cases[] = {
        {"area", keysOf(AreaProperties::rows()),
         named({AreaKeys::name, AreaKeys::subtitle, AreaKeys::symbol, AreaKeys::tint, AreaKeys::badgeTable})},
        {"area tab", keysOf(AreaProperties::tabRows()),
         named({AreaTabKeys::caption, AreaTabKeys::icon, AreaTabKeys::screen})},
        {"module", keysOf(ModuleProperties::rows()), named({ModuleKeys::icon, ModuleKeys::summary})},
        {"module input", keysOf(ModuleProperties::inputRows()),
         named({ModuleInputKeys::name, ModuleInputKeys::kind})},
        {"module schedule", keysOf(ModuleProperties::scheduleRows()),
         named({ModuleScheduleKeys::kind, ModuleScheduleKeys::hour, ModuleScheduleKeys::minute})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rows, c.named) << c.table;
        EXPECT_EQ(QSet<QString>(c.rows.begin(), c.rows.end()).size(), c.rows.size())
            << c.table << " has two rows of one key";
    }
}

TEST(PropertyKeys, ABoundKeyFindsItsRow)
{
    EXPECT_EQ(PropertyTable::row(AreaProperties::rows(), AreaKeys::tint).key, u"tint"_qs);
    EXPECT_EQ(PropertyTable::row(ModuleProperties::scheduleRows(), ModuleScheduleKeys::minute).key, u"minute"_qs);
    EXPECT_EQ(PropertyTable::find(AreaProperties::rows(), u"colour"), nullptr);
}

// A key the table lacks stops the program with the key named, in every build.
TEST(PropertyKeysDeathTest, AKeyTheTableLacksStopsWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)PropertyTable::row(AreaProperties::rows(), u"colour"), "colour");
}

} // namespace
} // namespace kv
