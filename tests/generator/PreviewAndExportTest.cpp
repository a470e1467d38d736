// What a step reads and writes in the preview, side by side with what its exported Swift reads and
// writes: one row per verb that reads a value (a control's text, a variable, a row's cell, a module's
// input) or writes a record. The preview's own performer plays the step on a small project; the
// Swift of the same step must read the control's state, the record's column or the variable the
// preview read, never the text the control was designed with.

#include "GeneratorSupport.h"
#include "WholeDesignSupport.h"

#include "generator/SwiftEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/authoring/PreferenceProperties.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/rich/CanvasShape.h"
#include "core/models/rich/GanttTask.h"
#include "platform/Clock.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/Eventually.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::finish;

namespace {

// A shop with one table of customers. Home holds the first label (filled from the tapped row), a
// field captioned City designed as "Bonn" and typed "Kiel", a label the steps write and the list of
// customers; Tools holds a field designed as "1" and typed "7", a slider and a switch that is off.
struct Shop
{
    KScreenPtr home = screen(u"Home"_qs);
    KScreenPtr tools = screen(u"Tools"_qs);
    std::shared_ptr<KLabel> heading = place<KLabel>(home, u"Heading"_qs, u"Number"_qs);
    std::shared_ptr<KTextField> typed = place<KTextField>(home, u"Typed"_qs, QString(), u"City"_qs, u"Bonn"_qs);
    std::shared_ptr<KLabel> shown = place<KLabel>(home, u"Shown"_qs, u"Nothing"_qs);
    std::shared_ptr<KListBox> people = place<KListBox>(home, u"People"_qs, u"Customers"_qs);
    std::shared_ptr<KButton> go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    std::shared_ptr<KTextField> count = place<KTextField>(tools, u"Count"_qs, QString(), QString(), u"1"_qs);
    std::shared_ptr<KSlider> level = place<KSlider>(tools, u"Level"_qs);
    std::shared_ptr<KSwitch> lit = place<KSwitch>(tools, u"Lit"_qs, QString(), false);
    KelvaModulePtr greet = KelvaModule::make(u"Greet"_qs);
    KelvasterProjectPtr app = project(u"Shop"_qs, {home, tools});
    std::shared_ptr<PreviewRuntime> runtime;

    Shop()
    {
        DatabaseTable customers = table(u"Customers"_qs, {u"Name"_qs, u"City"_qs, u"Lat"_qs});
        customers.sampleRows = {{u"Ann"_qs, u"Bonn"_qs, u"50.7"_qs},
                                {u"Bob"_qs, u"Kiel"_qs, u"54.3"_qs},
                                {u"Cy"_qs, u"Ulm"_qs, u"48.4"_qs}};
        app->schema.tables = {customers};
        people->columnHeadings = {u"Name"_qs, u"City"_qs, u"Lat"_qs};
        ProjectVariable note;
        note.name = u"Note"_qs;
        app->variables = {note};
        AppPreference city;
        city.name = u"HomeTown"_qs;
        city.kind = AppPreference::Kind::text;
        app->preferences = {city};
        greet->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
        greet->steps = {step(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = shown->id;
            r.valueRef = ValueRef{.parameterName = u"Who"_qs};
        })};
        app->modules = {greet};
        // A tapped customer fills Home: its first label shows the row's name.
        handle(*people, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
                   r.targetObjectID = people->id;
                   r.sourceObjectID = home->id;
               })});
    }

    // Plays the steps as the preview runs a handler, on Home.
    bool play(QList<ActionRulePtr> steps)
    {
        return finish(runtime->runSteps(std::move(steps), go, home, app, std::nullopt, {}, 0));
    }

    // The step put on the Go button, the play started with Kiel and 7 typed, and the step played.
    QStringList exported(const ActionRulePtr& step)
    {
        handle(*go, ActionTrigger::tapped, {step});
        const SwiftGenerator analysis(*app);
        return swiftgen::stepLines(analysis, *step, *home, {}).lines;
    }
    void start()
    {
        PreviewRuntime::Services services;
        services.performer = PreviewStepPerformer::make();
        services.defaults = std::make_shared<MemoryPreviewDefaults>();
        services.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone::utc()));
        runtime = PreviewRuntime::make(std::move(services));
        finish(runtime->start(app, home->id));
        runtime->setTextValue(u"Kiel"_qs, *typed);
        runtime->setTextValue(u"7"_qs, *count);
    }

    ValueRef textOf(const KelvasterObject& object) const
    {
        return ValueRef{.objectID = object.id, .property = ValueRef::Property::text};
    }
    QString rowsOf(const QString& table) const
    {
        QStringList rows;
        for (const Record& row : runtime->database().value(table))
            rows.append(QStringList(row.values()).join(u'/'));
        return rows.join(u", "_qs);
    }
    QString listed(const KListBox& list) const
    {
        QStringList rows;
        for (const QStringList& row : runtime->rows(list))
            rows.append(row.join(u'/'));
        return rows.join(u", "_qs);
    }
};

struct Row
{
    const char* verb;
    // Fills the step in; may also prepare the play (select a row, fill the form) before it runs.
    std::function<ActionRulePtr(Shop&)> made;
    std::function<void(Shop&)> before;
    // What the preview read or wrote, as it shows afterwards.
    std::function<QString(Shop&)> previewShows;
    QString preview;
    // What the exported step reads or writes: lines it holds, each exactly (indentation aside).
    QStringList swift;
};

ActionRulePtr writing(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    return step(verb, setup);
}

// The yes-words of an exported test `[words].contains(<subject>.trimmingCharacters(in: .whitespaces)
// .lowercased())`, each as its literal's text; none when the line has another shape.
std::optional<QStringList> exportedYesWords(const QString& line, const QString& subject)
{
    const QRegularExpression shape(u"^\\[(.*)\\]\\.contains\\("_qs + QRegularExpression::escape(subject) +
                                   uR"(\.trimmingCharacters\(in: \.whitespaces\)\.lowercased\(\)\)$)"_qs);
    const auto match = shape.match(line.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    QStringList words = match.captured(1).split(u", "_qs);
    for (QString& word : words) word = word.mid(1, word.size() - 2);
    return words;
}

// Whether Swift finds the text among the words: trimmed of its .whitespaces (the tab and every space
// separator), then lower-cased.
bool swiftTakesAsYes(const QStringList& words, const QString& text)
{
    QString trimmed = text;
    const auto blank = [](QChar ch) { return ch == u'\t' || ch.category() == QChar::Separator_Space; };
    while (!trimmed.isEmpty() && blank(trimmed.front())) trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && blank(trimmed.back())) trimmed.chop(1);
    return words.contains(trimmed.toLower());
}

// The texts a yes-word test is tried on, and whether each reads as yes.
struct YesCase
{
    QString text;
    bool on;
};
const YesCase yesCases[] = {
    {u"yes"_qs, true},  {u"Ja"_qs, true},      {u"WAHR"_qs, true},       {u"✓"_qs, true},
    {u"  ✓ "_qs, true}, {u"\tx"_qs, true},     {u" on "_qs, true},       {u"\u00a0Y\u00a0"_qs, true},
    {u"TRUE"_qs, true}, {u"1"_qs, true},       {u"no"_qs, false},        {u""_qs, false},
    {u"✓✓"_qs, false},  {u"yes please"_qs, false}, {u"0"_qs, false},     {u"t"_qs, false},
};

} // namespace

TEST(PreviewAndExport, EachVerbReadsAndWritesTheSameInThePreviewAndTheExport)
{
    const auto shownText = [](Shop& s) { return s.runtime->labelText(*s.shown); };
    const auto intoShown = [](ActionVerb verb, std::function<void(Shop&, ActionRule&)> more) {
        return [verb, more](Shop& s) {
            return writing(verb, [&](ActionRule& r) {
                r.targetObjectID = s.shown->id;
                more(s, r);
            });
        };
    };
    // A step of the verb that reads the typed field, filled in further by `more`.
    const auto readingTyped = [](ActionVerb verb, std::function<void(Shop&, ActionRule&)> more = {}) {
        return [verb, more](Shop& s) {
            return writing(verb, [&](ActionRule& r) {
                r.valueRef = s.textOf(*s.typed);
                if (more) more(s, r);
            });
        };
    };
    const auto inPeopleByCity = [](Shop& s, ActionRule& r) {
        r.targetObjectID = s.people->id;
        r.targetTable = u"Customers"_qs;
        r.columnName = u"City"_qs;
    };
    // Copy Value from one control of the shop into another.
    const auto copying = [](auto into, auto from) {
        return [into, from](Shop& s) {
            return writing(ActionVerb::copyValue, [&](ActionRule& r) {
                r.targetObjectID = (s.*into)->id;
                r.sourceObjectID = (s.*from)->id;
            });
        };
    };
    // The row tapped fills Home, then the text is typed into the field.
    const auto tapped = [](qint64 row, const QString& typed) {
        return [row, typed](Shop& s) {
            s.runtime->selectRow(*s.people, row);
            ASSERT_TRUE(s.play({writing(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
                r.targetObjectID = s.people->id;
                r.sourceObjectID = s.home->id;
            })}));
            s.runtime->setTextValue(typed, *s.typed);
        };
    };
    // Extract of a phone number into the field, which asks for one; its source, when it has one,
    // the screen or control of the shop.
    using Source = std::function<KelvasterObjectPtr(const Shop&)>;
    const auto extracting = [](std::shared_ptr<KTextField> Shop::*into, Source source) {
        return [into, source](Shop& s) {
            (s.*into)->caption = u"Phone"_qs;
            return writing(ActionVerb::extract, [&](ActionRule& r) {
                r.stringValue = u"Call 0221 555 123"_qs;
                if (source) r.sourceObjectID = source(s)->id;
            });
        };
    };
    const auto typedText = [](Shop& s) { return s.runtime->textValue(*s.typed); };
    const QList<Row> rows{
        {"SetText from a text field", intoShown(ActionVerb::setText, [](Shop& s, ActionRule& r) {
             r.valueRef = s.textOf(*s.typed);
         }),
         {}, shownText, u"Kiel"_qs, {u"home.shown = home.typed"_qs}},
        {"SetText of a literal", intoShown(ActionVerb::setText, [](Shop&, ActionRule& r) {
             r.stringValue = u"Hello"_qs;
         }),
         {}, shownText, u"Hello"_qs, {u"home.shown = \"Hello\""_qs}},
        {"SetText with the value inside a text", intoShown(ActionVerb::setText, [](Shop& s, ActionRule& r) {
             r.stringValue = u"To {}!"_qs;
             r.valueRef = s.textOf(*s.typed);
         }),
         {}, shownText, u"To Kiel!"_qs, {u"home.shown = \"To \" + home.typed + \"!\""_qs}},
        {"SetText from the label a row filled", intoShown(ActionVerb::setText, [](Shop& s, ActionRule& r) {
             r.valueRef = s.textOf(*s.heading);
         }),
         tapped(1, u"Kiel"_qs), shownText, u"Bob"_qs, {u"home.shown = home.heading"_qs}},
        {"SetText from a cell of the selected row", intoShown(ActionVerb::setText, [](Shop& s, ActionRule& r) {
             r.valueRef = ValueRef{.objectID = s.people->id, .property = ValueRef::Property::cell,
                                   .column = u"City"_qs};
         }),
         [](Shop& s) { s.runtime->selectRow(*s.people, 2); }, shownText, u"Ulm"_qs,
         {u"home.shown = (home.peopleSelection.flatMap { (at: Int) -> String? in "
          u"home.people.indices.contains(at) ? home.people[at].city : nil } ?? \"\")"_qs}},
        {"SetText from the count of rows", intoShown(ActionVerb::setText, [](Shop& s, ActionRule& r) {
             r.valueRef = ValueRef{.objectID = s.people->id, .property = ValueRef::Property::rowCount};
         }),
         {}, shownText, u"3"_qs, {u"home.shown = String(home.people.count)"_qs}},
        {"SetText from a variable", intoShown(ActionVerb::setText, [](Shop&, ActionRule& r) {
             r.valueRef = ValueRef{.variableName = u"Note"_qs};
         }),
         [](Shop& s) { s.runtime->setVariable(u"Note"_qs, u"kept"_qs); }, shownText, u"kept"_qs,
         {u"home.shown = variables.note"_qs}},
        {"SetVariable", readingTyped(ActionVerb::setVariable, [](Shop&, ActionRule& r) { r.columnName = u"Note"_qs; }),
         {}, [](Shop& s) { return s.runtime->variableValues().value(u"Note"_qs); }, u"Kiel"_qs,
         {u"variables.note = home.typed"_qs}},
        {"ShowAlert", readingTyped(ActionVerb::showAlert),
         {}, [](Shop& s) { return s.runtime->alertMessage().value_or(QString()); }, u"Kiel"_qs,
         {u"let message = home.typed"_qs, u"alert = message.isEmpty ? \"Alert\" : message"_qs}},
        {"SetSetting",
         readingTyped(ActionVerb::setSetting, [](Shop&, ActionRule& r) { r.targetPreference = u"HomeTown"_qs; }),
         {}, [](Shop& s) { return s.runtime->preferenceValues().value(u"HomeTown"_qs); }, u"Kiel"_qs,
         {u"preferences.homeTown = home.typed"_qs}},
        {"CopyValue", intoShown(ActionVerb::copyValue, [](Shop& s, ActionRule& r) {
             r.sourceObjectID = s.typed->id;
         }),
         {}, shownText, u"Kiel"_qs, {u"home.shown = home.typed"_qs}},
        {"CopyValue into a switch", copying(&Shop::lit, &Shop::count),
         {}, [](Shop& s) { return s.runtime->boolValue(*s.lit) ? u"on"_qs : u"off"_qs; }, u"on"_qs,
         {u"tools.lit = Calc.platformBool(tools.countField)"_qs}},
        {"CopyValue of a number into a slider", copying(&Shop::level, &Shop::count),
         {}, [](Shop& s) { return QString::number(s.runtime->numberValue(*s.level)); }, u"7"_qs,
         {u"tools.level = Calc.wholeNumber(tools.countField) ?? 50.0"_qs}},
        {"CopyValue of a word into a slider designed beyond its range",
         [copy = copying(&Shop::level, &Shop::typed)](Shop& s) {
             s.level->value = 250;
             return copy(s);
         },
         {}, [](Shop& s) { return QString::number(s.runtime->numberValue(*s.level)); }, u"100"_qs,
         {u"tools.level = Calc.wholeNumber(home.typed) ?? 100.0"_qs}},
        {"SetValue of a slider from a field", [](Shop& s) {
             return writing(ActionVerb::setValue, [&](ActionRule& r) {
                 r.targetObjectID = s.level->id;
                 r.valueRef = s.textOf(*s.count);
             });
         },
         {}, [](Shop& s) { return QString::number(s.runtime->numberValue(*s.level)); }, u"7"_qs,
         {u"tools.level = Calc.number(tools.countField)"_qs}},
        {"LookupValue", intoShown(ActionVerb::lookupValue, [](Shop& s, ActionRule& r) {
             r.targetTable = u"Customers"_qs;
             r.columnName = u"City"_qs;
             r.resultColumn = u"Name"_qs;
             r.valueRef = s.textOf(*s.typed);
         }),
         {}, shownText, u"Bob"_qs,
         {u"home.shown = (database.customers.first(where: { $0.city.compare(home.typed, options: "_qs
          u".caseInsensitive) == .orderedSame })?.name ?? \"\")"_qs}},
        {"AddUp", intoShown(ActionVerb::addUp, [](Shop& s, ActionRule& r) {
             r.targetTable = u"Customers"_qs;
             r.columnName = u"City"_qs;
             r.resultColumn = u"Lat"_qs;
             r.valueRef = s.textOf(*s.typed);
         }),
         {}, shownText, u"54.30"_qs,
         {u"home.shown = Calc.text(database.customers.filter { $0.city.compare(home.typed, options: "_qs
          u".caseInsensitive) == .orderedSame }.map { Calc.number($0.lat) }.reduce(0, +))"_qs}},
        {"FilterList", readingTyped(ActionVerb::filterList, inPeopleByCity),
         {}, [](Shop& s) { return s.listed(*s.people); }, u"Bob/Kiel/54.3"_qs,
         {u"if home.typed.isEmpty {"_qs, u"    $0.city.localizedCaseInsensitiveContains(home.typed)"_qs}},
        {"LoadRelated", readingTyped(ActionVerb::loadRelated, inPeopleByCity),
         {}, [](Shop& s) { return s.listed(*s.people); }, u"Bob/Kiel/54.3"_qs,
         {u"home.people = database.customers.filter {"_qs,
          u"    $0.city.compare(home.typed, options: .caseInsensitive) == .orderedSame"_qs}},
        {"OpenURL", readingTyped(ActionVerb::openURL),
         {}, [](Shop& s) { return s.runtime->notice().value_or(QString()); }, u"Would open Kiel"_qs,
         {u"if let url = URL(string: home.typed) {"_qs}},
        {"Speak", readingTyped(ActionVerb::speak),
         {}, [](Shop& s) { return s.runtime->notice().value_or(QString()); }, u"Would read aloud: Kiel"_qs,
         {u"Intelligence.speak(home.typed, language: \"device\")"_qs}},
        {"ScheduleReminder", readingTyped(ActionVerb::scheduleReminder),
         {}, [](Shop& s) { return s.runtime->reminders().value(0).message; }, u"Kiel"_qs,
         {u"notice = \"Reminder set for \\(Reminders.text(when)): \\(home.typed)\""_qs}},
        {"Choose", [](Shop& s) {
             auto arm = writing(ActionVerb::whenValue, [&](ActionRule& r) {
                 r.stringValue = u"kiel"_qs;
                 r.thenSteps = {writing(ActionVerb::setText, [&](ActionRule& set) {
                     set.targetObjectID = s.shown->id;
                     set.stringValue = u"north"_qs;
                 })};
             });
             return writing(ActionVerb::choose, [&](ActionRule& r) {
                 r.valueRef = s.textOf(*s.typed);
                 r.thenSteps = {arm};
             });
         },
         {}, shownText, u"north"_qs,
         {u"switch home.typed.lowercased() {"_qs, u"case \"kiel\":"_qs, u"    home.shown = \"north\""_qs}},
        // Extract fills the screen it names, else (no screen, or a control in its place) the one it
        // runs on; a field asks by its caption.
        {"Extract into the screen it runs on", extracting(&Shop::typed, {}), {}, typedText, u"0221 555 123"_qs,
         {u"if let value = simple[\"Phone\"] { home.typed = value }"_qs}},
        {"Extract with a control for its source", extracting(&Shop::typed, [](const Shop& s) -> KelvasterObjectPtr { return s.people; }), {}, typedText,
         u"0221 555 123"_qs, {u"if let value = simple[\"Phone\"] { home.typed = value }"_qs}},
        {"Extract into another screen", extracting(&Shop::count, [](const Shop& s) -> KelvasterObjectPtr { return s.tools; }), {},
         [](Shop& s) { return s.runtime->textValue(*s.count); }, u"0221 555 123"_qs,
         {u"if let value = simple[\"Phone\"] { tools.countField = value }"_qs}},
        {"CopyToClipboard", readingTyped(ActionVerb::copyToClipboard),
         {}, [](Shop& s) { return s.runtime->notice().value_or(QString()); }, u"Copied to the clipboard."_qs,
         {u"UIPasteboard.general.string = home.typed"_qs}},
        {"Share", readingTyped(ActionVerb::share),
         {}, [](Shop& s) { return s.runtime->notice().value_or(QString()); }, u"Shared: Kiel"_qs,
         {u"Feedback.share(home.typed)"_qs}},
        {"CallModule", [](Shop& s) {
             return writing(ActionVerb::callModule, [&](ActionRule& r) {
                 r.moduleID = s.greet->id;
                 r.arguments.insert(u"Who"_qs, ModuleArgument{QString(), s.textOf(*s.typed)});
             });
         },
         {}, shownText, u"Kiel"_qs, {u"await greet(who: home.typed)"_qs}},
        {"AddRow", [](Shop& s) {
             return writing(ActionVerb::addRow, [&](ActionRule& r) { r.targetObjectID = s.people->id; });
         },
         {}, [](Shop& s) { return s.runtime->rows(*s.people).value(3).join(u'/'); }, u"Kiel//"_qs,
         {u"let row = Customer(name: home.typed)"_qs,
          u"home.people.append(database.customers.last(where: { (stored: Customer) -> Bool in var cells = stored; "
          u"cells.id = row.id; return cells == row }) ?? row)"_qs}},
        {"FillFormFromRow", [](Shop& s) {
             return writing(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
                 r.targetObjectID = s.people->id;
                 r.sourceObjectID = s.home->id;
             });
         },
         [](Shop& s) { s.runtime->selectRow(*s.people, 2); },
         [](Shop& s) { return s.runtime->textValue(*s.typed) + u'/' + s.runtime->labelText(*s.heading); },
         u"Ulm/Cy"_qs, {u"    home.typed = row.city"_qs, u"    home.heading = row.name"_qs}},
        {"SaveRecord", [](Shop&) {
             return writing(ActionVerb::saveRecord, [&](ActionRule& r) { r.targetTable = u"Customers"_qs; });
         },
         {}, [](Shop& s) { return s.rowsOf(u"Customers"_qs); },
         u"Bonn/50.7/Ann, Kiel/54.3/Bob, Ulm/48.4/Cy, Kiel"_qs,
         {u"let record = Customer(city: home.typed)"_qs, u"database.customers.append(record)"_qs}},
        {"UpdateRecord of the record a row filled", [](Shop&) {
             return writing(ActionVerb::updateRecord, [&](ActionRule& r) { r.targetTable = u"Customers"_qs; });
         },
         tapped(0, u"Köln"_qs),
         [](Shop& s) { return s.rowsOf(u"Customers"_qs); }, u"Köln/50.7/Ann, Kiel/54.3/Bob, Ulm/48.4/Cy"_qs,
         {u"let form = Customer(city: home.typed)"_qs, u"    record = database.customers[index]"_qs,
          u"    record.city = form.city"_qs, u"    database.customers[index] = record"_qs}},
        {"DeleteRecord of the selected row", [](Shop& s) {
             return writing(ActionVerb::deleteRecord, [&](ActionRule& r) {
                 r.targetTable = u"Customers"_qs;
                 r.targetObjectID = s.people->id;
             });
         },
         [](Shop& s) { s.runtime->selectRow(*s.people, 0); }, [](Shop& s) { return s.rowsOf(u"Customers"_qs); },
         u"Kiel/54.3/Bob, Ulm/48.4/Cy"_qs,
         {u"    let picked = home.people[index]"_qs, u"    database.customers.removeAll { $0.id == picked.id }"_qs}},
    };

    QSet<QString> verbs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.verb);
        Shop shop;
        const ActionRulePtr step = row.made(shop);
        verbs.insert(rawText(step->verb));
        // With the methods that fill a form, which the step may call.
        QStringList swift = shop.exported(step);
        for (const auto& screen : shop.app->screens) swift << swiftgen::formFillers(SwiftGenerator(*shop.app), *screen);
        shop.start();
        if (row.before) row.before(shop);
        ASSERT_TRUE(shop.play({step}));
        EXPECT_EQ(row.previewShows(shop), row.preview);

        const QString code = swift.join(u'\n');
        if (code.contains(u"Calc."_qs)) {
            EXPECT_TRUE(SwiftGenerator(*shop.app).usesCalc) << "Calc.swift is exported";
        }
        for (const QString& line : row.swift)
            EXPECT_TRUE(std::ranges::any_of(swift, [&](const QString& l) { return l.trimmed() == line.trimmed(); }))
                << "missing: " << line.toStdString() << "\n" << code.toStdString();
        // The step's value comes from where the preview took it: the field's typed text, never the
        // text it was designed with; nor the first label's designed heading.
        EXPECT_FALSE(code.contains(u"\"Bonn\""_qs)) << code.toStdString();
        EXPECT_FALSE(code.contains(u"\"1\""_qs)) << code.toStdString();
        EXPECT_FALSE(code.contains(u"\"Number\""_qs)) << code.toStdString();
        const std::optional<QUuid> read = step->valueRef ? step->valueRef->objectID : std::nullopt;
        if (read == shop.typed->id) {
            EXPECT_TRUE(code.contains(u"home.typed"_qs)) << code.toStdString();
        } else if (read == shop.count->id) {
            EXPECT_TRUE(code.contains(u"tools.count"_qs)) << code.toStdString();
        }
    }
    // Every verb whose gaps read a value has a row here, save those whose own tests hold the preview
    // and the export to one reading: the language verbs and the verbs of places and of models (known
    // by their rows' traits), and the few named with the test that holds them. A verb that comes to
    // read a value fails here until it has a row.
    const QSet<ActionVerb> heldElsewhere{
        ActionVerb::classify,     ActionVerb::extract,  ActionVerb::findSimilar,    // IntelligenceSteps
        ActionVerb::showDocument, ActionVerb::goToPage, ActionVerb::findInDocument, // DeviceSteps
        ActionVerb::fetchURL,                                                       // StepVerbs
    };
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        const bool readsAValue = std::ranges::any_of(
            VerbSlots::of(verb), [](const VerbSlot& slot) { return slot.writesField(StepField::valueRef); });
        if (!readsAValue || answersIntoControl(verb) || reachesPlaces(verb) || worksOnModel(verb) ||
            heldElsewhere.contains(verb))
            continue;
        EXPECT_TRUE(verbs.contains(rawText(verb))) << rawText(verb).toStdString() << " reads a value and has no row";
    }

    // Every row's step in one handler of one app, as a person could build it: the export compiles.
    Shop all;
    QList<ActionRulePtr> steps;
    for (const Row& row : rows) steps.append(row.made(all));
    handle(*all.go, ActionTrigger::tapped, steps);
    using K = AppCapability::Kind;
    for (const K kind : {K::photos, K::contacts, K::calendar, K::camera, K::microphone, K::location, K::notifications, K::nfc})
        all.app->capabilities.append(AppCapability::switchedOn(kind));
    EXPECT_EQ(exportFaultsOf(*all.app), QStringList());
}

// A text written into a switch turns it on when, trimmed of blanks and lower-cased, it is a yes-word:
// the preview plays each text into the switch, and the exported line is read the way Swift reads it.
TEST(PreviewAndExport, ASwitchTakesTheSameTextsAsOnInThePreviewAndTheExport)
{
    for (const YesCase& c : yesCases) {
        SCOPED_TRACE(c.text.toStdString());
        Shop shop;
        const ActionRulePtr set = writing(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = shop.lit->id;
            r.stringValue = c.text;
        });
        const QString line = shop.exported(set).value(0);
        shop.start();
        ASSERT_TRUE(shop.play({set}));
        EXPECT_EQ(shop.runtime->boolValue(*shop.lit), c.on);

        // tools.lit = [words].contains("text".trimmingCharacters(in: .whitespaces).lowercased())
        static const QRegularExpression shape(
            uR"(^tools\.lit = \[(.*)\]\.contains\((".*")\.trimmingCharacters\(in: \.whitespaces\)\.lowercased\(\)\)$)"_qs);
        const auto match = shape.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_EQ(match.captured(2), SwiftGenerator::literal(c.text));
        QStringList words = match.captured(1).split(u", "_qs);
        for (QString& word : words) word = word.mid(1, word.size() - 2);
        EXPECT_EQ(swiftTakesAsYes(words, c.text), c.on) << line.toStdString();
    }
}

// A module's Fill Form From Row that names no screen fills the screen the module plays on: the one
// whose button calls it, in the preview and in the exported module alike; a module nothing calls
// plays on its home screen.
TEST(PreviewAndExport, AModulesFillFormWithoutAScreenFillsTheScreenThatCallsIt)
{
    Shop shop;
    const KelvaModulePtr fill = KelvaModule::make(u"Fill"_qs);
    fill->steps = {writing(ActionVerb::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = shop.people->id; })};
    const KelvaModulePtr idle = KelvaModule::make(u"Idle"_qs);
    idle->homeScreenID = shop.tools->id;
    shop.app->modules = {fill, idle};
    const auto take = place<KButton>(shop.tools, u"Take"_qs, u"Take"_qs);
    const ActionRulePtr call = writing(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = fill->id; });
    handle(*take, ActionTrigger::tapped, {call});

    const SwiftGenerator analysis(*shop.app);
    EXPECT_EQ(analysis.moduleScreen(*fill), shop.tools);
    EXPECT_EQ(analysis.moduleScreen(*idle), shop.tools);
    // The calling screen's form is filled from the list's table; a module run on its own schedule
    // fills no form a Save could write back.
    EXPECT_EQ(analysis.formFillSource(*shop.tools), u"Customers"_qs);
    const auto calls = take->handlers;
    take->handlers.clear();
    EXPECT_EQ(SwiftGenerator(*shop.app).formFillSource(*shop.tools), std::nullopt);
    take->handlers = calls;
    QStringList lines;
    for (const QString& line : linesOf(swiftgen::modulesFile(analysis)) + swiftgen::formFillers(analysis, *shop.tools))
        lines.append(line.trimmed());
    EXPECT_TRUE(lines.contains(u"tools.countField = row.name"_qs)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(u"home.typed = row.city"_qs)) << "the first screen is not the one played on";

    shop.start();
    shop.runtime->selectRow(*shop.people, 1);
    ASSERT_TRUE(finish(shop.runtime->runSteps({call}, take, shop.tools, shop.app, std::nullopt, {}, 0)));
    EXPECT_EQ(shop.runtime->textValue(*shop.count), u"Bob"_qs);
    EXPECT_EQ(shop.runtime->textValue(*shop.typed), u"Kiel"_qs);
}

// A module two screens call plays on the one that called it: its Fill Form From Row that names no
// screen fills the calling screen's form, and that screen's Update Record writes the edited row back,
// in the preview and in the exported method, which takes the calling screen.
TEST(PreviewAndExport, AModuleCalledFromTwoScreensFillsAndSavesTheRowOnEach)
{
    Shop shop;
    const KScreenPtr desk = screen(u"Desk"_qs);
    const KScreenPtr till = screen(u"Till"_qs);
    const auto town = place<KTextField>(desk, u"Town"_qs, QString(), u"City"_qs);
    const auto person = place<KTextField>(till, u"Person"_qs, QString(), u"Name"_qs);
    shop.app->screens.append({desk, till});
    const KelvaModulePtr fill = KelvaModule::make(u"Fill"_qs);
    fill->homeScreenID = shop.home->id;
    fill->steps = {writing(ActionVerb::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = shop.people->id; })};
    shop.app->modules = {fill};
    struct Caller
    {
        KScreenPtr screen;
        std::shared_ptr<KButton> take;
        ActionRulePtr call;
        ActionRulePtr save;
    };
    QList<Caller> callers;
    for (const KScreenPtr& on : {desk, till}) {
        Caller c{on, place<KButton>(on, u"Take"_qs, u"Take"_qs),
                 writing(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = fill->id; }),
                 writing(ActionVerb::updateRecord, [&](ActionRule& r) { r.targetTable = u"Customers"_qs; })};
        handle(*c.take, ActionTrigger::tapped, {c.call});
        handle(*place<KButton>(on, u"Save"_qs, u"Save"_qs), ActionTrigger::tapped, {c.save});
        callers.append(c);
    }

    const SwiftGenerator analysis(*shop.app);
    EXPECT_EQ(analysis.formFillSource(*desk), u"Customers"_qs);
    EXPECT_EQ(analysis.formFillSource(*till), u"Customers"_qs);
    QStringList lines;
    for (const QString& line : linesOf(swiftgen::modulesFile(analysis))) lines.append(line.trimmed());
    const QStringList picked{u"if let picked = home.peopleSelection, home.people.indices.contains(picked) {"_qs,
                             u"let row = home.people[picked]"_qs};
    EXPECT_TRUE(holdsRun(lines, QStringList{u"func fill(from caller: Route = .home) async {"_qs, u"switch caller {"_qs,
                                            u"case .desk:"_qs} + picked +
                                    QStringList{u"desk.town = row.city"_qs, u"desk.editingRecord = row"_qs, u"}"_qs,
                                                u"case .till:"_qs} + picked +
                                    QStringList{u"till.person = row.name"_qs, u"till.editingRecord = row"_qs, u"}"_qs,
                                                u"default:"_qs}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(swiftgen::stepLines(analysis, *callers[0].call, *desk, {}).lines, QStringList{u"await fill(from: .desk)"_qs});
    EXPECT_EQ(swiftgen::stepLines(analysis, *callers[1].call, *till, {}).lines, QStringList{u"await fill(from: .till)"_qs});
    for (const auto& [on, path] : {std::pair{desk, u"desk"_qs}, std::pair{till, u"till"_qs}}) {
        const Caller& c = on == desk ? callers[0] : callers[1];
        QStringList saved;
        for (const QString& line : swiftgen::stepLines(analysis, *c.save, *on, {}).lines) saved.append(line.trimmed());
        EXPECT_TRUE(saved.contains(u"if let showing = "_qs + path + u".editingRecord,"_qs)) << saved.join(u'\n').toStdString();
        EXPECT_TRUE(saved.contains(path + u".editingRecord = record"_qs)) << saved.join(u'\n').toStdString();
    }

    // The preview: Bob taken on Desk and moved to Rome, then Cy taken on Till and renamed Cyra.
    shop.start();
    const auto play = [&](const Caller& c, const ActionRulePtr& step) {
        return finish(shop.runtime->runSteps({step}, c.take, c.screen, shop.app, std::nullopt, {}, 0));
    };
    shop.runtime->selectRow(*shop.people, 1);
    ASSERT_TRUE(play(callers[0], callers[0].call));
    EXPECT_EQ(shop.runtime->textValue(*town), u"Kiel"_qs);
    EXPECT_EQ(shop.runtime->textValue(*person), u""_qs);
    shop.runtime->setTextValue(u"Rome"_qs, *town);
    ASSERT_TRUE(play(callers[0], callers[0].save));
    shop.runtime->selectRow(*shop.people, 2);
    ASSERT_TRUE(play(callers[1], callers[1].call));
    EXPECT_EQ(shop.runtime->textValue(*person), u"Cy"_qs);
    shop.runtime->setTextValue(u"Cyra"_qs, *person);
    ASSERT_TRUE(play(callers[1], callers[1].save));
    EXPECT_EQ(shop.rowsOf(u"Customers"_qs), u"Bonn/50.7/Ann, Rome/54.3/Bob, Ulm/48.4/Cyra"_qs);
}

// "Row count" reads the rows a control shows; a control that shows no rows has no count, in the
// preview and the export alike (a text field's count is not the length of its text).
TEST(PreviewAndExport, RowCountIsTheRowsAControlShowsAndEmptyForAControlWithoutRows)
{
    const auto counted = [](Shop& s, const KelvasterObject& object) {
        return writing(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = s.shown->id;
            r.valueRef = ValueRef{.objectID = object.id, .property = ValueRef::Property::rowCount};
        });
    };
    const struct
    {
        const char* control;
        std::function<const KelvasterObject&(const Shop&)> object;
        QString preview;
        QString swift;
    } rows[] = {
        {"a list", [](const Shop& s) -> const KelvasterObject& { return *s.people; }, u"3"_qs,
         u"home.shown = String(home.people.count)"_qs},
        {"a typed text field", [](const Shop& s) -> const KelvasterObject& { return *s.typed; }, u""_qs,
         u"home.shown = \"\""_qs},
        {"a label a row fills", [](const Shop& s) -> const KelvasterObject& { return *s.heading; }, u""_qs,
         u"home.shown = \"\""_qs},
        {"a slider", [](const Shop& s) -> const KelvasterObject& { return *s.level; }, u""_qs,
         u"home.shown = \"\""_qs},
        {"a switch", [](const Shop& s) -> const KelvasterObject& { return *s.lit; }, u""_qs,
         u"home.shown = \"\""_qs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        Shop shop;
        const ActionRulePtr set = counted(shop, row.object(shop));
        EXPECT_EQ(shop.exported(set), QStringList{row.swift});
        shop.start();
        ASSERT_TRUE(shop.play({set}));
        EXPECT_EQ(shop.runtime->labelText(*shop.shown), row.preview);
    }
}

// A settings toggle, a Gantt bar's Locked cell and a canvas shape's Hidden cell read a yes the way a
// switch does: the preview and each exported reading take the same texts as yes.
TEST(PreviewAndExport, ASettingsToggleAndTheBoardsTakeTheSameYesWordsAsASwitch)
{
    KScreenPtr home = screen(u"Home"_qs);
    place<KGantt>(home, u"Plan"_qs);
    place<KCanvas>(home, u"Board"_qs);
    KelvasterProjectPtr app = project(u"Shop"_qs, {home});
    AppPreference sync;
    sync.name = u"Sync"_qs;
    sync.kind = AppPreference::Kind::toggle;
    app->preferences = {sync};
    const SwiftGenerator analysis(*app);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    // The line after the function's opening is its whole body.
    const auto body = [&](const QString& file, const QString& opening) {
        const QStringList lines = linesOf(contentsOf(files, file));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines.at(i).trimmed() == opening) return lines.at(i + 1);
        return QString();
    };
    const struct
    {
        const char* reading;
        QString line;
        QString subject;
        std::function<bool(const QString&)> preview;
    } readings[] = {
        {"settings toggle", body(u"Settings.swift"_qs, u"static func isOn(_ raw: String) -> Bool {"_qs), u"raw"_qs,
         [](const QString& text) { return PreferenceProperties::isOn(text); }},
        {"gantt locked", body(u"GanttBoard.swift"_qs, u"static func isYes(_ text: String) -> Bool {"_qs), u"text"_qs,
         [](const QString& text) {
             GanttColumns columns;
             columns.locked = u"Done"_qs;
             return GanttTask::initFromRecord({{u"Done"_qs, text}}, 0, columns).locked;
         }},
        {"canvas hidden", body(u"CanvasBoard.swift"_qs, u"static func isYes(_ text: String) -> Bool {"_qs), u"text"_qs,
         [](const QString& text) { return CanvasShape::initFromRecord({{u"Hidden"_qs, text}}, 0).hidden; }},
    };
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.reading);
        const auto words = exportedYesWords(reading.line, reading.subject);
        ASSERT_TRUE(words) << reading.line.toStdString();
        for (const YesCase& c : yesCases) {
            SCOPED_TRACE(c.text.toStdString());
            EXPECT_EQ(reading.preview(c.text), c.on);
            EXPECT_EQ(swiftTakesAsYes(*words, c.text), c.on) << reading.line.toStdString();
        }
    }
}

// Every name a step declares stands in a scope of its own: two saves and two updates of one handler,
// and two alerts, never declare the same name twice in one block of the exported screen.
TEST(PreviewAndExport, StepsOfOneHandlerDeclareTheirNamesInScopesOfTheirOwn)
{
    Shop shop;
    const auto record = [](ActionVerb verb) {
        return writing(verb, [](ActionRule& r) { r.targetTable = u"Customers"_qs; });
    };
    const auto alert = [] { return writing(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = u"Done"_qs; }); };
    // The key column on the form lets Update find its row by the name typed.
    place<KTextField>(shop.home, u"Name"_qs);
    handle(*shop.go, ActionTrigger::tapped,
           {record(ActionVerb::saveRecord), record(ActionVerb::saveRecord), record(ActionVerb::updateRecord),
            record(ActionVerb::updateRecord), alert(), alert()});
    const SwiftGenerator analysis(*shop.app);
    QString screens;
    for (const auto& file : swiftgen::files(analysis))
        if (file.path.startsWith(u"Screens/"_qs)) screens += file.contents;
    ASSERT_EQ(screens.count(u"let record = Customer("_qs), 2) << screens.toStdString();
    ASSERT_EQ(screens.count(u"let form = Customer("_qs), 2) << screens.toStdString();

    // Walk the blocks as Swift does: a name declared by let or var belongs to the innermost block.
    static const QRegularExpression literal(uR"("(?:[^"\\]|\\.)*")"_qs);
    static const QRegularExpression declared(uR"(^(?:let|var) ([A-Za-z_][A-Za-z0-9_]*))"_qs);
    QList<QStringList> blocks(1);
    QString before;
    for (const QString& raw : linesOf(screens)) {
        const QString line = QString(raw).remove(literal).trimmed();
        // A let that goes on an if's conditions belongs to the if's block.
        const bool condition = before.endsWith(u',');
        before = line;
        if (const auto name = declared.match(line); name.hasMatch() && !condition) {
            EXPECT_FALSE(blocks.last().contains(name.captured(1)))
                << "declared twice: " << raw.toStdString() << "\n" << screens.toStdString();
            blocks.last().append(name.captured(1));
        }
        for (const QChar ch : line) {
            if (ch == u'{') blocks.append(QStringList());
            if (ch == u'}' && blocks.size() > 1) blocks.removeLast();
        }
    }
}

// A module's input of every kind, handed every kind of argument: the preview passes each as a text,
// resolving a reference where the call stands and taking the input's default for an empty typed
// argument; the exported call passes the same text, and the module reads it as a text.
TEST(PreviewAndExport, AModuleTakesEveryArgumentAsTheTextThePreviewHandsIt)
{
    using Kind = ModuleParameter::Kind;
    struct Case
    {
        const char* what;
        Kind kind;
        QString fallback;
        std::function<ModuleArgument(Shop&)> argument;
        std::function<void(Shop&)> before;
        QString preview;
        QString swift;
    };
    const auto typed = [](const QString& text) {
        return [text](Shop&) { return ModuleArgument{text, std::nullopt}; };
    };
    const auto reading = [](ValueRef ref) { return [ref](Shop&) { return ModuleArgument{QString(), ref}; }; };
    const Case cases[] = {
        {"a number typed", Kind::number, {}, typed(u"12"_qs), {}, u"You owe 12"_qs, u"amount: \"12\""_qs},
        {"a yes typed for a yes or no", Kind::boolean, {}, typed(u"yes"_qs), {}, u"You owe yes"_qs,
         u"amount: \"yes\""_qs},
        {"nothing typed takes the default", Kind::number, u"5"_qs, typed(QString()), {}, u"You owe 5"_qs,
         u"amount: \"5\""_qs},
        {"a variable", Kind::number, u"5"_qs, reading(ValueRef{.variableName = u"Note"_qs}),
         [](Shop& s) { s.runtime->setVariable(u"Note"_qs, u"40"_qs); }, u"You owe 40"_qs,
         u"amount: variables.note"_qs},
        {"a setting", Kind::text, {}, reading(ValueRef{.preferenceName = u"HomeTown"_qs}),
         [](Shop& s) {
             ASSERT_TRUE(s.play({writing(ActionVerb::setSetting, [](ActionRule& r) {
                 r.targetPreference = u"HomeTown"_qs;
                 r.stringValue = u"Ulm"_qs;
             })}));
         },
         u"You owe Ulm"_qs, u"amount: preferences.homeTown"_qs},
        {"the tapped row", Kind::number, {}, reading(ValueRef{.eventFact = u"Row"_qs}), {}, u"You owe 2"_qs,
         u"amount: String(index)"_qs},
        {"a field's text", Kind::boolean, {}, [](Shop& s) { return ModuleArgument{QString(), s.textOf(*s.typed)}; },
         {}, u"You owe Kiel"_qs, u"amount: home.typed"_qs},
        {"a reference that finds nothing passes nothing", Kind::number, u"5"_qs,
         [](Shop&) { return ModuleArgument{u"x"_qs, ValueRef{.objectID = QUuid::createUuid()}}; }, {},
         u"You owe "_qs, u"amount: \"\""_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop;
        const KelvaModulePtr bill = KelvaModule::make(u"Bill"_qs);
        bill->parameters = {std::make_shared<ModuleParameter>(u"Amount"_qs, c.kind, c.fallback)};
        bill->steps = {writing(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = shop.shown->id;
            r.stringValue = u"You owe {}"_qs;
            r.valueRef = ValueRef{.parameterName = u"Amount"_qs};
        })};
        shop.app->modules.append(bill);
        const ActionRulePtr call = writing(ActionVerb::callModule, [&](ActionRule& r) {
            r.moduleID = bill->id;
            r.arguments.insert(u"Amount"_qs, c.argument(shop));
        });
        handle(*shop.people, ActionTrigger::rowSelected, {call});
        const SwiftGenerator analysis(*shop.app);
        EXPECT_EQ(swiftgen::stepLines(analysis, *call, *shop.home, {}).lines,
                  QStringList{u"await bill("_qs + c.swift + u')'});
        const QStringList module = linesOf(swiftgen::modulesFile(analysis));
        EXPECT_TRUE(holdsRun(module, {u"    func bill(amount: String) async {"_qs,
                                      u"        home.shown = \"You owe \" + amount"_qs}))
            << module.join(u'\n').toStdString();

        shop.start();
        if (c.before) c.before(shop);
        ASSERT_TRUE(finish(shop.runtime->runSteps({call}, shop.people, shop.home, shop.app, 2,
                                                  shop.runtime->eventFacts(ActionTrigger::rowSelected, *shop.people, 2),
                                                  0)));
        EXPECT_EQ(shop.runtime->labelText(*shop.shown), c.preview);
    }
}

// A module that calls another hands on its own input: the preview resolves it in the calling run,
// the exported method passes its parameter.
TEST(PreviewAndExport, AModulePassesItsOwnInputOnToTheModuleItCalls)
{
    Shop shop;
    const KelvaModulePtr inner = KelvaModule::make(u"Inner"_qs);
    inner->parameters = {std::make_shared<ModuleParameter>(u"Count"_qs, ModuleParameter::Kind::number)};
    inner->steps = {writing(ActionVerb::setText, [&](ActionRule& r) {
        r.targetObjectID = shop.shown->id;
        r.valueRef = ValueRef{.parameterName = u"Count"_qs};
    })};
    const KelvaModulePtr outer = KelvaModule::make(u"Outer"_qs);
    outer->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
    outer->steps = {writing(ActionVerb::callModule, [&](ActionRule& r) {
        r.moduleID = inner->id;
        r.arguments.insert(u"Count"_qs, ModuleArgument{u"ignored"_qs, ValueRef{.parameterName = u"Who"_qs}});
    })};
    shop.app->modules = {inner, outer};
    const ActionRulePtr call = writing(ActionVerb::callModule, [&](ActionRule& r) {
        r.moduleID = outer->id;
        r.arguments.insert(u"Who"_qs, ModuleArgument{u"Ann"_qs, std::nullopt});
    });
    EXPECT_EQ(shop.exported(call), QStringList{u"await outer(who: \"Ann\")"_qs});
    const QStringList module = linesOf(swiftgen::modulesFile(SwiftGenerator(*shop.app)));
    EXPECT_TRUE(holdsRun(module, {u"    func outer(who: String) async {"_qs, u"        await inner(countField: who)"_qs}))
        << module.join(u'\n').toStdString();
    shop.start();
    ASSERT_TRUE(shop.play({call}));
    EXPECT_EQ(shop.runtime->labelText(*shop.shown), u"Ann"_qs);
}

// Update and Delete Record with a list of the table on another screen: the preview shows the table
// again in every list of it, with nothing selected; the exported step writes every such list.
TEST(PreviewAndExport, UpdateAndDeleteRecordChangeTheTablesListsOnEveryScreen)
{
    struct Case
    {
        const char* what;
        std::function<ActionRulePtr(Shop&)> made;
        std::function<void(Shop&)> before;
        QString roster;
    };
    // The row tapped fills Home, then a city is typed.
    const auto tapped = [](qint64 row, const QString& city) {
        return [row, city](Shop& s) {
            s.runtime->selectRow(*s.people, row);
            ASSERT_TRUE(s.play({writing(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
                r.targetObjectID = s.people->id;
                r.sourceObjectID = s.home->id;
            })}));
            s.runtime->setTextValue(city, *s.typed);
        };
    };
    const Case cases[] = {
        {"update the record a row filled",
         [](Shop&) { return writing(ActionVerb::updateRecord, [](ActionRule& r) { r.targetTable = u"Customers"_qs; }); },
         tapped(0, u"Köln"_qs), u"Ann/Köln/50.7, Bob/Kiel/54.3, Cy/Ulm/48.4"_qs},
        {"delete the record a row filled",
         [](Shop&) { return writing(ActionVerb::deleteRecord, [](ActionRule& r) { r.targetTable = u"Customers"_qs; }); },
         tapped(1, u"Kiel"_qs), u"Ann/Bonn/50.7, Cy/Ulm/48.4"_qs},
        {"delete a list's selected row",
         [](Shop& s) {
             return writing(ActionVerb::deleteRecord, [&](ActionRule& r) {
                 r.targetTable = u"Customers"_qs;
                 r.targetObjectID = s.people->id;
             });
         },
         [](Shop& s) { s.runtime->selectRow(*s.people, 2); }, u"Ann/Bonn/50.7, Bob/Kiel/54.3"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop;
        const auto roster = place<KListBox>(shop.tools, u"Roster"_qs, u"Customers"_qs);
        roster->columnHeadings = {u"Name"_qs, u"City"_qs, u"Lat"_qs};
        const ActionRulePtr step = c.made(shop);
        QStringList swift;
        for (const QString& line : shop.exported(step)) swift.append(line.trimmed());
        // Each list of the table changes the record's row in place (or takes it out), and shows what
        // it showed besides.
        EXPECT_TRUE(std::ranges::any_of(swift, [](const QString& line) {
            return line.startsWith(u"tools.roster"_qs) && line.contains(u"(shown: Customer)"_qs) &&
                   !line.contains(u"= database.customers"_qs);
        })) << swift.join(u'\n').toStdString();
        EXPECT_TRUE(swift.contains(u"tools.rosterSelection = nil"_qs)) << swift.join(u'\n').toStdString();

        shop.start();
        shop.runtime->selectRow(*roster, 0);
        c.before(shop);
        ASSERT_TRUE(shop.play({step}));
        EXPECT_EQ(shop.listed(*roster), c.roster);
        EXPECT_FALSE(shop.runtime->selectedRows().contains(roster->id));
    }
}

// Every step that waits for an answer reads its values when it runs, before the steps after it: the
// preview plays the step and then a step that empties the field it read, and shows what the step
// made of the field's text; the exported step reads the field first, and where it starts a task
// the task never reads it.
TEST(PreviewAndExport, AStepThatStartsATaskReadsItsValuesWhenItRuns)
{
    struct Case
    {
        const char* what;
        QString typed;
        std::function<ActionRulePtr(Shop&)> made;
        std::function<QString(Shop&)> previewShows; // none: the preview only stages the step
        QString preview;
        QString read; // the exported line that reads the field
    };
    const auto into = [](ActionVerb verb, std::optional<QString> option = {}) {
        return [verb, option](Shop& s) {
            return writing(verb, [&](ActionRule& r) {
                r.targetObjectID = s.shown->id;
                r.valueRef = s.textOf(*s.typed);
                r.option = option;
            });
        };
    };
    const auto shownText = [](Shop& s) { return s.runtime->labelText(*s.shown); };
    const auto notice = [](Shop& s) { return s.runtime->notice().value_or(QString()); };
    const Case cases[] = {
        {"translate", u"Kiel"_qs, into(ActionVerb::translate), shownText, u"Kiel"_qs, u"let text = home.typed"_qs},
        {"summarize", u"  Kiel liegt im Norden. Am Meer."_qs, into(ActionVerb::summarize), shownText,
         u"Kiel liegt im Norden"_qs, u"let text = home.typed"_qs},
        {"rewrite", u"Kiel"_qs, into(ActionVerb::rewrite), shownText, u"Kiel"_qs, u"let text = home.typed"_qs},
        {"ask", u"Where?"_qs,
         [into](Shop& s) {
             auto step = into(ActionVerb::ask)(s);
             step->targetTable = u"Customers"_qs;
             return step;
         },
         notice, u"Ask ran the simple way \u2014 no model on this device."_qs, u"let text = home.typed"_qs},
        {"extract", u"Call 0431 555 12 34"_qs,
         [](Shop& s) {
             return writing(ActionVerb::extract, [&](ActionRule& r) {
                 r.sourceObjectID = s.tools->id;
                 r.valueRef = s.textOf(*s.typed);
             });
         },
         notice, u"Extract ran the simple way \u2014 phone, e-mail, date and address only."_qs,
         u"let text = home.typed"_qs},
        {"classify", u"kiel"_qs,
         [](Shop& s) {
             const auto size = place<KPicker>(s.tools, u"Size"_qs, QStringList{u"Bonn"_qs, u"Kiel"_qs});
             return writing(ActionVerb::classify, [&](ActionRule& r) {
                 r.targetObjectID = size->id;
                 r.valueRef = s.textOf(*s.typed);
             });
         },
         [](Shop& s) {
             const auto size = std::static_pointer_cast<KPicker>(s.tools->object(u"Size"_qs));
             return s.runtime->pickerOptions(*size).value(s.runtime->indexValues().value(size->id, size->selectedIndex));
         },
         u"Kiel"_qs, u"let text = home.typed"_qs},
        {"look up a place", u" 54.3, 10.1 "_qs, into(ActionVerb::lookUpPlace), shownText, u"54.30000, 10.10000"_qs,
         u"let place = home.typed.trimmingCharacters(in: .whitespacesAndNewlines)"_qs},
        {"add to the calendar", u"2026-05-06"_qs,
         [](Shop& s) {
             const auto agenda = place<KCalendar>(s.home, u"Agenda"_qs, u"Customers"_qs);
             agenda->dateColumn = u"City"_qs;
             // The title from a column no field fills, so the field is read for the day alone.
             agenda->titleColumn = u"Lat"_qs;
             return writing(ActionVerb::addToCalendar, [&](ActionRule& r) { r.targetObjectID = agenda->id; });
         },
         {}, {}, u"let day = home.typed"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop;
        shop.app->appSettings.intelligenceFallback = IntelligenceFallback::simple;
        const ActionRulePtr step = c.made(shop);
        const ActionRulePtr emptied = writing(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = shop.typed->id;
            r.stringValue = QString();
        });
        QStringList swift;
        for (const QString& line : shop.exported(step)) swift.append(line.trimmed());
        const qsizetype read = swift.indexOf(c.read);
        const auto task = std::ranges::find_if(swift, [](const QString& l) { return l.startsWith(u"Task {"_qs); });
        ASSERT_GE(read, 0) << swift.join(u'\n').toStdString();
        EXPECT_LT(read, task - swift.begin());
        EXPECT_TRUE(std::none_of(swift.begin() + read + 1, swift.end(),
                                 [](const QString& l) { return l.contains(u"home.typed"_qs); }))
            << swift.join(u'\n').toStdString();

        shop.start();
        shop.runtime->setTextValue(c.typed, *shop.typed);
        ASSERT_TRUE(shop.play({step, emptied}));
        EXPECT_EQ(shop.runtime->textValue(*shop.typed), QString());
        if (c.previewShows) {
            EXPECT_TRUE(test::eventuallyEq([&] { return c.previewShows(shop); }, c.preview));
        }
    }
}

// Load Calendar waits for the phone's events: the step after it sees them in the table and in the
// table's lists, in the preview and in the export alike.
TEST(PreviewAndExport, LoadCalendarIsDoneBeforeTheNextStep)
{
    Shop shop;
    const auto agenda = place<KCalendar>(shop.home, u"Agenda"_qs, u"Customers"_qs);
    agenda->dateColumn = u"City"_qs;
    agenda->titleColumn = u"Name"_qs;
    const ActionRulePtr load = writing(ActionVerb::loadCalendar, [&](ActionRule& r) { r.targetObjectID = agenda->id; });
    const ActionRulePtr count = writing(ActionVerb::setText, [&](ActionRule& r) {
        r.targetObjectID = shop.shown->id;
        r.valueRef = ValueRef{.objectID = shop.people->id, .property = ValueRef::Property::rowCount};
    });
    QStringList swift;
    for (const QString& line : shop.exported(load)) swift.append(line.trimmed());
    EXPECT_EQ(swift.value(1), u"let events = await CalendarBridge.loadEvents()"_qs) << swift.join(u'\n').toStdString();
    EXPECT_FALSE(swift.contains(u"Task {"_qs)) << swift.join(u'\n').toStdString();
    EXPECT_TRUE(swift.contains(u"home.people = database.customers"_qs)) << swift.join(u'\n').toStdString();
    shop.start();
    ASSERT_TRUE(shop.play({load, count}));
    EXPECT_NE(shop.runtime->labelText(*shop.shown), u"3"_qs) << "the list shows the calendar's events too";
    EXPECT_EQ(shop.runtime->labelText(*shop.shown), QString::number(shop.runtime->rows(*shop.people).size()));
}

namespace {

// A played app: its preview runtime started on the project's start screen.
std::shared_ptr<PreviewRuntime> played(const KelvasterProjectPtr& app)
{
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    services.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone::utc()));
    auto runtime = PreviewRuntime::make(std::move(services));
    finish(runtime->start(app, app->startScreenID.value_or(app->screens.first()->id)));
    return runtime;
}

// The names of the screens on the played stack, bottom first.
QString stackOf(const PreviewRuntime& runtime, const KelvasterProject& app)
{
    QStringList names;
    for (const QUuid& id : runtime.navigationStack())
        if (const auto screen = app.screen(id)) names.append(screen->name);
    return names.join(u" > "_qs);
}

// The exported file's lines, trimmed.
QStringList trimmedLines(const QList<GeneratedFile>& files, const QString& path)
{
    QStringList lines;
    for (const QString& line : linesOf(contentsOf(files, path))) lines.append(line.trimmed());
    return lines;
}

struct Move
{
    const char* what;
    std::function<void()> play;
    QString stack;
    // Lines of the exported file that make the same move, one after the other (trimmed).
    QString file;
    QStringList swift;
};

void expectMoves(const std::shared_ptr<PreviewRuntime>& runtime, const KelvasterProject& app,
                 const QList<GeneratedFile>& files, const QList<Move>& moves)
{
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.play();
        EXPECT_EQ(stackOf(*runtime, app), move.stack) << "the preview";
        const QStringList lines = trimmedLines(files, move.file);
        EXPECT_TRUE(holdsRun(lines, move.swift)) << "the export\n" << lines.join(u'\n').toStdString();
    }
}

} // namespace

// An app with areas: a tile opens the area on its first tab alone; a screen opened inside the area
// is pushed on the area's tab, not on the hidden hub; another tab comes up alone; leaving the area
// shows the hub as it was left. The preview plays each move, and the export makes it.
TEST(PreviewAndExport, InsideAnAreaScreensOpenOnTheAreasOwnStack)
{
    const auto hub = screen(u"Hub"_qs);
    const auto quotes = screen(u"Quotes"_qs);
    const auto orders = screen(u"Orders"_qs);
    const auto detail = screen(u"Detail"_qs);
    const auto grid = place<KAreaGrid>(hub, u"Areas"_qs);
    const auto open = place<KButton>(quotes, u"Open"_qs, u"Open"_qs);
    const ActionRulePtr opening = step(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = detail->id; });
    handle(*open, ActionTrigger::tapped, {opening});
    const auto app = project(u"Desk"_qs, {hub, quotes, orders, detail});
    AreaTab first{QUuid::createUuid(), u"Quotes"_qs, u"doc"_qs, quotes->id};
    AreaTab second{QUuid::createUuid(), u"Orders"_qs, u"cart"_qs, orders->id};
    const auto sales = std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"star"_qs,
                                                 u"3D8BFF"_qs, QList<AreaTab>{first, second}, QString());
    app->areas = {sales};
    const SwiftGenerator analysis(*app);
    ASSERT_TRUE(analysis.usesAreas);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const QString appFile = u"DeskApp.swift"_qs;
    const QString model = u"AppModel.swift"_qs;
    EXPECT_EQ(swiftgen::stepLines(analysis, *opening, *quotes, {}).lines, QStringList{u"path.append(.detail)"_qs});

    const auto runtime = played(app);
    expectMoves(runtime, *app, files,
                {
                    {"the app starts at the hub", [] {}, u"Hub"_qs, appFile,
                     {u"NavigationStack(path: $model.hubPath) {"_qs, u"HubScreen()"_qs}},
                    {"a tile opens its area on the first tab alone",
                     [&] { finish(runtime->tapAreaTile(0, grid, hub, app)); }, u"Quotes"_qs, model,
                     {u"func enter(_ area: AppArea) {"_qs, u"areaTab = area.tabs.first?.route"_qs, u"areaPath = []"_qs}},
                    {"a screen opened inside the area is pushed on the area's tab",
                     [&] { ASSERT_TRUE(finish(runtime->runSteps({opening}, open, quotes, app, std::nullopt, {}, 0))); },
                     u"Quotes > Detail"_qs, model,
                     {u"var path: [Route] {"_qs, u"get { currentArea == nil ? hubPath : areaPath }"_qs}},
                    {"the pushed screen is on the tab's own stack", [] {}, u"Quotes > Detail"_qs, appFile,
                     {u"areaTabStack(Route.quotes, caption: \"Quotes\", symbol: \"doc\", model: model, "
                      u"screen: QuotesScreen())"_qs}},
                    {"another tab comes up alone", [&] { finish(runtime->selectAreaTab(1, sales, app)); },
                     u"Orders"_qs, appFile,
                     {u"func areaTabSelection(model: AppModel, first: Route) -> Binding<Route> {"_qs,
                      u"Binding<Route>(get: { () -> Route in model.areaTab ?? first },"_qs,
                      u"set: { (tab: Route) in model.areaTab = tab; model.areaPath = [] })"_qs}},
                    {"leaving shows the hub as it was left", [&] { finish(runtime->leaveArea(app)); }, u"Hub"_qs, model,
                     {u"func leaveArea() {"_qs, u"guard currentArea != nil else { return }"_qs, u"areaPath = []"_qs}},
                });
    EXPECT_FALSE(runtime->currentAreaID());
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

// An app with a tab bar: each tab has its own stack, so a screen pushed on one tab is not on top
// when the person chooses another; the tab bar on show and the chosen item hear of the choice first.
TEST(PreviewAndExport, EachTabHasAStackOfItsOwnAndHearsOfBeingChosen)
{
    const auto contacts = screen(u"Contacts"_qs);
    const auto dates = screen(u"Dates"_qs);
    const auto detail = screen(u"Detail"_qs);
    const auto heard = place<KLabel>(contacts, u"Heard"_qs, u"nothing"_qs);
    const auto bar = [&](const KScreenPtr& owner, const QString& suffix) {
        auto toContacts = std::make_shared<KTabItem>(u"People"_qs + suffix, u"People"_qs);
        toContacts->linkedScreenID = contacts->id;
        auto toDates = std::make_shared<KTabItem>(u"Days"_qs + suffix, u"Days"_qs);
        toDates->linkedScreenID = dates->id;
        owner->showTabBar = true;
        owner->tabBar = std::make_shared<KTabBar>(u"Bar"_qs + suffix, 0, QList<std::shared_ptr<KTabItem>>{toContacts, toDates});
    };
    bar(contacts, u"Contacts"_qs);
    bar(dates, u"Dates"_qs);
    const auto says = [&](const QString& text) {
        return QList<ActionRulePtr>{step(ActionVerb::setText, [&](ActionRule& r) {
            r.targetObjectID = heard->id;
            r.stringValue = text;
        })};
    };
    handle(*contacts->tabBar, ActionTrigger::tabSelected, says(u"the bar"_qs));
    handle(*contacts->tabBar->items.at(1), ActionTrigger::tabSelected, says(u"the days"_qs));
    const auto app = project(u"Book"_qs, {contacts, dates, detail});
    const SwiftGenerator analysis(*app);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const QString appFile = u"BookApp.swift"_qs;
    const QString model = u"AppModel.swift"_qs;

    const auto runtime = played(app);
    expectMoves(runtime, *app, files,
                {
                    {"each tab has its own stack", [] {}, u"Contacts"_qs, appFile,
                     {u"NavigationStack(path: model.stack(of: .contacts)) {"_qs, u"ContactsScreen()"_qs}},
                    {"a screen is pushed on the tab on show",
                     [&] { finish(runtime->openScreen(detail->id, app)); }, u"Contacts > Detail"_qs, model,
                     {u"func stack(of tab: Route) -> Binding<[Route]> {"_qs,
                      u"Binding(get: { self.selectedTab == tab ? self.path : [] },"_qs}},
                    {"choosing a tab tells the bar and the item, then shows the tab's screen alone",
                     [&] { finish(runtime->selectTab(1, contacts->tabBar, contacts, app)); }, u"Dates"_qs, model,
                     {u"case .contacts:"_qs, u"await barContactsSelected()"_qs, u"switch index {"_qs,
                      u"case 1: await daysContactsSelected()"_qs}},
                    {"the tab chosen before comes back at its own screen",
                     [&] { finish(runtime->selectTab(0, dates->tabBar, dates, app)); }, u"Contacts"_qs, model,
                     {u"guard tab != shown else { return }"_qs, u"selectedTab = tab"_qs, u"path = []"_qs,
                      u"modal = nil"_qs}},
                });
    EXPECT_EQ(runtime->labelText(*heard), u"the days"_qs);
    EXPECT_TRUE(holdsRun(trimmedLines(files, appFile),
                         {u"TabView(selection: Binding(get: { model.selectedTab },"_qs,
                          u"set: { tab in Task { @MainActor in await model.chooseTab(tab) } })) {"_qs}));
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

// Wherever a tab bar stands (on the screen the app starts at, on a screen one of whose tabs it is,
// on a screen of an area behind a hub, on a screen opened later), the exported app starts where the
// preview starts: under the tab bar where the preview shows it at the start, else at the start
// screen on a stack of its own.
TEST(PreviewAndExport, TheAppStartsWhereThePreviewStartsWhereverTheTabBarStands)
{
    enum class Holder { start, screenWithTheStartAsATab, screenOfAnArea, screenOpenedLater };
    for (const Holder where :
         {Holder::start, Holder::screenWithTheStartAsATab, Holder::screenOfAnArea, Holder::screenOpenedLater}) {
        SCOPED_TRACE(int(where));
        const auto hub = screen(u"Hub"_qs);
        const auto bookings = screen(u"Bookings"_qs);
        const auto services = screen(u"Services"_qs);
        const auto detail = screen(u"Detail"_qs);
        const auto app = project(u"Guests"_qs, {hub, bookings, services, detail});
        const auto tab = [](const QString& name, const KScreenPtr& shown) {
            auto item = std::make_shared<KTabItem>(name, name);
            item->linkedScreenID = shown->id;
            return item;
        };
        KScreenPtr holder = bookings;
        QList<std::shared_ptr<KTabItem>> items{tab(u"TabBookings"_qs, bookings), tab(u"TabServices"_qs, services)};
        switch (where) {
        case Holder::start: holder = hub; break;
        case Holder::screenWithTheStartAsATab: items.first() = tab(u"TabHub"_qs, hub); break;
        case Holder::screenOfAnArea: {
            place<KAreaGrid>(hub, u"Areas"_qs);
            AreaTab only{QUuid::createUuid(), u"Bookings"_qs, u"bed.double"_qs, bookings->id};
            app->areas = {std::make_shared<AppArea>(QUuid::createUuid(), u"Stay"_qs, QString(), u"house"_qs,
                                                    u"3D8BFF"_qs, QList<AreaTab>{only}, QString())};
            break;
        }
        case Holder::screenOpenedLater:
            holder = detail;
            items = {tab(u"TabDetail"_qs, detail), tab(u"TabServices"_qs, services)};
            break;
        }
        holder->showTabBar = true;
        holder->tabBar = std::make_shared<KTabBar>(u"Bar"_qs, 0, items);
        app->startScreenID = hub->id;

        const auto runtime = played(app);
        ASSERT_FALSE(runtime->navigationStack().isEmpty());
        const auto shown = app->screen(runtime->navigationStack().first());
        ASSERT_TRUE(shown);
        const bool underTheBar = runtime->tabBarOnShow(*app, *shown) == holder->tabBar;

        const SwiftGenerator analysis(*app);
        const QList<GeneratedFile> files = swiftgen::files(analysis);
        const QStringList root = trimmedLines(files, u"GuestsApp.swift"_qs);
        const QStringList model = trimmedLines(files, u"AppModel.swift"_qs);
        const QString route = analysis.route(*shown);
        if (underTheBar) {
            EXPECT_TRUE(holdsRun(root, {u"TabView(selection: Binding(get: { model.selectedTab },"_qs})) << root.join(u'\n').toStdString();
            EXPECT_TRUE(model.contains(u"@Tracked var selectedTab: Route = ."_qs + route)) << route.toStdString();
        } else {
            EXPECT_FALSE(root.contains(u"TabView(selection: Binding(get: { model.selectedTab },"_qs)) << root.join(u'\n').toStdString();
            EXPECT_TRUE(holdsRun(root, {analysis.usesAreas ? u"NavigationStack(path: $model.hubPath) {"_qs
                                                           : u"NavigationStack(path: $model.path) {"_qs,
                                        analysis.screenBaseOf(*shown) + u"Screen()"_qs}))
                << root.join(u'\n').toStdString();
        }
        // The start the preview and the app tests play from: the hub, unless the bar stands on it.
        EXPECT_EQ(shown->name, where == Holder::start ? u"Bookings"_qs : u"Hub"_qs);
        // The shapes the tab bar's own tests do not build are compiled too.
        if (where == Holder::screenOfAnArea || where == Holder::screenOpenedLater) {
            EXPECT_EQ(exportFaultsOf(*app), QStringList());
        }
    }
}

// A module's Number and Yes/No inputs used where a step wants a text, and in a variable of a type:
// the preview reads them as texts, and so does the exported app, which builds.
TEST(PreviewAndExport, AModulesNumberAndYesOrNoInputsAreReadAsTexts)
{
    Shop shop;
    ProjectVariable paid{QUuid::createUuid(), u"Paid"_qs, ColumnType::boolean};
    shop.app->variables.append(paid);
    const KelvasterProjectPtr app = shop.app;
    const KelvaModulePtr bill = KelvaModule::make(u"Bill"_qs);
    bill->parameters = {std::make_shared<ModuleParameter>(u"Amount"_qs, ModuleParameter::Kind::number),
                        std::make_shared<ModuleParameter>(u"Count"_qs, ModuleParameter::Kind::boolean)};
    bill->steps = {writing(ActionVerb::setText, [&](ActionRule& r) {
                       r.targetObjectID = shop.shown->id;
                       r.stringValue = u"You owe {}"_qs;
                       r.valueRef = ValueRef{.parameterName = u"Amount"_qs};
                   }),
                   writing(ActionVerb::setVariable, [&](ActionRule& r) {
                       r.columnName = u"Paid"_qs;
                       r.valueRef = ValueRef{.parameterName = u"Count"_qs};
                   })};
    app->modules.append(bill);
    const ActionRulePtr call = writing(ActionVerb::callModule, [&](ActionRule& r) {
        r.moduleID = bill->id;
        r.arguments.insert(u"Amount"_qs, ModuleArgument{u"12.50"_qs, std::nullopt});
        r.arguments.insert(u"Count"_qs, ModuleArgument{u"yes"_qs, std::nullopt});
    });
    handle(*shop.go, ActionTrigger::tapped, {call});
    const QStringList module = linesOf(swiftgen::modulesFile(SwiftGenerator(*app)));
    EXPECT_TRUE(holdsRun(module, {u"    func bill(amount: String, countField: String) async {"_qs,
                                  u"        home.shown = \"You owe \" + amount"_qs}))
        << module.join(u'\n').toStdString();
    EXPECT_EQ(exportFaultsOf(*app), QStringList());

    shop.start();
    ASSERT_TRUE(shop.play({call}));
    EXPECT_EQ(shop.runtime->labelText(*shop.shown), u"You owe 12.50"_qs);
    EXPECT_EQ(shop.runtime->variableValues().value(u"Paid"_qs), u"yes"_qs);
}

// Back with a screen shown over two stacked screens closes that screen and leaves the stack, in the
// preview and the export alike.
TEST(PreviewAndExport, GoBackClosesAScreenShownOverTheStackFirst)
{
    Shop shop;
    const ActionRulePtr back = writing(ActionVerb::goBack, [](ActionRule&) {});
    EXPECT_EQ(shop.exported(back),
              QStringList{u"if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs});
    shop.start();
    finish(shop.runtime->openScreen(shop.tools->id, shop.app));
    ASSERT_TRUE(shop.play({writing(ActionVerb::presentModal, [&](ActionRule& r) { r.targetObjectID = shop.home->id; })}));
    ASSERT_TRUE(shop.play({back}));
    EXPECT_FALSE(shop.runtime->showsModal());
    EXPECT_EQ(shop.runtime->navigationStack(), (QList<QUuid>{shop.home->id, shop.tools->id}));
    ASSERT_TRUE(shop.play({back}));
    EXPECT_EQ(shop.runtime->navigationStack(), QList<QUuid>{shop.home->id});
}

// A step of every verb, every gap filled in, where a person can put it: in a handler of the app's
// own, and inside a branch of a control's handler and in a module two screens call. Each is written
// whole wherever it stands alone (what its code names, a type, a helper file or a member, is written
// too), and the export compiles. (An app's Launched that shared a text named a Feedback the export
// did not write.)
TEST(PreviewAndExport, EveryStepIsWrittenWholeWhereverItStands)
{
    const auto everyVerb = [](const WholeDesign& whole) {
        QList<ActionRulePtr> steps;
        for (const ActionVerb verb : allCases<ActionVerb>())
            if (verb != ActionVerb::whenValue) steps.append(whole.filledStep(verb));
        return steps;
    };
    {
        SCOPED_TRACE("in the app's own handler alone");
        const WholeDesign whole = wholeDesign();
        whole.go->handlers.first()->steps.clear();
        whole.app->app->handler(ActionTrigger::launched)->steps = everyVerb(whole);
        // Each verb is played beside the preview on its own (ModelRuns.*).
        EXPECT_EQ(exportFaultsOf(*whole.app, ModelRun::compiledOnly), QStringList());
    }
    {
        SCOPED_TRACE("in a branch and in a module two screens call");
        const WholeDesign whole = wholeDesign();
        whole.go->handlers.first()->steps = {writing(ActionVerb::branch, [&](ActionRule& r) {
            r.condition = std::make_shared<ActionCondition>(whole.control(ObjectKind::switchControl)->id,
                                                            ActionCondition::Test::isOn, QString());
            r.elseSteps = everyVerb(whole);
        })};
        auto everything = KelvaModule::make(u"Everything"_qs);
        everything->steps = everyVerb(whole);
        whole.app->modules.append(everything);
        for (const auto& screen : {whole.home, whole.detail})
            screen->handler(ActionTrigger::appears)->steps.append(
                writing(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = everything->id; }));
        // A module's formula is read on each screen that calls it: on Detail, which holds no field
        // Total, the app's variable of that name stands in for it.
        ProjectVariable total;
        total.name = u"Total"_qs;
        whole.app->variables.append(total);
        EXPECT_EQ(exportFaultsOf(*whole.app, ModelRun::compiledOnly), QStringList());
    }
}

// Every source a person can pick in a verb's gaps: each kind of control a control gap offers, and
// this screen or another in a screen gap, or none where the gap says "This screen" without one; and
// there a control where a screen is asked for, as a step an older design or a sentence can hold.
// Each step is written whole and the export compiles.
TEST(PreviewAndExport, EverySourceAPersonCanPickIsWrittenWhole)
{
    const WholeDesign whole = wholeDesign();
    QList<ActionRulePtr> steps;
    QSet<ActionVerb> verbs;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (verb == ActionVerb::whenValue) continue;
        for (const VerbSlot& slot : VerbSlots::of(verb)) {
            QList<std::optional<QUuid>> picks;
            if (slot.gap == GapField::controlPicker) {
                for (const ObjectKind kind : slot.kinds)
                    if (const auto control = whole.control(kind)) picks.append(control->id);
            } else if (slot.gap == GapField::screenPicker) {
                picks = {whole.home->id, whole.detail->id};
                if (slot.placeholder == u"This screen")
                    picks += {std::nullopt, whole.control(ObjectKind::listBox)->id};
            }
            for (const StepField field : slot.writes) {
                if (field != StepField::targetObjectID && field != StepField::sourceObjectID) continue;
                for (const auto& pick : picks) {
                    const ActionRulePtr made = whole.filledStep(verb);
                    (field == StepField::targetObjectID ? made->targetObjectID : made->sourceObjectID) = pick;
                    steps.append(made);
                    verbs.insert(verb);
                }
            }
        }
    }
    // Every verb with a gap for a control or a screen was tried.
    EXPECT_GT(verbs.size(), 60);
    EXPECT_TRUE(verbs.contains(ActionVerb::extract) && verbs.contains(ActionVerb::fillFormFromRow));
    // A button of Home a score of steps, so that no one method grows long.
    for (qsizetype start = 0; start < steps.size(); start += 20) {
        auto button = place<KButton>(whole.home, u"Try "_qs + QString::number(start), u"Try"_qs);
        handle(*button, ActionTrigger::tapped, steps.mid(start, 20));
    }
    // A score of steps of every verb opens screens one after the other in one run, of which a phone
    // shows only the last: each verb is played beside the preview on its own (ModelRuns.*).
    EXPECT_EQ(exportFaultsOf(*whole.app, ModelRun::compiledOnly), QStringList());
}
