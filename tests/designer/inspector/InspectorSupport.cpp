/*
 * Builds a small project in a store and shows it in a live window, with the canvas beside the
 * inspector. Both views work on the one store, so a test can change an object through either the
 * store or the inspector's fields and check the result in the model or in a drawn picture. The
 * store must exist before the views and outlive them.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {

InspectorFixture::InspectorFixture(const QList<std::pair<ObjectKind, QString>>& controls,
                                   const QStringList& moreScreens)
{
    // Time moves only when a test advances this clock, which lets it set edits apart as separate
    // undo steps.
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    KelvasterProject::Parts parts;
    screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    for (const auto& [kind, name] : controls)
        screen->scrollForm->append(KelvasterObjectFactory::makeNew(kind, name));
    parts.screens << screen;
    for (const QString& name : moreScreens)
        parts.screens << KScreen::make(name, name);
    parts.startScreenID = screen->id;
    project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    ProjectStore::Services services;
    services.clock = clock;
    services.filePicker = picker;
    services.settings = std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    store = std::make_unique<ProjectStore>(project, std::nullopt, services);
    store->setCurrentScreenID(screen->id);
    window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    canvas = new PhoneCanvasView(*store, window.get());
    inspector = new InspectorView(*store, window.get());
    inspector->setFixedWidth(300);
    row->addWidget(canvas, 1);
    row->addWidget(inspector);
    window->resize(900, 1000);
    window->show();
    QApplication::setActiveWindow(window.get());
    // Key and focus tests need an active window. EXPECT is used because a fatal ASSERT cannot
    // return from a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Comes last, so undo counts start after the setup.
    StoreCore::of(*store).resetHistory();
}

InspectorFixture::~InspectorFixture()
{
    // Deletes the canvas and inspector, the window's children, while the store they refer to is
    // still alive.
    window.reset();
}

// Searches the screens in project order and returns the first match, or null when no screen holds
// the name.
KelvasterObjectPtr InspectorFixture::named(const QString& name) const
{
    for (const auto& screen : store->project()->screens)
        if (auto object = screen->object(name)) return object;
    return nullptr;
}

void InspectorFixture::select(const KelvasterObjectPtr& object)
{
    store->select(object);
    StoreCore::of(*store).resetHistory();
}

QImage InspectorFixture::picture() const
{
    PhoneStage& stage = *canvas->stage();
    stage.refresh();
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels.
    image.fill(Qt::transparent);
    // The setting is shared by all stages, so it is put back after the drawing.
    const bool moving = PhoneStage::animates();
    PhoneStage::setAnimates(false);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        stage.render(painter);
    }
    PhoneStage::setAnimates(moving);
    return image;
}

void InspectorFixture::type(const QString& key, const QString& text, bool pressReturn)
{
    QLineEdit* edit = nullptr;
    if (key == u"name") {
        edit = inspector->nameField() ? inspector->nameField()->findChild<QLineEdit*>() : nullptr;
    } else if (auto* row = inspector->row(key)) {
        edit = row->findChild<QLineEdit*>();
    }
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(edit) << key.toStdString();
    edit->setFocus();
    // Typing then replaces the old text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace kv::test
