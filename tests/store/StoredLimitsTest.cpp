// What the store takes into a project, a save writes and an open reads back: every property row of
// every table (objects of every kind, the tables and their columns, the project's settings, the app's
// own settings, modules with their inputs and schedules, areas and their tabs, papers with their
// bands and blocks, steps), written at the ends of its field (the longest text, the greatest and
// least number, the earliest and latest day), reads the same once the project is saved and opened
// again, and the folder opens without a note; one past the end is refused with a sentence.

#include "store/StoreSupport.h"

#include "core/authoring/AreaProperties.h"
#include "core/authoring/MapPinEdits.h"
#include "core/authoring/ModuleProperties.h"
#include "core/authoring/ObjectProperties.h"
#include "core/authoring/PaperProperties.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/SettingsProperties.h"
#include "core/authoring/StepProperties.h"
#include "core/authoring/TableProperties.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KScreen.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/StoredDates.h"
#include "platform/PathSafety.h"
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
    // Counted in QChar units, since letters() builds a QString of this size.
    qsizetype longest = 0;
    // No value means the row sets no bound at that end; extremeOf then uses the least or the
    // greatest double there is.
    std::optional<double> minimum;
    std::optional<double> maximum;
    // Asked of a project at the time of use, because a row's choices are worked out from the
    // project and the thing itself.
    std::function<QList<PropertyChoice>(KelvasterProject&)> choices;
    // Gives nullopt when the project does not hold the thing, which is how something lost between
    // save and open shows up in a comparison.
    std::function<std::optional<PropertyValue>(KelvasterProject&)> read;
    // False when the store refuses the value, and also when the lookup does not find the thing to
    // write to.
    std::function<bool(ProjectStore&, const PropertyValue&, PropertyWriteMode)> write;
    // Taken from whether the row has a writeAsGiven. The passes in remote mode skip the fields
    // without it, as their write was tried in field mode already.
    bool remoteWritesOtherwise = false; // the remote's mode writes it another way than a field does
};

// The fields of one table's rows over one thing. `with(project, use)` hands the thing of that project
// to `use` and answers whether it found it; `write(store, key, value, mode)` is the store's command.
template <class Target, class With, class Write>
void addFields(QList<Field>& fields, const QString& what, const QList<const PropertyRowOf<Target>*>& rows,
               With with, Write write)
{
    // The closures made here keep the row's pointer and copies of `with` and `write`, and run long
    // after this call. The rows must therefore outlive the fields, and `with` must capture ids
    // rather than pointers into one project, because the same closure later reads the project
    // loaded from the folder.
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
            // If the thing is not found, `use` is not called and the list stays empty, which
            // extremeOf takes as a field with nothing to write.
            with(project, [&](Target& target) { choices = row->choicesFor(project, target); });
            return choices;
        };
        field.read = [row, with](KelvasterProject& project) -> std::optional<PropertyValue> {
            std::optional<PropertyValue> value;
            with(project, [&](Target& target) { value = row->valueIn(project, target); });
            return value;
        };
        // A write goes by key through the store's command, while a read goes straight to the row.
        // That way the command's own checks are tested, and the result is not taken on the
        // command's word.
        field.write = [key = row->key, write](ProjectStore& store, const PropertyValue& value,
                                              PropertyWriteMode mode) { return write(store, key, value, mode); };
        fields.append(field);
    }
}

template <class Target> QList<const PropertyRowOf<Target>*> pointers(const QList<PropertyRowOf<Target>>& rows)
{
    // Collects addresses of the elements of the given list, so that list must outlive the result
    // and must not change. Passing a list that is a temporary would leave the pointers dangling.
    QList<const PropertyRowOf<Target>*> out;
    for (const auto& row : rows)
        out.append(&row);
    return out;
}

KelvasterObject* objectIn(KelvasterProject& project, const QUuid& id)
{
    // The app object is held by the project itself and not by a screen, so it is looked at before
    // the screens. The result is borrowed from the project and is good only as long as that
    // project keeps the object.
    if (project.app->id == id) return project.app.get();
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == id) return object.get();
    return nullptr;
}

// The element of the list (a record, or a shared reference to one) with the id; null for none.
template <class List> auto byID(List& list, const QUuid& id) -> decltype(&list[0])
{
    // The result points into the list, so it is good only until the list changes. For a list of
    // shared references it points at the reference, which is why callers write **found to reach
    // the thing.
    for (auto& item : list) {
        // A shared reference has its id behind an arrow, a plain record behind a dot. The choice
        // is made at compile time, so the branch that does not fit the element type need not
        // compile.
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

    // Static because it runs while `f` is being initialised, before the rest of the fixture
    // exists. The table has three columns, so the column rows are gone through three times.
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
        // Things are made through the store's commands and remembered by id. A step or input needs
        // its module first, a tab its area and a block its paper, so the order of the sections
        // below follows what holds what.
        ProjectStore& store = *f.store;
        store.addTabBar();
        store.addBarButton(true);
        for (const ObjectKind kind : allCases<ObjectKind>())
            if (isFormControl(kind)) {
                // Each form control gets a new screen. That screen is shown before addObject,
                // which is given a kind but no screen to put it on.
                store.showScreen(store.addScreen());
                store.addObject(kind);
            }
        // The ids are gathered once the bars and controls are all in place, with the app object
        // first, since no screen lists it. Adding objects after this point would leave their rows
        // untested.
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
                          // The row is looked up again on the object found now, because the rows
                          // depend on the object. A key the object no longer has counts as a
                          // refused write.
                          const ObjectProperty* row = found ? ObjectProperties::find(*found, key) : nullptr;
                          return row && s.setObjectProperty(*found, *row, value, mode);
                      });
        }

        // A copy, so the column loop and the paper made near the end do not rest on a reference
        // into the store's list while further commands run.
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
                          // A TableColumn is a table and a position, and positions can differ
                          // between projects. The index is therefore searched for by the column's
                          // id at each use instead of being captured.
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

        // One setting for each kind, with the kind written by the property command after the
        // setting is made. The rows are the same for each of them, so each row is tried against
        // each kind.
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
        // Shared by the module's own rows and its schedule's rows, since both work on the module
        // itself and differ only in the command that writes them.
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
        // The command finds an input by its id alone, but a read from a project has to go through
        // the module that holds it, so the reader captures both ids.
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
        // The step is given a condition straight away. Without one, writes to keys such as
        // condition.value are refused because the step has no condition, and those rows would go
        // untested.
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
        // Hands out the paper itself, because the store's paper commands take the paper and not
        // its id. It is looked up at each write, and the result is empty if the project has no
        // such paper.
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
        // Which rows there are depends on the band, but the thing they edit is still the paper, so
        // the bands reuse withPaper and only the command is told the band.
        for (const PaperBandKind band : allCases<PaperBandKind>())
            addFields(fields, u"the paper's "_qs + rawText(band), pointers(PaperBandProperties::rows(band)), withPaper,
                      [paperOf, band, id = paper->id](ProjectStore& s, QStringView key, const PropertyValue& value,
                                                      PropertyWriteMode) {
                          return s.setPaperBandProperty(paperOf(*s.project(), id), band, key, value);
                      });
        // One block of each kind goes on the same paper, and the same rows are tried on each,
        // found again by the ids of paper and block.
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
    // Each é is one QChar but two bytes in UTF-8, so a text of 1,000 letters takes 2,000 bytes in
    // a file. A limit counted in bytes on one side and in letters on the other would show up here.
    return QString(count, QChar(u'é'));
}

Extreme extremeOf(const Field& field, End end, KelvasterProject& project)
{
    // The two ends that are no finite number give a value for number fields alone. For other kinds
    // the result is empty and the pass leaves the field as it was.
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
        // The second entry shows that the bound is on a single text and not on the list as a
        // whole: longest plus one letter in two entries is taken, while one entry of longest plus
        // one is refused.
        if (greatest) return {QStringList{letters(field.longest), u"b"_qs}, QStringList{letters(field.longest + 1)}};
        if (end == End::least) return {QStringList(), std::nullopt};
        return {};
    case PropertyField::number:
    case PropertyField::wholeNumber:
        switch (end) {
        // A row without a maximum is given the greatest finite double, which must then survive
        // being written as text and read again. Numbers carry no value past the end, so how they
        // are refused is not tested here.
        case End::greatest: return {field.maximum.value_or(std::numeric_limits<double>::max()), std::nullopt};
        case End::least: return {field.minimum.value_or(std::numeric_limits<double>::lowest()), std::nullopt};
        // Infinity and not-a-number may be taken or refused; the pass does not say which. It asks
        // only that what the store holds afterwards is what the folder gives back.
        case End::infinite: return {std::numeric_limits<double>::infinity(), std::nullopt};
        case End::notANumber: return {std::numeric_limits<double>::quiet_NaN(), std::nullopt};
        }
        return {};
    case PropertyField::date:
        if (greatest) return {StoredDates::latestDay(), StoredDates::latestDay().addDays(1)};
        // The refused day is a fixed one far in the past, not the day before the earliest. It does
        // its work as long as the earliest day stored is later than that.
        if (end == End::least) return {StoredDates::earliestDay(), QDate(-4713, 1, 1)};
        return {};
    case PropertyField::flag:
        // A flag has two values, so the greatest end writes true and the least writes false.
        if (greatest || end == End::least) return {greatest, std::nullopt};
        return {};
    case PropertyField::choice: {
        // The choices are asked for now, after the earlier fields of the pass have been written,
        // since those writes may have changed what is on offer. A field without choices is
        // skipped.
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
    // Each branch tests for one exact type held by the value. A type added to PropertyValue
    // without a branch here would still compile and be shown as "?".
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            if constexpr (std::is_same_v<V, double>) return std::to_string(v);
            // Only the size and the first 20 letters are shown, as a text at its limit would bury
            // the rest of the failure message.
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
    // Not-a-number is unequal to itself, so a field that kept it through save and open would fail
    // a plain comparison. Two values that were not found count as the same too, because empty
    // optionals are equal.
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
    // A new store for each pass, so the values left by one end or mode cannot influence the next.
    // A failed ASSERT below leaves this function only, and the caller goes on with the next pass.
    EveryField every;
    ProjectStore& store = *every.f.store;
    // Guards against a list of fields that has shrunk unnoticed, in which case the loops below
    // would pass with little or nothing tested.
    ASSERT_GT(every.fields.size(), 300);
    qsizetype longestTaken = 0;
    // One undo step for all of them: the history records the project once rather than at every write.
    std::optional<ProjectStore::ChangeBatch> batch(std::in_place, store);
    for (const Field& field : every.fields) {
        // In remote mode only the rows with a write of their own are tried; the others keep the
        // values the fixture gave them and are still compared at the end.
        if (mode == PropertyWriteMode::remote && !field.remoteWritesOtherwise) continue;
        const Extreme extreme = extremeOf(field, end, *store.project());
        // A refused end is no failure in itself, as some rows have stricter rules than their
        // bounds tell. Such a field keeps its value and is still compared after the load.
        if (!extreme.value || !field.write(store, *extreme.value, mode)) continue;
        if (end == End::greatest && field.kind == PropertyField::text) ++longestTaken;
        if (!extreme.past) continue;
        // The field takes its end: one past it is refused, says why and changes nothing.
        const auto before = field.read(*store.project());
        // Cleared so that the sentence read below can come only from this refusal and not from an
        // earlier write.
        store.setStatusMessage(std::nullopt);
        EXPECT_FALSE(field.write(store, *extreme.past, mode)) << field.what.toStdString();
        EXPECT_TRUE(same(field.read(*store.project()), before)) << field.what.toStdString();
        const QString told = store.statusMessage().value_or(QString());
        // Only text, list and date fields have a value past the end, so the sentence is about a
        // greatest length or about a range, and either wording will do.
        EXPECT_TRUE(told.contains(u"at most"_qs) || told.contains(u"between"_qs))
            << field.what.toStdString() << ": " << told.toStdString();
    }
    // Refused writes are skipped without a word above, so this count is what shows that the
    // longest texts were really stored. It is kept in the pass over field writes alone, since the
    // remote pass tries fewer rows.
    if (end == End::greatest && mode == PropertyWriteMode::field) {
        EXPECT_GT(longestTaken, 100) << "the longest texts were taken";
    }

    // Ends the batch before the values are read and the project saved; the optional is there so
    // that this can happen before the end of the function.
    batch.reset();
    // Read only now, when the writes are over, because one write may alter what another field
    // holds. Comparing with the values as they were given would blame the file for such a change.
    QList<std::optional<PropertyValue>> written;
    for (const Field& field : every.fields)
        written.append(field.read(*store.project()));
    const QString folder = every.f.path(u"Shop.kelvaster"_qs);
    // Saved and loaded through ProjectIO directly, so the comparison is between the store's
    // project in memory and a second project built from the folder.
    const auto saved = ProjectIO::save(*store.project(), folder);
    ASSERT_TRUE(saved.has_value()) << saved.error().sentence().toStdString();
    const auto opened = ProjectIO::load(folder);
    ASSERT_TRUE(opened.has_value()) << opened.error().sentence().toStdString();
    EXPECT_EQ(opened->notes, QStringList());
    for (qsizetype i = 0; i < every.fields.size(); ++i) {
        // The same closure finds the thing in the loaded project by its id, so the ids have to
        // survive the trip as well. A thing that got lost is shown as "(not found)".
        const auto read = every.fields[i].read(*opened->project);
        EXPECT_TRUE(same(read, written[i])) << every.fields[i].what.toStdString() << ": written " << shown(written[i])
                                            << ", read " << shown(read);
    }
}

} // namespace

TEST(StoredLimitsTest, EveryRowWrittenAtTheEndsOfItsFieldReadsTheSameOnceSavedAndOpened)
{
    // Fixed so that the numbers and sentences do not depend on the language of the machine running
    // the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const PropertyWriteMode mode : {PropertyWriteMode::field, PropertyWriteMode::remote})
        for (const End end : {End::greatest, End::least, End::infinite, End::notANumber}) {
            // Names the mode and the end in each failure, as the checks of the eight passes share
            // the same lines.
            SCOPED_TRACE(std::string(mode == PropertyWriteMode::field ? "a field's write, " : "the remote's write, ") +
                         nameOf(end));
            expectTheEndsReadBack(mode, end);
        }
}

namespace {

// One kind of name the store takes: how the store names a thing of that kind, how a project reads
// the name back, and the longest name a file keeps of it (in letters, or for a name that is also a
// file's, in bytes with the file's ending).
struct NameKind
{
    const char* what;
    // Returns nothing, so a refusal has to be seen from the name read back and from the store's
    // status message.
    std::function<void(ProjectStore&, const QString&)> name;
    std::function<QString(const KelvasterProject&)> read;
    // Unused when fileEnding is set, which is why the kinds named after files pass 0 here.
    qsizetype letters = JsonTextBounds::longestName;
    // An empty view is not the same as none: a screen's name is bounded in bytes like a file's,
    // but has no ending to subtract.
    std::optional<QStringView> fileEnding; // set: the name is a file's, bounded in bytes
    QChar letter = u'é';                    // what the name is made of, where two kinds must differ
};

// The longest name of the kind, and one a letter longer.
QString longestOf(const NameKind& kind, qsizetype extra = 0)
{
    // The bytes of the ending are taken off the limit. For a paper, ".paper.json" takes 11 bytes,
    // so the longest name is the limit less 11. The letter n is one byte, so letters and bytes
    // agree here and an extra of 1 goes exactly one byte over.
    if (kind.fileEnding)
        return QString(PathSafety::longestComponentBytes - kind.fileEnding->toUtf8().size() + extra, u'n');
    return QString(kind.letters + extra, kind.letter);
}

} // namespace

// Every kind of name the store takes the longest a file keeps of it, and a save and an open read it
// back without a note; a name one letter longer is refused, says why, and changes nothing.
TEST(StoredLimitsTest, EveryKindOfNameTakesTheLongestAFileKeepsAndNoMore)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EveryField every;
    ProjectStore& store = *every.f.store;
    // Held through the whole test, which works only while the store goes on editing this same
    // project. Nothing here undoes or opens one, and the new project asked for at the end must be
    // refused.
    KelvasterProject& project = *store.project();
    const QUuid screen = project.screens.first()->id;
    // The first control on the last screen's form, whatever its kind; the test needs just some
    // object that can be renamed.
    const QUuid button = project.screens.last()->scrollForm->fields.first()->id;
    const QUuid table = project.schema.tables.first().id;
    const QUuid column = project.schema.tables.first().columns.first().id;
    store.addVariable(ProjectVariable::Scope::app());
    const QUuid variable = project.variables.last().id;
    const QUuid setting = project.preferences.first().id;
    const QUuid module = project.modules.first()->id;
    const QUuid input = project.modules.first()->parameters.first()->id;
    const QUuid area = project.areas.first()->id;
    const QUuid paper = project.papers.first()->id;
    // Gives the rename of a folder something to work on. The folder added later by its own case
    // then stands at index 1, and is spelled with another letter so that the two names differ.
    store.addScreenFolder(u"Group"_qs);

    // The lookups take a project that can be changed, while the readers are given a const one; the
    // cast bridges the two, and the readers change nothing. The same helpers serve the store's
    // project and the loaded one.
    const auto objectOf = [](const KelvasterProject& p, const QUuid& id) {
        return objectIn(const_cast<KelvasterProject&>(p), id);
    };
    // Follows the pointer without a check, so the id must exist in the project asked. moduleOf
    // below has the same condition.
    const auto tableOf = [](const KelvasterProject& p, const QUuid& id) -> DatabaseTable& {
        return *byID(const_cast<KelvasterProject&>(p).schema.tables, id);
    };
    const auto moduleOf = [](const KelvasterProject& p, const QUuid& id) {
        return *byID(const_cast<KelvasterProject&>(p).modules, id);
    };
    const QString folder = every.f.path(u"Shop.kelvaster"_qs);
    // Each entry is used in three rounds: to write the longest name, to read it from the loaded
    // project, and to try one letter more. A `name` function must therefore work from whatever the
    // thing is called at that moment, and must not rely on its first name.
    const QList<NameKind> kinds{
        {"the project", [](ProjectStore& s, const QString& n) { s.setSettingsProperty(u"name", n); },
         [](const KelvasterProject& p) { return p.name; }},
        {"a screen", [&](ProjectStore& s, const QString& n) { s.renameObject(objectOf(*s.project(), screen)->shared_from_this(), n); },
         [&](const KelvasterProject& p) { return objectOf(p, screen)->name; }, 0, QStringView()},
        {"an object", [&](ProjectStore& s, const QString& n) { s.renameObject(objectOf(*s.project(), button)->shared_from_this(), n); },
         [&](const KelvasterProject& p) { return objectOf(p, button)->name; }, 0, QStringView(u".action.json")},
        {"a table", [&](ProjectStore& s, const QString& n) { s.renameTable(tableOf(*s.project(), table).name, n); },
         [&](const KelvasterProject& p) { return tableOf(p, table).name; }},
        {"a column",
         [&](ProjectStore& s, const QString& n) {
             // The command finds a column by its present name and its table's, and both have been
             // changed by the time of the later rounds. So the current names are looked up by id
             // first.
             const DatabaseTable& t = tableOf(*s.project(), table);
             s.renameColumn(byID(t.columns, column)->name, n, t.name);
         },
         [&](const KelvasterProject& p) { return byID(tableOf(p, table).columns, column)->name; }},
        {"a column of a table the data window changes",
         [&](ProjectStore& s, const QString& n) {
             // The other way to a column's name: a whole changed copy of the table is handed back.
             // It changes the last column, so the first one, renamed by the case above, is left
             // alone.
             DatabaseTable changed = tableOf(*s.project(), table);
             changed.columns.last().name = n;
             s.updateTable(changed);
         },
         [&](const KelvasterProject& p) { return tableOf(p, table).columns.last().name; }},
        {"a module", [&](ProjectStore& s, const QString& n) { s.renameModule(moduleOf(*s.project(), module), n); },
         [&](const KelvasterProject& p) { return moduleOf(p, module)->name; }, 0, QStringView(u".module.json")},
        {"a module's input", [&](ProjectStore& s, const QString& n) { s.setModuleInputProperty(input, u"name", n); },
         [&](const KelvasterProject& p) { return (*byID(moduleOf(p, module)->parameters, input))->name; }},
        {"a paper",
         [&](ProjectStore& s, const QString& n) {
             for (const auto& each : s.project()->papers)
                 if (each->id == paper) s.renamePaper(each, n);
         },
         [&](const KelvasterProject& p) {
             for (const auto& each : p.papers)
                 if (each->id == paper) return each->name;
             return QString();
         },
         0, QStringView(u".paper.json")},
        {"a variable",
         [&](ProjectStore& s, const QString& n) { s.renameVariable(*byID(s.project()->variables, variable), n); },
         [&](const KelvasterProject& p) { return byID(const_cast<KelvasterProject&>(p).variables, variable)->name; }},
        {"a setting", [&](ProjectStore& s, const QString& n) {
             // Settings are renamed by name as well, so the present name is fetched through the
             // id; the group below is handled in the same way.
             s.renamePreference(byID(s.project()->preferences, setting)->name, n);
         },
         [&](const KelvasterProject& p) { return byID(const_cast<KelvasterProject&>(p).preferences, setting)->name; }},
        {"a group of settings", [&](ProjectStore& s, const QString& n) {
             s.renamePreferenceGroup(byID(s.project()->preferences, setting)->group, n);
         },
         [&](const KelvasterProject& p) { return byID(const_cast<KelvasterProject&>(p).preferences, setting)->group; }},
        {"an area", [&](ProjectStore& s, const QString& n) { s.setAreaProperty(area, u"name", n); },
         [&](const KelvasterProject& p) { return (*byID(const_cast<KelvasterProject&>(p).areas, area))->name; }},
        {"a folder of screens",
         [](ProjectStore& s, const QString& n) { s.renameScreenFolder(s.project()->screenFolders.first(), n); },
         [](const KelvasterProject& p) { return p.screenFolders.value(0); }},
        {"a new folder of screens", [](ProjectStore& s, const QString& n) { s.addScreenFolder(n); },
         [](const KelvasterProject& p) { return p.screenFolders.value(1); }, JsonTextBounds::longestName,
         std::nullopt, u'ü'},
    };

    // The names are all set before the one save, so the file holds them at their longest together
    // and a clash between two of them would show.
    for (const NameKind& kind : kinds) {
        kind.name(store, longestOf(kind));
        EXPECT_EQ(kind.read(project), longestOf(kind)) << kind.what;
    }
    const auto saved = ProjectIO::save(project, folder);
    ASSERT_TRUE(saved.has_value()) << saved.error().sentence().toStdString();
    const auto opened = ProjectIO::load(folder);
    ASSERT_TRUE(opened.has_value()) << opened.error().sentence().toStdString();
    EXPECT_EQ(opened->notes, QStringList());
    for (const NameKind& kind : kinds)
        EXPECT_EQ(kind.read(*opened->project), longestOf(kind)) << kind.what;

    // Runs on the store's project, which still bears the longest names. A name that was cut short,
    // emptied or replaced by the refused write would differ from them.
    for (const NameKind& kind : kinds) {
        store.setStatusMessage(std::nullopt);
        kind.name(store, longestOf(kind, 1));
        EXPECT_EQ(kind.read(project), longestOf(kind)) << kind.what;
        const QString told = store.statusMessage().value_or(QString());
        EXPECT_TRUE(told.contains(u"at most"_qs)) << kind.what << ": " << told.toStdString();
    }
    // A new project of a name too long is not made.
    store.setStatusMessage(std::nullopt);
    EXPECT_FALSE(store.newProject(ProjectStore::Starter::empty, letters(JsonTextBounds::longestName + 1), false));
    // The store must still hold the old project, recognised by the longest name given to it above.
    EXPECT_EQ(store.project()->name, longestOf(kinds.first()));
    EXPECT_TRUE(store.statusMessage().value_or(QString()).contains(u"at most 1,000"_qs));
}

// The texts the store takes outside the rows (a variable's start value, a permission's sentence, a
// map's own pin, a list's design row, a note of a sentence said, a step's text given at once): the
// longest a file keeps is taken and read back; one letter more is refused, says why, and changes
// nothing.
TEST(StoredLimitsTest, EveryOtherTextTheStoreTakesKeepsTheLongestAFileKeepsAndNoMore)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EveryField every;
    ProjectStore& store = *every.f.store;
    KelvasterProject& project = *store.project();
    store.addVariable(ProjectVariable::Scope::app());
    const QUuid variable = project.variables.last().id;
    // The permission has to be switched on before it can bear a sentence. The reader below takes
    // the first capability of the project, so no other may come before the camera.
    store.setCapability(AppCapability::Kind::camera, true);
    // Gives the first object of the kind in the order of the screens, or an empty reference for
    // none. The callers below use the result at once, so they rely on the fixture having added a
    // map and a list.
    const auto objectOfKind = [](const KelvasterProject& p, ObjectKind kind) {
        for (const auto& screen : p.screens)
            for (const auto& object : screen->allObjects())
                if (object->kind() == kind) return object;
        return KelvasterObjectPtr();
    };
    const QUuid map = objectOfKind(project, ObjectKind::map)->id;
    // Puts a pin at index 0, which both map cases write to and read from.
    store.addMapPin(objectOfKind(project, ObjectKind::map));
    const QUuid list = objectOfKind(project, ObjectKind::listBox)->id;
    const StepOwner owner = StepOwner::module(project.modules.first()->id);
    // The module's first step is the alert that EveryField added, so fillStep has an existing step
    // to write its text to.
    const QUuid step = project.modules.first()->steps.first()->id;
    const auto objectOf = [](const KelvasterProject& p, const QUuid& id) {
        return objectIn(const_cast<KelvasterProject&>(p), id)->shared_from_this();
    };
    struct Case
    {
        const char* what;
        // Writes to the store captured from the test, while `read` is given its project, so the
        // same reader serves the store's project and the loaded one.
        std::function<void(const QString&)> write;
        std::function<QString(const KelvasterProject&)> read;
    };
    // The two list cases depend on their order: setting the rows leaves a single row, so the row
    // appended next stands at index 1, where its reader looks. In the last round both are refused,
    // and the two rows must still be there.
    const QList<Case> cases{
        {"a variable's start value", [&](const QString& t) { store.setVariableStartValue(variable, t); },
         [&](const KelvasterProject& p) { return byID(const_cast<KelvasterProject&>(p).variables, variable)->startValue; }},
        {"a permission's sentence", [&](const QString& t) { store.setUsageDescription(AppCapability::Kind::camera, t); },
         [](const KelvasterProject& p) { return p.capabilities.first().usageDescription; }},
        {"a map's pin's title", [&](const QString& t) { store.setMapPinTitle(objectOf(project, map), 0, t); },
         [&](const KelvasterProject& p) { return MapPinEdits::title(static_cast<KMap&>(*objectOf(p, map)), 0); }},
        {"a map's pin's place", [&](const QString& t) { store.setMapPinPlace(objectOf(project, map), 0, t); },
         [&](const KelvasterProject& p) { return MapPinEdits::place(static_cast<KMap&>(*objectOf(p, map)), 0); }},
        {"a list's design row", [&](const QString& t) { store.setListBoxRows(objectOf(project, list), {{t}}); },
         [&](const KelvasterProject& p) {
             // value() gives an empty text for a row or cell that is missing, so a lost row fails
             // the comparison instead of ending the test with an index out of range.
             return static_cast<KListBox&>(*objectOf(p, list)).rows.value(0).value(0);
         }},
        {"a list's row added", [&](const QString& t) { store.appendListBoxRow(objectOf(project, list), {u"x"_qs, t}); },
         [&](const KelvasterProject& p) {
             return static_cast<KListBox&>(*objectOf(p, list)).rows.value(1).value(1);
         }},
        {"a note of a sentence said",
         [&](const QString& t) {
             // Each call makes a note with a new id, and the reader looks at the last note. In the
             // last round a note that was added in spite of its length would therefore be seen.
             HandlerNote note{QUuid::createUuid(), t, store.clock()->now(), false, u"1 card"_qs};
             store.addHandlerNote(note, objectOf(project, list), ActionTrigger::tapped);
         },
         [&](const KelvasterProject& p) {
             const auto handler = objectOf(p, list)->handler(ActionTrigger::tapped);
             // The list starts without a handler for this trigger as far as the reader assumes, so
             // a missing handler or one without notes reads as an empty text.
             return handler && !handler->notes.isEmpty() ? handler->notes.last().text : QString();
         }},
        {"a step's text given at once",
         [&](const QString& t) {
             StepArguments arguments;
             arguments.stringValue = t;
             store.fillStep(owner, step, arguments);
         },
         [&](const KelvasterProject& p) {
             return (*byID(const_cast<KelvasterProject&>(p).modules.first()->steps, step))->stringValue;
         }},
    };
    // 100,000 letters of two bytes each, so each of these texts takes about 200,000 bytes in the
    // saved files.
    const QString longest = letters(JsonTextBounds::longestText);
    for (const Case& c : cases) {
        c.write(longest);
        EXPECT_EQ(c.read(project), longest) << c.what;
    }
    const QString folder = every.f.path(u"Shop.kelvaster"_qs);
    const auto saved = ProjectIO::save(project, folder);
    ASSERT_TRUE(saved.has_value()) << saved.error().sentence().toStdString();
    const auto opened = ProjectIO::load(folder);
    ASSERT_TRUE(opened.has_value()) << opened.error().sentence().toStdString();
    EXPECT_EQ(opened->notes, QStringList());
    for (const Case& c : cases)
        EXPECT_EQ(c.read(*opened->project), longest) << c.what;

    // The refusals come after the save and the load, against texts that already stand at their
    // longest, so a refused write that cut or cleared one would be noticed.
    for (const Case& c : cases) {
        store.setStatusMessage(std::nullopt);
        c.write(letters(JsonTextBounds::longestText + 1));
        EXPECT_EQ(c.read(project), longest) << c.what;
        // The limit is looked for with its comma, which is why the test sets the US English locale
        // at its start.
        EXPECT_TRUE(store.statusMessage().value_or(QString()).contains(u"at most 100,000"_qs)) << c.what;
    }
}
