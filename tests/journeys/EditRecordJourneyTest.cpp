// A person edits a record on a form of its own: from the list-and-detail starter, the detail screen
// is copied into an edit form and given an Edit button; the flows are said as sentences on the
// wiring board ("Fill this screen from the selected item", "update the record in Items, then go
// back"); the app is played (a row picked, Edit tapped, a field typed over, Save tapped) and every
// screen shows the new values; the export passes its checks and refreshes the same screens.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTextField.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/SentenceArea.h"
#include "designer/shell/CanvasArea.h"
#include "preview/PreviewRuntime.h"

#include "support/QStringPrinting.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

KScreenPtr editJourneyScreen(const KelvasterProject& project, const QString& name)
{
    for (const auto& screen : project.screens)
        if (screen->name == name) return screen;
    return nullptr;
}

// The wiring board of the object's event, opened by the store as the inspector's row opens it.
WireWindow* editJourneyFlow(ProjectWindow& window, const KelvasterObjectPtr& object, ActionTrigger trigger)
{
    window.store().showFlow(object, trigger);
    return journeyShownFlow(object);
}

// Says the sentence into the flow's sentence area and waits for its nodes; the steps made.
QList<ActionRulePtr> editJourneySay(ProjectWindow& window, const KelvasterObjectPtr& object, ActionTrigger trigger,
                                    const QString& sentence)
{
    WireWindow* wire = editJourneyFlow(window, object, trigger);
    if (!wire) {
        ADD_FAILURE() << "no wiring board for " << object->name.toStdString();
        return {};
    }
    SentenceArea* area = wire->sheet()->sentenceArea();
    journeyType(area->field(), sentence);
    const StepOwner owner = StepOwner::handler(object->id, trigger);
    EXPECT_TRUE(journeyWaitFor([&] { return !area->isThinking() && !window.store().ownerSteps(owner).isEmpty(); }))
        << sentence.toStdString() << ": " << area->problem().value_or(QString()).toStdString();
    EXPECT_TRUE(area->unclear().isEmpty()) << area->unclear().join(u" | "_qs).toStdString();
    const QList<ActionRulePtr> made = window.store().ownerSteps(owner);
    QTest::mouseClick(wire->sheet()->closeButton(), Qt::LeftButton);
    JourneyApp::settle();
    return made;
}

std::optional<CanvasHit> editJourneyHit(PhoneStage* stage, const KelvasterObjectPtr& object, CanvasHit::Action action,
                                        qint64 index = 0)
{
    stage->refresh();
    for (const auto& hit : stage->hits())
        if (hit.object == object && hit.action == action && hit.index == index) return hit;
    return std::nullopt;
}

} // namespace

TEST(EditRecordJourney, ARecordEditedOnItsOwnFormShowsItsNewValuesOnEveryScreen)
{
    JourneyApp j;
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::listAndDetail, u"Club"_qs}});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    const KScreenPtr list = editJourneyScreen(*store.project(), u"ScreenItems"_qs);
    const KScreenPtr detail = editJourneyScreen(*store.project(), u"ScreenItemDetail"_qs);
    ASSERT_TRUE(list && detail);

    // --- The edit form: a copy of the detail screen with a Save button; the detail screen an Edit button.
    journeyShowScreen(*window, detail);
    const KScreenPtr edit = store.duplicateScreen(detail);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(store.renameObject(edit, u"ScreenEditItem"_qs));
    journeyShowScreen(*window, detail);
    const KelvasterObjectPtr editButton = store.addObject(ObjectKind::button);
    ASSERT_TRUE(editButton);
    store.setObjectProperty(editButton, u"caption", u"Edit"_qs);
    journeyShowScreen(*window, edit);
    const KelvasterObjectPtr save = store.addObject(ObjectKind::button);
    ASSERT_TRUE(save);
    store.setObjectProperty(save, u"caption", u"Save"_qs);
    journeyShot(window, u"edit-1-forms"_qs);

    // --- The flows, each said as a sentence on its wiring board.
    const auto opening = editJourneySay(*window, editButton, ActionTrigger::tapped, u"open "_qs + edit->name);
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first()->verb, ActionVerb::openScreen);
    const auto filling = editJourneySay(*window, edit, ActionTrigger::opening, u"Fill this screen from the selected item"_qs);
    ASSERT_EQ(filling.size(), 1);
    EXPECT_EQ(filling.first()->verb, ActionVerb::fillFormFromRow);
    const auto listBox = std::static_pointer_cast<KListBox>(journeyObject(*store.project(), u"ListBoxItems"_qs));
    ASSERT_TRUE(listBox);
    EXPECT_EQ(filling.first()->targetObjectID, listBox->id) << "the list on the first screen";
    const auto saving = editJourneySay(*window, save, ActionTrigger::tapped, u"update the record in Items, then go back"_qs);
    ASSERT_EQ(saving.size(), 2);
    EXPECT_EQ(saving.at(0)->verb, ActionVerb::updateRecord);
    EXPECT_EQ(saving.at(0)->targetTable, u"Items"_qs);
    EXPECT_EQ(saving.at(1)->verb, ActionVerb::goBack);

    // --- Played: the row picked, Edit tapped, the detail typed over on the edit form, Save tapped.
    journeyShowScreen(*window, list);
    ASSERT_TRUE(JourneyApp::play(*window));
    auto runtime = store.playRuntime();
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    const auto row = editJourneyHit(stage, listBox, CanvasHit::Action::listRow, 0);
    ASSERT_TRUE(row) << "the list shows no row";
    stage->clickAt(row->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->currentScreenID() == detail->id; }));
    JourneyApp::settle();
    const auto detailField = std::static_pointer_cast<KTextField>(journeyObject(*store.project(), u"TextFieldItemDetail"_qs));
    ASSERT_TRUE(detailField);
    const QString before = runtime->textValue(*detailField);
    EXPECT_FALSE(before.isEmpty());
    const auto tapEdit = editJourneyHit(stage, editButton, CanvasHit::Action::button);
    ASSERT_TRUE(tapEdit);
    stage->clickAt(tapEdit->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->currentScreenID() == edit->id; }))
        << "on " << runtime->screenName(runtime->currentScreenID()).value_or(QString()).toStdString() << ", alert "
        << runtime->alertMessage().value_or(QString()).toStdString();
    JourneyApp::settle();
    KelvasterObjectPtr editField;
    for (const auto& field : edit->scrollForm->fields)
        if (field->kind() == ObjectKind::textField) editField = field;
    ASSERT_TRUE(editField);
    EXPECT_EQ(runtime->textValue(*std::static_pointer_cast<KTextField>(editField)), before) << "the edit form fills itself";
    journeyShot(window, u"edit-2-filled"_qs);
    const auto typing = editJourneyHit(stage, editField, CanvasHit::Action::textField);
    ASSERT_TRUE(typing);
    stage->clickAt(typing->rect.center());
    JourneyApp::settle();
    ASSERT_NE(stage->lineEditor(), nullptr);
    stage->lineEditor()->selectAll();
    QTest::keyClicks(stage->lineEditor(), u"Rewritten"_qs);
    QTest::keyClick(stage->lineEditor(), Qt::Key_Return);
    JourneyApp::settle();
    const auto tapSave = editJourneyHit(stage, save, CanvasHit::Action::button);
    ASSERT_TRUE(tapSave);
    stage->clickAt(tapSave->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->currentScreenID() == detail->id; }));
    JourneyApp::settle();
    EXPECT_EQ(runtime->alertMessage(), u"Updated 1 record in Items."_qs);
    EXPECT_EQ(runtime->database().value(u"Items"_qs).size(), 1) << "no record was added";
    EXPECT_EQ(runtime->database().value(u"Items"_qs).value(0).value(u"Detail"_qs), u"Rewritten"_qs);
    EXPECT_EQ(runtime->textValue(*detailField), u"Rewritten"_qs) << "the detail screen shows the new value";
    EXPECT_TRUE(runtime->rows(*listBox).value(0).contains(u"Rewritten"_qs)) << "and so does the list";
    journeyShot(window, u"edit-3-detail-updated"_qs);

    // --- Exported: the export passes its checks and refreshes the detail screen as the preview did.
    const QString exported = j.exportThroughToolbar(*window, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    // What compiles is run: the app model beside the preview, its app tests and the walk.
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());
    QString swift;
    for (QDirIterator files(exported, {u"*.swift"_qs}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) swift += QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(swift.contains(u"if itemDetail.editingRecord?.id == record.id {"_qs));
    EXPECT_TRUE(swift.contains(u"itemDetail.textFieldItemDetail = record.detail"_qs));
}
