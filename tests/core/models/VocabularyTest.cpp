/*
 * Pins down the vocabulary of four enums: action verbs, triggers, object kinds and verb groups.
 * The tests read the enum tables through enumCount, allCases, rawText and enumFromRaw, and through
 * functions such as groupOf and symbolOf, then compare the results with texts and numbers written
 * out here. They share no state, so they can run in any order. Adding, removing, renaming or
 * moving a case can therefore call for a change in several of the lists below as well as in the
 * counts.
 */
#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/objects/ObjectKind.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Vocabulary, CountsAndOrder)
{
    EXPECT_EQ(enumCount<ActionVerb>(), 93u);
    EXPECT_EQ(enumCount<ActionTrigger>(), 35u);
    EXPECT_EQ(enumCount<ObjectKind>(), 31u);
    EXPECT_EQ(enumCount<ActionVerbGroup>(), 7u);
    // The two ends pin the order as well as the count: a verb declared after Branch fails here
    // even when 93 has been raised to match.
    EXPECT_EQ(rawText(allCases<ActionVerb>().back()), u"Branch"_qs);
    EXPECT_EQ(rawText(allCases<ActionTrigger>().front()), u"Tapped"_qs);
}

TEST(Vocabulary, RawTextsAreExact)
{
    struct VerbCase
    {
        const char* text;
        std::optional<ActionVerb> verb;
    };
    // A raw text need not be the enumerator's name: "TimeNow" stands for putTheTimeIn, and the
    // enumerator's own name in capitals, "PutTheTimeIn", yields nothing. The match is
    // case-sensitive, so "openScreen" fails where "OpenScreen" succeeds.
    const VerbCase verbs[] = {{"TimeNow", ActionVerb::putTheTimeIn},
                              {"PutTheTimeIn", std::nullopt},
                              {"openScreen", std::nullopt},
                              {"OpenScreen", ActionVerb::openScreen},
                              {"CallModule", ActionVerb::callModule}};
    for (const auto& c : verbs)
        EXPECT_EQ(enumFromRaw<ActionVerb>(QString::fromUtf8(c.text)), c.verb) << c.text;

    struct TriggerCase
    {
        const char* text;
        std::optional<ActionTrigger> trigger;
    };
    // Three triggers whose raw text differs from the enumerator. The last three rows make sure
    // that the enumerator names are not accepted as a second spelling.
    const TriggerCase triggers[] = {{"Selected", ActionTrigger::tabSelected},
                                    {"Shown", ActionTrigger::appears},
                                    {"Closing", ActionTrigger::disappears},
                                    {"TabSelected", std::nullopt},
                                    {"Appears", std::nullopt},
                                    {"Disappears", std::nullopt}};
    for (const auto& c : triggers)
        EXPECT_EQ(enumFromRaw<ActionTrigger>(QString::fromUtf8(c.text)), c.trigger) << c.text;

    EXPECT_EQ(enumFromRaw<ActionVerbGroup>(u"Access"), ActionVerbGroup::system);
    EXPECT_EQ(enumFromRaw<ActionVerbGroup>(u"System"), std::nullopt);

    struct KindCase
    {
        const char* text;
        std::optional<ObjectKind> kind;
    };
    // The word switch is a C++ keyword and cannot name an enumerator, so the kind is switchControl
    // while its raw text is "Switch".
    const KindCase kinds[] = {{"Switch", ObjectKind::switchControl}, {"switch", std::nullopt},
                              {"switchControl", std::nullopt},       {"Switches", std::nullopt},
                              {"Areas", ObjectKind::areaGrid},       {"Settings", ObjectKind::settingsList}};
    for (const auto& c : kinds)
        EXPECT_EQ(enumFromRaw<ObjectKind>(QString::fromUtf8(c.text)), c.kind) << c.text;
}

TEST(Vocabulary, GroupsOfVerbs)
{
    const std::pair<ActionVerb, ActionVerbGroup> cases[] = {
        {ActionVerb::centerMap, ActionVerbGroup::feedback},
        {ActionVerb::useLocation, ActionVerbGroup::system},
        {ActionVerb::openDirections, ActionVerbGroup::system},
        {ActionVerb::distanceTo, ActionVerbGroup::system},
        {ActionVerb::addPin, ActionVerbGroup::data},
        {ActionVerb::removePins, ActionVerbGroup::data},
        {ActionVerb::searchPlaces, ActionVerbGroup::data},
        {ActionVerb::lookUpPlace, ActionVerbGroup::data},
        {ActionVerb::branch, ActionVerbGroup::flow},
        {ActionVerb::callModule, ActionVerbGroup::modules}};
    for (const auto& [verb, group] : cases)
        EXPECT_EQ(groupOf(verb), group) << rawText(verb).toStdString();

    int sizes[7] = {};
    // The group's enum value is the index, so the array needs one slot for each of the 7 groups
    // and the expected sizes stand in declaration order. They add up to 93, the number of verbs: a
    // new verb changes one size here and the count in CountsAndOrder, and moving a verb between
    // groups changes two sizes.
    for (ActionVerb verb : allCases<ActionVerb>())
        ++sizes[static_cast<int>(groupOf(verb))];
    EXPECT_EQ(std::vector<int>(sizes, sizes + 7), (std::vector<int>{7, 20, 37, 14, 11, 1, 3}));
    EXPECT_EQ(staticText(enumRow(ActionVerbGroup::feedback).title), u"Show & say"_qs);
}

TEST(Vocabulary, KindSymbols)
{
    EXPECT_EQ(symbolOf(ObjectKind::datePicker), symbolOf(ObjectKind::calendar));
    EXPECT_EQ(symbolOf(ObjectKind::settingsList), u"slider.horizontal.3"_qs);
    EXPECT_EQ(symbolOf(ObjectKind::app), u"app.badge"_qs);
}

// The flags of the tables mark exactly the cases the preview, the generator and the store ask for.
TEST(Vocabulary, FlagsOfVerbsTriggersAndKinds)
{
    // Collects the raw texts of the cases for which the given function is true; E is deduced from
    // the function pointer. The result follows the order of allCases, and the list comparisons
    // below depend on that order, so moving a case can fail them although no flag changed.
    const auto casesWhere = []<class E>(bool (*has)(E)) {
        QStringList raws;
        for (const E value : allCases<E>())
            if (has(value)) raws.append(rawText(value));
        return raws;
    };
    EXPECT_EQ(casesWhere(&opensScreen), (QStringList{u"OpenScreen"_qs, u"PresentModal"_qs}));
    EXPECT_EQ(casesWhere(&deletesRows), (QStringList{u"DeleteSelectedRow"_qs, u"DeleteRecord"_qs}));
    EXPECT_EQ(casesWhere(&holdsSteps),
              (QStringList{u"ForEachRow"_qs, u"Choose"_qs, u"WhenValue"_qs, u"Branch"_qs}));
    const QStringList rowEvents{u"RowSelected"_qs, u"HeaderTapped"_qs, u"RowMoved"_qs,  u"RowHeld"_qs,
                                u"StrokeEnded"_qs, u"Recognized"_qs,   u"PhotoTaken"_qs};
    EXPECT_EQ(casesWhere(&isRowEvent), rowEvents);
    // The triggers that carry an index are the seven row events followed by three more, so a new
    // row event has to carry an index too for both expectations to hold.
    EXPECT_EQ(casesWhere(&carriesIndex),
              (rowEvents + QStringList{u"DocumentOpened"_qs, u"PageChanged"_qs, u"Nearby"_qs}));
    EXPECT_EQ(casesWhere(&isTextEntry), (QStringList{u"TextField"_qs, u"TextArea"_qs}));
    EXPECT_EQ(casesWhere(&listsTableRows),
              (QStringList{u"ListBox"_qs, u"Calendar"_qs, u"Chart"_qs, u"PhotoGrid"_qs, u"Model"_qs}));
}
