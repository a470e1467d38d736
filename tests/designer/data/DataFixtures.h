#pragma once

// A store on a small shop project with tables, shown in the data sheet on screen, and helpers that
// act on the sheet's widgets as a person does.

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/ShellDoubles.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/TableListColumn.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "storage/CredentialStore.h"
#include "store/ProjectStore.h"
#include "support/StoreMarks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kv::test {

inline DatabaseColumn dataColumn(const QString& name, ColumnType type = ColumnType::text, qint64 scale = 2)
{
    DatabaseColumn column;
    column.name = name;
    column.type = type;
    column.scale = scale;
    return column;
}

inline DatabaseTable dataTable(const QString& name, const QList<DatabaseColumn>& columns,
                               const QList<QStringList>& rows = {})
{
    DatabaseTable table;
    table.name = name;
    table.columns = columns;
    table.sampleRows = rows;
    return table;
}

// The first visible chrome button with the title (or, for a symbol alone, the symbol) under the widget.
// A list of tables whose rows each hold a name over its counts: every row is tall enough for both
// lines inside its padding, and the second row begins below the first.
inline void expectRowsHoldANameOverCounts(const QAbstractItemView& list)
{
    const QRect first = list.visualRect(list.model()->index(0, 0));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    const int lines = QFontMetrics(Theme::font(Theme::Font::body)).height() +
                      QFontMetrics(TableListModel::countsFont()).height();
    EXPECT_GE(first.height(), lines + 12);
    EXPECT_GE(second.top(), first.bottom());
}

inline ChromeButton* chromeButton(const QWidget& parent, const QString& titleOrSymbol)
{
    for (auto* button : parent.findChildren<ChromeButton*>())
        if ((button->title() == titleOrSymbol ||
             (button->title().isEmpty() && button->systemImage() == titleOrSymbol)) &&
            button->isVisibleTo(&parent))
            return button;
    return nullptr;
}

struct DataFixture
{
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    KelvasterProjectPtr project;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<DataSheetView> sheet;
    int dismissed = 0;
    QTemporaryDir dir;

    // A project "Shop" with the tables given; a screen "Orders" whose list box shows the first one.
    // Answers the questions the sheet asks (Cancel, Delete, ...), and keeps what they were.
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();

    explicit DataFixture(const QList<DatabaseTable>& tables)
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
        KelvasterProject::Parts parts;
        auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
        if (!tables.isEmpty())
            screen->scrollForm->append(std::make_shared<KListBox>(u"List"_qs, tables.first().name));
        parts.screens << screen;
        parts.startScreenID = screen->id;
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
        project->schema.tables = tables;
        ProjectStore::Services services;
        services.clock = clock;
        services.prompter = prompter;
        store = std::make_unique<ProjectStore>(project, std::nullopt, services);
        store->setCurrentScreenID(screen->id);
        sheet = std::make_unique<DataSheetView>(*store, [this] { ++dismissed; }, keychain);
        sheet->resize(1100, 720);
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        StoreCore::of(*store).resetHistory();
    }

    ~DataFixture() { sheet.reset(); }

    const DatabaseTable& table(qsizetype index) const { return store->project()->schema.tables[index]; }

    // Types into a line edit as a person does: focus, select all, type, Return when asked.
    static void type(QLineEdit* edit, const QString& text, bool pressReturn = false)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
        if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace kv::test
