#pragma once

// A store on a small project with the tables Customers (Name, City; two sample rows) and Orders
// (Amount, Date), shown in a paper editor in a window of its own, with a fixed clock.

#include "designer/papers/PaperEditor.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "store/ProjectStore.h"

#include <QImage>

#include <memory>

class QMenu;

namespace kv::test {

struct PaperFixture
{
    std::shared_ptr<FixedClock> clock;
    KelvasterProjectPtr project;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<PaperEditor> editor;

    // `withTables` false: a project without tables.
    explicit PaperFixture(bool withTables = true);
    ~PaperFixture();

    KelvasterPaperPtr paper() const { return store->currentPaper(); }
    // Moves the clock past the time in which edits fold into one undo step.
    void later() const { clock->advance(5000); }
    // The action of the menu by its path of titles ("Report", "Customers"); null when missing.
    static QAction* action(QMenu* menu, const QStringList& path);
    static QStringList titles(QMenu* menu);
    // A click in the middle of the widget.
    static void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
};

} // namespace kv::test
