// What the store takes into a project, a save writes and an open reads back: every property row of
// every table (objects of every kind, the tables and their columns, the project's settings, the app's
// own settings, modules with their inputs and schedules, areas and their tabs, papers with their
// bands and blocks, steps), written at the ends of its field (the longest text, the greatest and
// least number, the earliest and latest day), reads the same once the project is saved and opened
// again, and the folder opens without a note; one past the end is refused with a sentence.

#include "store/StoreSupport.h"

#include "core/authoring/AreaProperties.h"
#include "core/authoring/ModuleProperties.h"
#include "core/authoring/ObjectProperties.h"
#include "core/authoring/PaperProperties.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/SettingsProperties.h"
#include "core/authoring/StepProperties.h"
#include "core/authoring/TableProperties.h"
#include "core/models/objects/KScreen.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/StoredDates.h"
#include "storage/ProjectIO.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;
using namespace kv::test;

namespace {

// One stored field as its property row edits it: the row's facts, how the store writes it, and how a
// project (the store's own, or the one read back from the folder) reads it.
struct Field
{
    QString what; // "Slider3: maximum"
    PropertyField kind = PropertyField::text;
    qsizetype longest = 0;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::function<QList<PropertyChoice>(KelvasterProject&)> choices;
    std::function<std::optional<PropertyValue>(KelvasterProject&)> read;
    std::function<bool(ProjectStore&, const PropertyValue&, PropertyWriteMode)> write;
    bool remoteWritesOtherwise = false; // the remote's mode writes it another way than a field does
};

// The fields of one table's rows over one thing. `with(project, use)` hands the thing of that project
// to `use` and answers whether it found it; `write(store, key, value, mode)` is the store's command.
template <class Target, class With, class Write>
void addFields(QList<Field>& fields, const QString& what, const QList<const PropertyRowOf<Target>*>& rows,
               With with, Write write)
{
    for (const PropertyRowOf<Target>* row : rows) {
        Field field;
        field.what = what + u": "_qs + row->key;
        field.kind = row->field;
        field.longest = row->longest;
        field.minimum = row->minimum;
        field.maximum = row->maximum;
        field.remoteWritesOtherwise = bool(row->writeAsGiven);
        field.choices = [row, with](KelvasterProject& project) {
            QList<PropertyChoice> choices;
            with(project, [&](Target& target) { choices = row->choicesFor(project, target); });
            return choices;
        };
        field.read = [row, with](KelvasterProject& project) -> std::optional<PropertyValue> {
            std::optional<PropertyValue> value;
            with(project, [&](Target& target) { value = row->valueIn(project, target); });
            return value;
        };
        field.write = [key = row->key, write](ProjectStore& store, const PropertyValue& value,
                                              PropertyWriteMode mode) { return write(store, key, value, mode); };
        fields.append(field);
    }
}

template <class Target> QList<const PropertyRowOf<Target>*> pointers(const QList<PropertyRowOf<Target>>& rows)
{
    QList<const PropertyRowOf<Target>*> out;
    for (const auto& row : rows)
        out.append(&row);
    return out;
}

KelvasterObject* objectIn(KelvasterProject& project, const QUuid& id)
{
    if (project.app->id == id) return project.app.get();
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == id) return object.get();
    return nullptr;
}

// The element of the list (a record, or a shared reference to one) with the id; null for none.
template <class List> auto byID(List& list, const QUuid& id) -> decltype(&list[0])
{
    for (auto& item : list) {
        if constexpr (requires { item->id; }) {
            if (item->id == id) return &item;
        } else if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// A project holding one thing of every kind a row edits, each on a screen of its own where it is an
// object, and the fields of every row over it.
struct EveryField
{
    StoreFixture f;
    QList<Field> fields;

    EveryField() : f(startProject()) { addEverything(); }

    static KelvasterProjectPtr startProject()
    {
        KelvasterProject::Parts parts;
        parts.screens = {test::screen(u"Orders"_qs)};
        parts.schema.tables = {test::table(u"Orders"_qs, {u"Name"_qs, u"Total"_qs, u"Day"_qs})};
        auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
        project->startScreenID = parts.screens.first()->id;
        return project;
    }

    void addEverything()
    {
        ProjectStore& store = *f.store;
        store.addTabBar();
        store.addBarButton(true);
        for (const ObjectKind kind : allCases<ObjectKind>())
            if (isFormControl(kind)) {
                store.showScreen(store.addScreen());
                store.addObject(kind);
            }
        QList<QUuid> objects{store.project()->app->id};
        for (const auto& screen : store.project()->screens)
            for (const auto& object : screen->allObjects())
                objects.append(object->id);
        for (const QUuid& id : objects) {
            KelvasterObject* object = objectIn(*store.project(), id);
            addFields(fields, object->name, ObjectProperties::all(*object),
                      [id](KelvasterProject& project, const auto& use) {
                          KelvasterObject* found = objectIn(project, id);
                          if (found) use(*found);
                          return found != nullptr;
                      },
                      [id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode mode) {
                          KelvasterObject* found = objectIn(*s.project(), id);
                          const ObjectProperty* row = found ? ObjectProperties::find(*found, key) : nullptr;
                          return row && s.setObjectProperty(*found, *row, value, mode);
                      });
        }

        const DatabaseTable table = store.project()->schema.tables.first();
        addFields(fields, u"the table"_qs, pointers(TableProperties::rows()),
                  [id = table.id](KelvasterProject& project, const auto& use) {
                      DatabaseTable* found = byID(project.schema.tables, id);
                      if (found) use(*found);
                      return found != nullptr;
                  },
                  [id = table.id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode mode) {
                      return s.setTableProperty(id, key, value, mode);
                  });
        for (const DatabaseColumn& column : table.columns)
            addFields(fields, u"the column "_qs + column.name, pointers(ColumnProperties::rows()),
                      [table = table.id, id = column.id](KelvasterProject& project, const auto& use) {
                          DatabaseTable* found = byID(project.schema.tables, table);
                          if (!found) return false;
                          for (qsizetype i = 0; i < found->columns.size(); ++i)
                              if (found->columns[i].id == id) {
                                  TableColumn target{found, i};
                                  use(target);
                                  return true;
                              }
                          return false;
                      },
                      [table = table.id, id = column.id](ProjectStore& s, QStringView key, const PropertyValue& value,
                                                         PropertyWriteMode) {
                          return s.setColumnProperty(table, id, key, value);
                      });

        addFields(fields, u"the project"_qs, pointers(SettingsProperties::rows()),
                  [](KelvasterProject& project, const auto& use) {
                      use(project);
                      return true;
                  },
                  [](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                      return s.setSettingsProperty(key, value);
                  });

        for (const auto kind : allCases<AppPreference::Kind>()) {
            const QUuid id = store.addPreference(u"General"_qs).id;
            (void)store.setPreferenceProperty(id, u"kind", rawText(kind));
            addFields(fields, u"the setting of kind "_qs + rawText(kind), pointers(PreferenceProperties::rows()),
                      [id](KelvasterProject& project, const auto& use) {
                          AppPreference* found = byID(project.preferences, id);
                          if (found) use(*found);
                          return found != nullptr;
                      },
                      [id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                          return s.setPreferenceProperty(id, key, value);
                      });
        }

        const KelvaModulePtr module = store.addModule(u"Archive"_qs);
        store.addModuleParameter(module);
        const auto withModule = [id = module->id](KelvasterProject& project, const auto& use) {
            KelvaModulePtr* found = byID(project.modules, id);
            if (found) use(**found);
            return found != nullptr;
        };
        addFields(fields, u"the module"_qs, pointers(ModuleProperties::rows()), withModule,
                  [id = module->id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode mode) {
                      return s.setModuleProperty(id, key, value, mode);
                  });
        addFields(fields, u"the module's schedule"_qs, pointers(ModuleProperties::scheduleRows()), withModule,
                  [id = module->id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                      return s.setScheduleProperty(id, key, value);
                  });
        const QUuid input = module->parameters.first()->id;
        addFields(fields, u"the module's input"_qs, pointers(ModuleProperties::inputRows()),
                  [module = module->id, input](KelvasterProject& project, const auto& use) {
                      KelvaModulePtr* found = byID(project.modules, module);
                      ModuleParameterPtr* parameter = found ? byID((*found)->parameters, input) : nullptr;
                      if (parameter) use(**parameter);
                      return parameter != nullptr;
                  },
                  [input](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                      return s.setModuleInputProperty(input, key, value);
                  });
        const StepOwner owner = StepOwner::module(module->id);
        const auto step = store.addStep(ActionVerb::showAlert, owner);
        (void)store.setStepProperty(owner, step->id, u"condition"_qs, true);
        addFields(fields, u"the step"_qs, pointers(StepProperties::rows()),
                  [module = module->id, id = step->id](KelvasterProject& project, const auto& use) {
                      KelvaModulePtr* found = byID(project.modules, module);
                      ActionRulePtr* stepFound = found ? byID((*found)->steps, id) : nullptr;
                      if (!stepFound) return false;
                      StepGap gap{**stepFound, nullptr};
                      use(gap);
                      return true;
                  },
                  [owner, id = step->id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                      return s.setStepProperty(owner, id, key.toString(), value);
                  });

        const AppAreaPtr area = store.addArea();
        store.addAreaTab(area->id);
        addFields(fields, u"the area"_qs, pointers(AreaProperties::rows()),
                  [id = area->id](KelvasterProject& project, const auto& use) {
                      AppAreaPtr* found = byID(project.areas, id);
                      if (found) use(**found);
                      return found != nullptr;
                  },
                  [id = area->id](ProjectStore& s, QStringView key, const PropertyValue& value, PropertyWriteMode) {
                      return s.setAreaProperty(id, key, value);
                  });
        addFields(fields, u"the area's tab"_qs, pointers(AreaProperties::tabRows()),
                  [area = area->id, id = area->tabs.first().id](KelvasterProject& project, const auto& use) {
                      AppAreaPtr* found = byID(project.areas, area);
                      AreaTab* tab = found ? byID((*found)->tabs, id) : nullptr;
                      if (tab) use(*tab);
                      return tab != nullptr;
                  },
                  [area = area->id, id = area->tabs.first().id](ProjectStore& s, QStringView key,
                                                              const PropertyValue& value, PropertyWriteMode) {
                      return s.setAreaTabProperty(area, id, key, value);
                  });

        const KelvasterPaperPtr paper = store.addPaper(PaperFactory::Purpose::report, table);
        const auto paperOf = [](KelvasterProject& project, const QUuid& id) {
            KelvasterPaperPtr found;
            for (const auto& each : project.papers)
                if (each->id == id) found = each;
            return found;
        };
        const auto withPaper = [paperOf, id = paper->id](KelvasterProject& project, const auto& use) {
            const KelvasterPaperPtr found = paperOf(project, id);
            if (found) use(*found);
            return found != nullptr;
        };
        addFields(fields, u"the paper"_qs, pointers(PaperProperties::rows()), withPaper,
                  [paperOf, id = paper->id](ProjectStore& s, QStringView key, const PropertyValue& value,
                                            PropertyWriteMode) {
                      return s.setPaperProperty(paperOf(*s.project(), id), key, value);
                  });
        for (const PaperBandKind band : allCases<PaperBandKind>())
            addFields(fields, u"the paper's "_qs + rawText(band), pointers(PaperBandProperties::rows(band)), withPaper,
                      [paperOf, band, id = paper->id](ProjectStore& s, QStringView key, const PropertyValue& value,
                                                      PropertyWriteMode) {
                          return s.setPaperBandProperty(paperOf(*s.project(), id), band, key, value);
                      });
        for (const PaperBlockKind kind : allCases<PaperBlockKind>()) {
            const PaperBlockPtr block = store.addBlock(kind, paper, nullptr);
            addFields(fields, u"the paper's "_qs + rawText(kind), pointers(PaperBlockProperties::rows()),
                      [paperOf, paper = paper->id, id = block->id](KelvasterProject& project, const auto& use) {
                          const KelvasterPaperPtr found = paperOf(project, paper);
                          PaperBlockPtr* blockFound = found ? byID(found->blocks, id) : nullptr;
                          if (blockFound) use(**blockFound);
                          return blockFound != nullptr;
                      },
                      [paperOf, paper = paper->id, id = block->id](ProjectStore& s, QStringView key,
                                                                   const PropertyValue& value, PropertyWriteMode) {
                          return s.setPaperBlockProperty(paperOf(*s.project(), paper), id, key, value);
                      });
        }
    }
};

// Where a field is written to: its greatest value, its least, or a number that is no finite one.
enum class End { greatest, least, infinite, notANumber };

// The value a field is given at the end, and the value one past it, which the store refuses; none
// where the field has no such end.
struct Extreme
{
    std::optional<PropertyValue> value;
    std::optional<PropertyValue> past;
};

// A text of that many letters of two bytes in a file.
QString letters(qsizetype count)
{
    return QString(count, QChar(u'é'));
}

Extreme extremeOf(const Field& field, End end, KelvasterProject& project)
{
    const bool greatest = end == End::greatest;
    switch (field.kind) {
    case PropertyField::text:
    case PropertyField::optionalText:
    case PropertyField::colour:
    case PropertyField::symbol:
    case PropertyField::optionalSymbol:
        if (greatest) return {letters(field.longest), letters(field.longest + 1)};
        if (end == End::least) return {QString(), std::nullopt};
        return {};
    case PropertyField::textList:
        if (greatest) return {QStringList{letters(field.longest), u"b"_qs}, QStringList{letters(field.longest + 1)}};
        if (end == End::least) return {QStringList(), std::nullopt};
        return {};
    case PropertyField::number:
    case PropertyField::wholeNumber:
        switch (end) {
        case End::greatest: return {field.maximum.value_or(std::numeric_limits<double>::max()), std::nullopt};
        case End::least: return {field.minimum.value_or(std::numeric_limits<double>::lowest()), std::nullopt};
        case End::infinite: return {std::numeric_limits<double>::infinity(), std::nullopt};
        case End::notANumber: return {std::numeric_limits<double>::quiet_NaN(), std::nullopt};
        }
        return {};
    case PropertyField::date:
        if (greatest) return {StoredDates::latestDay(), StoredDates::latestDay().addDays(1)};
        if (end == End::least) return {StoredDates::earliestDay(), QDate(-4713, 1, 1)};
        return {};
    case PropertyField::flag:
        if (greatest || end == End::least) return {greatest, std::nullopt};
        return {};
    case PropertyField::choice: {
        const auto choices = field.choices(project);
        if (choices.isEmpty() || (!greatest && end != End::least)) return {};
        return {(greatest ? choices.last() : choices.first()).raw, std::nullopt};
    }
    }
    return {};
}

// What a failed comparison shows of a value: its kind and, for a long text, its length.
std::string shown(const std::optional<PropertyValue>& value)
{
    if (!value) return "(not found)";
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            if constexpr (std::is_same_v<V, double>) return std::to_string(v);
            if constexpr (std::is_same_v<V, QString>)
                return "text of " + std::to_string(v.size()) + ": " + v.left(20).toStdString();
            if constexpr (std::is_same_v<V, QStringList>) {
                std::string out = "list of " + std::to_string(v.size());
                for (const QString& each : v)
                    out += ", text of " + std::to_string(each.size());
                return out;
            }
            if constexpr (std::is_same_v<V, QDate>) return v.toString(Qt::ISODate).toStdString();
            return "?";
        },
        *value);
}

bool same(const std::optional<PropertyValue>& a, const std::optional<PropertyValue>& b)
{
    if (a && b && std::holds_alternative<double>(*a) && std::holds_alternative<double>(*b))
        if (std::isnan(std::get<double>(*a)) && std::isnan(std::get<double>(*b))) return true;
    return a == b;
}

const char* nameOf(End end)
{
    switch (end) {
    case End::greatest: return "the greatest values";
    case End::least: return "the least values";
    case End::infinite: return "infinity";
    case End::notANumber: return "not a number";
    }
    return "";
}

// One pass: every field written at the end in the mode, then the project saved and opened again.
void expectTheEndsReadBack(PropertyWriteMode mode, End end)
{
    EveryField every;
    ProjectStore& store = *every.f.store;
    ASSERT_GT(every.fields.size(), 300);
    qsizetype longestTaken = 0;
    // One undo step for all of them: the history records the project once rather than at every write.
    std::optional<ProjectStore::ChangeBatch> batch(std::in_place, store);
    for (const Field& field : every.fields) {
        if (mode == PropertyWriteMode::remote && !field.remoteWritesOtherwise) continue;
        const Extreme extreme = extremeOf(field, end, *store.project());
        if (!extreme.value || !field.write(store, *extreme.value, mode)) continue;
        if (end == End::greatest && field.kind == PropertyField::text) ++longestTaken;
        if (!extreme.past) continue;
        // The field takes its end: one past it is refused, says why and changes nothing.
        const auto before = field.read(*store.project());
        store.setStatusMessage(std::nullopt);
        EXPECT_FALSE(field.write(store, *extreme.past, mode)) << field.what.toStdString();
        EXPECT_TRUE(same(field.read(*store.project()), before)) << field.what.toStdString();
        const QString told = store.statusMessage().value_or(QString());
        EXPECT_TRUE(told.contains(u"at most"_qs) || told.contains(u"between"_qs))
            << field.what.toStdString() << ": " << told.toStdString();
    }
    if (end == End::greatest && mode == PropertyWriteMode::field) {
        EXPECT_GT(longestTaken, 100) << "the longest texts were taken";
    }

    batch.reset();
    QList<std::optional<PropertyValue>> written;
    for (const Field& field : every.fields)
        written.append(field.read(*store.project()));
    const QString folder = every.f.path(u"Shop.kelvaster"_qs);
    const auto saved = ProjectIO::save(*store.project(), folder);
    ASSERT_TRUE(saved.has_value()) << saved.error().sentence().toStdString();
    const auto opened = ProjectIO::load(folder);
    ASSERT_TRUE(opened.has_value()) << opened.error().sentence().toStdString();
    EXPECT_EQ(opened->notes, QStringList());
    for (qsizetype i = 0; i < every.fields.size(); ++i) {
        const auto read = every.fields[i].read(*opened->project);
        EXPECT_TRUE(same(read, written[i])) << every.fields[i].what.toStdString() << ": written " << shown(written[i])
                                            << ", read " << shown(read);
    }
}

} // namespace

TEST(StoredLimitsTest, EveryRowWrittenAtTheEndsOfItsFieldReadsTheSameOnceSavedAndOpened)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const PropertyWriteMode mode : {PropertyWriteMode::field, PropertyWriteMode::remote})
        for (const End end : {End::greatest, End::least, End::infinite, End::notANumber}) {
            SCOPED_TRACE(std::string(mode == PropertyWriteMode::field ? "a field's write, " : "the remote's write, ") +
                         nameOf(end));
            expectTheEndsReadBack(mode, end);
        }
}
