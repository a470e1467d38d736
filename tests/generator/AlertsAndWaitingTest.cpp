// What a person sees of a flow's alerts, and in what order, played in the preview beside the
// exported app: two alerts in a row are both seen, one after the other; an alert a module raises
// on its schedule says where it came from; and a step that waits for an answer (the phone's model,
// the calendar) is done before the steps after it, which read what it wrote.

#include "GeneratorSupport.h"

#include "generator/Templates.h"
#include "generator/steps/StepEmitters.h"
#include "support/ExportCheck.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewScheduler.h"
#include "support/Eventually.h"
#include "support/TaskResult.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::finish;

namespace {

// A desk with a button, a field that is typed into, a label a step writes and a label that reads it.
struct Desk
{
    KScreenPtr home = screen(u"Home"_qs);
    std::shared_ptr<KButton> go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    std::shared_ptr<KTextField> typed = place<KTextField>(home, u"Typed"_qs, QString(), u"Note"_qs);
    std::shared_ptr<KLabel> written = place<KLabel>(home, u"Written"_qs, QString());
    std::shared_ptr<KLabel> reader = place<KLabel>(home, u"Reader"_qs, QString());
    KelvasterProjectPtr app = project(u"Desk"_qs, {home});
    std::shared_ptr<PreviewRuntime> runtime;

    Desk()
    {
        app->schema.tables = {table(u"Visits"_qs, {u"Day"_qs, u"Title"_qs})};
        app->appSettings.intelligenceFallback = IntelligenceFallback::simple;
    }
    void play()
    {
        runtime = playing(app, home->id);
    }
    bool run(const QList<ActionRulePtr>& steps)
    {
        return finish(runtime->runSteps(steps, go, home, app, std::nullopt, {}, 0));
    }
    QStringList exported(const QList<ActionRulePtr>& steps) const
    {
        const SwiftGenerator analysis(*app);
        QStringList lines;
        for (const auto& step : steps)
            for (const QString& line : swiftgen::stepLines(analysis, *step, *home, {}).lines) lines.append(line.trimmed());
        return lines;
    }
    // Every alert a person sees, in order, answering each with OK.
    QStringList seen() const
    {
        QStringList alerts;
        while (runtime->alertMessage()) {
            alerts.append(*runtime->alertMessage());
            runtime->dismissAlert();
        }
        return alerts;
    }
};

ActionRulePtr alert(const QString& text)
{
    return step(ActionVerb::showAlert, [&](ActionRule& r) { r.stringValue = text; });
}

// The lines of the exported file from the one that is `first` to the closing brace at its depth.
QStringList block(const QString& file, const QString& first)
{
    const QStringList lines = linesOf(file);
    const qsizetype start = std::ranges::find_if(lines, [&](const QString& l) { return l.trimmed() == first; }) - lines.begin();
    if (start >= lines.size()) return {};
    const qsizetype indent = lines.at(start).indexOf(first);
    QStringList out{lines.at(start)};
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        out.append(lines.at(i));
        if (lines.at(i) == QString(indent, u' ') + u'}') break;
    }
    return out;
}

} // namespace

// Two Show Alert steps in a row: the preview shows the first, then the second once it is answered;
// the exported app's own alert members and steps, built into a program, show the same two in the
// same order. A module run on its schedule says where its alert came from, in both, and the same
// alert raised several times in a row is seen once with its count.
TEST(AlertsAndWaiting, TwoAlertsInARowAreBothSeenAndAScheduledOneSaysWhereItCameFrom)
{
    if (!test::swiftCompilerFound()) GTEST_SKIP() << test::swiftCompilerAbsence().toStdString();
    Desk desk;
    const QList<ActionRulePtr> flow{alert(u"Saved."_qs), alert(u"Thank you."_qs)};
    handle(*desk.go, ActionTrigger::tapped, flow);
    const KelvaModulePtr nightly = KelvaModule::make(u"Nightly"_qs);
    nightly->schedule = ModuleSchedule::everyHour();
    // A save for each of three rows raises the same alert three times in a row: one OK answers it.
    nightly->steps = {alert(u"Nightly ran"_qs), alert(u"Saved 1 record."_qs), alert(u"Saved 1 record."_qs),
                      alert(u"Saved 1 record."_qs)};
    desk.app->modules = {nightly};

    desk.play();
    ASSERT_TRUE(desk.run(flow));
    const QStringList preview = desk.seen();
    EXPECT_EQ(preview, (QStringList{u"Saved."_qs, u"Thank you."_qs}));
    PreviewScheduler::runDueModules(desk.runtime, desk.app, desk.runtime->clock()->now());
    ASSERT_TRUE(test::eventually([&] { return desk.runtime->alertMessage().has_value(); }));
    const QStringList scheduled = desk.seen();
    EXPECT_EQ(scheduled, (QStringList{u"Nightly, on its schedule: Nightly ran"_qs,
                                      u"Nightly, on its schedule, 3 times: Saved 1 record."_qs}));

    // The exported alert members, the flow's steps and the scheduled run, in a program of their own.
    const SwiftGenerator analysis(*desk.app);
    const QString model = swiftgen::appModelFile(analysis);
    ASSERT_TRUE(linesOf(model).contains(u"    @Tracked var alerts: [String] = []"_qs)) << model.toStdString();
    const QStringList members = QStringList{u"@Tracked var alerts: [String] = []"_qs} + block(model, u"var alert: String? {"_qs);
    const QStringList scheduler =
        block(swiftgen::clockTicked(analysis).join(u'\n'), u"func runScheduled(_ module: String, _ run: () async -> Void) async {"_qs);
    ASSERT_FALSE(members.isEmpty());
    ASSERT_FALSE(scheduler.isEmpty());
    // The model's values are tracked as in the app, through the export's own wrapper.
    const QStringList trackedLines = linesOf(Templates::text(u"Tracked.swift"_qs));
    const qsizetype tracking = trackedLines.indexOf(u"protocol Tracking: AnyObject, Observable {"_qs);
    ASSERT_GT(tracking, 0);
    QStringList program{u"import Observation"_qs, u"final class Model: Tracking {"_qs,
                        u"let tracker = ObservationRegistrar()"_qs};
    program << members << u"func goTapped() async {"_qs << desk.exported(flow) << u"}"_qs
            << u"func nightly() async {"_qs;
    for (const ActionRulePtr& each : nightly->steps) program << swiftgen::stepLines(analysis, *each, *desk.home, {}).lines;
    program << u"}"_qs << scheduler << u"func seen() -> [String] {"_qs << u"var out: [String] = []"_qs
            << u"while let shown = alert { out.append(shown); alert = nil }"_qs << u"return out"_qs << u"}"_qs << u"}"_qs << trackedLines.mid(tracking)
            << u"let model = Model()"_qs << u"await model.goTapped()"_qs
            << u"print(model.seen().joined(separator: \"|\"))"_qs
            << u"await model.runScheduled(\"Nightly\") { await model.nightly() }"_qs
            << u"print(model.seen().joined(separator: \"|\"))"_qs;
    QTemporaryDir folder;
    QFile main(folder.filePath(u"main.swift"_qs));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(program.join(u'\n').toUtf8());
    main.close();
    const test::SwiftProgram built = test::buildSwiftProgram(folder.path(), u"Alerts"_qs);
    ASSERT_TRUE(built.faults.isEmpty()) << built.faults.join(u'\n').toStdString() << "\n" << program.join(u'\n').toStdString();
    const QTemporaryDir home;
    const test::SwiftProgramRun ran = test::runSwiftProgram(built.path, {}, home.path());
    ASSERT_TRUE(ran.failure.isEmpty()) << ran.failure.toStdString();
    EXPECT_EQ(ran.output.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{preview.join(u'|'), scheduled.join(u'|')}));
    // The alert's OK only closes it; the binding takes the alert away once, so none is skipped.
    const QStringList root = linesOf(contentsOf(swiftgen::files(analysis), u"DeskApp.swift"_qs));
    EXPECT_EQ(std::ranges::count_if(root, [](const QString& l) { return l.contains(u"model.alert = nil"_qs); }), 1)
        << root.join(u'\n').toStdString();
}

// A step that waits for an answer in the preview (the phone's model, the calendar) is done before
// the next step there, which reads what it wrote; the exported step awaits the answer in the flow
// itself, never in a task of its own, so the step after it comes after it in the app too.
TEST(AlertsAndWaiting, AStepThatWaitsForAnAnswerIsDoneBeforeTheNextStep)
{
    struct Case
    {
        const char* what;
        std::function<ActionRulePtr(Desk&)> made;
    };
    const auto into = [](ActionVerb verb) {
        return [verb](Desk& d) {
            return step(verb, [&](ActionRule& r) {
                r.targetObjectID = d.written->id;
                r.valueRef = ValueRef{.objectID = d.typed->id};
            });
        };
    };
    const Case cases[] = {
        {"translate", into(ActionVerb::translate)},
        {"summarize", into(ActionVerb::summarize)},
        {"rewrite", into(ActionVerb::rewrite)},
        {"ask", into(ActionVerb::ask)},
        {"extract into the screen's fields",
         [](Desk& d) {
             return step(ActionVerb::extract, [&](ActionRule& r) {
                 r.sourceObjectID = d.home->id;
                 r.valueRef = ValueRef{.objectID = d.typed->id};
             });
         }},
        {"classify",
         [](Desk& d) {
             const auto kind = place<KPicker>(d.home, u"Kind"_qs, QStringList{u"Call"_qs, u"Visit"_qs});
             return step(ActionVerb::classify, [&](ActionRule& r) {
                 r.targetObjectID = kind->id;
                 r.valueRef = ValueRef{.objectID = d.typed->id};
             });
         }},
        {"add to the calendar",
         [](Desk& d) {
             const auto agenda = place<KCalendar>(d.home, u"Agenda"_qs, u"Visits"_qs);
             agenda->dateColumn = u"Day"_qs;
             return step(ActionVerb::addToCalendar, [&](ActionRule& r) { r.targetObjectID = agenda->id; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        const ActionRulePtr waits = c.made(desk);
        const ActionRulePtr after = alert(u"Appointment saved."_qs);
        handle(*desk.go, ActionTrigger::tapped, {waits, after});
        const QStringList swift = desk.exported({waits, after});
        const qsizetype awaited =
            std::ranges::find_if(swift, [](const QString& l) { return l.contains(u"await "_qs); }) - swift.begin();
        const qsizetype alerted = swift.indexOf(u"alert = \"Appointment saved.\""_qs);
        ASSERT_LT(awaited, swift.size()) << swift.join(u'\n').toStdString();
        EXPECT_LT(awaited, alerted) << swift.join(u'\n').toStdString();
        EXPECT_FALSE(std::ranges::any_of(swift, [](const QString& l) { return l.startsWith(u"Task {"_qs); }))
            << swift.join(u'\n').toStdString();
        EXPECT_FALSE(std::ranges::any_of(swift, [](const QString& l) { return l.startsWith(u"alert = "_qs) && l != u"alert = \"Appointment saved.\""_qs; }))
            << "the flow's own alert is the only one: " << swift.join(u'\n').toStdString();

        desk.play();
        desk.runtime->setTextValue(u"Visit on 2026-05-06 at 10:00"_qs, *desk.typed);
        ASSERT_TRUE(desk.run({waits, after}));
        EXPECT_EQ(desk.seen(), QStringList{u"Appointment saved."_qs});
    }
    Desk all;
    QList<ActionRulePtr> steps;
    for (const Case& c : cases) steps << c.made(all) << alert(u"Appointment saved."_qs);
    handle(*all.go, ActionTrigger::tapped, steps);
    all.app->capabilities.append(AppCapability::switchedOn(AppCapability::Kind::calendar));
    EXPECT_EQ(exportFaultsOf(*all.app), QStringList());
}
