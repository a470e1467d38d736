// What the generator writes into a screen's state, the app model and the app's events is what some
// code of the export reads: a member a control of a kind or a step of a verb would have (a picker's
// chosen text, a chart's selected row, a board's narrowed rows, the colour scheme, whether the phone
// is online) is written only where a view, a step or another member reads it, and where one does,
// the member is there and the app compiles.

#include "GeneratorSupport.h"
#include "WholeDesignSupport.h"

#include "support/SwiftDeclarations.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvaModule.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// The files the design's export writes whose members depend on the design, checked against every
// file of the export.
QStringList unreadMembers(const KelvasterProject& project)
{
    QHash<QString, QString> files;
    for (const GeneratedFile& file : swiftgen::files(SwiftGenerator(project))) files.insert(file.path, file.contents);
    return test::unreadDeclarations(files, [](const QString& path) {
               return (path.startsWith(u"Screens/"_qs) && path.endsWith(u"State.swift"_qs)) ||
                      path == u"AppModel.swift" || path == u"AppEvents.swift";
           })
        .unread;
}

// The design that holds one of everything with no step anywhere, and beside it a screen of a
// control of every kind bound to no table, each drawn as a placeholder.
WholeDesign stepless(KScreenPtr& loose)
{
    WholeDesign whole = wholeDesign();
    for (const auto& screen : whole.app->screens)
        for (const auto& object : screen->allObjects()) object->handlers.clear();
    whole.app->app->handlers.clear();
    for (const auto& module : whole.app->modules) module->steps.clear();
    loose = screen(u"Loose"_qs);
    for (const ObjectKind kind : allCases<ObjectKind>())
        if (isFormControl(kind)) loose->scrollForm->append(KelvasterObjectFactory::makeNew(kind, u"Loose "_qs + rawText(kind)));
    whole.app->screens.append(loose);
    return whole;
}

} // namespace

// With no step anywhere, each control declares what its own view reads, bound to a table or drawn
// as a placeholder; the app model and the app's events keep nothing for the steps.
TEST(UnreadMembers, AControlOfEveryKindKeepsWhatItsViewReads)
{
    KScreenPtr loose;
    const WholeDesign whole = stepless(loose);
    EXPECT_EQ(unreadMembers(*whole.app), QStringList());
    const auto files = swiftgen::files(SwiftGenerator(*whole.app));
    EXPECT_FALSE(contentsOf(files, u"AppModel.swift"_qs).contains(u"colourSchemeIsDark"_qs));
    EXPECT_FALSE(contentsOf(files, u"HomeState.swift"_qs).contains(u"pickerText"_qs));
}

// A step of every verb alone, taking in each of its control gaps each kind the gap offers (bound to
// a table, and drawn as a placeholder), leaves nothing declared that nothing reads.
TEST(UnreadMembers, AStepOfEveryVerbAloneLeavesNothingUnread)
{
    KScreenPtr loose;
    const WholeDesign whole = stepless(loose);
    qsizetype tried = 0;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (verb == ActionVerb::whenValue) continue;
        for (const VerbSlot& slot : VerbSlots::of(verb)) {
            if (slot.gap != GapField::controlPicker) continue;
            for (const ObjectKind kind : slot.kinds)
                for (const bool bound : {true, false})
                    for (const StepField field : slot.writes) {
                        if (field != StepField::targetObjectID && field != StepField::sourceObjectID) continue;
                        const auto control =
                            bound ? whole.control(kind)
                                  : *std::ranges::find(loose->scrollForm->fields, kind, &KelvasterObject::kind);
                        if (!control) continue;
                        SCOPED_TRACE(rawText(verb).toStdString() + " on " + rawText(kind).toStdString() +
                                     (bound ? "" : " bound to no table"));
                        const ActionRulePtr made = whole.filledStep(verb);
                        (field == StepField::targetObjectID ? made->targetObjectID : made->sourceObjectID) = control->id;
                        whole.go->handlers.clear();
                        handle(*whole.go, ActionTrigger::tapped, {made});
                        EXPECT_EQ(unreadMembers(*whole.app), QStringList());
                        ++tried;
                    }
        }
    }
    EXPECT_GT(tried, 100);
}

// Steps that ask whether the app is dark, read a picker's chosen text (of its own options and of a
// table's) and ask whether the phone is online have those members, and the app compiles. (The
// phone's network is the phone's: the app model played here has none to ask.)
TEST(UnreadMembers, WhatAStepReadsIsWritten)
{
    const auto home = screen(u"Home"_qs);
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    const auto size = place<KPicker>(home, u"Size"_qs, QStringList{u"Small"_qs, u"Large"_qs});
    const auto city = place<KPicker>(home, u"City"_qs, QStringList{});
    city->optionsTable = u"Shops"_qs;
    city->optionsColumn = u"City"_qs;
    const auto shop = project(u"Shop"_qs, {home});
    shop->schema.tables = {table(u"Shops"_qs, {u"City"_qs})};
    const auto fact = [&](KApp::Fact asked) {
        return step(ActionVerb::showAlert, [&](ActionRule& r) {
            r.valueRef = ValueRef{.objectID = shop->app->id, .property = ValueRef::Property::cell, .column = rawText(asked)};
        });
    };
    const auto text = [](const KelvasterObject& picker) {
        return step(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = ValueRef{.objectID = picker.id}; });
    };
    handle(*go, ActionTrigger::tapped, {fact(KApp::Fact::dark), text(*size), text(*city), fact(KApp::Fact::online)});
    const SwiftGenerator analysis(*shop);
    const auto files = swiftgen::files(analysis);
    const struct
    {
        QString file;
        QString line;
    } written[] = {
        {u"AppModel.swift"_qs, u"    @Tracked var colourSchemeIsDark = false"_qs},
        {analysis.appTypeName + u".swift"_qs, u"    @Environment(\\.colorScheme) private var colourScheme"_qs},
        {u"Screens/HomeState.swift"_qs, u"    var "_qs + analysis.objectName(*size) + u"Text: String {"_qs},
        {u"Screens/HomeState.swift"_qs, u"    var "_qs + analysis.textProperty(*city, *home, false) + u": String {"_qs},
        {u"AppEvents.swift"_qs, u"    var isOnline: Bool {"_qs},
    };
    for (const auto& w : written)
        EXPECT_TRUE(linesOf(contentsOf(files, w.file)).contains(w.line)) << w.file.toStdString() << ": " << w.line.toStdString();
    EXPECT_EQ(unreadMembers(*shop), QStringList());
    EXPECT_EQ(exportFaultsOf(*shop, ModelRun::compiledOnly), QStringList());
}
