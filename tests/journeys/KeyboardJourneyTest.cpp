// A person who works by keyboard alone: from the start window a new project is named and started,
// a button is added from the palette, a step is added to its Tapped flow on the wiring board, the
// app is played and the button pressed on the phone, and the project is saved and exported; in a
// second journey a bike shop's table of six typed columns is built in the data window, rows are
// pasted into it as CSV, and a price formula reads a tax-rate setting. Not one mouse event reaches
// the program on the way.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/authoring/TableProperties.h"
#include "core/models/project/AppPreference.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/data/NoTablesView.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/data/SampleRows.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/sheets/PreferencesEditor.h"
#include "designer/steps/StepGapsView.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/canvas/PaletteView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/steps/StepPickerRow.h"
#include "designer/steps/StepPickerView.h"
#include "preview/PreviewRuntime.h"

#include "support/QStringPrinting.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Counts every mouse event any object of the program is sent.
class MouseWatch final : public QObject
{
public:
    MouseWatch() { QApplication::instance()->installEventFilter(this); }
    ~MouseWatch() override { QApplication::instance()->removeEventFilter(this); }
    int seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++seen;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A key as the keyboard delivers it: to the widget that has it, else to the active window.
void keyboardPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClick(to, key, modifiers);
    JourneyApp::settle();
}

void keyboardType(const QString& text)
{
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClicks(to, text);
    JourneyApp::settle();
}

// Presses Tab until the keyboard is on what `wanted` accepts; fails, naming the stops, when a
// walk round the window does not come to it.
::testing::AssertionResult keyboardTabTo(const std::function<bool(QWidget*)>& wanted, int most = 300)
{
    QStringList stops;
    for (int i = 0; i < most; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && wanted(focus)) return ::testing::AssertionSuccess();
        if (i < 60) stops << (focus ? QString::fromUtf8(focus->metaObject()->className()) : u"none"_qs);
        QWidget* to = focus ? focus : QApplication::activeWindow();
        if (!to) return ::testing::AssertionFailure() << "no window is active";
        QTest::keyClick(to, Qt::Key_Tab);
        JourneyApp::settle();
    }
    return ::testing::AssertionFailure() << "Tab stops: " << stops.join(u", "_qs).toStdString();
}

SegmentedPicker* keyboardPicker(QWidget* focus, const QString& title)
{
    auto* picker = qobject_cast<SegmentedPicker*>(focus);
    return picker && picker->titles().contains(title) ? picker : nullptr;
}

} // namespace

TEST(KeyboardJourney, AnAppIsStartedGivenAStepPlayedSavedAndExportedByKeysAlone)
{
    JourneyApp j;
    MouseWatch mouse;

    // --- The start window: the name typed, the "Empty" card opened with Return.
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::newProject}});
    ASSERT_NE(window, nullptr);
    NewProjectSheet* start = window->startSheet();
    ASSERT_NE(start, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* name = start->findChild<InspectorTextField*>(u"name"_qs);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == name->edit(); }));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"Keyboard Club"_qs);
    QAbstractButton* empty = start->card(u"Empty"_qs);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == empty; }));
    journeyShot(window, u"keyboard-1-start-window"_qs);
    keyboardPress(Qt::Key_Return);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    EXPECT_EQ(store.project()->name, u"Keyboard Club"_qs);
    // The offscreen platform lets the window go as its content changes; a desktop keeps it in front.
    if (!QApplication::activeWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // --- A button from the palette: the sidebar's switch to "Palette", Tab to the Button row, Return.
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
    keyboardPress(Qt::Key_Right);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::palette);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) {
        auto* row = qobject_cast<PaletteRow*>(focus);
        return row && row->item().title == u"Button"_qs;
    }));
    keyboardPress(Qt::Key_Return);
    const auto& fields = store.currentScreen()->scrollForm->fields;
    ASSERT_EQ(fields.size(), 1);
    const auto button = std::dynamic_pointer_cast<KButton>(fields.first());
    ASSERT_NE(button, nullptr);

    // --- Its Tapped event in the inspector, opened with Return on the wiring board.
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
    keyboardPress(Qt::Key_Left);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);
    EXPECT_EQ(store.selectedObjectID(), button->id);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) {
        auto* row = qobject_cast<TriggerRow*>(focus);
        return row && row->trigger() == ActionTrigger::tapped;
    }));
    journeyShot(window, u"keyboard-2-tapped-event"_qs);
    keyboardPress(Qt::Key_Return);
    WireWindow* wire = nullptr;
    ASSERT_TRUE(journeyWaitFor([&] {
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* each = qobject_cast<WireWindow*>(widget);
                each && each->isVisible() && each->target() && each->target()->objectID == button->id)
                wire = each;
        return wire != nullptr;
    }));
    wire->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wire));
    WireBoardView* board = wire->sheet()->board();
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == board; }));

    // --- Return opens the catalogue at the start card; the step is found by its words and picked.
    keyboardPress(Qt::Key_Return);
    StepPickerView* catalogue = board->dropCatalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), catalogue->searchField());
    const QString alert = title(ActionVerb::showAlert);
    keyboardType(alert);
    ASSERT_TRUE(keyboardTabTo(
        [&](QWidget* focus) {
            auto* row = qobject_cast<StepPickerRow*>(focus);
            return row && row->title() == alert;
        },
        20));
    journeyShot(catalogue->window(), u"keyboard-3-catalogue"_qs);
    keyboardPress(Qt::Key_Space);
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    ASSERT_EQ(store.ownerSteps(owner).size(), 1);
    EXPECT_EQ(store.ownerSteps(owner).first()->verb, ActionVerb::showAlert);
    journeyShot(wire, u"keyboard-4-step-added"_qs);
    // Escape puts the chosen step away, then closes the board's window.
    QPointer<WireWindow> closing = wire;
    for (int i = 0; i < 3 && closing && closing->isVisible(); ++i) keyboardPress(Qt::Key_Escape);
    EXPECT_TRUE(!closing || !closing->isVisible());

    // --- Played: the mode switch to "Preview", Tab into the phone, Return on the button.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Preview"_qs); }));
    keyboardPress(Qt::Key_Right);
    ASSERT_TRUE(journeyWaitFor([&] {
        return store.mode() == DesignerMode::preview && store.isPreviewing() && store.playRuntime() &&
               store.playRuntime()->currentScreenID();
    }));
    JourneyApp::settle();
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    ASSERT_TRUE(keyboardTabTo([&](QWidget*) { return stage->keyPlace() && stage->keyPlace()->object == button; }));
    journeyShot(window, u"keyboard-5-played"_qs);
    keyboardPress(Qt::Key_Return);
    const auto runtime = store.playRuntime();
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->alertMessage().has_value(); }))
        << "the tapped button showed no alert";
    journeyShot(window, u"keyboard-6-alert"_qs);
    // The alert's OK has the mark as the alert comes.
    ASSERT_TRUE(stage->keyPlace().has_value());
    EXPECT_EQ(stage->keyPlace()->action, CanvasHit::Action::alertOK);
    keyboardPress(Qt::Key_Return);
    EXPECT_FALSE(runtime->alertMessage().has_value());

    // --- Saved with Ctrl+S, exported through the toolbar's Export reached by Tab.
    const QString folder = j.folder.filePath(u"Keyboard Club.kelvaster"_qs);
    j.seamsOf(window).picker->answers.push_back(folder);
    keyboardPress(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(store.documentURL(), folder);
    EXPECT_FALSE(store.hasUnsavedChanges());
    const QString into = j.folder.filePath(u"Export"_qs);
    j.seamsOf(window).picker->answers.push_back(into);
    ChromeButton* exportButton = window->designer()->toolbar()->button(u"export"_qs);
    ASSERT_NE(exportButton, nullptr);
    QString said;
    QObject::connect(&store, &ProjectStore::statusMessageChanged, &store, [&] {
        const QString now = store.statusMessage().value_or(QString());
        if (now.startsWith(u"Exported build"_qs) || now.startsWith(u"Export refused"_qs)) said = now;
    });
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == exportButton; }));
    keyboardPress(Qt::Key_Space);
    ASSERT_TRUE(journeyWaitFor([&] { return !said.isEmpty(); }));
    ASSERT_TRUE(said.startsWith(u"Exported build"_qs)) << said.toStdString();
    QString exported;
    for (const auto& entry : store.log().entries())
        if (entry.message.startsWith(u"Exported "_qs) && entry.attachment && exported.isEmpty())
            exported = QFileInfo(*entry.attachment).path();
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());

    EXPECT_EQ(mouse.seen, 0) << "the journey used the mouse";
}

namespace {

// The title the type menu gives a column type, read from the column's property row.
QString keyboardTypeTitle(ColumnType type)
{
    for (const auto& choice : PropertyTable::row(ColumnProperties::rows(), u"type").choices)
        if (choice.raw == rawText(type)) return choice.title;
    return {};
}

// Chooses the item of the open menu whose title ends with `title`, by the arrows and Return.
::testing::AssertionResult keyboardChoose(const QString& title)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return ::testing::AssertionFailure() << "no menu is open";
    for (int i = 0; i < 40; ++i) {
        if (menu->activeAction() && menu->activeAction()->text().endsWith(title)) {
            QTest::keyClick(menu, Qt::Key_Return);
            JourneyApp::settle();
            return ::testing::AssertionSuccess();
        }
        QTest::keyClick(menu, Qt::Key_Down);
        JourneyApp::settle();
    }
    return ::testing::AssertionFailure() << "the menu offers no " << title.toStdString();
}

// The window on show that the condition names, made active as the desktop makes a new window.
template <class T> T* keyboardShownWindow(const std::function<bool(T*)>& wanted = {})
{
    T* found = nullptr;
    const bool came = journeyWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* each = qobject_cast<T*>(widget); each && each->isVisible() && (!wanted || wanted(each)))
                found = each;
        return found != nullptr;
    });
    if (!came) return nullptr;
    found->activateWindow();
    if (!QTest::qWaitForWindowActive(found)) return nullptr;
    JourneyApp::settle();
    return found;
}

} // namespace

TEST(KeyboardJourney, ABikeShopsTableIsBuiltPastedIntoAndPricedByASettingByKeysAlone)
{
    JourneyApp j;
    MouseWatch mouse;
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, u"Bike Repairs"_qs}});
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ProjectStore& store = window->store();

    // --- The data window, from the navigator's Data row.
    NavigatorView* navigator = window->designer()->navigator();
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == navigator; }));
    keyboardPress(Qt::Key_Home);
    for (int i = 0; i < 10 && navigator->keyRow() != u"project:Data"_qs; ++i) keyboardPress(Qt::Key_Down);
    ASSERT_EQ(navigator->keyRow(), u"project:Data"_qs);
    keyboardPress(Qt::Key_Return);
    // Guarded: a window closed by its Escape may be deleted before the wait sees it hidden.
    QPointer<DataWindow> data = keyboardShownWindow<DataWindow>();
    ASSERT_NE(data, nullptr);
    DataSheetView* sheet = data->sheet();
    ASSERT_NE(sheet, nullptr);

    // --- A table, named; its two columns named and typed, four more added by "+ Column".
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == sheet->noTablesView()->addButton(); }));
    keyboardPress(Qt::Key_Return);
    ASSERT_EQ(store.project()->schema.tables.size(), 1);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == sheet->nameField()->edit(); }));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"Repairs"_qs);
    keyboardPress(Qt::Key_Tab);
    ASSERT_EQ(store.project()->schema.tables.first().name, u"Repairs"_qs);

    const QList<std::pair<QString, ColumnType>> columns{{u"Bike"_qs, ColumnType::text},
                                                        {u"Price"_qs, ColumnType::amount},
                                                        {u"Hours"_qs, ColumnType::decimal},
                                                        {u"Parts"_qs, ColumnType::integer},
                                                        {u"Due"_qs, ColumnType::date},
                                                        {u"Paid"_qs, ColumnType::boolean}};
    ChromeButton* addColumn = nullptr;
    for (auto* button : sheet->findChildren<ChromeButton*>())
        if (button->title() == u"Column"_qs) addColumn = button;
    ASSERT_NE(addColumn, nullptr);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        SCOPED_TRACE(columns[c].first.toStdString());
        const auto cells = [&] { return sheet->grid()->band()->cells(); };
        if (c < cells().size()) {
            ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == cells()[c]->nameField()->edit(); }));
            keyboardPress(Qt::Key_A, Qt::ControlModifier);
        } else {
            ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == addColumn; }));
            keyboardPress(Qt::Key_Return);
            ASSERT_EQ(cells().size(), c + 1);
            // The new column's name has the keyboard, its words marked.
            ASSERT_EQ(QApplication::focusWidget(), cells()[c]->nameField()->edit());
        }
        keyboardType(columns[c].first);
        keyboardPress(Qt::Key_Tab);
        ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == cells()[c]->typeMenu(); }, 20));
        keyboardPress(Qt::Key_Space);
        ASSERT_TRUE(keyboardChoose(keyboardTypeTitle(columns[c].second)));
    }
    journeyShot(data, u"keyboard-data-1-columns"_qs);
    {
        const DatabaseTable& repairs = store.project()->schema.tables.first();
        ASSERT_EQ(repairs.columns.size(), columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            EXPECT_EQ(repairs.columns[c].name, columns[c].first);
            EXPECT_EQ(repairs.columns[c].type, columns[c].second) << columns[c].first.toStdString();
        }
    }

    // --- Rows pasted as CSV: typed into the box, a line of spaces among them, Import by Return.
    ChromeButton* paste = nullptr;
    for (auto* button : sheet->findChildren<ChromeButton*>())
        if (button->accessibleName() == u"Paste CSV"_qs || button->title() == u"Paste CSV"_qs) paste = button;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == paste; }));
    keyboardPress(Qt::Key_Return);
    QPointer<PasteCsvSheet> pasting = keyboardShownWindow<PasteCsvSheet>();
    ASSERT_NE(pasting, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), pasting->editor());
    for (const QString& line : {u"bike;price;hours;parts;due;paid"_qs, u"Gazelle Orange;45.00;1.5;3;2026-03-04;yes"_qs,
                                u"   "_qs, u"Batavus Fietsje;12.5;0.25;1;2026-03-05;no"_qs}) {
        keyboardType(line);
        keyboardPress(Qt::Key_Return);
    }
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == pasting->importButton(); }, 4));
    journeyShot(pasting, u"keyboard-data-2-paste"_qs);
    keyboardPress(Qt::Key_Return);
    ASSERT_TRUE(journeyWaitFor([&] { return !pasting || !pasting->isVisible(); }));
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows,
              (QList<QStringList>{{u"Gazelle Orange"_qs, u"45.00"_qs, u"1.50"_qs, u"3"_qs, u"2026-03-04"_qs, u"yes"_qs},
                                  {u"Batavus Fietsje"_qs, u"12.50"_qs, u"0.25"_qs, u"1"_qs, u"2026-03-05"_qs, u"no"_qs}}));
    data->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(data));
    JourneyApp::settle();
    journeyShot(data, u"keyboard-data-3-rows"_qs);
    keyboardPress(Qt::Key_Escape);
    ASSERT_TRUE(journeyWaitFor([&] { return !data || !data->isVisible(); }));

    // --- A tax-rate setting on the app's settings page: the App row, the Settings tab, Add Setting.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    JourneyApp::settle();
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == navigator; }));
    keyboardPress(Qt::Key_Home);
    ASSERT_EQ(navigator->keyRow(), u"project:App"_qs);
    keyboardPress(Qt::Key_Return);
    QPointer<QDialog> appSheet = keyboardShownWindow<QDialog>([](QDialog* dialog) { return dialog->windowTitle() == u"App Settings"_qs; });
    ASSERT_NE(appSheet, nullptr);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Settings"_qs); }));
    for (int i = 0; i < 8 && !appSheet->findChild<PreferencesEditor*>(); ++i) keyboardPress(Qt::Key_Right);
    PreferencesEditor* settings = appSheet->findChild<PreferencesEditor*>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == settings->addSettingButton(); }));
    keyboardPress(Qt::Key_Return);
    ASSERT_EQ(store.project()->preferences.size(), 1);
    const QUuid taxID = store.project()->preferences.first().id;
    const auto editorOf = [&] { return settings->row(taxID); };
    ASSERT_TRUE(editorOf() && editorOf()->nameField);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return editorOf() && focus == editorOf()->nameField->edit(); }));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"TaxRate"_qs);
    keyboardPress(Qt::Key_Tab);
    EXPECT_EQ(store.project()->preferences.first().name, u"TaxRate"_qs);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return editorOf() && focus == editorOf()->kindMenu; }, 20));
    keyboardPress(Qt::Key_Space);
    ASSERT_TRUE(keyboardChoose(PreferencesEditor::kindLabel(AppPreference::Kind::number)));
    EXPECT_EQ(store.project()->preferences.first().kind, AppPreference::Kind::number);
    ASSERT_TRUE(keyboardTabTo(
        [&](QWidget* focus) { return editorOf() && editorOf()->defaultText && editorOf()->defaultText->isAncestorOf(focus); },
        20));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"19"_qs);
    keyboardPress(Qt::Key_Tab);
    journeyShot(appSheet, u"keyboard-data-4-setting"_qs);
    keyboardPress(Qt::Key_Escape);
    ASSERT_TRUE(journeyWaitFor([&] { return !appSheet || !appSheet->isVisible(); }));

    // --- A price field and a button from the palette (each selected as it is added); the field is
    // named in the inspector, and the button's Tapped flow opened from there.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    JourneyApp::settle();
    const auto addFromPalette = [&](ObjectKind kind) {
        ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
        keyboardPress(Qt::Key_Right);
        ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::palette);
        ASSERT_TRUE(keyboardTabTo([kind](QWidget* focus) {
            auto* row = qobject_cast<PaletteRow*>(focus);
            return row && row->item().chipKind == kind;
        }));
        keyboardPress(Qt::Key_Return);
        ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
        keyboardPress(Qt::Key_Left);
        ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);
    };
    addFromPalette(ObjectKind::textField);
    const auto& fields = store.currentScreen()->scrollForm->fields;
    ASSERT_EQ(fields.size(), 1);
    const KelvasterObjectPtr price = fields.first();
    auto* inspector = window->findChild<InspectorView*>();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(keyboardTabTo(
        [&](QWidget* focus) { return inspector->nameField() && focus == inspector->nameField()->edit(); }));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"Price"_qs);
    keyboardPress(Qt::Key_Return);
    ASSERT_EQ(price->name, u"Price"_qs);

    addFromPalette(ObjectKind::button);
    ASSERT_EQ(fields.size(), 2);
    const KelvasterObjectPtr button = fields.last();
    ASSERT_EQ(store.selectedObjectID(), button->id);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) {
        auto* row = qobject_cast<TriggerRow*>(focus);
        return row && row->trigger() == ActionTrigger::tapped;
    }));
    keyboardPress(Qt::Key_Return);
    WireWindow* wire = keyboardShownWindow<WireWindow>(
        [&](WireWindow* each) { return each->target() && each->target()->objectID == button->id; });
    ASSERT_NE(wire, nullptr);
    WireBoardView* board = wire->sheet()->board();
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == board; }));
    keyboardPress(Qt::Key_Return);
    StepPickerView* catalogue = board->dropCatalogue();
    ASSERT_NE(catalogue, nullptr);
    const QString calculate = title(ActionVerb::calculate);
    keyboardType(calculate);
    ASSERT_TRUE(keyboardTabTo(
        [&](QWidget* focus) {
            auto* row = qobject_cast<StepPickerRow*>(focus);
            return row && row->title() == calculate;
        },
        20));
    keyboardPress(Qt::Key_Space);
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    ASSERT_EQ(store.ownerSteps(owner).size(), 1);
    const ActionRulePtr step = store.ownerSteps(owner).first();
    ASSERT_EQ(step->verb, ActionVerb::calculate);

    // --- The formula over the field and the setting, typed where Tab from the board comes to it.
    QWidget* formula = wire->sheet()->inspector()->gapsView()->field(u"Formula"_qs);
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return formula->isAncestorOf(focus); }, 20));
    keyboardType(u"Price * (1 + TaxRate / 100)"_qs);
    keyboardPress(Qt::Key_Tab);
    EXPECT_EQ(step->stringValue, u"Price * (1 + TaxRate / 100)"_qs);
    // The formula reads the field and the setting: its hint explains it, in the hint's own colour.
    auto* hint = formula->findChild<QLabel*>(u"formulaHint"_qs);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->text().startsWith(u"Nothing on this screen is called"_qs)) << hint->text().toStdString();
    EXPECT_NE(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    journeyShot(wire, u"keyboard-data-5-formula"_qs);

    EXPECT_EQ(mouse.seen, 0) << "the journey used the mouse";
}
