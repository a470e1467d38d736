/*
 * Checks the view that asks for a phone access, first on its own over asks made by hand, then
 * inside a DesignerWindow driven through the store. In the window an insertion is held back while
 * the sheet is up, and the answer, by Return or by a click, decides which steps reach the module.
 * The last test opens the app sheet from the store in the same way and closes it with its own
 * button. Each test builds its own SheetsFixture, so no project state passes from one to the next.
 */
#include "SheetsSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/sheets/AppSheetView.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/steps/PermissionAskView.h"
#include "support/QStringPrinting.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::SheetsFixture;

// Makes an ask without going through an insertion, so the view can be built directly over it. Each
// verb becomes a fresh rule, and an empty verb list gives an ask with no steps.
ProjectStore::PermissionAsk permissionAsk(AppCapability::Kind kind, QList<ActionVerb> verbs, const QUuid& module)
{
    ProjectStore::PermissionAsk ask;
    ask.kind = kind;
    for (const auto verb : verbs)
        ask.rules << ActionRule::make(verb);
    ask.owner = StepOwner::module(module);
    return ask;
}

TEST(PermissionAskViewTest, SaysWhatIsNeededAndByHowManySteps)
{
    using K = AppCapability::Kind;
    const std::tuple<K, QString, QString> kinds[] = {
        {K::photos, u"The app needs your photos"_qs, u"photos"_qs},
        {K::location, u"The app needs the location"_qs, u"location"_qs},
        {K::microphone, u"The app needs the microphone"_qs, u"microphone"_qs},
        {K::notifications, u"The app needs your notifications"_qs, u"notifications"_qs},
        {K::nfc, u"The app needs  nfc"_qs, u"nfc"_qs},
    };
    SheetsFixture f;
    const auto module = f.store->addModule();
    for (const auto& [kind, headline, word] : kinds) {
        PermissionAskView view(*f.store, permissionAsk(kind, {}, module->id));
        EXPECT_EQ(view.headlineLabel()->text(), headline);
        EXPECT_EQ(view.withoutButton()->title(), u"Without "_qs + word);
        EXPECT_EQ(view.allowButton()->title(), u"Allow "_qs + word);
        EXPECT_TRUE(view.allowButton()->isProminent());
        // The ask holds no rules, so the count is 0 and the sentence keeps its plural form. A
        // single step is named by its title instead, as the photo check further down shows.
        EXPECT_EQ(view.stepsLabel()->text(), u"0 of these steps reach for the phone."_qs);
    }
    // With no access declared there is no stored sentence for photos, so usage() has to give the
    // default one.
    f.project().capabilities.clear();
    PermissionAskView one(*f.store, permissionAsk(K::photos, {ActionVerb::pickPhoto, ActionVerb::showAlert}, module->id));
    EXPECT_EQ(one.stepsLabel()->text(), u"The step “"_qs + title(ActionVerb::pickPhoto) + u"” reaches for the phone."_qs);
    EXPECT_EQ(one.usage(), u"This app lets you choose a photo from your library."_qs);
    // Three rules in the ask give the count 3, and from more than one step on no title is named.
    PermissionAskView three(*f.store, permissionAsk(K::camera, {ActionVerb::takePhoto, ActionVerb::startScanning,
                                                                ActionVerb::clearCaptures}, module->id));
    EXPECT_EQ(three.stepsLabel()->text(), u"3 of these steps reach for the phone."_qs);
    f.store->setCapability(K::camera, true);
    f.store->setUsageDescription(K::camera, u"Scans labels."_qs);
    // A sentence already stored for the access wins over the default, even when the ask holds no
    // steps.
    PermissionAskView declared(*f.store, permissionAsk(K::camera, {}, module->id));
    EXPECT_EQ(declared.usage(), u"Scans labels."_qs);
}

TEST(PermissionAskViewTest, InsertingAStepThatNeedsAnAccessAsksInTheDesignerWindow)
{
    SheetsFixture f;
    // Starting with nothing declared makes the size of 1 checked after the answer count only what
    // the answer added.
    f.project().capabilities.clear();
    QTemporaryDir folder;
    DesignerWindow::Context context;
    // The pane settings go to a file in a temporary folder, so a run neither reads nor changes the
    // settings of the person running it. The folder is declared before the window and so outlives
    // it.
    context.settings = std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    DesignerWindow window(*f.store, context);
    window.resize(1180, 720);
    window.show();
    const auto module = f.store->addModule();
    f.settle();

    const auto pick = ActionRule::make(ActionVerb::pickPhoto);
    const auto alert = ActionRule::make(ActionVerb::showAlert);
    // Only one of the two steps needs photos, yet both wait: the module stays empty until the
    // sheet is answered.
    f.store->insertSteps({alert, pick}, StepOwner::module(module->id), ProjectStore::StepChain::top(), nullptr);
    EXPECT_TRUE(module->steps.isEmpty());
    ASSERT_NE(window.permissionSheet(), nullptr);
    auto* view = window.permissionSheet()->findChild<PermissionAskView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.permissionSheet()));

    // Return answers Allow; a blank sentence gives the kind's default.
    view->usageField()->setFocus();
    // Selecting all first makes the three blanks replace the suggested sentence instead of being
    // added to it.
    view->usageField()->selectAll();
    QTest::keyClicks(view->usageField(), u"   "_qs);
    QTest::keyClick(view->usageField(), Qt::Key_Return);
    // Queued events run before the checks, so that a sheet closed through the event loop is gone
    // by then.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.store->permissionAsk().has_value());
    EXPECT_EQ(window.permissionSheet(), nullptr);
    ASSERT_EQ(f.project().capabilities.size(), 1);
    EXPECT_EQ(f.project().capabilities[0].usageDescription, u"This app lets you choose a photo from your library."_qs);
    // Both steps went in, in the order they were handed over.
    EXPECT_EQ(module->steps, (QList<ActionRulePtr>{alert, pick}));
    // The log keeps its newest entry first.
    EXPECT_EQ(f.store->log().entries().first().message,
              u"Photos access declared — App ▸ Access holds the sentence."_qs);

    // Without the access only the steps that do not need it go in.
    const auto first = ActionRule::make(ActionVerb::addToCalendar);
    const auto second = ActionRule::make(ActionVerb::loadCalendar);
    const auto plain = ActionRule::make(ActionVerb::showAlert);
    // The photos answer declared nothing for the calendar, so these steps raise a second ask.
    f.store->insertSteps({first, plain, second}, StepOwner::module(module->id), ProjectStore::StepChain::top(),
                         nullptr);
    ASSERT_NE(window.permissionSheet(), nullptr);
    // The first sheet is gone and its view with it, so the old pointer must not be used again.
    view = window.permissionSheet()->findChild<PermissionAskView*>();
    test::click(view->withoutButton());
    // Two steps from the first round and the alert make 3: both calendar steps are dropped, and
    // the alert lands after what was there.
    EXPECT_EQ(module->steps.size(), 3);
    EXPECT_EQ(module->steps.last(), plain);
    EXPECT_EQ(f.store->log().entries().first().message, u"Without Calendar: 2 steps left out."_qs);
    EXPECT_EQ(window.permissionSheet(), nullptr);
}

TEST(PermissionAskViewTest, TheDesignerWindowShowsTheAppSheetBesideItWithoutHoldingIt)
{
    SheetsFixture f;
    QTemporaryDir folder;
    DesignerWindow::Context context;
    context.settings = std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    DesignerWindow window(*f.store, context);
    window.resize(1180, 720);
    window.show();
    // The tab is chosen before the sheet is shown, so the sheet has to open on it.
    f.store->setAppSheetTab(u"Areas"_qs);
    f.store->setShowsAppSheet(true);
    ASSERT_NE(window.sheet(), nullptr);
    EXPECT_EQ(window.sheet()->windowTitle(), u"App Settings"_qs);
    // A non-modal window leaves the designer window behind it open to input.
    EXPECT_EQ(window.sheet()->windowModality(), Qt::NonModal);
    auto* sheet = window.sheet()->findChild<AppSheetView*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->shownTab(), AppSheetView::Tab::areas);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.sheet()));
    const QImage picture = window.sheet()->grab().toImage();
    // As wide as the sheet is, and as tall as it is meant to be or as the screen leaves it.
    EXPECT_EQ(picture.width(), 620);
    EXPECT_LE(picture.height(), 760);
    EXPECT_GE(picture.height(), AppSheetView::leastHeight);
    // Done has to clear both sides: the sheet the window holds and the active sheet the store
    // remembers.
    test::click(sheet->doneButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.sheet(), nullptr);
    EXPECT_FALSE(f.store->activeSheet().has_value());
}

} // namespace
} // namespace kv
