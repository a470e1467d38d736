// The export checks kept between runs: told what changed, a run checks only the screens a change of
// controls' words and looks touched, anything else the whole project, and always finds what a
// whole-project check finds.

#include "AnalysisSupport.h"

#include "analysis/ExportChecks.h"
#include "analysis/SwiftGenerator.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KelvasterObjectFactory.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

// Two screens, each with a label and an unbound calendar (one problem each), and a button of the
// first whose step would write a translation into the second's calendar (one problem more, naming it).
struct TwoScreens
{
    KelvasterProjectPtr project;
    KScreenPtr home = screen(u"Home"_qs);
    KScreenPtr detail = screen(u"Detail"_qs);
    std::shared_ptr<KLabel> homeLabel = std::make_shared<KLabel>(u"Total"_qs, u"0"_qs);
    std::shared_ptr<KLabel> detailLabel = std::make_shared<KLabel>(u"Note"_qs, QString());
    std::shared_ptr<KButton> button = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    std::shared_ptr<KCalendar> dates = std::make_shared<KCalendar>(u"Dates"_qs);

    TwoScreens()
    {
        home->scrollForm->append(homeLabel);
        home->scrollForm->append(std::make_shared<KCalendar>(u"Days"_qs));
        home->scrollForm->append(button);
        detail->scrollForm->append(detailLabel);
        detail->scrollForm->append(dates);
        handle(*button, ActionTrigger::tapped,
               {step(ActionVerb::translate, [&](ActionRule& r) { r.targetObjectID = dates->id; })});
        KelvasterProject::Parts parts;
        parts.screens = {home, detail};
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
    }
};

} // namespace

TEST(ExportChecksTest, AControlsWordsChangedCheckItsScreenAloneAndAnythingElseTheWholeProject)
{
    TwoScreens t;
    ExportChecks checks;
    EXPECT_EQ(texts(checks.run(t.project)), exportTexts(*t.project));
    EXPECT_TRUE(checks.lastRunWasWhole());
    EXPECT_EQ(checks.screensCheckedLastRun(), 2);

    struct Case
    {
        const char* what;
        std::function<void()> edit;
        bool screenAlone;
        QString shown = {}; // a text the problems then hold
    };
    const Case cases[] = {
        {"a label's text",
         [&] {
             t.homeLabel->text = u"12"_qs;
             checks.noteControl(t.home->id, t.homeLabel.get(), {u"text"_qs});
         },
         true},
        {"a label's style and text",
         [&] {
             t.detailLabel->style = KLabel::Style::heading;
             checks.noteControl(t.detail->id, t.detailLabel.get(), {u"style"_qs, u"text"_qs});
         },
         true},
        // A name reaches the steps of every screen that names the control.
        {"a calendar's name",
         [&] {
             t.dates->name = u"Go Dates"_qs;
             checks.noteControl(t.detail->id, t.dates.get(), {u"name"_qs});
         },
         false, u"not Go Dates."_qs},
        {"a control in any part",
         [&] {
             t.button->handlers.clear();
             checks.noteControl(t.home->id, t.button.get(), {});
         },
         false},
        {"the app's own object", [&] { checks.noteControl(QUuid(), t.homeLabel.get(), {u"text"_qs}); }, false},
        {"anything",
         [&] {
             t.project->bundleIdentifier.clear();
             checks.noteAnything();
         },
         false},
    };
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(texts(checks.run(t.project)), exportTexts(*t.project)) << c.what;
        EXPECT_EQ(checks.lastRunWasWhole(), !c.screenAlone) << c.what;
        EXPECT_EQ(checks.screensCheckedLastRun(), c.screenAlone ? 1 : 2) << c.what;
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(texts(checks.problems()).join(u'\n').contains(c.shown)) << c.what;
        }
    }

    // Nothing noted: nothing checked, the same problems.
    const QStringList before = texts(checks.problems());
    EXPECT_EQ(texts(checks.run(t.project)), before);
    EXPECT_FALSE(checks.lastRunWasWhole());
    EXPECT_EQ(checks.screensCheckedLastRun(), 0);

    // Another project (a project read in, an undo) is checked whole, whatever the notes say.
    TwoScreens other;
    checks.noteControl(other.home->id, other.homeLabel.get(), {u"text"_qs});
    EXPECT_EQ(texts(checks.run(other.project)), exportTexts(*other.project));
    EXPECT_TRUE(checks.lastRunWasWhole());
}

// The screens noted are checked against the list of screens the last whole run saw: a list changed
// without a note of anything (a screen added, taken out or moved) is checked whole all the same.
TEST(ExportChecksTest, AListOfScreensChangedBehindTheNotesIsCheckedWhole)
{
    TwoScreens t;
    ExportChecks checks;
    checks.run(t.project);
    std::swap(t.project->screens[0], t.project->screens[1]);
    checks.noteControl(t.home->id, t.homeLabel.get(), {u"text"_qs});
    EXPECT_EQ(texts(checks.run(t.project)), exportTexts(*t.project));
    EXPECT_TRUE(checks.lastRunWasWhole());

    t.project->screens.removeLast();
    checks.noteControl(t.detail->id, t.detailLabel.get(), {u"text"_qs});
    EXPECT_EQ(texts(checks.run(t.project)), exportTexts(*t.project));
    EXPECT_TRUE(checks.lastRunWasWhole());
}

// A control's name, its table and whatever points at another part of the project reach the checks
// of other screens: an edit of them is never followed by its screen's checks alone; its words and
// looks are. Each control says so in the rows of its properties.
TEST(ExportChecksTest, NamesAndBindingsAreNeverReadOnAScreenAlone)
{
    struct Case
    {
        ObjectKind kind;
        const char16_t* key;
        bool screenAlone;
    };
    const Case cases[] = {
        {ObjectKind::label, u"name", false},           {ObjectKind::calendar, u"boundTable", false},
        {ObjectKind::picker, u"optionsTable", false},  {ObjectKind::picker, u"optionsColumn", false},
        {ObjectKind::map, u"shown", false},            {ObjectKind::tabItem, u"linkedScreenID", false},
        {ObjectKind::map, u"titleColumn", false},      {ObjectKind::canvas, u"isDrawable", false},
        {ObjectKind::listBox, u"rows", false},         {ObjectKind::listBox, u"boundTable", false},
        {ObjectKind::button, u"text", false},          {ObjectKind::label, u"text", true},
        {ObjectKind::button, u"caption", true},        {ObjectKind::label, u"style", true},
        {ObjectKind::slider, u"value", true},          {ObjectKind::textField, u"placeholder", true},
        {ObjectKind::label, u"isVisible", true},       {ObjectKind::map, u"height", true},
    };
    for (const Case& c : cases) {
        const KelvasterObjectPtr control = c.kind == ObjectKind::tabItem
                                               ? std::make_shared<KTabItem>(u"Tab"_qs, u"Tab"_qs)
                                               : KelvasterObjectFactory::makeNew(c.kind, u"Control"_qs);
        EXPECT_EQ(ExportChecks::isReadOnItsScreenAlone(*control, QString::fromUtf16(c.key)), c.screenAlone)
            << rawText(c.kind).toStdString() << "." << QString::fromUtf16(c.key).toStdString();
    }
}
