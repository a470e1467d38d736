/*
 * Performs editing items with a text field and a project's store both within reach, and checks
 * which of the two changes. A store registered with the sessions stands for the front project,
 * while the active window, its title and the keyboard focus decide whether the text or the
 * project's selection is served. The tests therefore set the window and focus first, then select,
 * then perform the item, and read the result from the field, the store and its undo count.
 */
#include "app/EditingCommands.h"

#include "designer/DesignerFixtures.h"
#include "designer/ShellDoubles.h"
#include "designer/sessions/ProjectSessions.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

namespace {

using Item = EditingCommands::Item;

// A front project with one button selected, and a window of some title holding a text field.
struct Fixture
{
    // Members are made in the order they are declared: the store takes the project and the
    // commands take the sessions, so each of these must follow what it uses.
    KelvasterProjectPtr project = test::projectWith({{u"Home"_qs, {{ObjectKind::button, u"Save"_qs}}}});
    ProjectStore store{project, std::nullopt};
    ProjectSessions sessions;
    EditingCommands commands{sessions};
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);

    Fixture()
    {
        sessions.registerStore(&store, QUuid::createUuid());
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        // An empty second widget gives the focus somewhere else to go. It must be added after the
        // field, because leaveTheField() finds it at index 1 of the layout.
        window.layout()->addWidget(new QWidget(&window));
    }
    void show(const QString& title)
    {
        window.setWindowTitle(title);
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        // A widget has the keyboard only while its window is active, so typing or moving the focus
        // has to wait for this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void selectTheButton() { store.setSelectedObjectID(controls().first()->id); }
    // Reads the store's first screen anew at each call, so a count taken after a command includes
    // what the command did.
    QList<KelvasterObjectPtr> controls() const
    {
        return store.project()->screens.first()->scrollForm->fields;
    }
    void typeInTheField(const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Qt lets setFocus() work whatever the widget's focus policy, so even this plain widget takes
    // the keyboard from the field.
    void leaveTheField() { window.layout()->itemAt(1)->widget()->setFocus(); }
};

} // namespace

TEST(EditingCommandsTest, UndoServesTheTextBeingEditedFirst)
{
    Fixture f;
    f.show(u"Shop"_qs);
    f.store.addScreen();
    const qint64 undos = f.store.undoCount();
    // The project needs a step of its own to undo; without one, an unchanged count below would not
    // show that the text was served instead.
    ASSERT_GE(undos, 1);
    f.typeInTheField(u"abc"_qs);
    f.commands.perform(Item::undo);
    // One undo empties the field because the line edit keeps the uninterrupted run of keystrokes
    // as a single step.
    EXPECT_EQ(f.field->text(), QString());
    EXPECT_EQ(f.store.undoCount(), undos);
    EXPECT_EQ(f.store.project()->screens.size(), 2);

    // With the focus gone from the field, the same item reaches the project and takes back the
    // added screen, from 2 screens to 1.
    f.field->clearFocus();
    f.commands.perform(Item::undo);
    EXPECT_EQ(f.store.project()->screens.size(), 1);
}

TEST(EditingCommandsTest, DuplicateAndDeleteLeaveTextAndTheOtherWindowsAlone)
{
    // The project starts with one button, so 2 means duplicated, 0 means deleted and 1 means
    // untouched. The first and third rows differ in nothing but the title, and that alone turns 2
    // into 1.
    const struct
    {
        QString title;
        bool typing;
        Item item;
        qsizetype controlsAfter;
    } cases[] = {
        {u"Shop"_qs, false, Item::duplicate, 2},
        {u"Shop"_qs, true, Item::duplicate, 1},
        {u"Design with AI"_qs, false, Item::duplicate, 1},
        {u"Design with AI — Orders"_qs, false, Item::deleteItem, 1},
        {u"About Kelvaster"_qs, false, Item::deleteItem, 1},
        {u"Shop"_qs, false, Item::deleteItem, 0},
        {u"Shop"_qs, false, Item::selectAll, 1},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps one row's duplicate or deletion out of the next row's
        // count.
        Fixture f;
        f.show(c.title);
        f.selectTheButton();
        // The focus is placed explicitly in both cases, since a window that has just become active
        // may hand it to the field by itself.
        if (c.typing)
            f.typeInTheField(u"Save"_qs);
        else
            f.leaveTheField();
        f.commands.perform(c.item);
        EXPECT_EQ(f.controls().size(), c.controlsAfter) << c.title.toStdString() << " item " << int(c.item);
        if (c.typing) {
            EXPECT_EQ(f.field->text(), u"Save"_qs) << "the text is not duplicated";
        }
    }
}

TEST(EditingCommandsTest, DeleteWhileTypingDeletesTheSelectedTextOnly)
{
    Fixture f;
    f.show(u"Shop"_qs);
    f.selectTheButton();
    f.typeInTheField(u"Save"_qs);
    // Two characters from position 1 of "Save" are "av", so deleting them leaves "Se". The button
    // is selected too, and its count staying at 1 shows that it was not the target.
    f.field->setSelection(1, 2);
    f.commands.perform(Item::deleteItem);
    EXPECT_EQ(f.field->text(), u"Se"_qs);
    EXPECT_EQ(f.controls().size(), 1);
}

TEST(EditingCommandsTest, WithoutAProjectWindowOnlyTextIsServed)
{
    // No store is registered with these sessions, so the commands find no front project to fall
    // back on.
    ProjectSessions sessions;
    EditingCommands commands(sessions);
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, u"abc"_qs);
    commands.perform(Item::selectAll);
    EXPECT_EQ(field->selectedText(), u"abc"_qs);
    field->clearFocus();
    for (const auto item :
         {Item::undo, Item::redo, Item::cut, Item::copy, Item::paste, Item::duplicate, Item::deleteItem})
        commands.perform(item); // nothing to act on, and nothing breaks
    EXPECT_EQ(field->text(), u"abc"_qs);
}

TEST(EditingCommandsTest, DeleteByKeyAsksBeforeAScreenOrSeveralControlsGo)
{
    enum class Chosen { screen, oneControl, twoControls };
    const struct
    {
        Chosen chosen;
        EditingCommands::Via via;
        // The index of the button pressed: 0 is Cancel and 1 is Remove. With std::nullopt no
        // button is chosen, which keeps the screen just as Cancel does.
        std::optional<qsizetype> answer;
        QString asked; // empty: no question
        qsizetype screensAfter;
        qsizetype controlsAfter;
        DesignerMode mode = DesignerMode::design;
    } cases[] = {
        {Chosen::screen, EditingCommands::Via::key, 0, u"Remove the screen Other?"_qs, 2, 2},
        {Chosen::screen, EditingCommands::Via::key, std::nullopt, u"Remove the screen Other?"_qs, 2, 2},
        {Chosen::screen, EditingCommands::Via::key, 1, u"Remove the screen Other?"_qs, 1, 2},
        {Chosen::screen, EditingCommands::Via::menu, std::nullopt, QString(), 1, 2},
        {Chosen::twoControls, EditingCommands::Via::key, 0, u"Remove 2 controls?"_qs, 2, 2},
        {Chosen::twoControls, EditingCommands::Via::key, 1, u"Remove 2 controls?"_qs, 2, 0},
        {Chosen::oneControl, EditingCommands::Via::key, std::nullopt, QString(), 2, 1},
        // While the app plays, the key is the phone's: it removes nothing and asks nothing; the menu
        // item still removes what is chosen.
        {Chosen::screen, EditingCommands::Via::key, 1, QString(), 2, 2, DesignerMode::preview},
        {Chosen::oneControl, EditingCommands::Via::key, 1, QString(), 2, 2, DesignerMode::preview},
        {Chosen::oneControl, EditingCommands::Via::menu, std::nullopt, QString(), 2, 1, DesignerMode::preview},
    };
    for (const auto& c : cases) {
        const auto prompter = std::make_shared<test::ScriptedPrompter>();
        prompter->answers = {c.answer};
        ProjectStore::Services services;
        services.prompter = prompter;
        ProjectStore store(test::projectWith({{u"Home"_qs, {{ObjectKind::button, u"Save"_qs},
                                                            {ObjectKind::button, u"Cancel"_qs}}},
                                              {u"Other"_qs, {}}}),
                           std::nullopt, services);
        ProjectSessions sessions;
        sessions.registerStore(&store, QUuid::createUuid());
        EditingCommands commands(sessions);
        const auto home = store.project()->screens.first();
        // This refers to the list inside the screen that `home` holds, so it stays usable when
        // another screen leaves the project.
        const auto& fields = home->scrollForm->fields;
        switch (c.chosen) {
        case Chosen::screen:
            store.setSelectedObjectID(store.project()->screens.last()->id);
            break;
        case Chosen::oneControl:
            store.setSelectedObjectID(fields.first()->id);
            break;
        case Chosen::twoControls:
            store.setSelectedObjectID(fields.first()->id);
            store.setSelectionIDs({fields.first()->id, fields.last()->id});
            break;
        }
        store.setMode(c.mode);
        // Counted after the selection and the mode are set, so that the difference comes from the
        // deletion alone.
        const qint64 undos = store.undoCount();
        commands.perform(Item::deleteItem, nullptr, c.via);

        const auto label = QString::number(int(c.chosen)) + u" via "_qs + QString::number(int(c.via)) +
                           (c.mode == DesignerMode::preview ? u" playing"_qs : QString());
        // Where no question is expected while playing by key, the scripted answer is Remove, so a
        // question asked by mistake would also show up as something removed.
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(prompter->asked.isEmpty()) << label.toStdString();
        } else {
            ASSERT_EQ(prompter->asked.size(), 1) << label.toStdString();
            EXPECT_EQ(prompter->asked[0].message, c.asked);
            EXPECT_EQ(prompter->asked[0].buttons, (QStringList{u"Cancel"_qs, u"Remove"_qs}));
        }
        EXPECT_EQ(store.project()->screens.size(), c.screensAfter) << label.toStdString();
        EXPECT_EQ(home->scrollForm->fields.size(), c.controlsAfter) << label.toStdString();
        // Each case starts with 2 screens and 2 controls on the first, so a lower number means a
        // removal. Removing both controls at once goes from 2 to 0 yet adds one undo step, not
        // two.
        const bool removed = c.screensAfter < 2 || c.controlsAfter < 2;
        EXPECT_EQ(store.undoCount(), undos + (removed ? 1 : 0)) << label.toStdString();
    }
}

// Copy while a field with nothing chosen in it has the keyboard copies what is selected in the
// project, or says why it cannot (a bar is no control); with text chosen the field copies it.
TEST(EditingCommandsTest, CopyInAFieldWithNothingChosenCopiesTheSelectionOrSaysWhyNot)
{
    Fixture f;
    f.show(u"Shop"_qs);
    f.store.addTabBar();
    const auto bar = f.store.project()->screens.first()->tabBar;
    ASSERT_NE(bar, nullptr);
    f.typeInTheField(u"Price"_qs);
    f.field->deselect();
    ASSERT_TRUE(f.field->hasFocus());
    for (const auto& object : QList<KelvasterObjectPtr>{bar, bar->items.first()}) {
        SCOPED_TRACE(object->name.toStdString());
        f.store.select(object);
        // Cleared on each pass, or the message left by the bar would satisfy the check for its
        // item.
        f.store.setStatusMessage(std::nullopt);
        f.commands.perform(Item::copy);
        EXPECT_EQ(f.store.statusMessage(), u"Only controls can be copied."_qs);
    }
    // The focus is still in the field with nothing chosen there, so the button is what gets
    // copied.
    f.selectTheButton();
    f.commands.perform(Item::copy);
    EXPECT_EQ(f.store.statusMessage(), u"Copied Save"_qs);

    // Text chosen in the field: the field copies it, and the project's selection stays uncopied.
    QApplication::clipboard()->clear();
    f.store.select(bar);
    // The bar is selected again on purpose: had the copy reached the project, the refusal would be
    // set here as the status message.
    f.store.setStatusMessage(std::nullopt);
    f.field->selectAll();
    f.commands.perform(Item::copy);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Price"_qs);
    EXPECT_EQ(f.store.statusMessage(), std::nullopt);
}
