/*
 * Builds a project in memory whose screens grow with one number while its table stays the same
 * size. Screens come first, then the table their button steps target by name, and one Parts value
 * carries both into the project. Names and cell texts derive from loop counters, so they repeat
 * from build to build.
 */
#pragma once

// The big project the benchmarks of coding, saving and undo share: `screenCount` screens, each
// with a list of orders, six fields, a label and a button with ten steps, and a table of 2,000
// orders.

#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::bench {

inline KelvasterProjectPtr bigProject(int screenCount)
{
    KelvasterProject::Parts parts;
    for (int s = 0; s < screenCount; ++s) {
        auto screen = KScreen::make(u"Screen %1"_qs.arg(s), u"Title %1"_qs.arg(s));
        screen->scrollForm->append(std::make_shared<KListBox>(u"List%1"_qs.arg(s), u"Orders"_qs));
        for (int f = 0; f < 6; ++f)
            screen->scrollForm->append(
                std::make_shared<KTextField>(u"Field%1_%2"_qs.arg(s).arg(f), u"Enter text"_qs));
        screen->scrollForm->append(std::make_shared<KLabel>(u"Label%1"_qs.arg(s), u"Total"_qs));
        auto button = std::make_shared<KButton>(u"Save%1"_qs.arg(s), u"Save"_qs);
        QList<ActionRulePtr> steps;
        for (int k = 0; k < 10; ++k) {
            // Even k shows an alert and odd k saves a record, so the ten steps alternate, five of
            // each.
            auto step = ActionRule::make(k % 2 ? ActionVerb::saveRecord : ActionVerb::showAlert);
            step->stringValue = u"Step %1 of screen %2"_qs.arg(k).arg(s);
            step->targetTable = u"Orders"_qs;
            steps.append(step);
        }
        button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
        screen->scrollForm->append(button);
        parts.screens.append(screen);
    }
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    // Column ids are random, so they differ between builds; rows match columns by position, six
    // values each.
    for (int c = 0; c < 6; ++c)
        orders.columns.append(DatabaseColumn{QUuid::createUuid(), u"Column %1"_qs.arg(c)});
    // The day cycles through 01 to 28, valid in any month: r = 27 gives 2025-01-28, r = 28 gives
    // 2025-01-01.
    for (int r = 0; r < 2000; ++r)
        orders.sampleRows.append({u"K-%1"_qs.arg(100000 + r), u"Customer %1"_qs.arg(r),
                                  u"2025-01-%1"_qs.arg(r % 28 + 1, 2, 10, QChar(u'0')),
                                  QString::number(r * 3.25), u"open"_qs, u"note"_qs});
    // Appending copies the table, so its columns and rows must be filled before this.
    parts.schema.tables.append(orders);
    return KelvasterProject::make(u"Big"_qs, u"com.example.big"_qs, parts);
}

} // namespace kv::bench
