/*
 * Checks the text that SpokenPlan::contextText writes about a flow: the app, the control and
 * trigger the flow belongs to, earlier notes, controls, variables, screens, tables and allowed
 * verbs. Each test builds a fresh Contacts fixture, changes it where needed, asks for the context
 * and splits it at the line breaks. The first test compares by position, so the order of the lines
 * is part of what is tested. The last argument is a level that shortens the verbs and leaves the
 * rest alone.
 */
#include "SentenceSupport.h"

#include "ai/SentenceParser.h"
#include "ai/SpokenPlan.h"
#include "core/models/behaviour/HandlerNote.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/ProjectVariable.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

HandlerNote note(const QString& text)
{
    HandlerNote made;
    made.id = QUuid::createUuid();
    made.text = text;
    return made;
}

} // namespace

TEST(SpokenPlanTest, TheContextTellsTheFlowAndTheApp)
{
    Contacts c;
    c.project->appSettings.displayName = u"Kontakte"_qs;
    // A text of 100 characters shows the limit: the line for Summe below holds just the first 40.
    c.total->text = QString(100, u'x');
    auto chart = std::make_shared<KChart>(u"Chart"_qs);
    c.form->scrollForm->append(chart);
    auto handler = c.save->handlers.first();
    // Five notes go in and the context quotes note 3 to note 5, so the oldest drop out and the
    // order stays.
    for (int i = 1; i <= 5; ++i)
        handler->notes.append(note(u"note "_qs + QString::number(i)));
    ProjectVariable app;
    app.name = u"Count"_qs;
    app.type = ColumnType::integer;
    // This variable lives on the list screen while the flow sits on the form, so the line of
    // variables must name Count alone.
    ProjectVariable elsewhere;
    elsewhere.name = u"Hidden"_qs;
    elsewhere.scope = ProjectVariable::Scope::screen(c.list->id);
    c.project->variables = {app, elsewhere};

    const QStringList lines =
        SpokenPlan::contextText(*c.save, ActionTrigger::tapped, *c.form, *c.project, 0).split(u'\n');
    ASSERT_GT(lines.size(), 16);
    EXPECT_EQ(lines.at(0), u"The app is \"Kontakte\", about Kunden, Kundenkarten; it has 2 screens."_qs);
    EXPECT_EQ(lines.at(1),
              u"The flow belongs to Speichern (a Button, captioned \"Speichern\") on the screen Kontakt "
              u"(\"Neuer Kontakt\"), and runs when it "_qs +
                  title(ActionTrigger::tapped).toLower() + u'.');
    EXPECT_TRUE(lines.at(2).startsWith(u"The flow already does, in order: "_qs));
    EXPECT_TRUE(lines.at(2).endsWith(u". New steps go after these."_qs));
    EXPECT_EQ(lines.at(3), u"Earlier the person said about this flow: \"note 3\", \"note 4\", \"note 5\""_qs);
    EXPECT_EQ(lines.at(4), u"Controls on this screen (name — kind — caption):"_qs);
    EXPECT_EQ(lines.at(5), u"- Kontakt — Screen"_qs);
    // The first text field is the anchor for the checks below, which count from it and so do not
    // depend on how many lines come before it. A missing line gives -1, which the next check
    // catches.
    const qsizetype name = lines.indexOf(u"- Name — TextField — Name"_qs);
    ASSERT_GT(name, 5);
    EXPECT_EQ(
        lines.mid(name, 8),
        (QStringList{u"- Name — TextField — Name"_qs, u"- TextFieldOrt — TextField — Wohnort"_qs,
                     u"- Farbe — Picker"_qs, u"- Benachrichtigungen — Switch"_qs,
                     u"- Speichern — Button — Speichern"_qs, u"- Zurücksetzen — Button — Zurücksetzen"_qs,
                     u"- Summe — Label — "_qs + QString(40, u'x'), u"- Chart — Chart"_qs}));
    EXPECT_EQ(lines.at(name + 8),
              u"Variables it can read and write (name — type — lives): Count — Number (integer) — "
              u"the whole app"_qs);
    EXPECT_EQ(lines.at(name + 9), u"Screens in the app: Kunden (Kundenliste), Kontakt (Neuer Kontakt)"_qs);
    EXPECT_EQ(lines.mid(name + 10, 3),
              (QStringList{u"Tables (name: columns, rows now):"_qs, u"- Kunden: Name, Ort (12 rows)"_qs,
                           u"- Kundenkarten: Nummer (0 rows)"_qs}));
    EXPECT_EQ(lines.at(name + 13), u"Allowed verbs (verb — what it does — what it takes):"_qs);
    const QList<ActionVerb> verbs = SentenceParser::allowedVerbs(ObjectKind::button);
    // One line per verb and nothing after them: the heading stands at name + 13 and the verbs
    // start at name + 14.
    ASSERT_EQ(lines.size(), name + 14 + verbs.size());
    EXPECT_EQ(lines.at(name + 14), u"- "_qs + rawText(verbs.first()) + u" — "_qs +
                                       explanation(verbs.first()) + u" — takes: screen"_qs);

    // Level 1 keeps a line per verb but drops the explanation. Level 2 puts the verbs on the
    // heading's own line, so name + 13 is the last index and name + 14 the size. What comes before
    // the verbs must equal level 0.
    const QStringList level1 =
        SpokenPlan::contextText(*c.save, ActionTrigger::tapped, *c.form, *c.project, 1).split(u'\n');
    const QStringList level2 =
        SpokenPlan::contextText(*c.save, ActionTrigger::tapped, *c.form, *c.project, 2).split(u'\n');
    EXPECT_EQ(level1.mid(0, name + 13), lines.mid(0, name + 13));
    EXPECT_EQ(level2.mid(0, name + 13), lines.mid(0, name + 13));
    EXPECT_EQ(level1.at(name + 13), u"Allowed verbs (verb — what it takes):"_qs);
    EXPECT_EQ(level1.at(name + 14), u"- OpenScreen — screen"_qs);
    EXPECT_TRUE(level2.last().startsWith(u"Allowed verbs: OpenScreen, "_qs));
    EXPECT_EQ(level2.size(), name + 14);
}

TEST(SpokenPlanTest, OtherFlowsOfTheScreen)
{
    Contacts c;
    const QStringList lines =
        SpokenPlan::contextText(*c.search, ActionTrigger::textChanged, *c.list, *c.project, 2).split(u'\n');
    EXPECT_EQ(lines.at(1),
              u"The flow belongs to Suche (a TextField, captioned \"Suchen\") on the screen Kunden "
              u"(\"Kundenliste\"), and runs when it "_qs +
                  title(ActionTrigger::textChanged).toLower() + u'.');
    // This flow has no line about steps or notes of its own, so the other controls' flows follow
    // directly as the third line.
    EXPECT_EQ(lines.at(2), u"What the other controls on this screen do: When ButtonNeu is tapped:"_qs);
    EXPECT_EQ(SpokenPlan::captionPhrase(*c.customers), QString());
}

TEST(SpokenPlanTest, BoundChartsAndModelsNameNoTable)
{
    Contacts c;
    const QList<KelvasterObjectPtr> bound = addBoundViews(c);
    const QStringList lines =
        SpokenPlan::contextText(*c.search, ActionTrigger::textChanged, *c.list, *c.project, 2).split(u'\n');
    // A list box and the view Karte name the table they are bound to; the lines of Umsatz and
    // Modell must end after the kind.
    EXPECT_TRUE(lines.contains(u"- Kunden — ListBox — bound to the table Kunden"_qs));
    EXPECT_TRUE(lines.contains(u"- Umsatz — "_qs + bound[0]->kindName()));
    EXPECT_TRUE(lines.contains(u"- Modell — "_qs + bound[1]->kindName()));
    EXPECT_TRUE(lines.contains(u"- Karte — "_qs + bound[2]->kindName() + u" — bound to the table Kunden"_qs));
}
