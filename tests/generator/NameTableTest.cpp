// Every identifier an export declares, tried as a name a person gives. A design with one of
// everything is exported; each name its files declare (types, members, cases, locals, parameters)
// becomes the name of a control, screen, table, column, variable, module, preference, module input
// or area whose own identifier would be that name, in the scope where it was declared; names a
// person is likely to type (case twins, keywords, digits first, accents, emoji, German words, names
// that differ only in spaces) join them. Every such design is exported without a refusal and the
// compiler takes it.

#include "GeneratorSupport.h"
#include "WholeDesignSupport.h"

#include "analysis/ExportProblem.h"
#include "generator/export/ProjectExporter.h"
#include "support/ExportCheck.h"
#include "support/SwiftDeclarations.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/ModuleParameter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// The kinds of name a person gives, each turning into an identifier of one scope of the export. A
// list is a control too, made like Home's list (bound, sorted by its headings), whose members the
// state's own methods name without "self.".
enum class Giver { control, list, screen, table, column, variable, module, preference, input, area };

// A name to give: of the kind, at the place (the screen of a control, the table of a column, the
// module of an input; empty for the rest).
struct Given
{
    Giver giver;
    QString place;
    QString name;
    bool operator==(const Given&) const = default;
};

size_t qHash(const Given& given, size_t seed = 0)
{
    return qHashMulti(seed, int(given.giver), given.place, given.name);
}

// The person's name that the naming rules turn into the identifier, as a name of the kind; none
// when no name of the kind turns into it.
std::optional<QString> nameGiving(const QString& identifier, Giver giver)
{
    switch (giver) {
    case Giver::screen:
        for (const QString& name : {identifier, identifier + u"Screen"_qs})
            if (SwiftGenerator::lowerCamel(SwiftGenerator::screenBase(name)) == identifier) return name;
        return std::nullopt;
    default:
        if (SwiftGenerator::lowerCamel(identifier) == identifier) return identifier;
        return std::nullopt;
    }
}

// The names a person gives for a type the export declares at the top level: a table whose row type
// it is, a screen whose view, state or extraction form it is.
QList<Given> typeGivers(const QString& type)
{
    QList<Given> given;
    for (const QString& name : {type, type + u"s"_qs})
        if (SwiftGenerator::rowTypeName(name) == type) {
            given.append({Giver::table, {}, name});
            break;
        }
    for (const QString& suffix : {u"Screen"_qs, u"State"_qs, u"Extraction"_qs})
        if (type.endsWith(suffix) && type.size() > suffix.size()) {
            const QString base = type.chopped(suffix.size());
            if (SwiftGenerator::screenBase(base) == base) given.append({Giver::screen, {}, base});
        }
    return given;
}

// Names people type, of every awkward shape: case twins, Swift's keywords, digits first, accents
// composed and not, emoji, German words, names that differ only in spaces, punctuation alone, and
// words the app holds of its own or a framework's macro adds.
const QStringList awkwardNames{
    u"Total"_qs,      u"total"_qs,         u"TOTAL"_qs,        u"class"_qs,        u"Self"_qs,
    u"init"_qs,       u"default"_qs,       u"Type"_qs,         u"2nd Total"_qs,    u"1"_qs,
    u"Größe"_qs,      u"Gro\u0308\u00dfe"_qs, u"Café"_qs,      u"Cafe\u0301"_qs,    u"🚀 Launch"_qs,
    u"🚀"_qs,         u"Straße"_qs,        u"Übersicht"_qs,    u"Rechnungsdatum"_qs, u"Order Date"_qs,
    u"OrderDate"_qs,  u"Order  Date"_qs,   u" Order Date "_qs, u"order date"_qs,   u"-"_qs,
    u"(€)"_qs,        u"Home"_qs,          u"home"_qs,         u"Database"_qs,     u"Model"_qs,
    u"ID"_qs,         u"Record"_qs,        u"Kept"_qs,         u"Generated Content"_qs,
};

// The design with every given name added where it was derived.
void give(WholeDesign& design, const QList<Given>& names)
{
    KelvasterProject& app = *design.app;
    for (const Given& given : names) {
        switch (given.giver) {
        case Giver::control:
            for (const auto& screen : app.screens)
                if (screen->name == given.place)
                    screen->scrollForm->append(std::make_shared<KTextField>(given.name));
            break;
        case Giver::list:
            for (const auto& screen : app.screens)
                if (screen->name == given.place) {
                    const auto& like = static_cast<const KListBox&>(*design.control(ObjectKind::listBox));
                    auto list = std::make_shared<KListBox>(given.name, like.boundTable);
                    list->columnHeadings = like.columnHeadings;
                    list->groupByColumn = like.groupByColumn;
                    list->showsHeader = like.showsHeader;
                    list->sortsOnHeaderTap = like.sortsOnHeaderTap;
                    screen->scrollForm->append(list);
                }
            break;
        case Giver::screen: app.screens.append(test::screen(given.name)); break;
        case Giver::table:
            // Two tables of one name are one too many for the steps that name them (the export says
            // so): a name the design's tables hold already is given once.
            if (!app.schema.table(given.name)) app.schema.tables.append(test::table(given.name, {u"Name"_qs}));
            break;
        case Giver::column:
            for (auto& table : app.schema.tables)
                if (table.name == given.place) {
                    DatabaseColumn column;
                    column.name = given.name;
                    table.columns.append(column);
                }
            break;
        case Giver::variable: {
            ProjectVariable variable;
            variable.name = given.name;
            app.variables.append(variable);
            break;
        }
        case Giver::module: app.modules.append(KelvaModule::make(given.name)); break;
        case Giver::preference: {
            AppPreference preference;
            preference.id = QUuid::createUuid();
            preference.name = given.name;
            app.preferences.append(preference);
            break;
        }
        case Giver::input:
            for (const auto& module : app.modules)
                if (module->name == given.place)
                    module->parameters.append(std::make_shared<ModuleParameter>(given.name));
            break;
        case Giver::area: {
            auto area = AppArea::fresh(given.name, {});
            AreaTab tab = AreaTab::fresh();
            tab.screenID = design.detail->id;
            area->tabs = {tab};
            app.areas.append(area);
            break;
        }
        }
    }
}

} // namespace

TEST(NameTable, EveryIdentifierOfAnExportGivenAsAPersonsNameStillCompiles)
{
    const WholeDesign whole = wholeDesign();
    const SwiftGenerator analysis(*whole.app);
    const QList<GeneratedFile> files = swiftgen::files(analysis);

    // Where a person's names turn into members: a screen's state holds its controls, a row type its
    // table's columns, the app model the screens' states and the modules, a module's function its
    // inputs, and the database, the variables, the settings and the areas their own.
    QHash<QString, QString> screenOfState;
    for (const auto& screen : whole.app->screens) screenOfState.insert(SwiftGenerator::screenBase(screen->name) + u"State"_qs, screen->name);
    // A screen's view holds a property for each control and a function for each list's row.
    QHash<QString, QString> screenOfView;
    for (const auto& screen : whole.app->screens) screenOfView.insert(SwiftGenerator::screenBase(screen->name) + u"Screen"_qs, screen->name);
    QHash<QString, QString> tableOfRow;
    for (const auto& table : whole.app->schema.tables) tableOfRow.insert(analysis.rowType(table.name), table.name);
    QHash<QString, QString> moduleOfFunction;
    for (const auto& module : whole.app->modules) moduleOfFunction.insert(analysis.moduleNames.value(module->id), module->name);

    QSet<QString> derived;
    QList<Given> tried;
    QSet<Given> seen;
    const auto tryName = [&](Giver giver, const QString& place, const QString& identifier) {
        if (const auto name = nameGiving(identifier, giver)) {
            const Given given{giver, place, *name};
            if (!seen.contains(given)) {
                seen.insert(given);
                tried.append(given);
            }
        }
    };
    for (const auto& file : files) {
        for (const test::DeclaredName& declared : test::declaredNames(file.contents)) {
            const QString& x = declared.name;
            derived.insert(x);
            if (declared.type.isEmpty() && declared.function.isEmpty() && x.front().isUpper()) {
                for (const Given& given : typeGivers(x))
                    if (!seen.contains(given)) {
                        seen.insert(given);
                        tried.append(given);
                    }
            } else if (declared.type == u"AppModel") {
                tryName(Giver::screen, {}, x);
                tryName(Giver::module, {}, x);
                if (moduleOfFunction.contains(declared.function))
                    tryName(Giver::input, moduleOfFunction.value(declared.function), x);
            } else if (declared.type == u"Route") {
                tryName(Giver::screen, {}, x);
            } else if (screenOfState.contains(declared.type)) {
                // A name the state's own methods declare (a local, a parameter) is given to the
                // control whose members those methods work on: a list sorted by its headings, which
                // has such a method of its own wherever it stands (on the lightest screen, Other,
                // whose form the compiler then checks quickly).
                if (declared.function.isEmpty()) tryName(Giver::control, screenOfState.value(declared.type), x);
                else tryName(Giver::list, whole.other->name, x);
            } else if (screenOfView.contains(declared.type)) {
                tryName(Giver::control, screenOfView.value(declared.type), x);
            } else if (tableOfRow.contains(declared.type)) {
                tryName(Giver::column, tableOfRow.value(declared.type), x);
            } else if (declared.type == u"Database") {
                tryName(Giver::table, {}, x);
            } else if (declared.type == u"Variables") {
                tryName(Giver::variable, {}, x);
            } else if (declared.type == u"Settings") {
                tryName(Giver::preference, {}, x);
            } else if (declared.type == u"AppArea") {
                tryName(Giver::area, {}, x);
            }
        }
    }
    // The derivation read the files: names of each scope the generator adds beside the design's.
    for (const QString& own : {u"listBoxSelection"_qs, u"editingRecord"_qs, u"timerElapsed"_qs, u"clearHome"_qs,
                               u"ganttRecord"_qs, u"homeCityChoiceText"_qs, u"loadOrders"_qs, u"goTapped"_qs,
                               u"HomeState"_qs, u"Customer"_qs, u"listBoxView"_qs, u"listBoxRow"_qs, u"cells"_qs})
        EXPECT_TRUE(derived.contains(own)) << own.toStdString();
    const qsizetype fromTheExport = tried.size();
    for (const QString& name : awkwardNames) {
        tried.append({Giver::control, whole.detail->name, name});
        tried.append({Giver::column, u"Customers"_qs, name});
        tried.append({Giver::input, whole.greet->name, name});
        for (const Giver giver : {Giver::screen, Giver::table, Giver::variable, Giver::module, Giver::preference, Giver::area})
            tried.append({giver, {}, name});
    }
    std::cout << "Derived " << derived.size() << " identifiers from the export; gave " << fromTheExport
              << " of them as names a person gives, and " << tried.size() - fromTheExport << " awkward names.\n";
    ::testing::Test::RecordProperty("derivedIdentifiers", int(derived.size()));
    ::testing::Test::RecordProperty("givenNames", int(tried.size()));

    WholeDesign given = wholeDesign();
    give(given, tried);
    const SwiftGenerator named(*given.app);
    QStringList refused;
    for (const ExportProblem& problem : exportProblems(*given.app, named)) refused.append(problem.text());
    EXPECT_EQ(refused, QStringList());
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(*given.app, dir.path(), std::nullopt);
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    EXPECT_EQ(test::exportFaults(exported->folderURL), QStringList());
}
