// What the preview shows and reads of each kind of control, side by side with what the exported app
// shows and reads of it: once steps have changed a control, a reference to its text or value reads
// the state the control holds now, in the preview and in the Swift alike, never its designed text.

#include "analysis/SwiftGenerator.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "designer/canvas/SettingsListRenderer.h"
#include "generator/SwiftEmitters.h"
#include "generator/export/ProjectExporter.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"
#include "platform/Clock.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/ProjectWalk.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

using Property = ValueRef::Property;

// One screen "Home" with the control under test, a text field "Out" that a Set Text step fills from
// a reference to the control, and a button whose steps write the control where a step can.
struct Stage
{
    // The project, the screen and its controls are held through shared pointers, so a step added
    // later or a column appended later reaches the runtime calls and the generator through the
    // same objects.
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Stage"_qs, u"com.example.stage"_qs);
    std::shared_ptr<KScreen> home = KScreen::make(u"Home"_qs, u"Home"_qs);
    std::shared_ptr<KTextField> out = std::make_shared<KTextField>(u"Out"_qs);
    std::shared_ptr<KButton> go = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    // One performer serves both ways a step can run: the runtime receives it as a service, and
    // perform calls it directly.
    std::shared_ptr<PreviewStepPerformer> steps = PreviewStepPerformer::make();
    // Filled at the end of the constructor but not started there. A test calls start itself once
    // its first steps are in place, and only then changes state or performs steps.
    std::shared_ptr<PreviewRuntime> runtime;

    // Puts the given controls on the form first, in their order, then "Out" and "Go". An empty
    // list is allowed and leaves just those two. The controls are shared with the caller, so the
    // test can keep using its own pointer to look up live values.
    explicit Stage(const QList<KelvasterObjectPtr>& controls)
    {
        // The single table every bound control here draws from. Rows count from zero, so selecting
        // row 1 means Bo, Oslo, bo.png, and a test that read row 0 by mistake would see Ada and
        // Rome instead.
        DatabaseTable people;
        people.name = u"People"_qs;
        for (const QString& name : {u"Name"_qs, u"City"_qs, u"Photo"_qs}) {
            DatabaseColumn column;
            column.name = name;
            people.columns.append(column);
        }
        // Cells stand in the order the columns were appended: Name, City, Photo. Changing that
        // order without changing the rows would put a city where a name is expected.
        people.sampleRows = {{u"Ada"_qs, u"Rome"_qs, u"ada.png"_qs}, {u"Bo"_qs, u"Oslo"_qs, u"bo.png"_qs}};
        // The schema stores the table by value, so columns and rows have to be complete before
        // this append; a later change to people would not reach the project.
        project->schema.tables.append(people);
        for (const auto& control : controls)
            home->scrollForm->append(control);
        home->scrollForm->append(out);
        home->scrollForm->append(go);
        project->screens.append(home);
        project->startScreenID = home->id;
        PreviewRuntime::Services services;
        services.performer = steps;
        services.defaults = std::make_shared<MemoryPreviewDefaults>();
        // Time stands still at 09:30 UTC on 4 March 2026, so no expected text depends on the day
        // the tests run. Preferences likewise live in memory, in a store made new for each stage.
        services.clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc()));
        runtime = PreviewRuntime::make(std::move(services));
    }

    // A step of the button's handler; the generated app knows of it as the preview runs it.
    ActionRulePtr add(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
    {
        // The setup fills the step before it joins the handler, so the project does not hold a
        // half-built step. It is called exactly once, and the returned pointer is the same object
        // the handler holds, which lets a test perform it and generate its Swift.
        auto step = ActionRule::make(verb);
        setup(*step);
        // The first step creates the tapped handler and later ones join it. Their order in the
        // handler is the order of the add calls, which need not be the order in which a test
        // performs them.
        if (go->handlers.isEmpty()) go->handlers.append(EventHandler::make(ActionTrigger::tapped));
        go->handlers.first()->steps.append(step);
        return step;
    }
    // Runs one step by itself instead of tapping the button, so the other steps in the handler
    // stay untouched. That is what lets a test add the reading step first and still perform it
    // after the change. The row is for steps that act on a table row; callers here leave it empty.
    void perform(const ActionRulePtr& step, std::optional<qint64> row = std::nullopt)
    {
        // The runtime is told which step is running before the performer starts and is cleared
        // once finish has returned, so the id does not linger into the next step or into the
        // checks.
        runtime->setRunningStep(step->id);
        finish(steps->performStep(runtime, StepRequest{step, home, project, row, {}, {}}));
        runtime->setRunningStep(std::nullopt);
    }
};

// A Set Text step into "Out" from the property of the control; its own text is a fallback that
// neither side may show.
ActionRulePtr readInto(Stage& stage, const KelvasterObject& control, Property property,
                       std::optional<QString> column = {})
{
    // The step is only added, not performed. The caller gets it back to perform once the control
    // has changed, and to hand the very same step to the generator, so both sides are judged on
    // one definition.
    return stage.add(ActionVerb::setText, [&](ActionRule& r) {
        r.targetObjectID = stage.out->id;
        r.stringValue = u"designed fallback"_qs;
        ValueRef ref;
        ref.objectID = control.id;
        ref.property = property;
        // Moves out of this function's own parameter through the reference capture. That works
        // because add calls the setup once, before readInto returns; a second call would find the
        // column already emptied.
        ref.column = std::move(column);
        r.valueRef = ref;
    });
}

// How a row changes its control while the app runs: steps of the button the preview performs, or,
// where no step reaches the state, what a person's touch leaves in the preview's runtime.
using Change = std::function<void(Stage&, const KelvasterObject&)>;

// The text is captured by value because the returned function is stored in a row and called long
// after this call has ended. The control arrives as an argument, since each row builds a new one
// with an id not known while the table is written.
Change setsText(const QString& text)
{
    return [text](Stage& stage, const KelvasterObject& control) {
        stage.perform(stage.add(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = control.id;
            r.stringValue = text;
        }));
    };
}

// The callback chooses which field of the step carries the value: boolValue for the switch,
// numberValue for the slider. It fills the step after the target has been set.
Change setsValue(const std::function<void(ActionRule&)>& value)
{
    return [value](Stage& stage, const KelvasterObject& control) {
        stage.perform(stage.add(ActionVerb::setValue, [&](ActionRule& r) {
            r.targetObjectID = control.id;
            value(r);
        }));
    };
}

// One line of the table: how to build a control, how to change it, and what both sides must then
// read. It holds a maker and not a finished control because the table is walked twice, and the
// second walk needs controls untouched by the first. An empty swiftShows skips the check of the
// generated view; column matters for a cell reference.
struct KindRow
{
    // Used as the trace label, so a failure inside the shared loop names the row it came from.
    const char* kind;
    std::function<KelvasterObjectPtr()> make;
    Change change;           // none: nothing a step does shows in the control's text
    Property property;       // what the reference reads
    QString previewReads;    // what "Out" holds after the preview ran the step
    QString swiftReads;      // the Swift expression the step assigns to home.out
    QString swiftShows;      // a piece of the generated control view that shows the live state
    std::optional<QString> column = std::nullopt;
};

// Turns constructor arguments into a maker that can be called repeatedly. The arguments are taken
// and captured by value, so the maker owns what it needs after the table's temporaries are gone.
template <class T, class... Args> std::function<KelvasterObjectPtr()> made(Args... args)
{
    // Inside the lambda the captured arguments are constant, so they are copied into each new
    // object and remain intact for the next call.
    return [=] { return std::make_shared<T>(args...); };
}

} // namespace

// Each row gets a stage of its own: build the control, add a step that reads it into "Out", start,
// apply the change, perform the read. Then the preview's "Out" and the Swift line generated for
// the same step are compared with the row. After the rows come two checks over the whole table:
// that it covers the form's kinds, and that one screen holding them together exports without
// faults.
TEST(ExportReadsAsPreview, EveryKindReadsTheStateItHoldsNotItsDesign)
{
    // Designed for 2 January while the row sets 6 May, so a reference that fell back to the design
    // would give a different date and fail.
    const auto dated = [] {
        return std::make_shared<KDatePicker>(u"When"_qs, u"When"_qs, QDateTime(QDate(2026, 1, 2), QTime(8, 0), QTimeZone::utc()));
    };
    // Small is index 0 and Large index 1. The rows set the lower-case text "large" and expect
    // "Large" and "1", so they also check that an option is matched regardless of case and read
    // back in its own spelling.
    const auto sized = [] {
        return std::make_shared<KPicker>(u"Size"_qs, QStringList{u"Small"_qs, u"Large"_qs}, u"Size"_qs);
    };
    const auto clock = [] { return std::make_shared<KTimer>(u"Clock"_qs, 1, KTimer::Face::elapsed, false); };
    // Returns a maker for the controls that show a table, all tied to People. A kind with no case
    // of its own falls to the default and becomes a 3D model, so a new bound kind needs a case
    // here; otherwise its row would test the wrong control.
    const auto bound = [](ObjectKind kind) -> std::function<KelvasterObjectPtr()> {
        return [kind]() -> KelvasterObjectPtr {
            const std::optional<QString> table = u"People"_qs;
            switch (kind) {
            case ObjectKind::listBox: {
                // Name and City become the columns of the list. The cell row reads City from row 1
                // and so expects "Oslo".
                auto list = std::make_shared<KListBox>(u"People"_qs, table);
                list->columnHeadings = {u"Name"_qs, u"City"_qs};
                return list;
            }
            case ObjectKind::calendar: return std::make_shared<KCalendar>(u"Agenda"_qs, table);
            case ObjectKind::chart: return std::make_shared<KChart>(u"Sales"_qs, table);
            case ObjectKind::photoGrid: return std::make_shared<KPhotoGrid>(u"Shots"_qs, table);
            case ObjectKind::canvas: return std::make_shared<KCanvas>(u"Board"_qs, table);
            case ObjectKind::gantt: return std::make_shared<KGantt>(u"Plan"_qs, table);
            case ObjectKind::camera: return std::make_shared<KCamera>(u"Lens"_qs, table);
            case ObjectKind::map: return std::make_shared<KMap>(u"Places"_qs, table);
            default: return std::make_shared<KModel>(u"Shape"_qs, table);
            }
        };
    };
    // The two quote characters of an empty Swift string literal, not an empty QString. A kind
    // without text must yield the line home.out = "", an assignment that clears the field rather
    // than no line at all.
    const QString none = u"\"\""_qs;
    // Some expected texts are worked out from the value set. The slider's 73 is a floating-point
    // number and reads "73.0". The timer's 5400 seconds divided by 3600 read "1.50" hours. The
    // map's 51.5 and -0.125 are written to five places. Rows with an empty change expect an empty
    // preview text, which a null QString equals.
    const QList<KindRow> rows{
        {"label", made<KLabel>(u"Title"_qs, u"Designed"_qs), setsText(u"Live"_qs), Property::text, u"Live"_qs,
         u"home.title"_qs, u"Text(model.home.title)"_qs},
        {"label value", made<KLabel>(u"Title"_qs, u"Designed"_qs), setsText(u"Live"_qs), Property::value,
         u"Live"_qs, u"home.title"_qs, u"Text(model.home.title)"_qs},
        {"text field", made<KTextField>(u"Name"_qs, QString(), u"Name"_qs, u"Designed"_qs), setsText(u"Live"_qs),
         Property::text, u"Live"_qs, u"home.name"_qs, u"text: Bindable(model).home.name"_qs},
        {"text area", made<KTextArea>(u"Notes"_qs), setsText(u"Live"_qs), Property::value, u"Live"_qs,
         u"home.notes"_qs, u"TextEditor(text: Bindable(model).home.notes)"_qs},
        {"switch", made<KSwitch>(u"Flag"_qs, u"Flag"_qs, false), setsValue([](ActionRule& r) { r.boolValue = true; }),
         Property::value, u"true"_qs, u"String(home.flag)"_qs, u"isOn: Bindable(model).home.flag"_qs},
        {"slider", made<KSlider>(u"Level"_qs, u"Level"_qs),
         setsValue([](ActionRule& r) { r.numberValue = 73; }), Property::value, u"73.0"_qs,
         u"String(home.level)"_qs, u"value: Bindable(model).home.level"_qs},
        {"picker text", sized, setsText(u"large"_qs), Property::text, u"Large"_qs, u"home.sizeText"_qs,
         u"selection: Bindable(model).home.size"_qs},
        {"picker value", sized, setsText(u"large"_qs), Property::value, u"Large"_qs, u"home.sizeText"_qs,
         u"selection: Bindable(model).home.size"_qs},
        {"picker index", sized, setsText(u"large"_qs), Property::selectedIndex, u"1"_qs, u"String(home.size)"_qs,
         u"selection: Bindable(model).home.size"_qs},
        {"date picker", dated, setsText(u"2026-05-06"_qs), Property::value, u"2026-05-06"_qs,
         u"home.when"_qs, u"selection: PickerText.binding(Bindable(model).home.when, mode: \"date\")"_qs},
        {"timer", clock,
         [](Stage& stage, const KelvasterObject& timer) { stage.runtime->setTimerElapsed({{timer.id, 5400.0}}); },
         Property::value, u"1.50"_qs, u"String(format: \"%.2f\", max(0, home.clockElapsed) / 3600)"_qs,
         u"Text(Clock.spoken(model.home.clockElapsed))"_qs},
        {"document link", made<KDocument>(u"Doc"_qs, KDocument::Source::web, QString(), u"https://example.com"_qs),
         [](Stage& stage, const KelvasterObject& doc) {
             // The new link has a path that the designed one lacks, so reading the design instead
             // of the current page would fail this row.
             stage.runtime->setDocumentLinks({{doc.id, u"https://example.com/b"_qs}});
         },
         Property::text, u"https://example.com/b"_qs, u"home.docLink"_qs, {}},
        {"document page", made<KDocument>(u"Doc"_qs, KDocument::Source::web, QString(), u"https://example.com"_qs),
         [](Stage& stage, const KelvasterObject& doc) { stage.runtime->setDocumentPages({{doc.id, 3}}); },
         Property::value, u"3"_qs, u"String(home.docPage)"_qs, {}},
        {"calendar", bound(ObjectKind::calendar),
         [](Stage& stage, const KelvasterObject& calendar) {
             // Noon in local time, as no zone is given. The expected text is the day alone,
             // 2026-05-06, so the hour must not show in what is read.
             stage.runtime->setCalendarDays({{calendar.id, QDateTime(QDate(2026, 5, 6), QTime(12, 0))}});
         },
         Property::value, u"2026-05-06"_qs, u"CalendarGrid.isoDay(home.agendaDay)"_qs, {}},
        {"map", bound(ObjectKind::map),
         [](Stage& stage, const KelvasterObject& map) { stage.runtime->setMapTaps({{map.id, MapCoordinate{51.5, -0.125}}}); },
         Property::text, u"51.50000, -0.12500"_qs, u"home.placesTap"_qs, {}},
        {"list box row", bound(ObjectKind::listBox),
         [](Stage& stage, const KelvasterObject& list) { stage.runtime->selectRow(list, 1); },
         Property::selectedRow, u"1"_qs, u"String(home.peopleSelection ?? -1)"_qs, {}},
        {"list box cell", bound(ObjectKind::listBox),
         [](Stage& stage, const KelvasterObject& list) { stage.runtime->selectRow(list, 1); }, Property::cell,
         u"Oslo"_qs,
         u"(home.peopleSelection.flatMap { (at: Int) -> String? in home.people.indices.contains(at) ? "
         u"home.people[at].city : nil } ?? \"\")"_qs,
         {}, u"City"_qs},
        // Kinds that show no text of their own read as empty, never as the step's own words.
        {"list box text", bound(ObjectKind::listBox), {}, Property::text, {}, none, {}},
        {"image view", made<KImageView>(u"Face"_qs, u"face.png"_qs), {}, Property::text, {}, none, {}},
        {"button", made<KButton>(u"Send"_qs, u"Send"_qs), {}, Property::text, {}, none, {}},
        {"divider", made<KDivider>(u"Line"_qs), {}, Property::value, {}, none, {}},
        {"spacer", made<KSpacer>(u"Gap"_qs), {}, Property::value, {}, none, {}},
        {"chart", bound(ObjectKind::chart), {}, Property::value, {}, none, {}},
        {"photo grid", bound(ObjectKind::photoGrid), {}, Property::value, {}, none, {}},
        {"canvas", bound(ObjectKind::canvas), {}, Property::text, {}, none, {}},
        {"gantt", bound(ObjectKind::gantt), {}, Property::text, {}, none, {}},
        {"camera", bound(ObjectKind::camera), {}, Property::text, {}, none, {}},
        {"3D model", bound(ObjectKind::model), {}, Property::value, {}, none, {}},
        {"settings list", made<KSettingsList>(u"Prefs"_qs), {}, Property::text, {}, none, {}},
        {"area grid", made<KAreaGrid>(u"Areas"_qs), {}, Property::text, {}, none, {}},
        {"switch index", made<KSwitch>(u"Flag"_qs, u"Flag"_qs, false), {}, Property::selectedIndex, {}, none, {}},
    };
    // Collects the kinds that the rows really built, taken from the objects and not from the
    // labels, for the coverage check after the loop.
    QSet<ObjectKind> kinds;
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const KelvasterObjectPtr control = row.make();
        kinds.insert(control->kind());
        // A new stage for each row keeps selections, timers and texts of one row out of the next.
        Stage stage({control});
        // Added before the start and performed last. A change made by a step is appended behind it
        // in the handler, yet runs before it, because perform picks single steps.
        const ActionRulePtr read = readInto(stage, *control, row.property, row.column);
        // The state a change writes belongs to the running preview, so the start has to come
        // first.
        finish(stage.runtime->start(stage.project, stage.home->id));
        if (row.change) row.change(stage, *control);
        stage.perform(read);
        EXPECT_EQ(stage.runtime->textValue(*stage.out), row.previewReads) << "the preview";

        // Built after the change's step has joined the project, so the generator looks at a
        // project that already contains the step writing the control.
        const SwiftGenerator analysis(*stage.project);
        // The whole list is compared, so the step must produce exactly one line. For the label row
        // that is home.out = home.title; an extra guard or a second statement would fail too.
        EXPECT_EQ(swiftgen::stepCode(analysis, *read, *stage.home, {}).lines,
                  QStringList{u"home.out = "_qs + row.swiftReads})
            << "the exported app";
        if (!row.swiftShows.isEmpty()) {
            // Joined into one text because swiftShows is a fragment of a line, and searching the
            // list itself would match whole lines only.
            const QString view = swiftgen::controlView(analysis, *control, *stage.home).join(u'\n');
            EXPECT_TRUE(view.contains(row.swiftShows)) << view.toStdString();
            // A quoted "Designed" in the view would mean the design was written in as a constant,
            // which a later Set Text could not change. The label and text field rows carry that
            // word as their design.
            EXPECT_FALSE(view.contains(u"\"Designed\""_qs)) << view.toStdString();
        }

        // Copy Value picks any control for its source and puts into "Out" what a reference to the
        // control's text reads (a document's value is its page, which it does not copy); what was in
        // "Out" before is replaced, on both sides, even by an empty text.
        if (row.property == Property::text || (row.property == Property::value && control->kind() != ObjectKind::document)) {
            SCOPED_TRACE("Copy Value");
            const ActionRulePtr copy = stage.add(ActionVerb::copyValue, [&](ActionRule& r) {
                r.targetObjectID = stage.out->id;
                r.sourceObjectID = control->id;
            });
            // Seeding the field makes an empty expectation meaningful: for a divider, "before" has
            // to become empty, so a copy that did nothing would be noticed.
            stage.runtime->setTextValue(u"before"_qs, *stage.out);
            stage.perform(copy);
            EXPECT_EQ(stage.runtime->textValue(*stage.out), row.previewReads) << "the preview";
            // A second generator is made because the copy step was added after analysis had been
            // built. The expected line is the same one the reference gave.
            EXPECT_EQ(swiftgen::stepCode(SwiftGenerator(*stage.project), *copy, *stage.home, {}).lines,
                      QStringList{u"home.out = "_qs + row.swiftReads})
                << "the exported app";
        }
    }
    // Every kind a screen's form holds has a row: a kind added to the form fails here until it has one.
    for (const ObjectKind kind : allCases<ObjectKind>())
        EXPECT_EQ(kinds.contains(kind), isFormControl(kind)) << rawText(kind).toStdString();

    // One screen holding a control of every kind, each read into "Out" by a step: the export compiles.
    QList<KelvasterObjectPtr> controls;
    // Keeps the first row of each kind. Several rows build the same kind under the same name, such
    // as the two labels called Title, and one screen should not hold both.
    QSet<ObjectKind> placed;
    for (const KindRow& row : rows) {
        // Calls the makers again, so these controls have new ids and carry nothing over from the
        // stages above.
        const KelvasterObjectPtr control = row.make();
        if (!placed.contains(control->kind())) {
            placed.insert(control->kind());
            controls.append(control);
        }
    }
    Stage all(controls);
    // The columns the Gantt chart and the canvas draw from, and an area for the hub to show.
    auto sales = AppArea::fresh(u"Sales"_qs, {});
    AreaTab tab = AreaTab::fresh();
    // The area's one tab shows Home itself, the screen that also holds the area grid, so no
    // further screen is needed for the hub to have something to open.
    tab.screenID = all.home->id;
    sales->tabs = {tab};
    all.project->areas = {sales};
    for (const QString& name : {u"Title"_qs, u"Start"_qs, u"End"_qs, u"Kind"_qs, u"X"_qs, u"Y"_qs}) {
        DatabaseColumn column;
        column.name = name;
        // People is the only table, hence first. Together with Name, City and Photo it now has
        // nine columns.
        all.project->schema.tables.first().columns.append(column);
    }
    // Here each control is read as text, whatever property its row used, so one handler gathers a
    // read of every kind and its Swift has to hold together as a whole.
    for (const auto& control : controls) readInto(all, *control, Property::text);
    QTemporaryDir dir;
    // Writes the project into a temporary folder that is deleted when dir goes out of scope, so
    // both fault checks must run before the test ends.
    const auto exported = ProjectExporter::exportProject(*all.project, dir.path(), std::nullopt);
    // An assertion and not an expectation, because the next lines take the folder from the result
    // and a failed export has none.
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    EXPECT_EQ(exportFaults(exported->folderURL), QStringList());
    EXPECT_EQ(exportedModelFaults(all.project, exported->folderURL), QStringList());
}

// Selects row 1, fills the form from it and then reads the label into "Out". The controls differ
// in how they relate to the columns: the heading takes the name, the switch captioned City takes
// the city, the image takes the photo, and the All day switch matches nothing and must keep its
// value. The same outcome is then checked line by line in the Swift.
TEST(ExportReadsAsPreview, AFilledFormShowsTheRowInItsLabelAndKeepsAControlThatNamesNoColumn)
{
    auto list = std::make_shared<KListBox>(u"People"_qs, u"People"_qs);
    list->columnHeadings = {u"Name"_qs, u"City"_qs};
    // People has no Title column at this point, so the heading cannot be matched by its own name;
    // the test expects it to show the row's Name all the same.
    auto title = std::make_shared<KLabel>(u"Title"_qs, u"Designed"_qs, KLabel::Style::heading);
    auto allDay = std::make_shared<KSwitch>(u"SwitchAllDay"_qs, u"All day"_qs, false);
    // Named Town but captioned City, so the match with the City column comes from the caption.
    auto town = std::make_shared<KSwitch>(u"Town"_qs, u"City"_qs, false);
    auto face = std::make_shared<KImageView>(u"FacePhoto"_qs, u"person.fill"_qs);
    Stage stage({list, title, allDay, town, face});
    // The target is the list and not a form field: the step takes the row picked in that list.
    const ActionRulePtr fill = stage.add(ActionVerb::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = list->id; });
    const ActionRulePtr read = readInto(stage, *title, Property::text);
    finish(stage.runtime->start(stage.project, stage.home->id));
    // Selection has to follow the start and precede the fill. Index 1 is Bo, Oslo, bo.png.
    stage.runtime->selectRow(*list, 1);
    stage.perform(fill);
    stage.perform(read);
    EXPECT_EQ(stage.runtime->labelText(*title), u"Bo"_qs);
    // The fill puts the row's name into "Out" as well, and the read then writes the label's text
    // there. Both give "Bo", so this line checks the state after the two steps together.
    EXPECT_EQ(stage.runtime->textValue(*stage.out), u"Bo"_qs);
    EXPECT_FALSE(stage.runtime->boolValue(*allDay)) << "no column is called All day";
    EXPECT_FALSE(stage.runtime->boolValue(*town)) << "Oslo is no word for on";
    EXPECT_EQ(stage.runtime->imageName(*face), u"bo.png"_qs);

    const SwiftGenerator analysis(*stage.project);
    // The words the exported app takes for on. The city is trimmed and lower-cased before the
    // lookup, so Oslo becomes "oslo", is not found, and the switch goes off.
    const QString truthy = u"[\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"]"_qs;
    // The generated step is guarded twice: without a selection nothing is filled, and an index
    // beyond the current rows is ignored instead of reading outside the array.
    EXPECT_EQ(swiftgen::stepCode(analysis, *fill, *stage.home, {}).lines,
              (QStringList{u"if let picked = home.peopleSelection, home.people.indices.contains(picked) {"_qs,
                           u"    fillHome(from: home.people[picked])"_qs, u"}"_qs}));
    const QStringList filling = swiftgen::formFillers(analysis, *stage.home);
    // Skips the first two lines and compares the next six: the function's opening, four
    // assignments and the record being edited. Since the six must follow one another exactly, an
    // assignment for the All day switch between them would fail the test; that is how its absence
    // is checked.
    EXPECT_EQ(filling.mid(2, 6),
              (QStringList{u"    func fillHome(from row: People) {"_qs, u"        home.out = row.name"_qs,
                           u"        home.facePhotoPhoto = row.photo"_qs,
                           u"        home.town = "_qs + truthy + u".contains(row.city.trimmingCharacters(in: .whitespaces).lowercased())"_qs,
                           u"        home.title = row.name"_qs, u"        home.editingRecord = row"_qs}))
        << filling.join(u'\n').toStdString();
    EXPECT_EQ(swiftgen::stepCode(analysis, *read, *stage.home, {}).lines, QStringList{u"home.out = home.title"_qs});
    // The designed text survives as the starting value of the state, while the view reads the
    // state. This is what lets the fill replace it.
    EXPECT_TRUE(swiftgen::screenState(analysis, *stage.home).contains(u"    var title = \"Designed\""_qs));
    // value(0) gives an empty string when the view has no lines, so a missing view shows up as a
    // failed check and not as an access out of range.
    EXPECT_TRUE(swiftgen::controlView(analysis, *title, *stage.home).value(0).startsWith(u"Text(model.home.title)."_qs));
    // The search is over a list of lines, so the whole line has to match. The state's name is the
    // control's name with Photo added, the same one the filler assigns.
    EXPECT_TRUE(swiftgen::controlView(analysis, *face, *stage.home)
                    .contains(u"if let picked = kelvasterPickedImage(model.home.facePhotoPhoto) {"_qs));
}

// The played settings screen draws a toggle setting on for exactly the texts the exported app's
// Settings.isOn takes as on (Swift trims its .whitespaces, the tab and every space separator, then
// lower-cases the text).
TEST(ExportReadsAsPreview, ASettingsToggleIsOnForTheTextsTheExportTakes)
{
    // No control is under test here; the stage merely supplies a project to hang the preference
    // on.
    Stage stage({});
    AppPreference sync;
    sync.name = u"Sync"_qs;
    sync.kind = AppPreference::Kind::toggle;
    stage.project->preferences = {sync};
    const SwiftGenerator analysis(*stage.project);
    // The generated settings source is taken apart so that the word list comes from the export
    // itself. A copy kept in this test could drift away from what the app really uses.
    const QStringList lines = swiftgen::settingsFile(analysis).split(u'\n');
    // Matches the entire line, its indentation included, and gives -1 when there is none. The
    // assertion after it stops the test there, since the next line is located by adding one.
    const qsizetype opening = lines.indexOf(u"    static func isOn(_ raw: String) -> Bool {"_qs);
    ASSERT_GE(opening, 0);
    // Pins down the entire expression, not just the list: trim first, then lower-case, then look
    // up. The group captures what stands between the square brackets.
    static const QRegularExpression shape(
        uR"(^ *\[(.*)\]\.contains\(raw\.trimmingCharacters\(in: \.whitespaces\)\.lowercased\(\)\)$)"_qs);
    const auto match = shape.match(lines.value(opening + 1));
    ASSERT_TRUE(match.hasMatch()) << lines.value(opening + 1).toStdString();
    // Relies on the words holding no comma followed by a space. Each piece still has its quotes,
    // which the loop below removes: "yes" with quotes is five characters, and the three from
    // position 1 are left.
    QStringList words = match.captured(1).split(u", "_qs);
    for (QString& word : words) word = word.mid(1, word.size() - 2);

    // Blanks at the ends are dropped while those inside count, so " On" with a tab is on but "yes
    // please" is off. The no-break space and the em space stand for separators beyond the plain
    // blank. An empty text is off.
    const struct
    {
        QString text;
        bool on;
    } cases[] = {
        {u"yes"_qs, true},         {u" On\t"_qs, true}, {u"\u00a0Y\u00a0"_qs, true}, {u"✓"_qs, true},
        {u"WAHR"_qs, true},        {u"no"_qs, false},   {u""_qs, false},             {u"yes please"_qs, false},
        {u"\u2003x\u2003"_qs, true}, {u"0"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Two separate answers are held against the same expected value: the preview renderer's
        // here, and below the one worked out from the generated word list.
        EXPECT_EQ(SettingsListRenderer::isOn(c.text), c.on);
        QString trimmed = c.text;
        // Repeats Swift's trimming by hand because QString::trimmed would remove line breaks too,
        // which .whitespaces does not. Both loops check for emptiness first, so a text made of
        // blanks ends as an empty one.
        const auto blank = [](QChar ch) { return ch == u'\t' || ch.category() == QChar::Separator_Space; };
        while (!trimmed.isEmpty() && blank(trimmed.front())) trimmed.remove(0, 1);
        while (!trimmed.isEmpty() && blank(trimmed.back())) trimmed.chop(1);
        EXPECT_EQ(words.contains(trimmed.toLower()), c.on);
    }
}

namespace {

// An app with a hub of two areas: Sales shows Quotes and Orders, Stock shows Shelves; Quotes opens a
// quote's Detail from a button.
KelvasterProjectPtr areasApp()
{
    // Built in code so that the test has an app whose areas and moves are known exactly. Only
    // Quotes has a button to follow, so of the two areas just Sales can yield a move to another
    // screen.
    auto project = KelvasterProject::make(u"Hubbub"_qs, u"com.example.hubbub"_qs);
    // Lets the lines below find a screen by its name. A name missing from the list would give a
    // null pointer, which those lines dereference, so the names must agree.
    QHash<QString, KScreenPtr> screens;
    for (const QString& name : {u"Hub"_qs, u"Quotes"_qs, u"Orders"_qs, u"Shelves"_qs, u"Detail"_qs}) {
        screens.insert(name, KScreen::make(name, name));
        project->screens.append(screens.value(name));
    }
    project->startScreenID = screens.value(u"Hub"_qs)->id;
    screens.value(u"Hub"_qs)->scrollForm->append(std::make_shared<KAreaGrid>(u"Areas"_qs));
    auto open = std::make_shared<KButton>(u"Open"_qs, u"Open"_qs);
    auto opening = ActionRule::make(ActionVerb::openScreen);
    opening->targetObjectID = screens.value(u"Detail"_qs)->id;
    open->handlers.append(EventHandler::make(ActionTrigger::tapped, {opening}));
    screens.value(u"Quotes"_qs)->scrollForm->append(open);
    const auto tab = [&](const QString& name) {
        // Each tab gets an id of its own and refers to its screen by id, so the screens have to
        // exist before this is called.
        return AreaTab{QUuid::createUuid(), name, u"square"_qs, screens.value(name)->id};
    };
    // The first tab is the one an area opens on: Quotes for Sales, Shelves for Stock.
    project->areas = {std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"star"_qs, u"3D8BFF"_qs,
                                                QList<AreaTab>{tab(u"Quotes"_qs), tab(u"Orders"_qs)}, QString()),
                      std::make_shared<AppArea>(QUuid::createUuid(), u"Stock"_qs, QString(), u"shippingbox"_qs,
                                                u"E11D48"_qs, QList<AreaTab>{tab(u"Shelves"_qs)}, QString())};
    return project;
}

// An app whose three screens share a tab bar; Home opens a Detail that is no tab.
KelvasterProjectPtr tabsApp()
{
    auto project = KelvasterProject::make(u"Tabby"_qs, u"com.example.tabby"_qs);
    QList<KScreenPtr> tabs;
    for (const QString& name : {u"Home"_qs, u"Inbox"_qs, u"Settings"_qs}) tabs.append(KScreen::make(name, name));
    const auto detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    // Detail is appended to the project's list after the copy, so it does not enter tabs and the
    // loop below gives it neither a bar nor an item.
    project->screens = tabs;
    project->screens.append(detail);
    project->startScreenID = tabs.first()->id;
    // Each screen owns a separate bar with its own items, but the bars list the same screens in
    // the same order. Index 1 therefore means Inbox on every bar, which the test needs when it
    // selects a tab on whichever screen is showing.
    for (qsizetype owner = 0; owner < tabs.size(); ++owner) {
        QList<std::shared_ptr<KTabItem>> items;
        for (const auto& shown : tabs) {
            // The bar's number is added to the name, giving Home0, Inbox0 and so on up to
            // Settings2, so the nine items have nine different names while their captions repeat.
            auto item = std::make_shared<KTabItem>(shown->name + QString::number(owner), shown->name);
            item->linkedScreenID = shown->id;
            items.append(item);
        }
        tabs.at(owner)->showTabBar = true;
        tabs.at(owner)->tabBar = std::make_shared<KTabBar>(u"Bar"_qs + QString::number(owner), 0, items);
    }
    auto open = std::make_shared<KButton>(u"Open"_qs, u"Open"_qs);
    auto opening = ActionRule::make(ActionVerb::openScreen);
    opening->targetObjectID = detail->id;
    open->handlers.append(EventHandler::make(ActionTrigger::tapped, {opening}));
    tabs.first()->scrollForm->append(open);
    return project;
}

// The name serves as trace label and also picks out the contacts demo for a check of its own near
// the end of the loop, so renaming it there would silently skip that check.
struct Played
{
    const char* name;
    KelvasterProjectPtr project;
};

// Gives a runtime that has already started, unlike the one in Stage. Each call makes new services,
// so preferences and navigation do not pass from one playing to the next.
std::shared_ptr<PreviewRuntime> playing(const KelvasterProjectPtr& project)
{
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    services.clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc()));
    auto runtime = PreviewRuntime::make(std::move(services));
    // The fallback to the first screen is evaluated even when a start screen is set, because
    // value_or takes a finished argument. The project must therefore have at least one screen.
    finish(runtime->start(project, project->startScreenID.value_or(project->screens.first()->id)));
    return runtime;
}

// Removes the indentation so that a generated line can be compared whole wherever it is nested.
// Blank lines stay in the list, which keeps the order and distance of the lines.
QStringList trimmed(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) lines.append(line.trimmed());
    return lines;
}

// Paths are compared exactly, and an unknown one gives an empty string.
QString fileOf(const QList<GeneratedFile>& files, const QString& path)
{
    for (const auto& file : files)
        if (file.path == path) return file.contents;
    return {};
}

// The first Open Screen step among the handlers of the screen's objects.
ActionRulePtr firstOpening(const KScreen& screen, KelvasterObjectPtr& owner)
{
    // The search goes by object, then handler, then step, with flattenSteps supplying the steps. A
    // step with a condition is passed over, since it might not run and the expected move would not
    // happen. The owner is written only on success; with a null result it keeps what it had.
    for (const auto& object : screen.allObjects())
        for (const auto& handler : object->handlers)
            for (const auto& step : flattenSteps(handler->steps))
                if (step->verb == ActionVerb::openScreen && !step->condition) {
                    owner = object;
                    return step;
                }
    return nullptr;
}

} // namespace

// The three samples, an app with areas and one with a tab bar, each played in the preview beside its
// export: the tabs, the areas and the screens opened inside them, Update and Delete Record and the
// lists of their table, the steps that start a task, and every module call.
TEST(ExportReadsAsPreview, TheSamplesAndAppsWithAreasAndTabsPlayAsTheirExports)
{
    QTemporaryDir samples;
    // The trading example is opened or built in a folder, so it needs a temporary one that
    // outlives its use here. The other apps are built in memory. A failure ends the test at once,
    // because the list below dereferences the result.
    auto vidozo = VidozoExample::openOrBuildIn(samples.filePath(u"Samples"_qs), true, {}, {});
    ASSERT_TRUE(vidozo) << vidozo.error().toStdString();
    const QList<Played> apps{{"contacts demo", SampleProject::build(QDate(2026, 3, 4))},
                             {"address book", AddressBookExample::build(QDate(2026, 3, 4))},
                             {"trading example", *vidozo},
                             {"areas", areasApp()},
                             {"tabs", tabsApp()}};
    // Most checks below sit behind conditions and would pass unseen if nothing met them. These
    // four counts, compared after the last app, make sure that each group of checks really ran.
    qsizetype areaMoves = 0;
    qsizetype tabMoves = 0;
    qsizetype records = 0;
    qsizetype calls = 0;
    for (const Played& played : apps) {
        SCOPED_TRACE(played.name);
        const KelvasterProjectPtr& project = played.project;
        const SwiftGenerator analysis(*project);
        const QList<GeneratedFile> files = swiftgen::files(analysis);
        const QString appPath = analysis.appTypeName + u".swift"_qs;
        // The app and model sources are kept as trimmed lines, so the checks below ask for
        // complete lines and not for fragments.
        const QStringList app = trimmed(fileOf(files, appPath));
        const QStringList model = trimmed(fileOf(files, u"AppModel.swift"_qs));
        ASSERT_FALSE(app.isEmpty());

        // Each tab comes up alone on a stack of its own.
        if (const KScreenPtr holder = swiftgen::tabHolder(*project)) {
            // One runtime is kept for all tabs of the app, so each selection starts from the tab
            // before it, and a screen left behind on the stack would show.
            const auto runtime = playing(project);
            for (qsizetype i = 0; i < holder->tabBar->items.size(); ++i) {
                const KScreenPtr linked = project->screen(holder->tabBar->items.at(i)->linkedScreenID);
                // A tab without a screen of its own has nothing to compare and does not count as a
                // move.
                if (!linked) continue;
                const auto shown = project->screen(runtime->currentScreenID());
                // The selection is made on the bar of the screen now showing, as a tap would be. A
                // screen with no bar, or no current screen, falls back to the holder's.
                finish(runtime->selectTab(i, shown && shown->tabBar ? shown->tabBar : holder->tabBar,
                                          shown ? shown : holder, project));
                // Exactly one entry: moving from Home to Inbox must leave Inbox alone, not Home
                // with Inbox on top.
                EXPECT_EQ(runtime->navigationStack(), QList<QUuid>{linked->id}) << "the preview";
                const QString route = analysis.route(*linked);
                EXPECT_TRUE(app.contains(u"NavigationStack(path: model.stack(of: ."_qs + route + u")) {"_qs)) << route.toStdString();
                EXPECT_TRUE(app.contains(u".tag(Route."_qs + route + u')')) << route.toStdString();
                ++tabMoves;
            }
            // In the Swift a tab that is not selected gets an empty path, so pushed screens appear
            // on the selected tab alone. With areas the stored property is hubPath, since path is
            // then computed.
            EXPECT_TRUE(model.contains(u"Binding(get: { self.selectedTab == tab ? self."_qs +
                                       (analysis.usesAreas ? u"hubPath"_qs : u"path"_qs) + u" : [] },"_qs));
        }

        // Each area opens on its first tab alone; a screen opened there is pushed on the area's tab;
        // leaving shows the hub.
        if (analysis.usesAreas) {
            // This getter is why a generated step can say path in either place: outside an area it
            // means the hub's path, inside one the area's.
            EXPECT_TRUE(model.contains(u"get { currentArea == nil ? hubPath : areaPath }"_qs));
            for (const auto& area : project->areas) {
                const KScreenPtr first = project->screen(area->firstScreenID());
                if (!first) continue;
                SCOPED_TRACE(area->name.toStdString());
                // A new runtime for every area, so each is entered from the hub and not from the
                // area before it.
                const auto runtime = playing(project);
                // Read before entering, while the start screen is on top. It is compared again
                // after leaving.
                const QUuid hub = runtime->navigationStack().last();
                finish(runtime->enterArea(area, project));
                // The hub is no longer on the stack: an area replaces it and does not stand on top
                // of it.
                EXPECT_EQ(runtime->navigationStack(), QList<QUuid>{first->id});
                // Each tab's screen stands on the tab's own stack.
                EXPECT_TRUE(app.contains(u"NavigationStack(path: model.areaStack(of: tab)) {"_qs));
                const QString tabStack = u"areaTabStack(Route."_qs + analysis.route(*first) + u", caption: "_qs;
                // The caption in the middle of the call differs from tab to tab, so the line is
                // found by its beginning and then checked at its end. The assertion guards the
                // dereference of the found line.
                const auto call = std::ranges::find_if(app, [&](const QString& line) { return line.startsWith(tabStack); });
                ASSERT_NE(call, app.end()) << tabStack.toStdString();
                EXPECT_TRUE(call->endsWith(u", model: model, screen: "_qs + analysis.screenBaseOf(*first) + u"Screen())"_qs))
                    << call->toStdString();
                KelvasterObjectPtr owner;
                // An area whose first screen has no unconditional Open Screen step still checks
                // entering and leaving, but adds nothing to areaMoves. In the areas app that holds
                // for Stock.
                if (const ActionRulePtr opening = firstOpening(*first, owner)) {
                    const KScreenPtr target = project->screen(opening->targetObjectID);
                    ASSERT_TRUE(finish(runtime->runSteps({opening}, owner, first, project, std::nullopt, {}, 0)));
                    // The step is run in any case, but the stack can be compared only when its
                    // target is a screen of this project.
                    if (target) {
                        // For Sales this is Quotes with Detail above it. The area must still be
                        // the current one, so opening a screen does not leave it.
                        EXPECT_EQ(runtime->navigationStack(), (QList<QUuid>{first->id, target->id}));
                        EXPECT_EQ(runtime->currentAreaID(), area->id);
                        EXPECT_EQ(swiftgen::stepLines(analysis, *opening, *first, {}).lines,
                                  QStringList{u"path.append(."_qs + analysis.route(*target) + u')'});
                        ++areaMoves;
                    }
                }
                finish(runtime->leaveArea(project));
                // Leaving drops both the tab's screen and whatever was opened above it in one go.
                EXPECT_EQ(runtime->navigationStack(), QList<QUuid>{hub});
            }
        }

        // Every step of the app: Update and Delete Record show the table again in each of its lists;
        // a step that starts a task reads no form field inside it; a module call passes texts.
        QSet<QString> formFields;
        // Collects the Swift paths of the fields a person fills in, across all screens, since a
        // step may refer to a field on another one. A field without a path has no state to look
        // for and is skipped.
        for (const auto& screen : project->screens)
            for (const auto& field : screen->scrollForm->fields)
                if (isTextEntry(field->kind()) || field->kind() == ObjectKind::picker ||
                    field->kind() == ObjectKind::datePicker)
                    if (const auto path = analysis.controlPath(field->id)) formFields.insert(*path);
        // The steps of every handler on its screen, and of every module on the screen it plays on.
        QList<std::tuple<KScreenPtr, QList<ActionRulePtr>, QStringList>> lists;
        // Each entry joins a screen, its steps and the names of the inputs those steps may use. A
        // handler has no inputs; a module passes its parameter names, so that a reference to one
        // is generated as an input.
        walkScreenHandlers(project->screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&,
                                                 const EventHandlerPtr& handler) {
            lists.append({screen, handler->steps, QStringList()});
        });
        for (const auto& module : project->modules) {
            QStringList inputs;
            for (const auto& parameter : module->parameters) inputs.append(parameter->name);
            // A module without a screen to play on is left out, as its steps cannot be generated
            // without one.
            if (const KScreenPtr screen = analysis.moduleScreen(*module)) lists.append({screen, module->steps, inputs});
        }
        qsizetype awaited = 0;
        for (const auto& [screen, steps, inputs] : lists) {
            // Flattening brings steps nested in others into the same checks.
            for (const auto& step : flattenSteps(steps)) {
                const QStringList lines =
                    trimmed(swiftgen::stepLines(analysis, *step, *screen, inputs).lines.join(u'\n'));
                if ((step->verb == ActionVerb::updateRecord || step->verb == ActionVerb::deleteRecord) &&
                    project->schema.table(step->targetTable) && !lines.isEmpty()) {
                    // Walks the lists of every screen, not just the one the step stands on,
                    // because a changed table can be shown elsewhere and a selection kept there
                    // could point to a different or missing row.
                    for (const auto& other : project->screens)
                        for (const auto& field : other->scrollForm->fields) {
                            // Other tables' lists are unaffected, and the list named as the step's
                            // own target is not judged here.
                            if (field->kind() != ObjectKind::listBox || boundTable(*field) != step->targetTable ||
                                field->id == step->targetObjectID)
                                continue;
                            EXPECT_TRUE(lines.contains(*analysis.controlPath(field->id) + u"Selection = nil"_qs))
                                << field->name.toStdString() << "\n" << lines.join(u'\n').toStdString();
                        }
                    // Counts steps, not lists, so an app with many lists of one table does not
                    // raise the number by itself.
                    ++records;
                }
                // From the first line that opens a task to the last line counts as inside the
                // task. When there is none, this is the end and the loop over the fields has
                // nothing to visit.
                const auto task = std::ranges::find_if(lines, [](const QString& l) { return l.startsWith(u"Task {"_qs); });
                // The calendar is awaited where the step stands, never left to a task of its own.
                if (step->verb == ActionVerb::addToCalendar && task == lines.end() &&
                    std::ranges::any_of(lines, [](const QString& line) {
                        return line.contains(
                            u"await CalendarBridge.addEvent(title: title, location: place, start: start, end: end)"_qs);
                    }))
                    ++awaited;
                for (auto line = task; line != lines.end(); ++line)
                    for (const QString& field : formFields) {
                        // Only written there, never read.
                        const qsizetype at = line->indexOf(field);
                        // A line that does not mention the field is fine. On one that does, the
                        // text right behind the first mention decides.
                        if (at < 0) continue;
                        const QString rest = line->mid(at + field.size());
                        // An assignment follows the path with " = ". A letter or digit means the
                        // path is merely the beginning of a longer name, as home.name is of
                        // home.names. Anything else, such as a closing bracket or a comma, is a
                        // read and fails.
                        EXPECT_TRUE(rest.startsWith(u" = "_qs) || rest.startsWith(u"Invalid"_qs) ||
                                    (rest.size() > 0 && (rest.at(0).isLetterOrNumber())))
                            << line->toStdString();
                    }
                if (step->verb == ActionVerb::callModule && !lines.isEmpty()) {
                    // The arguments are texts, none turned into a number or a truth value.
                    const QString call = lines.join(u' ');
                    // These two fragments are the shapes a conversion would take: a comparison
                    // with "true" for a truth value, and a fallback to 0 for a number.
                    EXPECT_FALSE(call.contains(u"== \"true\""_qs) || call.contains(u") ?? 0"_qs)) << call.toStdString();
                    ++calls;
                }
            }
        }
        // The comparison goes through string_view so that the characters are compared and not the
        // two pointers.
        if (std::string_view(played.name) == "contacts demo") {
            EXPECT_GT(awaited, 0) << "Save appointment waits for the calendar";
        }
        // Parameter types are checked in the generated declarations, the counterpart of the calls
        // checked above.
        const QString modules = fileOf(files, u"Modules.swift"_qs);
        EXPECT_FALSE(modules.contains(u": Double"_qs) || modules.contains(u": Bool"_qs)) << "every input is a text";
    }
    // The two apps built in this file cannot reach these numbers alone. The areas app gives at
    // most one move and the tabs app three, and neither has a record step or a module call, so the
    // samples must contribute to each count.
    EXPECT_GT(areaMoves, 2);
    EXPECT_GT(tabMoves, 5);
    EXPECT_GT(records, 2);
    EXPECT_GT(calls, 2);
}
