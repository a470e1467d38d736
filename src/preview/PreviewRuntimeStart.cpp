// The start of a play: the runtime is bound to a project, cleared of what the last play left, given
// the tables as the data situation shapes them, and the first screen opens.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

// Fills the tables first and the lists second. Each table is shaped by the data situation, cut to
// heldRowLimit and stored as records; its plain rows are kept aside in held, from which the lists
// on all screens are then filled.
void PreviewRuntime::loadTables(const KelvasterProject& project)
{
    QHash<QString, QList<QStringList>> held;
    for (const DatabaseTable& table : project.schema.tables) {
        const QStringList columns = table.columnNames();
        QList<QStringList> rows = situationRows(m_situation, table.sampleRows, columns);
        // The total is counted before the cut, so it still tells how many rows there were when
        // only heldRowLimit of them stay.
        const qint64 total = rows.size();
        if (rows.size() > heldRowLimit) rows.resize(heldRowLimit);

        // With 200 sample rows and a known count of 10000 the total is 10000. A total above the
        // rows held is what later makes bigTableFile turn to the file.
        m_rowTotals.insert(table.name, std::max(total, table.source.knownRowCount));
        announce(Field::rowTotals);

        QList<Record> records;
        records.reserve(rows.size());
        for (const QStringList& row : rows) {
            Record record;
            const qsizetype cells = std::min(row.size(), columns.size());
            for (qsizetype i = 0; i < cells; ++i)
                record.insert(columns.at(i), row.at(i));
            records.append(std::move(record));
        }
        setSourceRows(table.name, std::move(records));
        held.insert(table.name, std::move(rows));
    }

    for (const auto& screen : project.screens) {
        if (!screen->scrollForm) continue;
        const auto& fields = screen->scrollForm->fields;
        for (const auto& field : fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            // A list without a table, or bound to one that was not loaded, gets no entry here, so
            // rows() falls back to the rows of its design.
            if (!list.boundTable) continue;
            const auto rows = held.constFind(*list.boundTable);
            if (rows == held.constEnd()) continue;
            const qsizetype width = std::max<qsizetype>(list.columnHeadings.size(), 1);
            // A cell past the table's last column belongs to no column: the record does not hold it,
            // and no list shows it, in the exported app neither.
            const auto table = project.schema.table(*list.boundTable);
            const qsizetype columns = table ? table->columns.size() : width;
            QList<QStringList> shown = *rows;
            for (QStringList& row : shown) {
                // Cutting comes before padding. With 3 table columns and 5 headings, a row of 4
                // cells is cut to 3 and then filled to 5; the other way round it would end
                // narrower than its headings.
                if (row.size() > columns) row.resize(columns);
                while (row.size() < width)
                    row.append(QString());
            }
            m_listRows.insert(list.id, std::move(shown));
            announce(Field::listRows);
        }
        for (const auto& field : fields) {
            if (field->kind() != ObjectKind::map) continue;
            const auto& map = static_cast<const KMap&>(*field);
            // A map without a table shows its own pins, kept in the same store as list rows; a
            // bound map gets no entry here.
            if (map.boundTable) continue;
            m_listRows.insert(map.id, map.pins);
            announce(Field::listRows);
        }
    }
}

QCoro::Task<> PreviewRuntime::start(std::shared_ptr<KelvasterProject> project, QUuid screenID)
{
    // Holds the runtime alive while this coroutine is suspended, even if its owner lets go of it
    // meanwhile.
    const auto keep = shared_from_this();
    // Each start takes a new number. A start still waiting when another begins finds that m_play
    // has moved on and stops instead of acting on the new play.
    const quint64 play = ++m_play;

    setProject(project);
    setStepsSpent(0);
    screenID = startingScreen(*project, screenID);
    setNavigationStack({screenID});
    setModalScreenID(std::nullopt);
    setAlertMessage(std::nullopt);
    setAlertsWaiting({});
    setNotice(std::nullopt);
    setTrace({});
    setTraceCounter(0);

    // Most of these stores are keyed by control, and readers such as textValue and isVisible fall
    // back to the design when there is no entry, so emptying them brings back the designed state.
    setTextValues({});
    setBoolValues({});
    setNumberValues({});
    setIndexValues({});
    setDateValues({});
    setPickerText({});
    setPickedImages({});
    setImageNames({});
    setListRows({});
    m_narrowedLists.clear();
    m_rowsFound.clear();
    setListOrder({});
    setMapFocus({});
    setMapTaps({});
    setMapCenters({});
    setFollowing({});
    setFences({});
    setReminders({});
    setEditingRecord({});
    setSelectedRows({});
    setEnabledOverrides({});
    setVisibleOverrides({});
    setTabSelection({});

    setCurrentAreaID(std::nullopt);
    setHubScreenID(std::nullopt);
    setDivingFromIndex(std::nullopt);
    setAreaTransition(0);

    setInvalidFields({});
    setStepResults({});
    setPendingConfirmation(std::nullopt);

    loadPreferences(*project);

    setCalendarDays({});
    setTimerRunning({});
    setTimerElapsed({});
    setCalendarModes({});
    setDatabase({});
    m_sourceRows.clear();
    m_removedUnread.clear();
    setRowTotals({});

    // The tables are loaded after the old ones are cleared and before the first screen opens, so
    // its opening steps find the data in place.
    loadTables(*project);

    if (auto screen = project->screen(screenID)) {
        auto pending = screenOpened(screen);
        co_await pending;
        if (m_play != play) co_return;
    }
    // The launch event waits until the first screen's opening has run to its end. It is also sent
    // when that screen is not found.
    auto pending = systemEvent(ActionTrigger::launched);
    co_await pending;
}

} // namespace kv
