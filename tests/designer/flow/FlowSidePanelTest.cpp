// The flow inspector chooses its band and panel by the board's selection and tells the flow, a
// selection of nodes or one step in the words and colours it should.

#include "designer/flow/FlowSupport.h"

#include "analysis/Finding.h"
#include "core/authoring/Narration.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/models/behaviour/HandlerNote.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowSidePanelParts.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Theme.h"
#include "designer/sheets/ModuleSheetView.h"
#include "designer/steps/ModuleCallEditor.h"
#include "designer/steps/StepGapsView.h"

#include "support/ShownSymbols.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

struct InspectorFixture : FlowFixture
{
    std::unique_ptr<WireInspectorView> view;

    InspectorFixture()
    {
        view = std::make_unique<WireInspectorView>(
            *store, WireInspectorView::Flow{save, main, saveOwner(), ActionTrigger::tapped, nullptr});
        view->resize(340, 900);
        view->show();
    }
    void settle()
    {
        flowSettle();
        view->refresh();
        flowSettle(); // rows added to a shown panel show after a turn of the event loop
    }
    QList<QUuid> flowOrder() const
    {
        QList<QUuid> ids;
        for (const auto& step : ProjectStore::flattenSteps(store->ownerSteps(saveOwner())))
            ids << step->id;
        return ids;
    }
};

// The colour a label is written in.
QColor inkOf(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QLabel* labelWithText(const QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(root)) return label;
    return nullptr;
}

// The modules window over the fixture's store, shown, with these steps in the fixture's module.
std::unique_ptr<ModuleSheetView> shownModuleWindow(FlowFixture& f, QList<ActionRulePtr> moduleSteps)
{
    f.helper->steps = std::move(moduleSteps);
    kv::test::markChanged(*f.store);
    auto window = std::make_unique<ModuleSheetView>(std::function<void()>{}, *f.store, 1.0);
    window->resize(1240, 820);
    window->show();
    flowSettle();
    return window;
}

} // namespace

TEST(WireInspectorView, TheSelectionChoosesBandAndPanel)
{
    InspectorFixture f;
    // Nothing selected: the flow narration under the event's band.
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::narration);
    EXPECT_EQ(f.view->band(), WireInspectorView::Band::event);
    EXPECT_EQ(f.view->badgeSymbol(), symbolOf(ObjectKind::button));
    EXPECT_EQ(f.view->bandTitle(), u"Tapped"_qs);
    EXPECT_EQ(f.view->bandSubtitle(), u"When ButtonSave is tapped"_qs);

    // One step: its verb's title, its group's title, the target chip.
    f.alert->targetObjectID = f.name->id;
    f.store->selectStep(f.alert->id, false);
    f.settle();
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::step);
    EXPECT_EQ(f.view->badgeSymbol(), u"bubble.left"_qs);
    EXPECT_EQ(f.view->bandTitle(), shortTitle(ActionVerb::showAlert));
    EXPECT_EQ(f.view->bandSubtitle(), u"Show & say"_qs);
    EXPECT_EQ(f.view->targetChipText(), u"TextFieldName"_qs);

    // Two ids win over the one selected step, and a stale id still counts in the band.
    f.store->setSelectedStepIDs({f.alert->id, QUuid::createUuid()});
    f.settle();
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::selection);
    EXPECT_EQ(f.view->badgeSymbol(), u"square.on.square"_qs);
    EXPECT_EQ(f.view->bandTitle(), u"2 nodes"_qs);
    EXPECT_EQ(f.view->bandSubtitle(), u"Shift-click to add or drop one"_qs);

    // A selected step that was removed: back to the narration.
    const QUuid gone = f.haptic->id;
    f.store->deleteStep(f.haptic, f.saveOwner());
    f.store->setSelectedStepIDs({gone});
    f.store->setSelectedStepID(gone);
    f.settle();
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::narration);
    EXPECT_EQ(f.view->band(), WireInspectorView::Band::event);
}

TEST(WireInspectorView, StepBandsShowTheirGroupAndOnlyALiveTarget)
{
    InspectorFixture f;
    struct Case
    {
        ActionVerb verb;
        QString symbol;
        QString tint;
        QString group;
    };
    const Case cases[] = {
        {ActionVerb::callModule, u"cube"_qs, u"5C6470"_qs, u"Modules"_qs},
        {ActionVerb::branch, u"arrow.triangle.branch"_qs, u"8A6D1F"_qs, u"Which way"_qs},
        {ActionVerb::choose, u"arrow.triangle.branch"_qs, u"8A6D1F"_qs, u"Which way"_qs},
        {ActionVerb::showAlert, u"bubble.left"_qs, u"B3541E"_qs, u"Show & say"_qs},
        {ActionVerb::saveRecord, u"tablecells"_qs, u"1C7C4A"_qs, u"Data"_qs},
    };
    for (const auto& c : cases) {
        auto step = flowStep(c.verb);
        step->targetObjectID = QUuid::createUuid(); // an object that was deleted
        f.store->insertSteps({step}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
        f.store->selectStep(step->id, false);
        f.settle();
        EXPECT_EQ(f.view->badgeSymbol(), c.symbol) << c.group.toStdString();
        EXPECT_EQ(Theme::hexText(f.view->findChild<FlowBadge*>()->fill()), c.tint);
        EXPECT_EQ(f.view->bandSubtitle(), c.group);
        EXPECT_EQ(f.view->targetChipText(), QString());
    }
    // The app object is a target like any other.
    auto step = flowStep(ActionVerb::showAlert);
    step->targetObjectID = f.project->app->id;
    f.store->insertSteps({step}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
    f.store->selectStep(step->id, false);
    f.settle();
    EXPECT_EQ(f.view->targetChipText(), f.project->app->name);
}

TEST(WireInspectorView, EverySymbolItShowsHasItsOwnGlyph)
{
    InspectorFixture f;
    f.helper->icon = u"person.2"_qs;
    QStringList seen;
    const auto check = [&](const std::string& what) {
        seen << shownSymbols(*f.view);
        EXPECT_EQ(symbolsWithoutGlyph(*f.view), std::string()) << what;
    };
    check("the event's narration");
    f.view->setFlow({nullptr, nullptr, StepOwner::module(f.helper->id), std::nullopt, f.helper});
    f.settle();
    check("the module's narration");
    f.view->setFlow({f.save, f.main, f.saveOwner(), ActionTrigger::tapped, nullptr});

    // One step of every verb, aimed at the name field so the band shows its target too; the app
    // declares every capability so that no step waits for a permission.
    for (const auto kind : allCases<AppCapability::Kind>())
        f.store->setCapability(kind, true);
    // One step of every verb, aimed at the name field so the band shows its target too.
    for (const auto& row : EnumTable<ActionVerb>::rows) {
        auto step = flowStep(row.value, u"x"_qs);
        step->targetObjectID = f.name->id;
        f.store->insertSteps({step}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
        f.store->selectStep(step->id, false);
        f.settle();
        ASSERT_EQ(f.view->panel(), WireInspectorView::Panel::step) << rawText(row.value).toStdString();
        check(rawText(row.value).toStdString());
    }
    f.store->selectStep(f.first->id, false);
    f.store->selectStep(f.alert->id, true);
    f.settle();
    check("two nodes");

    // The walk saw the step's band, its target and the wire beside a text field.
    const auto sawName = [&](const QString& name) {
        return std::any_of(seen.begin(), seen.end(), [&](const QString& line) { return line.endsWith(u": "_qs + name); });
    };
    for (const QString& name : {u"person.2"_qs, u"cube"_qs, symbolOf(f.name->kind()),
                                u"point.topleft.down.curvedto.point.bottomright.up"_qs, u"square.on.square"_qs})
        EXPECT_TRUE(sawName(name)) << name.toStdString();
}

TEST(WireInspectorView, AModuleFlowIsToldFromItsSummaryAndSteps)
{
    InspectorFixture f;
    const auto stepA = flowStep(ActionVerb::showAlert, u"Hi"_qs);
    const auto stepB = flowStep(ActionVerb::playHaptic);
    const auto told = Narration::stepsOf({stepA, stepB}, *f.project, *f.main);
    ASSERT_EQ(told.size(), 2);
    struct Case
    {
        QStringList parameters;
        QString summary;
        QList<ActionRulePtr> steps;
        QString subtitle;
        QString text;
    };
    const Case cases[] = {
        {{}, QString(), {}, u"A flow you build once and click into any event"_qs, u"Nothing yet."_qs},
        {{u"Name"_qs, u"Amount"_qs}, u"Greets"_qs, {}, u"Takes Name, Amount"_qs, u"Greets"_qs},
        {{}, u"Greets"_qs, {stepA, stepB}, u"A flow you build once and click into any event"_qs,
         u"Greets \u2014 "_qs + told[0].text + u", "_qs + told[1].text + u"."_qs},
        {{}, QString(), {stepA}, u"A flow you build once and click into any event"_qs, told[0].text + u"."_qs},
    };
    for (const auto& c : cases) {
        f.helper->parameters.clear();
        for (const auto& name : c.parameters) {
            f.helper->parameters << std::make_shared<ModuleParameter>(name);
        }
        f.helper->summary = c.summary;
        f.helper->steps = c.steps;
        f.view->setFlow({nullptr, nullptr, StepOwner::module(f.helper->id), std::nullopt, f.helper});
        flowSettle();
        EXPECT_EQ(f.view->band(), WireInspectorView::Band::module);
        EXPECT_EQ(f.view->bandTitle(), u"Helper"_qs);
        EXPECT_EQ(f.view->bandSubtitle(), c.subtitle);
        EXPECT_EQ(f.view->flowText(), c.text);
        const QStringList texts = f.view->panelTexts();
        EXPECT_FALSE(texts.contains(u"WHAT YOU SAID"_qs));
        EXPECT_TRUE(texts.contains(c.text)) << c.text.toStdString();
    }
}

TEST(WireInspectorView, TheModulesWindowShowsOnlyStepsOfTheModulesOwnFlow)
{
    FlowFixture f;
    const auto own = flowStep(ActionVerb::playHaptic);
    const auto second = flowStep(ActionVerb::goBack);
    const auto window = shownModuleWindow(f, {own, second});
    WireInspectorView* inspector = window->flowInspector();
    ASSERT_NE(inspector, nullptr);
    const auto showsTheModule = [&](const char* when) {
        EXPECT_EQ(inspector->panel(), WireInspectorView::Panel::narration) << when;
        EXPECT_EQ(inspector->band(), WireInspectorView::Band::module) << when;
        EXPECT_EQ(inspector->bandTitle(), u"Helper"_qs) << when;
        EXPECT_FALSE(inspector->panelTexts().contains(inspector->stepSentence(f.alert))) << when;
    };

    // A step picked in the button's flow, in another window, is not this board's.
    f.store->selectStep(f.alert->id, false);
    flowSettle();
    showsTheModule("one step of another flow");
    f.store->selectStep(f.first->id, false);
    f.store->selectStep(f.last->id, true);
    flowSettle();
    showsTheModule("several steps of another flow");

    // The module's own steps are told as before.
    f.store->selectStep(own->id, false);
    flowSettle();
    EXPECT_EQ(inspector->panel(), WireInspectorView::Panel::step);
    EXPECT_EQ(inspector->bandTitle(), shortTitle(ActionVerb::playHaptic));
    f.store->selectStep(second->id, true);
    flowSettle();
    EXPECT_EQ(inspector->panel(), WireInspectorView::Panel::selection);
    EXPECT_EQ(inspector->bandTitle(), u"2 nodes"_qs);
}

TEST(WireInspectorView, TheModulesWindowSaysWhatIsWorthKnowingOfTheModulesOwnStepsOnly)
{
    FlowFixture f;
    // The context screen has findings of its own: the button's text step points at nothing.
    const QList<Finding> screenFindings = Finding::findings(*f.main, *f.project);
    ASSERT_FALSE(screenFindings.isEmpty());
    const auto window = shownModuleWindow(f, {flowStep(ActionVerb::takePhoto), flowStep(ActionVerb::playHaptic)});
    WireInspectorView* inspector = window->flowInspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(inspector->panel(), WireInspectorView::Panel::narration);
    ASSERT_EQ(inspector->bandTitle(), u"Helper"_qs);

    QStringList texts = inspector->panelTexts();
    for (const Finding& finding : screenFindings)
        EXPECT_FALSE(texts.contains(finding.text)) << finding.text.toStdString();
    const qsizetype worth = texts.indexOf(u"WORTH KNOWING"_qs);
    ASSERT_GE(worth, 0);
    QStringList own;
    for (const Finding& finding : Finding::findings(*f.helper, *f.project))
        own << finding.text;
    EXPECT_TRUE(own.contains(u"Take Photo on Helper needs Camera under App \u25B8 Access, which the app has not "
                             u"declared."_qs))
        << own.join(u'\n').toStdString();
    EXPECT_EQ(texts.mid(worth + 1, own.size()), own);

    // A module with nothing worth knowing shows no such section, however many its screen has.
    f.helper->steps = {flowStep(ActionVerb::playHaptic)};
    kv::test::markChanged(*f.store);
    flowSettle();
    texts = inspector->panelTexts();
    EXPECT_FALSE(texts.contains(u"WORTH KNOWING"_qs)) << texts.join(u'\n').toStdString();
    for (const Finding& finding : screenFindings)
        EXPECT_FALSE(texts.contains(finding.text)) << finding.text.toStdString();
}

TEST(WireInspectorView, TheModuleButtonOfACallModuleStepFitsBesideItsMenu)
{
    InspectorFixture f;
    ASSERT_EQ(f.view->width(), WireInspectorView::columnWidth);
    const struct
    {
        bool chosen;
        QString title;
    } cases[] = {{true, u"Open"_qs}, {false, u"New Module"_qs}};
    for (const auto& c : cases) {
        auto call = flowStep(ActionVerb::callModule);
        if (c.chosen) call->moduleID = f.helper->id;
        f.store->insertSteps({call}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
        f.store->selectStep(call->id, false);
        f.settle();
        ASSERT_EQ(f.view->panel(), WireInspectorView::Panel::step);
        auto* editor = f.view->gapsView()->findChild<ModuleCallEditor*>();
        ASSERT_NE(editor, nullptr);
        ChromeButton* button = editor->moduleButton();
        ASSERT_EQ(button->title(), c.title);
        QWidget* holder = button->parentWidget();
        const QString what = c.title;
        EXPECT_GE(button->width(), button->sizeHint().width()) << what.toStdString();
        EXPECT_TRUE(holder->rect().contains(button->geometry())) << what.toStdString();
        EXPECT_TRUE(holder->visibleRegion().contains(button->geometry())) << what.toStdString();
        EXPECT_FALSE(editor->findChild<QWidget*>(u"moduleMenu"_qs)->geometry().intersects(button->geometry()))
            << what.toStdString();
        // Nothing of it lies under the panel's scroll bar or past the column's edge.
        auto* scroll = qobject_cast<QScrollArea*>(f.view->gapsView()->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(scroll, nullptr);
        const QRect onViewport(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(onViewport)) << what.toStdString();
        EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << what.toStdString();
    }
}

TEST(WireInspectorView, TheNarrationListsNotesNewestFirstAndSaysWhatIsWorthKnowing)
{
    InspectorFixture f;
    const auto note = [](const QString& text, bool spoken, const QString& result, int minute) {
        return HandlerNote{QUuid::createUuid(), text, QDateTime(QDate(2026, 3, 5), QTime(9, minute), QTimeZone::utc()),
                           spoken, result};
    };
    const HandlerNote oldest = note(u"save it"_qs, false, QString(), 7);
    const HandlerNote middle = note(u"vibrate"_qs, true, u"2 nodes"_qs, 8);
    const HandlerNote newest = note(u"close"_qs, false, u"no nodes"_qs, 9);
    f.save->handler(ActionTrigger::tapped)->notes = {oldest, middle, newest};
    f.settle();
    QStringList texts = f.view->panelTexts();
    EXPECT_EQ(texts.first(), u"WHAT THIS FLOW DOES"_qs) << "no walk, so no app-now section";
    EXPECT_EQ(texts[1], Narration::objectSummary(*f.save, *f.main, *f.project));
    const qsizetype said = texts.indexOf(u"WHAT YOU SAID"_qs);
    ASSERT_GE(said, 0);
    EXPECT_EQ(texts.mid(said + 1, 6),
              (QStringList{u"\u201Cclose\u201D"_qs, newest.dateLine() + u" \u2014 no nodes"_qs,
                           u"\u201Cvibrate\u201D"_qs, middle.dateLine() + u" \u2014 2 nodes"_qs,
                           u"\u201Csave it\u201D"_qs, oldest.dateLine()}));
    EXPECT_TRUE(oldest.dateLine().endsWith(u" (typed)"_qs));
    EXPECT_TRUE(middle.dateLine().endsWith(u" (spoken)"_qs));
    EXPECT_EQ(texts.last(), u"Click a node to set it up here, or two clicks on empty ground for the catalog. "
                            u"Shift-click gathers nodes; Delete removes them."_qs);

    // An object flow shown without a screen tells nothing and finds nothing.
    f.view->setFlow({f.save, nullptr, f.saveOwner(), ActionTrigger::tapped, nullptr});
    flowSettle();
    EXPECT_EQ(f.view->flowText(), QString());
    EXPECT_FALSE(f.view->panelTexts().contains(u"WORTH KNOWING"_qs));
}

TEST(WireInspectorView, TheAppNowBlockShowsWhileAWalkIsOn)
{
    InspectorFixture f;
    f.store->setWalkPosition(2);
    f.settle();
    QStringList texts = f.view->panelTexts();
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{u"WHAT THE APP SHOWS NOW"_qs, u"Screen"_qs, u"\u2014"_qs}));

    finish(f.store->walkFlow(0, f.save, ActionTrigger::tapped, f.main));
    f.runtime->setTextValue(u"Ada"_qs, *f.name);
    f.settle();
    texts = f.view->panelTexts();
    EXPECT_EQ(texts.mid(0, 5),
              (QStringList{u"WHAT THE APP SHOWS NOW"_qs, u"Screen"_qs, u"Main"_qs, u"TextFieldName"_qs, u"Ada"_qs}));
    // Values start at one column whatever the label.
    const auto values = f.view->findChildren<QLabel*>(u"factValue"_qs);
    ASSERT_GE(values.size(), 2);
    EXPECT_EQ(values[0]->mapTo(f.view.get(), QPoint()).x(), values[1]->mapTo(f.view.get(), QPoint()).x());
}

TEST(WireInspectorView, SeveralNodesAreListedInFlowOrderAndRemovedAtOnce)
{
    InspectorFixture f;
    // Selected bottom-up, with a nested step and one that no flow holds.
    f.store->selectStep(f.last->id, false);
    f.store->selectStep(f.inner->id, true);
    f.store->selectStep(f.alert->id, true);
    f.store->selectStep(QUuid::createUuid(), true);
    f.settle();
    EXPECT_EQ(f.view->bandTitle(), u"4 nodes"_qs);
    const QStringList texts = f.view->panelTexts();
    EXPECT_EQ(texts,
              (QStringList{u"IN THIS ORDER"_qs, shortTitle(ActionVerb::showAlert), shortTitle(ActionVerb::addRow),
                           shortTitle(ActionVerb::clearForm), u"GIVE THEM A NAME"_qs,
                           u"They leave the flow, become a module, and one call takes their place. They have to "
                           u"follow one another in one flow."_qs}));

    // A refusal shows in orange under the explanation, and goes with the status message.
    f.store->groupNodesIntoModule(u"Thing"_qs);
    f.settle();
    QLabel* refusal = labelWithText(f.view.get(), *f.store->statusMessage());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(inkOf(refusal), QColor(0xFF, 0x95, 0x00));
    f.store->setStatusMessage(std::nullopt);
    f.settle();
    EXPECT_EQ(f.view->panelTexts().size(), 6);

    QTest::mouseClick(f.view->removeTheseButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.flowOrder(), (QList<QUuid>{f.first->id, f.branch->id, f.loop->id, f.haptic->id}));
    EXPECT_TRUE(f.store->selectedStepIDs().isEmpty());
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::narration);
}

TEST(WireInspectorView, TheStepPanelTellsTheStepAndItsBranchAndGap)
{
    InspectorFixture f;
    f.store->selectStep(f.branch->id, false);
    f.settle();
    QStringList texts = f.view->panelTexts();
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts[0], u"WHAT IT DOES"_qs);
    EXPECT_EQ(texts[1], f.view->stepSentence(f.branch));
    // Only the steps directly on a way are named; the loop's row is not.
    EXPECT_EQ(texts.mid(2, 4),
              (QStringList{u"yes"_qs,
                           shortTitle(ActionVerb::showAlert) + u" \u00B7 "_qs + shortTitle(ActionVerb::forEachRow) +
                               u" \u00B7 "_qs + shortTitle(ActionVerb::playHaptic),
                           u"no"_qs, u"nothing yet \u2014 pull the cable to a node"_qs}));
    EXPECT_EQ(labelWithText(f.view.get(), u"Still both ways are empty."_qs), nullptr) << "the yes way holds steps";

    // A loop without rows lacks them.
    f.store->selectStep(f.loop->id, false);
    f.settle();
    EXPECT_NE(labelWithText(f.view.get(), u"Still no rows yet."_qs), nullptr);
    EXPECT_EQ(inkOf(labelWithText(f.view.get(), u"Still no rows yet."_qs)), QColor(0xFF, 0x95, 0x00));
    // A step with nothing missing has no gap line.
    f.store->selectStep(f.last->id, false);
    f.settle();
    for (const QString& text : f.view->panelTexts())
        EXPECT_FALSE(text.startsWith(u"Still "_qs)) << text.toStdString();
}

TEST(WireInspectorView, LastTryAndTheWalkShowTheOutcomeInItsColour)
{
    InspectorFixture f;
    f.store->selectStep(f.first->id, false);
    struct Case
    {
        StepTrace::Outcome outcome;
        QString words;
        QString symbol;
    };
    const Case cases[] = {
        {StepTrace::Outcome::ran, u"ran"_qs, u"checkmark"_qs},
        {StepTrace::Outcome::skipped, u"skipped \u2014 its condition was false"_qs, u"arrow.turn.down.right"_qs},
        {StepTrace::Outcome::refused, u"refused \u2014 the rest of the flow was dropped"_qs, u"exclamationmark.octagon"_qs},
    };
    for (const auto& c : cases) {
        f.store->setTryOutcomes({{f.first->id, c.outcome}});
        f.settle();
        const QStringList texts = f.view->panelTexts();
        const qsizetype at = texts.indexOf(u"LAST TRY"_qs);
        ASSERT_GE(at, 0) << c.words.toStdString();
        EXPECT_EQ(texts[at + 1], c.words);
        QLabel* words = labelWithText(f.view.get(), c.words);
        EXPECT_EQ(inkOf(words), WireInspectorView::outcomeColour(c.outcome, f.view.get()));
        EXPECT_EQ(words->parentWidget()->findChildren<QLabel*>().first()->property("systemImage").toString(), c.symbol);
    }
    EXPECT_EQ(WireInspectorView::outcomeColour(StepTrace::Outcome::skipped, f.view.get()),
              Theme::colour(Theme::Colour::inkTertiary, f.view.get()));

    // During a walk the walk block takes the outcome; no "Last Try".
    f.store->setWalkPosition(1);
    f.store->setTryOutcomes({{f.first->id, StepTrace::Outcome::ran}});
    f.settle();
    const QStringList texts = f.view->panelTexts();
    EXPECT_FALSE(texts.contains(u"LAST TRY"_qs));
    EXPECT_EQ(texts.mid(0, 4), (QStringList{u"STEP 1"_qs, u"ran"_qs, u"Screen"_qs, u"\u2014"_qs}));

    // Inside a called module that is missing from the project.
    auto call = flowStep(ActionVerb::callModule);
    call->moduleID = QUuid::createUuid();
    f.store->insertSteps({call}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
    f.store->selectStep(call->id, false);
    f.store->setWalkPosition(3);
    f.store->setWalkingInsideModule(f.inner);
    f.settle();
    EXPECT_EQ(f.view->panelTexts().mid(0, 2),
              (QStringList{u"STEP 3"_qs, u"Inside the module: "_qs + f.view->stepSentence(f.inner)}));
}

TEST(WireInspectorView, TheEditRowMovesWithinItsListDuplicatesAndRemoves)
{
    InspectorFixture f;
    const auto select = [&](const ActionRulePtr& step) {
        f.store->selectStep(step->id, false);
        f.settle();
    };
    struct Case
    {
        ActionRulePtr step;
        bool earlier;
        bool later;
    };
    f.branch->elseSteps = {flowStep(ActionVerb::goBack)};
    f.loop->thenSteps = {f.inner};
    for (const auto& c : {Case{f.first, false, true}, Case{f.inner, false, false}, Case{f.haptic, true, false},
                          Case{f.last, true, false}}) {
        select(c.step);
        EXPECT_EQ(f.view->earlierButton()->isEnabled(), c.earlier) << shortTitle(c.step->verb).toStdString();
        EXPECT_EQ(f.view->laterButton()->isEnabled(), c.later) << shortTitle(c.step->verb).toStdString();
    }
    EXPECT_EQ(f.view->earlierButton()->toolTip(), u"Earlier"_qs);
    EXPECT_EQ(f.view->laterButton()->toolTip(), u"Later"_qs);

    // Later on the first step: one undo step, the selection stays.
    select(f.first);
    const qint64 undo = f.store->undoCount();
    QTest::mouseClick(f.view->laterButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.store->ownerSteps(f.saveOwner()).first()->id, f.branch->id);
    EXPECT_EQ(f.store->ownerSteps(f.saveOwner())[1]->id, f.first->id);
    EXPECT_EQ(f.store->undoCount(), undo + 1);
    EXPECT_EQ(f.store->selectedStepID(), f.first->id);
    // Earlier on the alert's neighbour inside the yes way stays inside it.
    select(f.loop);
    QTest::mouseClick(f.view->earlierButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.branch->thenSteps.first()->id, f.loop->id);

    // Duplicate selects the copy.
    QTest::mouseClick(f.view->duplicateButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.branch->thenSteps.size(), 4);
    EXPECT_EQ(f.store->selectedStepID(), f.branch->thenSteps[1]->id);
    EXPECT_NE(f.branch->thenSteps[1]->id, f.loop->id);

    // Removing the only step of a handler removes the handler; the narration shows.
    auto lone = flowStep(ActionVerb::playHaptic);
    f.name->setHandler(EventHandler::make(ActionTrigger::textChanged, {lone}));
    select(lone);
    QTest::mouseClick(f.view->removeButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.name->handler(ActionTrigger::textChanged), nullptr);
    EXPECT_EQ(f.view->panel(), WireInspectorView::Panel::narration);
}

// The panel headed by the event picked on the board tells that event's flow first, and the
// object's other flows a line each below it, not the object's first flow under another's name
// (Came Back's panel opening on what Put Away does).
TEST(WireInspectorView, TheNarrationTellsThePickedEventsFlowFirst)
{
    InspectorFixture f;
    f.name->setHandler(EventHandler::make(ActionTrigger::textChanged, {flowStep(ActionVerb::playHaptic)}));
    f.name->setHandler(EventHandler::make(ActionTrigger::editingEnded, {flowStep(ActionVerb::showAlert, u"Done"_qs)}));
    const QString changed = Narration::objectSummary(*f.name, *f.main, *f.project).section(u". "_qs, 0, 0) + u"."_qs;
    ASSERT_TRUE(changed.startsWith(u"When TextFieldName "_qs + phrase(ActionTrigger::textChanged, ObjectKind::textField)))
        << changed.toStdString();
    for (const ActionTrigger picked : {ActionTrigger::textChanged, ActionTrigger::editingEnded}) {
        SCOPED_TRACE(rawText(picked).toStdString());
        f.view->setFlow({f.name, f.main, StepOwner::handler(f.name->id, picked), picked, nullptr});
        f.settle();
        EXPECT_EQ(f.view->bandSubtitle(), u"When TextFieldName "_qs + phrase(picked, ObjectKind::textField));
        const QStringList lines = f.view->flowText().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(f.view->bandSubtitle() + u": "_qs)) << lines[0].toStdString();
        EXPECT_FALSE(lines[1].startsWith(f.view->bandSubtitle())) << lines[1].toStdString();
        EXPECT_TRUE(f.view->panelTexts().contains(f.view->flowText()));
    }
}

// Setting a step's value (a message typed, a wire or formula set) leaves its form where it stood:
// the sentence above it growing a line, or shrinking back, no longer moves the rows under the
// pointer, which took the next click onto another control.
TEST(WireInspectorView, SettingAStepsValueLeavesTheFormWhereItStands)
{
    InspectorFixture f;
    auto step = flowStep(ActionVerb::showAlert, u"Hi"_qs);
    f.store->insertSteps({step}, f.saveOwner(), ProjectStore::StepChain::top(), nullptr);
    f.store->selectStep(step->id, false);
    f.settle();
    ASSERT_EQ(f.view->panel(), WireInspectorView::Panel::step);
    const auto formTop = [&] { return f.view->gapsView()->mapTo(f.view.get(), QPoint(0, 0)).y(); };
    const int before = formTop();
    const QString longer = u"Thank you, the appointment is booked and a reminder will come the day before"_qs;
    const auto say = [&](const QString& message) {
        EXPECT_TRUE(f.view->gapsView()->write(u"stringValue"_qs, PropertyValue(message)));
        f.settle();
        EXPECT_TRUE(f.view->panelTexts().join(u'\n').contains(message)) << message.toStdString();
        return formTop();
    };
    EXPECT_EQ(say(longer), before) << "a sentence of three lines has its room";
    EXPECT_EQ(say(u"Hi"_qs), before) << "and keeps it when it shrinks";
    // Wired to a control and cut again: the rows under the value stay where they stood. (Over a
    // typed text the wire says below the value what became of the text, which takes its room.)
    EXPECT_TRUE(f.view->gapsView()->write(u"stringValue"_qs, PropertyValue(QString())));
    f.settle();
    const QList<GapRow*> rows = f.view->gapsView()->rows();
    ASSERT_GE(rows.size(), 1);
    const auto belowValue = [&] {
        return rows.first()->mapTo(f.view.get(), QPoint(0, rows.first()->height())).y();
    };
    const int under = belowValue();
    ValueRef ref;
    ref.objectID = f.name->id;
    f.view->gapsView()->wire(ref);
    f.settle();
    ASSERT_TRUE(f.view->panelTexts().join(u'\n').contains(u"TextFieldName"_qs));
    EXPECT_EQ(formTop(), before);
    EXPECT_EQ(belowValue(), under);
    f.view->gapsView()->cutWire();
    f.settle();
    EXPECT_EQ(belowValue(), under);
    // A sentence longer than that moves the form down once, and it stays there.
    const int lower = say(longer + u" "_qs + longer);
    EXPECT_GT(lower, before);
    EXPECT_EQ(say(u"Hi"_qs), lower);

    // Another step's panel begins afresh.
    f.store->selectStep(f.alert->id, false);
    f.settle();
    EXPECT_EQ(formTop(), before) << f.view->panelTexts().join(u" | "_qs).toStdString();
}
