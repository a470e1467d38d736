// Every text a person types into the project's settings or into a setting of the app's own settings
// page reaches the export as a string literal: derived from the rows themselves, each text row gets
// texts that would end a literal or splice code into it. A row may refuse such a text (saying what it
// takes), the export checks may refuse the project (saying why); what is written type-checks.

#include "GeneratorSupport.h"

#include "analysis/ExportChecks.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/SettingsProperties.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/project/AppPreference.h"
#include "support/ExportCheck.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

const QStringList hostileTexts{u"A \"quoted\" one"_qs,
                               u"back\\slash"_qs,
                               u"two\nlines"_qs,
                               u"\"\"\"\nkvEvil()\n\"\"\""_qs,
                               u"#\"raw\"#"_qs,
                               u"\\(kvEvil())"_qs,
                               u"*/ kvEvil() /*"_qs,
                               u"line\u2028separator"_qs};

// A project whose export reads every setting: an amount (the currency), a table kept in the cloud
// (the container) and one setting of each kind on the app's settings page.
KelvasterProjectPtr settingsProject()
{
    const auto home = screen(u"Home"_qs);
    place<KTextArea>(home, u"Total"_qs)->type = ColumnType::amount;
    auto made = project(u"Shop"_qs, {home});
    made->appSettings.cloud.isOn = true;
    made->schema.tables = {table(u"Stock"_qs, {u"Item"_qs}, TableSource::Kind::cloud)};
    made->schema.tables[0].source.keyColumn = u"Item"_qs;
    int n = 0;
    for (const auto kind : allCases<AppPreference::Kind>()) {
        AppPreference setting = AppPreference::fresh({}, u"General"_qs);
        setting.name = u"Setting"_qs + QString::number(++n);
        setting.kind = kind;
        if (kind == AppPreference::Kind::choice) setting.options = {u"One"_qs, u"Two"_qs};
        made->preferences.append(setting);
    }
    return made;
}

// Why the export checks refuse the project, one sentence a problem.
QStringList refusals(const KelvasterProjectPtr& project)
{
    ExportChecks checks;
    QStringList said;
    for (const auto& problem : checks.run(project))
        said << problem.text();
    return said;
}

bool exportRefuses(const KelvasterProjectPtr& project)
{
    return !refusals(project).isEmpty();
}

} // namespace

TEST(SettingsLiterals, HostileTextsInEverySettingsRowReachTheExportAsLiterals)
{
    if (!test::swiftCompilerFound()) GTEST_SKIP() << test::swiftCompilerAbsence().toStdString();
    ASSERT_EQ(refusals(settingsProject()), QStringList());
    QStringList rowsTried;
    for (const QString& hostile : hostileTexts) {
        SCOPED_TRACE(hostile.toStdString());
        const auto combined = settingsProject();
        for (const auto& row : SettingsProperties::rows()) {
            if (row.field != PropertyField::text) continue;
            if (!rowsTried.contains(row.key)) rowsTried << row.key;
            // Alone first: a text the row refuses, or one the checks refuse the export for, is said.
            const auto alone = settingsProject();
            const auto written = row.write(*alone, *alone, PropertyValue(hostile));
            if (!written) {
                EXPECT_FALSE(written.error().isEmpty()) << row.key.toStdString();
                continue;
            }
            if (exportRefuses(alone)) continue;
            ASSERT_TRUE(row.write(*combined, *combined, PropertyValue(hostile)).has_value()) << row.key.toStdString();
        }
        for (auto& setting : combined->preferences)
            for (const auto& row : PreferenceProperties::rows()) {
                if (row.field != PropertyField::text) continue;
                if (!rowsTried.contains(u"preference."_qs + row.key)) rowsTried << u"preference."_qs + row.key;
                (void)row.write(*combined, setting, PropertyValue(hostile));
            }
        // What a project file may hold whatever the rows take.
        combined->appSettings.currency = hostile;
        ASSERT_EQ(refusals(combined), QStringList());
        EXPECT_EQ(exportFaultsOf(*combined), QStringList());
    }
    EXPECT_TRUE(rowsTried.contains(u"currency"_qs)) << rowsTried.join(u", "_qs).toStdString();
}

// The currency row takes a three-letter code (in any case, stored upper-cased) or nothing, and says so
// for anything else.
TEST(SettingsLiterals, TheCurrencyRowSaysWhatItTakes)
{
    const auto* row = SettingsProperties::find(u"currency");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->hint, u"EUR"_qs);
    const QString refusal = u"A currency is a three-letter code such as EUR, USD or CHF, or nothing for the "
                            u"currency of the phone's region."_qs;
    const struct
    {
        QString typed;
        std::optional<QString> stored; // none: refused
    } cases[] = {{u"chf"_qs, u"CHF"_qs}, {u" usd "_qs, u"USD"_qs}, {QString(), QString()},
                 {u"EURO"_qs, std::nullopt}, {u"€"_qs, std::nullopt}, {u"E\"R"_qs, std::nullopt},
                 {u"12A"_qs, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto project = settingsProject();
        project->appSettings.currency = u"GBP"_qs;
        const auto written = row->write(*project, *project, PropertyValue(c.typed));
        if (c.stored) {
            ASSERT_TRUE(written.has_value()) << written.error().toStdString();
            EXPECT_EQ(project->appSettings.currency, *c.stored);
        } else {
            ASSERT_FALSE(written.has_value());
            EXPECT_EQ(written.error(), refusal);
            EXPECT_EQ(project->appSettings.currency, u"GBP"_qs);
        }
    }
}
