/*
 * Builds a small project in memory, opens a store on it and shows a paper editor on that store, so
 * that tests can work the real widgets and read the results from the project. The fixture and the
 * store share one fixed clock, which decides when edits fold together. Menu helpers find actions
 * by title, and clicks are sent straight to a widget.
 */
#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/objects/KScreen.h"
#include "support/ProjectFixtures.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {

PaperFixture::PaperFixture(bool withTables)
{
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    KelvasterProject::Parts parts;
    auto screen = KScreen::make(u"Home"_qs, u"Home"_qs);
    parts.screens << screen;
    parts.startScreenID = screen->id;
    project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    if (withTables) {
        DatabaseTable customers;
        customers.name = u"Customers"_qs;
        for (const QString& column : {u"Name"_qs, u"City"_qs}) {
            DatabaseColumn made;
            made.name = column;
            customers.columns.append(made);
        }
        customers.sampleRows = {{u"Ada"_qs, u"Bern"_qs}, {u"Bea"_qs, u"Chur"_qs}};
        DatabaseTable orders;
        orders.name = u"Orders"_qs;
        for (const QString& column : {u"Amount"_qs, u"Date"_qs}) {
            DatabaseColumn made;
            made.name = column;
            orders.columns.append(made);
        }
        project->schema.tables = {customers, orders};
    }
    ProjectStore::Services services;
    // The same clock object the fixture keeps, so later() moves the store's time as well.
    services.clock = clock;
    store = std::make_unique<ProjectStore>(project, std::nullopt, services);
    editor = std::make_unique<PaperEditor>(*store);
    editor->resize(1040, 720);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // Comes last, so nothing done during setup counts as an undo step.
    StoreCore::of(*store).resetHistory();
}

PaperFixture::~PaperFixture()
{
    // The editor was built on a reference to the store, so it has to go first.
    editor.reset();
    store.reset();
}

QAction* PaperFixture::action(QMenu* menu, const QStringList& path)
{
    // Goes one level down per title. The path must not be empty, as first() needs an entry.
    for (QAction* item : menu->actions()) {
        if (item->text() != path.first()) continue;
        if (path.size() == 1) return item;
        if (item->menu()) return action(item->menu(), path.mid(1));
    }
    return nullptr;
}

QStringList PaperFixture::titles(QMenu* menu)
{
    QStringList texts;
    for (QAction* item : menu->actions())
        texts.append(item->isSeparator() ? u"—"_qs : item->text());
    return texts;
}

void PaperFixture::click(QWidget* widget, Qt::MouseButton button)
{
    QTest::mouseClick(widget, button, {}, widget->rect().center());
}

} // namespace kv::test
