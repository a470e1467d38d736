/*
 * Checks how a sentence is matched to the controls and screens of a small project, and which
 * screen a tap on a control leads to. Each test builds its own TwoScreens, so what one test adds
 * or removes never reaches another. The searches run on texts against expected pointers, and a
 * miss is compared as nullptr. Screen order in the project and control order on a form are part of
 * the test data, because they settle ties.
 */
#include "SentenceSupport.h"

#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "preview/TestSentenceParser.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
namespace P = kv::TestSentenceParser;

namespace {

// Reduces a match to its object, so that hits and misses compare alike in EXPECT_EQ. A null screen
// means that there is no current one.
KelvasterObjectPtr found(const QString& text, const KScreenPtr& screen, const KelvasterProject& project,
                         P::Preference preference = P::Preference::anyControl, bool strict = false)
{
    // findControl takes strict before preference, the reverse of this helper's own order.
    const auto match = P::findControl(text, screen, project, strict, preference);
    return match ? match->object : nullptr;
}

// The target is a screen's id in these tests. Steps such as goBack leave it unset.
ActionRulePtr step(ActionVerb verb, const std::optional<QUuid>& target = std::nullopt)
{
    auto made = ActionRule::make(verb);
    made->targetObjectID = target;
    return made;
}

// The names and titles are picked for the screen search: ScreenOrders starts with the word Screen,
// Ab is a very short title, and Kunden is also the beginning of its own title Kundenliste.
struct TwoScreens
{
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Two"_qs, u"com.example.two"_qs);
    KScreenPtr first = KScreen::make(u"ScreenOrders"_qs, u"Ab"_qs);
    KScreenPtr second = KScreen::make(u"Kunden"_qs, u"Kundenliste"_qs);
    // The order counts: without a current screen, the search favours the project's first one.
    TwoScreens() { project->screens = {first, second}; }
    // Appends in list order, which decides between controls that are otherwise equal.
    void put(const KScreenPtr& screen, const QList<KelvasterObjectPtr>& objects)
    {
        for (const auto& object : objects)
            screen->scrollForm->append(object);
    }
};

} // namespace

TEST(ControlFinderTest, NamesAreWholeWordsIgnoringCase)
{
    TwoScreens t;
    auto summe = std::make_shared<KLabel>(u"Summe"_qs, QString());
    auto ort = std::make_shared<KLabel>(u"Ort"_qs, QString());
    auto kunden = std::make_shared<KLabel>(u"Kunden"_qs, QString());
    auto save = std::make_shared<KButton>(u"ButtonSave"_qs, u"SAVE"_qs);
    auto three = std::make_shared<KTextField>(u"TextField3"_qs);
    // This control is reached in two ways: by ort2, its name without the leading TextField, and by
    // its text.
    auto town = std::make_shared<KTextField>(u"TextFieldOrt2"_qs, u"Your town"_qs);
    // A name and a text of one character each: the sentence "x y" holds both as whole words and
    // must still find nothing.
    auto single = std::make_shared<KButton>(u"X"_qs, u"Y"_qs);
    t.put(t.first, {summe, ort, kunden, save, three, town, single});

    struct Case
    {
        QString text;
        KelvasterObjectPtr expected;
    };
    // The misses mark the limits. Ort ends wohnort and Kunden begins kundenübersicht, but neither
    // is a whole word there. In "field 3" only the 3 is left of TextField3, which is too little.
    const Case cases[] = {
        {u"zeige summe: 3"_qs, summe},
        {u"(SUMME)"_qs, summe},
        {u"mein wohnort"_qs, nullptr},
        {u"kundenübersicht"_qs, nullptr},
        {u"save"_qs, save},
        {u"textfield3"_qs, three},
        {u"field 3"_qs, nullptr},
        {u"ort2 please"_qs, town},
        {u"your town"_qs, town},
        {u"x y"_qs, nullptr},
        {u""_qs, nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(found(k.text, nullptr, *t.project), k.expected) << k.text.toStdString();
    // The match also reports the words it was found by, in lower case although the sentence says
    // Save.
    const auto match =
        P::findControl(u"Press Save"_qs, nullptr, *t.project, false, P::Preference::tapPreferred);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->words, u"save"_qs);
}

TEST(ControlFinderTest, LengthThenPreferenceAndScreenThenOrder)
{
    TwoScreens t;
    auto firstName = std::make_shared<KLabel>(u"Name"_qs, QString());
    auto secondName = std::make_shared<KLabel>(u"Name"_qs, QString());
    auto names = std::make_shared<KLabel>(u"Names"_qs, QString());
    auto labelTotal = std::make_shared<KLabel>(u"Total"_qs, QString());
    auto buttonTotal = std::make_shared<KButton>(u"Total"_qs, QString());
    auto otherTotal = std::make_shared<KButton>(u"Total"_qs, QString());
    // labelTotal stands before buttonTotal, so order alone would choose the label. Only the
    // preference can make the button win below.
    t.put(t.second, {firstName, secondName, labelTotal, buttonTotal});
    t.put(t.first, {names, otherTotal});

    // Same name on the current screen: the first one.
    EXPECT_EQ(found(u"name"_qs, t.second, *t.project), firstName);
    // One character more on another screen beats the current screen's match.
    EXPECT_EQ(found(u"name and names"_qs, t.second, *t.project), names);
    // Equal length, same preference: the current screen.
    EXPECT_EQ(found(u"total"_qs, t.second, *t.project), labelTotal);
    // On one screen the preferred class wins.
    EXPECT_EQ(found(u"tap total"_qs, t.second, *t.project, P::Preference::tapPreferred), buttonTotal);
    // With buttonTotal gone, each remaining candidate has one advantage: labelTotal is on the
    // current screen, otherTotal is of the preferred class. The local pointer keeps the removed
    // button alive.
    t.second->scrollForm->fields.removeOne(buttonTotal);
    // A preferred control elsewhere ties with a plain one here; the one met first stays.
    EXPECT_EQ(found(u"tap total"_qs, t.second, *t.project, P::Preference::tapPreferred), labelTotal);
    // Without a current screen the project's first screen has the bonus.
    EXPECT_EQ(found(u"total"_qs, nullptr, *t.project), otherTotal);
    // Strict drops what the preference does not favour.
    EXPECT_EQ(found(u"the list total"_qs, nullptr, *t.project, P::Preference::listPreferred, true), nullptr);
}

TEST(ControlFinderTest, ScreensByNameTitleOrNameAfterScreen)
{
    TwoScreens t;
    // Screens are matched more loosely than controls: this same word finds no control named Kunden
    // in the first test, but it does find the screen.
    EXPECT_EQ(P::findScreen(u"kundenübersicht"_qs, *t.project), t.second);
    EXPECT_EQ(P::findScreen(u"open orders"_qs, *t.project), t.first);
    // Ab is the first screen's whole title, yet two letters are too few to match.
    EXPECT_EQ(P::findScreen(u"ab"_qs, *t.project), nullptr);
    EXPECT_EQ(P::findScreen(u"die kundenliste"_qs, *t.project), t.second);
    EXPECT_EQ(P::findScreen(u"nothing"_qs, *t.project), nullptr);
}

TEST(ControlFinderTest, TheScreenATapLeadsTo)
{
    TwoScreens t;
    auto third = KScreen::make(u"Details"_qs, u"Details"_qs);
    t.project->screens.append(third);
    auto module = KelvaModule::make(u"Show"_qs);
    // Makes a new call each time, so that no two handlers share one step object.
    auto moduleCall = [&] {
        auto call = ActionRule::make(ActionVerb::callModule);
        call->moduleID = module->id;
        return call;
    };
    module->steps = {step(ActionVerb::presentModal, third->id)};
    t.project->modules = {module};

    auto linked = std::make_shared<KTabItem>(u"Tab"_qs, u"Tab"_qs);
    // The link and the handler lead to different screens, so the result shows which of them was
    // followed: the link to the second screen wins over the third.
    linked->linkedScreenID = t.second->id;
    linked->setHandler(EventHandler::make(ActionTrigger::tapped, {step(ActionVerb::openScreen, third->id)}));
    auto viaModule = std::make_shared<KButton>(u"A"_qs, QString());
    viaModule->setHandler(EventHandler::make(ActionTrigger::tapped, {moduleCall()}));
    // The module call comes first in the list and leads to the third screen, but the handler's own
    // openScreen step must win.
    auto ownFirst = std::make_shared<KButton>(u"B"_qs, QString());
    ownFirst->setHandler(EventHandler::make(ActionTrigger::tapped,
                                            {moduleCall(), step(ActionVerb::openScreen, t.second->id)}));
    auto back = std::make_shared<KButton>(u"C"_qs, QString());
    back->setHandler(EventHandler::make(ActionTrigger::tapped, {step(ActionVerb::goBack)}));
    auto openThenBack = std::make_shared<KButton>(u"D"_qs, QString());
    openThenBack->setHandler(EventHandler::make(
        ActionTrigger::tapped, {step(ActionVerb::openScreen, t.second->id), step(ActionVerb::dismissModal)}));
    // The only openScreen step sits inside the branch, so the tap is expected to stay on the
    // current screen.
    auto nested = std::make_shared<KButton>(u"E"_qs, QString());
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {step(ActionVerb::openScreen, third->id)};
    nested->setHandler(EventHandler::make(ActionTrigger::tapped, {branch}));
    auto otherTrigger = std::make_shared<KTextField>(u"F"_qs);
    otherTrigger->setHandler(
        EventHandler::make(ActionTrigger::textChanged, {step(ActionVerb::openScreen, third->id)}));
    // The second screen holds the control that opens the first.
    auto opener = std::make_shared<KButton>(u"G"_qs, QString());
    opener->setHandler(
        EventHandler::make(ActionTrigger::tapped, {step(ActionVerb::openScreen, t.first->id)}));
    // Only the opener is put on a screen; the tapped controls are passed in directly. Placed on a
    // form, those that open the third screen could count as its openers and upset the case of
    // going back without one.
    t.put(t.second, {opener});

    struct Case
    {
        const char* what;
        KelvasterObjectPtr tapped;
        KScreenPtr current, expected;
    };
    const Case cases[] = {
        {"a linked tab", linked, t.first, t.second},
        {"a module's screen", viaModule, t.first, third},
        {"the handler's own screen first", ownFirst, t.first, t.second},
        {"back to the opener", back, t.first, t.second},
        {"back with no opener", back, third, third},
        {"opened, then back", openThenBack, t.first, t.second},
        {"nested steps do not count", nested, t.first, t.first},
        {"any trigger counts", otherTrigger, t.first, third},
    };
    for (const Case& k : cases) {
        // screenAfterTap reports through its last argument. It starts as the current screen, which
        // is also the expected result when the tap leads nowhere.
        KScreenPtr screen = k.current;
        P::screenAfterTap(*k.tapped, k.current, *t.project, screen);
        EXPECT_EQ(screen, k.expected) << k.what;
    }
    // A fresh id belongs to no screen of the project, so only the handler's step to the third
    // screen is left to follow.
    linked->linkedScreenID = QUuid::createUuid();
    KScreenPtr screen = t.first;
    P::screenAfterTap(*linked, t.first, *t.project, screen);
    EXPECT_EQ(screen, third) << "a link to a deleted screen falls back to the handlers";
}
