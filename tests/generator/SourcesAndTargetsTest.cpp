// Where a step takes its value from and where it puts it, derived from the verbs' own slot tables:
// for every verb whose gaps read a value, every kind of source a person can pick from its wire
// menu (a control, a variable, a setting, a module's input, a cell of a list's selected row, a fact
// of the event) is offered where the menu promises it, and the preview and the exported app read
// that same source; for every verb that writes a variable, a setting or a record, every kind of
// target is offered and written, in the preview and the export alike.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/authoring/GapRules.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/ColumnBindings.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/records/FormColumns.h"
#include "preview/PreviewRuntime.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::finish;

namespace {

// The kinds of source a value gap's wire menu offers.
enum class Source { control, variable, setting, moduleInput, rowCell, eventFact };

constexpr Source sources[] = {Source::control, Source::variable, Source::setting,
                              Source::moduleInput, Source::rowCell, Source::eventFact};

const char* sourceName(Source source)
{
    switch (source) {
    case Source::control:
        return "a control";
    case Source::variable:
        return "a variable";
    case Source::setting:
        return "a setting";
    case Source::moduleInput:
        return "a module's input";
    case Source::rowCell:
        return "a cell of a list's selected row";
    case Source::eventFact:
        return "a fact of the event";
    }
    return "";
}

// Every kind of control a form holds, save the boards that draw a table's columns of their own
// (dates, kinds of shapes) and the area hub, which an app without areas cannot show. A map shows
// pins of its own without a table.
bool standsInYard(ObjectKind kind)
{
    return isFormControl(kind) && (!bindsTable(kind) || listsTableRows(kind) || kind == ObjectKind::map) &&
           kind != ObjectKind::areaGrid;
}

// A yard: one screen holding one control of every kind standsInYard (those that list a table's
// rows bound to People), a field "Typed" and a list "People"; a variable of the app, of the screen and of a
// module; a setting; and the module "Tally" with the input "Amount". Each source holds a value of
// its own while the app plays.
struct Yard
{
    KScreenPtr home = screen(u"Home"_qs);
    std::shared_ptr<KTextField> typed = place<KTextField>(home, u"Typed"_qs, QString(), u"Typed"_qs);
    std::shared_ptr<KListBox> people = place<KListBox>(home, u"People"_qs, u"People"_qs);
    std::shared_ptr<KButton> go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    KelvaModulePtr tally = KelvaModule::make(u"Tally"_qs);
    KelvasterProjectPtr app = project(u"Yard"_qs, {home});
    std::shared_ptr<PreviewRuntime> runtime;

    Yard()
    {
        DatabaseTable table = test::table(u"People"_qs, {u"Name"_qs, u"City"_qs});
        table.sampleRows = {{u"Ann"_qs, u"Bonn"_qs}, {u"Bob"_qs, u"Kiel"_qs}};
        app->schema.tables = {table};
        people->columnHeadings = {u"Name"_qs, u"City"_qs};
        for (const ObjectKind kind : allCases<ObjectKind>()) {
            if (!standsInYard(kind) || kind == ObjectKind::textField || kind == ObjectKind::listBox ||
                kind == ObjectKind::button)
                continue;
            auto control = KelvasterObjectFactory::makeNew(kind, rawText(kind));
            if (auto* bound = boundTableField(*control); bound && listsTableRows(kind)) *bound = u"People"_qs;
            home->scrollForm->append(control);
        }
        tally->parameters = {std::make_shared<ModuleParameter>(u"Amount"_qs)};
        tally->homeScreenID = home->id;
        app->modules = {tally};
        AppPreference town;
        town.name = u"HomeTown"_qs;
        town.kind = AppPreference::Kind::text;
        app->preferences = {town};
        const auto variable = [](const QString& name, VariableScope scope) {
            ProjectVariable made;
            made.name = name;
            made.scope = scope;
            return made;
        };
        app->variables = {variable(u"Note"_qs, VariableScope::app()), variable(u"Draft"_qs, VariableScope::screen(home->id)),
                          variable(u"Inner"_qs, VariableScope::module(tally->id))};
    }

    // The owner the source is picked in: the module for its input and its own variable, the list's
    // Row Tapped for the event's fact, the button's Tapped for the rest.
    StepOwner ownerFor(Source source) const
    {
        if (source == Source::moduleInput) return StepOwner::module(tally->id);
        if (source == Source::eventFact) return StepOwner::handler(people->id, ActionTrigger::rowSelected);
        return StepOwner::handler(go->id, ActionTrigger::tapped);
    }
    // The wire-menu choice of the source, as the menu offers it to a step of the owner.
    std::optional<ValueRef> offered(Source source) const
    {
        for (const WireChoice& choice : GapRules::wireChoices(*app, ownerFor(source), std::nullopt, home)) {
            const ValueRef& ref = choice.ref;
            switch (source) {
            case Source::control:
                if (ref.objectID == typed->id && ref.property == ValueRef::Property::text) return ref;
                break;
            case Source::variable:
                if (ref.variableName == u"Note"_qs) return ref;
                break;
            case Source::setting:
                if (ref.preferenceName == u"HomeTown"_qs) return ref;
                break;
            case Source::moduleInput:
                if (ref.parameterName == u"Amount"_qs) return ref;
                break;
            case Source::rowCell:
                if (ref.objectID == people->id && ref.property == ValueRef::Property::cell && ref.column == u"City"_qs)
                    return ref;
                break;
            case Source::eventFact:
                if (ref.eventFact && ref.objectID == people->id) return ref;
                break;
            }
        }
        return std::nullopt;
    }
    // What the source holds while the app plays, as the preview holds it.
    QString holds(Source source) const
    {
        switch (source) {
        case Source::control:
            return u"typed text"_qs;
        case Source::variable:
            return u"noted"_qs;
        case Source::setting:
            return u"Ulm"_qs;
        case Source::moduleInput:
            return u"12.5"_qs;
        case Source::rowCell:
            return u"Kiel"_qs;
        case Source::eventFact:
            return u"1"_qs;
        }
        return {};
    }
    // Where the exported app reads the source: the part of the exported step that names it.
    QString readsIn(Source source) const
    {
        switch (source) {
        case Source::control:
            return u"home.typed"_qs;
        case Source::variable:
            return u"variables.note"_qs;
        case Source::setting:
            return u"preferences.homeTown"_qs;
        case Source::moduleInput:
            return u"amount"_qs;
        case Source::rowCell:
            return u"home.people[at].city"_qs;
        case Source::eventFact:
            return u"String(index)"_qs;
        }
        return {};
    }

    void play()
    {
        runtime = playing(app, home->id);
        runtime->setTextValue(holds(Source::control), *typed);
        runtime->setVariable(u"Note"_qs, holds(Source::variable));
        runtime->setPreference(u"HomeTown"_qs, holds(Source::setting));
        runtime->selectRow(*people, 1);
    }
    // The facts a step of the owner sees in the preview: the module's input, the tapped row.
    EventFacts factsFor(Source source) const
    {
        if (source == Source::moduleInput) return {{u"Amount"_qs, holds(Source::moduleInput)}};
        if (source == Source::eventFact) return runtime->eventFacts(ActionTrigger::rowSelected, *people, 1);
        return {};
    }

    // A step of the verb with every gap its slots show filled, as a person fills them in this yard;
    // the control gaps take the first control they offer for which the step still reads a value.
    ActionRulePtr filled(ActionVerb verb) const
    {
        auto made = ActionRule::make(verb);
        for (const VerbSlot& slot : VerbSlots::of(verb)) {
            if (slot.writes.empty()) continue;
            const StepField field = slot.writes.front();
            switch (slot.gap) {
            case GapField::controlPicker: {
                std::optional<QUuid>* id = made->idField(field);
                for (const auto& control : GapRules::offeredControls(slot, home)) {
                    if (control == typed && field == StepField::targetObjectID) continue;
                    *id = control->id;
                    const auto shown = VerbSlots::shown(*made, *app);
                    if (std::ranges::any_of(shown, [](const VerbSlot& s) { return s.gap == GapField::valueSourceGap; }))
                        break;
                }
                break;
            }
            case GapField::screenPicker:
                *made->idField(field) = home->id;
                break;
            case GapField::tableGap:
                made->targetTable = u"People"_qs;
                break;
            case GapField::columnPicker:
                if (field == StepField::resultColumn)
                    made->resultColumn = u"Name"_qs;
                else
                    made->columnName = u"City"_qs;
                break;
            case GapField::likenessColumnPicker:
                made->columnName = u"Name"_qs;
                break;
            case GapField::variablePicker:
                made->columnName = u"Note"_qs;
                break;
            case GapField::settingPicker:
                made->targetPreference = u"HomeTown"_qs;
                break;
            case GapField::casesGap: {
                // One arm for every value, with a step of its own.
                auto arm = ActionRule::make(ActionVerb::whenValue);
                arm->thenSteps = {ActionRule::make(ActionVerb::playHaptic)};
                made->thenSteps = {arm};
                break;
            }
            default:
                break;
            }
        }
        return made;
    }
};

bool readsAValue(ActionVerb verb)
{
    return std::ranges::any_of(VerbSlots::of(verb), [](const VerbSlot& slot) { return slot.gap == GapField::valueSourceGap; });
}

} // namespace

TEST(SourcesAndTargets, EveryValueGapOffersEverySourceAndThePreviewAndTheExportReadIt)
{
    Yard yard;
    yard.play();
    qsizetype verbs = 0;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (!readsAValue(verb)) continue;
        ++verbs;
        for (const Source source : sources) {
            SCOPED_TRACE(rawText(verb).toStdString() + " reading " + sourceName(source));
            const auto ref = yard.offered(source);
            ASSERT_TRUE(ref) << "the wire menu does not offer it";
            const ActionRulePtr step = yard.filled(verb);
            step->stringValue.clear();
            step->valueRef = *ref;
            // The preview reads the value where the menu said.
            EXPECT_EQ(yard.runtime->stepText(*step, *yard.app, yard.factsFor(source)), yard.holds(source));
            // The exported step reads it there too.
            QStringList inputs;
            if (source == Source::moduleInput) {
                yard.tally->steps = {step};
                inputs = {u"Amount"_qs};
            } else if (source == Source::eventFact) {
                handle(*yard.people, ActionTrigger::rowSelected, {step});
            } else {
                handle(*yard.go, ActionTrigger::tapped, {step});
            }
            const SwiftGenerator analysis(*yard.app);
            const QString swift = swiftgen::stepLines(analysis, *step, *yard.home, inputs).lines.join(u'\n');
            EXPECT_TRUE(swift.contains(yard.readsIn(source))) << swift.toStdString();
            yard.tally->steps.clear();
            yard.people->handlers.clear();
            yard.go->handlers.clear();
        }
    }
    EXPECT_GT(verbs, 30) << "the verbs that read a value are found in the slots";
}

// Every verb that keeps a value names the variable, the setting or the table it writes in a gap of
// its own; each of those gaps offers every kind the step can write (the app's, the screen's and the
// module's variables; the app's settings; every table), and the preview and the export write it.
TEST(SourcesAndTargets, EveryVariableSettingAndRecordAStepWritesIsOfferedAndWritten)
{
    // The variables a step of the button (on Home) or of the module may keep a value in.
    const struct
    {
        QString variable;
        bool inModule;
        QString swift;
    } variables[] = {{u"Note"_qs, false, u"variables.note ="_qs},
                     {u"Draft"_qs, false, u"variables.draft ="_qs},
                     {u"Inner"_qs, true, u"variables.inner ="_qs}};
    qsizetype writers = 0;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        const auto gaps = VerbSlots::of(verb);
        const bool keepsVariable = std::ranges::any_of(gaps, [](const VerbSlot& s) { return s.gap == GapField::variablePicker; });
        const bool keepsSetting = std::ranges::any_of(gaps, [](const VerbSlot& s) { return s.gap == GapField::settingPicker; });
        const bool writesRecord = gaps.size() == 1 && gaps.front().gap == GapField::tableGap;
        if (!keepsVariable && !keepsSetting && !writesRecord) continue;
        ++writers;
        SCOPED_TRACE(rawText(verb).toStdString());

        if (keepsVariable)
            for (const auto& v : variables) {
                SCOPED_TRACE(v.variable.toStdString());
                Yard yard;
                const StepOwner owner =
                    v.inModule ? StepOwner::module(yard.tally->id) : StepOwner::handler(yard.go->id, ActionTrigger::tapped);
                const auto offered = GapRules::visibleVariables(*yard.app, yard.home, GapRules::ownerModule(owner));
                EXPECT_TRUE(std::ranges::any_of(offered, [&](const ProjectVariable& p) { return p.name == v.variable; }))
                    << "the variable gap does not offer it";
                const ActionRulePtr step = yard.filled(verb);
                step->columnName = v.variable;
                step->stringValue = verb == ActionVerb::calculate ? u"2 + 3"_qs : u"5"_qs;
                QStringList inputs;
                if (v.inModule) {
                    yard.tally->steps = {step};
                    inputs = {u"Amount"_qs};
                } else {
                    handle(*yard.go, ActionTrigger::tapped, {step});
                }
                const QString swift =
                    swiftgen::stepLines(SwiftGenerator(*yard.app), *step, *yard.home, inputs).lines.join(u'\n');
                EXPECT_TRUE(swift.contains(v.swift)) << swift.toStdString();
                yard.play();
                // A step of the module plays as the module is called; the button's own plays as it is.
                const ActionRulePtr played =
                    v.inModule ? test::step(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = yard.tally->id; })
                               : step;
                ASSERT_TRUE(finish(yard.runtime->runSteps({played}, yard.go, yard.home, yard.app, std::nullopt, {}, 0)));
                EXPECT_EQ(yard.runtime->variableValues().value(v.variable), u"5"_qs);
                // The export checks see the module's own variable as the module's steps do.
                if (v.inModule) {
                    EXPECT_EQ(exportFaultsOf(*yard.app), QStringList());
                }
            }

        if (keepsSetting) {
            Yard yard;
            const ActionRulePtr step = yard.filled(verb);
            step->stringValue = u"Jena"_qs;
            handle(*yard.go, ActionTrigger::tapped, {step});
            EXPECT_TRUE(swiftgen::stepLines(SwiftGenerator(*yard.app), *step, *yard.home, {})
                            .lines.contains(u"preferences.homeTown = \"Jena\""_qs));
            yard.play();
            ASSERT_TRUE(finish(yard.runtime->runSteps({step}, yard.go, yard.home, yard.app, std::nullopt, {}, 0)));
            EXPECT_EQ(yard.runtime->preferenceValues().value(u"HomeTown"_qs), u"Jena"_qs);
        }

        if (writesRecord) {
            // A form of one control of every kind, each named after a column of its own (the text
            // field's first: the key a record is found again by); the kinds a record is made of fill
            // their column, by the name alone.
            Yard yard;
            const KScreenPtr form = screen(u"Entry"_qs);
            DatabaseTable table;
            table.name = u"Things"_qs;
            QList<ObjectKind> kinds{ObjectKind::textField};
            for (const ObjectKind kind : allCases<ObjectKind>())
                if (standsInYard(kind) && !bindsTable(kind) && kind != ObjectKind::textField) kinds.append(kind);
            for (const ObjectKind kind : kinds) {
                form->scrollForm->append(KelvasterObjectFactory::makeNew(kind, u"Field"_qs + rawText(kind)));
                DatabaseColumn column;
                column.name = rawText(kind);
                table.columns.append(column);
            }
            yard.app->schema.tables.append(table);
            yard.app->screens.append(form);
            const ActionRulePtr saving = test::step(verb, [](ActionRule& r) { r.targetTable = u"Things"_qs; });
            handle(*form->scrollForm->fields.first(), ActionTrigger::editingEnded, {saving});
            const QList<FormColumn> written = formColumns(*form, table.columnNames());
            ASSERT_FALSE(written.isEmpty());
            yard.play();
            yard.runtime->setTextValue(u"K1"_qs, *form->scrollForm->fields.first());
            ASSERT_TRUE(finish(yard.runtime->runSteps({saving}, form->scrollForm->fields.first(), form, yard.app,
                                                      std::nullopt, {}, 0)));
            const Record stored = yard.runtime->database().value(u"Things"_qs).value(0);
            const SwiftGenerator analysis(*yard.app);
            const QString swift = swiftgen::stepLines(analysis, *saving, *form, {}).lines.join(u'\n');
            for (const DatabaseColumn& column : table.columns) {
                SCOPED_TRACE(column.name.toStdString());
                const bool fills = std::ranges::any_of(
                    written, [&](const FormColumn& f) { return table.columns.at(f.column).name == column.name; });
                const QString argument = analysis.columnProperty(u"Things"_qs, column.name) + u": "_qs;
                EXPECT_EQ(stored.contains(column.name), fills) << "the preview";
                EXPECT_EQ(swift.contains(argument), fills) << "the export\n" << swift.toStdString();
            }
            EXPECT_EQ(exportFaultsOf(*yard.app), QStringList());
        }
    }
    EXPECT_GE(writers, 5) << "Set Variable, Calculate, Set Setting, Save and Update Record";
}
