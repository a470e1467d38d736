// The rich controls while the app plays: calendars, Gantt schedules, cameras, drawing canvases and
// 3D models. A gesture changes the play's copy of the table, rebuilds the lists bound to it,
// selects the row and then fires the control's event, so its handlers see the new row.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KModel.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/CalendarModel.h"
#include "core/models/rich/CameraDetection.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {

namespace {

// Feeds the rich controls of a playing app from the rows of their bound tables and carries their
// gestures back into m_database. The reading methods ask for rows through rowsForBoundControl,
// pair the cells with the column names and build entries, tasks, captures, shapes or parts from
// them. The writing methods work on the rows m_database holds, by position or by appending, and
// then call announce, refreshLists and fireRowEvent in that order. What a user changes in a
// calendar's or model's view stays out of the tables, in maps keyed by the control's id.
QStringList rowAsList(const Record& row, const QStringList& columns)
{
    QStringList cells;
    cells.reserve(columns.size());
    // A column the row lacks still yields an empty cell, so cell i belongs to column i in the
    // result.
    for (const QString& column : columns)
        cells.append(row.value(column));
    return cells;
}

// Turns a list of cells back into a row, stopping at the shorter of the two lists. Of two equal
// column names the later cell wins here: columns A, A with cells 1, 2 give A = 2, where
// pairedRecord would keep 1.
Record listAsRow(const QStringList& cells, const QStringList& columns)
{
    Record row;
    for (qsizetype i = 0; i < std::min(cells.size(), columns.size()); ++i)
        row.insert(columns.at(i), cells.at(i));
    return row;
}

// The column names paired with a row's cells; of two equal names the first cell counts.
Record pairedRecord(const QStringList& columns, const QStringList& cells)
{
    Record row;
    // A row with too few cells leaves its last columns out of the record altogether; modelParts
    // pads its rows first so that no column goes missing.
    for (qsizetype i = 0; i < std::min(cells.size(), columns.size()); ++i)
        if (!row.contains(columns.at(i))) row.insert(columns.at(i), cells.at(i));
    return row;
}

// Sets the row's cell under the spelling the row already has, ignoring case, or under the given one.
void writeCell(Record& row, const QString& name, const QString& text)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            // Changing the value in place keeps the key's spelling: writing "start" into a row
            // that has "Start" leaves one column, not two. The search ends at the first match.
            it.value() = text;
            return;
        }
    row.insert(name, text);
}

} // namespace

// ---- Calendars ---------------------------------------------------------------------------------

QDateTime PreviewRuntime::calendarDay(const KCalendar& calendar) const
{
    // Until showCalendarDay has stored a day for this calendar, it stands on today. Both answers
    // are midnight in the clock's time zone, so callers can compare them.
    const auto shown = m_calendarDays.constFind(calendar.id);
    if (shown != m_calendarDays.constEnd()) return *shown;
    return QDateTime(m_clock->today(), QTime(0, 0), m_clock->timeZone());
}

void PreviewRuntime::showCalendarDay(const QDateTime& date, const KCalendar& calendar)
{
    // The moment is moved to the clock's zone before its date is taken, because the day can
    // differ: 23:30 UTC on the 4th is already the 5th two hours further east. The time of day is
    // then dropped.
    const QTimeZone zone = m_clock->timeZone();
    m_calendarDays.insert(calendar.id, QDateTime(date.toTimeZone(zone).date(), QTime(0, 0), zone));
    announce(Field::calendarDays);
}

// Keeps the mode under the calendar's id, so two calendars on one screen can show different modes.
void PreviewRuntime::setCalendarMode(CalendarMode mode, const KCalendar& calendar)
{
    m_calendarModes.insert(calendar.id, mode);
    announce(Field::calendarModes);
}

QList<CalendarEntry> PreviewRuntime::calendarEntries(const KCalendar& calendar) const
{
    const QList<QStringList> rows = rowsForBoundControl(calendar, calendar.boundTable);
    // The table is copied into this local because entries() gets a pointer to it, which has to
    // stay valid through the call. Without a project or a matching table the pointer is null and
    // the rows are passed on alone.
    std::optional<DatabaseTable> table;
    if (const auto played = project()) table = played->schema.table(calendar.boundTable.value_or(QString()));
    return calendar.entries(rows, table ? &*table : nullptr);
}

// ---- Gantt schedules -------------------------------------------------------------------------------

QList<GanttTask> PreviewRuntime::ganttTasks(const KGantt& gantt) const
{
    // usableTable fills this in when it succeeds; its column names tell GanttTask which cell
    // belongs to which column. An unbound or unusable table gives an empty schedule.
    DatabaseTable table;
    if (!usableTable(gantt.boundTable, &table)) return {};
    return GanttTask::tasks(rowsForBoundControl(gantt, gantt.boundTable), table.columnNames(),
                            gantt.columns());
}

// Writes the bar's new first and last day into row index of the bound table and then fires
// rowMoved. An unbound chart, a table the play does not hold or an index outside its rows ends the
// call with no change and no event.
QCoro::Task<> PreviewRuntime::moveGanttTask(std::shared_ptr<KGantt> gantt, qint64 index, QDateTime start,
                                            QDateTime end, std::shared_ptr<KScreen> screen)
{
    // Holds a reference to the runtime until the coroutine ends, since the handlers awaited below
    // may run on after the caller has let go of it.
    const auto keep = shared_from_this();
    if (!gantt->boundTable) co_return;
    const QString table = *gantt->boundTable;
    // Looked up with find, because the subscript operator would add an empty table under an
    // unknown name.
    const auto held = m_database.find(table);
    if (held == m_database.end() || index < 0 || index >= held->size()) co_return;
    // The days go under the row's own spelling of the columns, as a pin's place does: a start column
    // set up as "start" still moves the bar of a table whose column is "Start".
    writeCell((*held)[index], gantt->startColumn, dayKey(start));
    announce(Field::database);
    writeCell((*held)[index], gantt->endColumn, dayKey(end));
    announce(Field::database);
    // The bound lists are rebuilt before the event fires, so a handler that reads them finds the
    // moved days.
    refreshLists(table);
    auto pending = fireRowEvent(ActionTrigger::rowMoved, gantt, screen, index);
    co_await pending;
}

// Changes no data, so there is nothing to announce or refresh. It is a plain function that hands
// the event's task straight back to the caller.
QCoro::Task<> PreviewRuntime::holdGanttTask(std::shared_ptr<KGantt> gantt, qint64 index,
                                            std::shared_ptr<KScreen> screen)
{
    return fireRowEvent(ActionTrigger::rowHeld, std::move(gantt), std::move(screen), index);
}

// Appends a task that starts and ends on the given day and fires rowSelected for it. The cells go
// in under the column names set up on the chart, without the search for the row's own spelling
// that moveGanttTask makes.
QCoro::Task<> PreviewRuntime::addGanttTask(std::shared_ptr<KGantt> gantt, QDateTime day, QString lane,
                                           std::shared_ptr<KScreen> screen)
{
    const auto keep = shared_from_this();
    if (!gantt->boundTable) co_return;
    const QString table = *gantt->boundTable;
    Record row;
    row.insert(gantt->titleColumn, u"New task"_qs);
    row.insert(gantt->startColumn, dayKey(day));
    row.insert(gantt->endColumn, dayKey(day));
    // A chart with no group column has nowhere to keep the lane, so it is dropped.
    if (!gantt->groupColumn.isEmpty()) row.insert(gantt->groupColumn, lane);
    // Unlike the find in moveGanttTask, the subscript creates the table's row list when the play
    // holds none yet, so the first task can be added.
    QList<Record>& rows = m_database[table];
    rows.append(std::move(row));
    // Taken after the append, so it points at the new row: with three rows already there, the
    // index is 3.
    const qint64 index = rows.size() - 1;
    announce(Field::database);
    refreshLists(table);
    auto pending = fireRowEvent(ActionTrigger::rowSelected, gantt, screen, index);
    co_await pending;
}

// ---- Cameras -------------------------------------------------------------------------------------

QList<CameraCapture> PreviewRuntime::cameraCaptures(const KCamera& camera) const
{
    // Needed for the order of the columns; without a usable table there are no captures to show.
    DatabaseTable table;
    if (!usableTable(camera.boundTable, &table)) return {};
    return CameraCapture::fromRows(rowsForBoundControl(camera, camera.boundTable), table.columnNames());
}

// Files a detection in the camera's table and returns the position of its row, whether that row is
// new or was already there. It returns nullopt, leaving the table alone, when the table is
// unusable, the confidence is too low or the camera does not look for this kind.
QCoro::Task<std::optional<qint64>> PreviewRuntime::recordDetection(std::shared_ptr<KCamera> camera,
                                                                   CameraDetection detection,
                                                                   std::shared_ptr<KScreen> screen,
                                                                   QString imageName)
{
    const auto keep = shared_from_this();
    DatabaseTable table;
    if (!usableTable(camera->boundTable, &table)) co_return std::nullopt;
    // Written as a negated comparison so that a confidence that is not a number is refused too. A
    // value equal to the minimum passes.
    if (!(detection.confidence >= camera->minimumConfidence)) co_return std::nullopt;
    if (!camera->looksFor.contains(CameraDetection::detector(detection.kind))) co_return std::nullopt;

    const QStringList columns = table.columnNames();
    QList<Record>& held = m_database[table.name];
    // CameraCapture::record works on lists of cells in column order, so the held rows are
    // converted first. Positions in this list match those in held, which the code below depends
    // on.
    QList<QStringList> rows;
    rows.reserve(held.size());
    for (const Record& row : held)
        rows.append(rowAsList(row, columns));
    const auto recorded = CameraCapture::record(detection, rows, columns, camera->oncePerValue,
                                                CameraCapture::timeText(m_clock->now()), imageName);
    if (recorded.isNew) {
        // The new row is read back out of rows, so record must have added it there. It is appended
        // to held, which keeps the two lists in step.
        held.append(listAsRow(rows.at(recorded.position), columns));
    } else {
        // A repeated detection is merged cell by cell into the row already held. Replacing the
        // whole row would lose any key that is not among the table's columns.
        Record& row = held[recorded.position];
        const Record counted = listAsRow(rows.at(recorded.position), columns);
        for (auto it = counted.begin(); it != counted.end(); ++it)
            row.insert(it.key(), it.value());
    }
    announce(Field::database);
    refreshLists(table.name);
    // A repeat still updates the table and the lists above, but only a new row fires recognized.
    if (recorded.isNew) {
        auto awaited = fireRowEvent(ActionTrigger::recognized, camera, screen, recorded.position);
        co_await awaited;
    }
    co_return recorded.position;
}

// Adds a row for a photo and fires photoTaken. The row is added even when there is no picture or
// it could not be saved; only an unusable table stops it.
QCoro::Task<> PreviewRuntime::addPhoto(std::shared_ptr<KCamera> camera, std::optional<QByteArray> picture,
                                       std::shared_ptr<KScreen> screen)
{
    const auto keep = shared_from_this();
    DatabaseTable table;
    if (!usableTable(camera->boundTable, &table)) co_return;
    std::optional<QString> file;
    if (picture) file = savePhotoToAssets(*picture, m_projectURL);

    const QStringList columns = table.columnNames();
    QList<Record>& held = m_database[table.name];
    // Counted before the new row is added, and used only for the name of a photo without a file.
    qint64 photos = 0;
    for (const Record& row : held)
        if (isPhotoRow(row, columns)) ++photos;
    CameraDetection photo;
    photo.kind = u"Photo"_qs;
    // The saved file's name, or a numbered page when there is none: with two photo rows in the
    // table the next is "page-3". Photos that do have a file count towards the number as well.
    photo.value = file.value_or(u"page-"_qs + QString::number(photos + 1));
    photo.confidence = 1;
    photo.w = 1;
    photo.h = 1;
    const QStringList cells = CameraCapture::row(photo, columns, CameraCapture::timeText(m_clock->now()),
                                                 file.value_or(QString()), 1);
    Record row;
    // Every column gets a key, empty if there is no cell for it; listAsRow would leave such
    // columns out.
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i), i < cells.size() ? cells.at(i) : QString());
    held.append(std::move(row));
    const qint64 index = held.size() - 1;
    announce(Field::database);
    refreshLists(table.name);
    auto pending = fireRowEvent(ActionTrigger::photoTaken, camera, screen, index);
    co_await pending;
}

// Writes the picture into the project's assets folder, creating it if needed, and returns the bare
// file name without the folder. Having no project folder, or any failure on the way, gives
// nullopt, and addPhoto then falls back to a page number.
std::optional<QString> PreviewRuntime::savePhotoToAssets(const QByteArray& picture,
                                                         const std::optional<QString>& projectFolder)
{
    if (!projectFolder) return std::nullopt;
    const QString folder = *projectFolder + u"/assets"_qs;
    if (!QDir().mkpath(folder)) return std::nullopt;
    // Eight hex digits of a random UUID tell the photos apart without a look at what the folder
    // already holds. The bytes are stored as they come, whatever their format.
    const QString name =
        u"photo-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower() + u".jpg"_qs;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half-finished picture under this name.
    QSaveFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.commit())
        return std::nullopt;
    return name;
}

// The column may be spelled "kind" or "KIND", but the cell must read exactly "Photo", which is
// what addPhoto sets.
bool PreviewRuntime::isPhotoRow(const Record& row, const QStringList& columns)
{
    const QString kind = columnIgnoringCase(u"Kind"_qs, std::nullopt, columns).value_or(QString());
    const auto cell = row.constFind(kind);
    return cell != row.constEnd() && *cell == u"Photo";
}

// ---- Canvases ------------------------------------------------------------------------------------

QList<CanvasShape> PreviewRuntime::canvasShapes(const KCanvas& canvas) const
{
    DatabaseTable table;
    if (!usableTable(canvas.boundTable, &table)) return {};
    const QStringList columns = table.columnNames();
    const QList<QStringList> rows = rowsForBoundControl(canvas, canvas.boundTable);
    QList<CanvasShape> shapes;
    shapes.reserve(rows.size());
    // The position goes along with each row so that a shape can be traced back to it.
    for (qsizetype i = 0; i < rows.size(); ++i)
        shapes.append(CanvasShape::initFromRecord(pairedRecord(columns, rows.at(i)), i));
    // Runs over the complete list, since a connection needs the shapes it joins. Shading comes
    // after it and only when the canvas has a scale.
    shapes = CanvasShape::connected(shapes);
    if (canvas.hasScale()) shapes = CanvasShape::shadedByValue(shapes, canvas.scaleLow, canvas.scaleHigh);
    return shapes;
}

// Moves a shape by shifting each coordinate its row has: the corner, a second point and a list of
// points. Missing tables and indexes are handled as in moveGanttTask.
QCoro::Task<> PreviewRuntime::moveCanvasShape(std::shared_ptr<KCanvas> canvas, qint64 index,
                                              std::shared_ptr<KScreen> screen, double dx, double dy)
{
    const auto keep = shared_from_this();
    if (!canvas->boundTable) co_return;
    const QString table = *canvas->boundTable;
    const auto held = m_database.find(table);
    if (held == m_database.end() || index < 0 || index >= held->size()) co_return;
    // The changes are made on a copy and stored in one go, so a single announcement covers the
    // whole move.
    Record row = held->at(index);
    shiftCell(row, u"X"_qs, dx);
    shiftCell(row, u"Y"_qs, dy);
    // Returns the row's own spelling of a column, or nullopt if the column is absent or its cell
    // is empty.
    const auto filled = [&row](const QString& name) -> std::optional<QString> {
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value().isEmpty() ? std::nullopt : std::optional(it.key());
        return std::nullopt;
    };
    // Only a shape that has an X2 gets its second point moved; otherwise the shift would write one
    // into a row that had none. X2 decides for Y2 as well.
    if (filled(u"X2"_qs)) {
        shiftCell(row, u"X2"_qs, dx);
        shiftCell(row, u"Y2"_qs, dy);
    }
    if (const auto points = filled(u"Points"_qs)) {
        // Every point takes the same offset, so the outline keeps its form: with dx 5 and dy -3,
        // the point (10, 20) becomes (15, 17).
        QList<QPointF> moved = CanvasShape::parsePoints(row.value(*points));
        for (QPointF& point : moved)
            point += QPointF(dx, dy);
        row.insert(*points, CanvasShape::pointsText(moved));
    }
    (*held)[index] = std::move(row);
    announce(Field::database);
    refreshLists(table);
    auto pending = fireRowEvent(ActionTrigger::rowMoved, canvas, screen, index);
    co_await pending;
}

// Stores a drawn line as a new "path" row and fires strokeEnded. Fewer than two points make no
// line, so a mere tap adds nothing.
QCoro::Task<> PreviewRuntime::addCanvasStroke(std::shared_ptr<KCanvas> canvas, QList<QPointF> points,
                                              std::shared_ptr<KScreen> screen)
{
    const auto keep = shared_from_this();
    if (!canvas->boundTable || points.size() < 2) co_return;
    DatabaseTable table;
    if (!usableTable(canvas->boundTable, &table)) co_return;
    const QStringList columns = table.columnNames();
    Record row;
    // Starts with every column empty, so that the row is complete whichever of the cells below the
    // table has room for.
    for (const QString& column : columns)
        row.insert(column, QString());

    QList<Record>& held = m_database[table.name];
    const auto kindColumn = columnIgnoringCase(u"Kind"_qs, std::nullopt, columns);
    // Counts the paths already there to number the new tag: after three paths comes "Stroke 4".
    // Without a Kind column the count stays 0 and each stroke is tagged "Stroke 1".
    qint64 strokes = 0;
    if (kindColumn)
        for (const Record& existing : held)
            if (existing.value(*kindColumn).toLower() == u"path") ++strokes;

    // Writes under the table's own spelling and skips a name the table lacks, so a stroke never
    // brings in a column of its own.
    const auto set = [&](const QString& name, const QString& text) {
        if (const auto column = columnIgnoringCase(name, std::nullopt, columns)) row.insert(*column, text);
    };
    set(u"Kind"_qs, u"path"_qs);
    set(u"Points"_qs, CanvasShape::pointsText(points));
    set(u"Stroke"_qs, canvas->penColor);
    set(u"Width"_qs, CanvasShape::shift(QString(), canvas->penWidth));
    set(u"Tag"_qs, u"Stroke "_qs + QString::number(strokes + 1));

    held.append(std::move(row));
    const qint64 index = held.size() - 1;
    announce(Field::database);
    refreshLists(table.name);
    auto pending = fireRowEvent(ActionTrigger::strokeEnded, canvas, screen, index);
    co_await pending;
}

// ---- 3D models -----------------------------------------------------------------------------------

QList<ModelPart> PreviewRuntime::modelParts(const KModel& model) const
{
    // A file opened for this model takes the place of its table and its set-up parts. It is
    // returned at once as a single part, without the colours, isolation and explosion applied
    // further down.
    const auto opened = m_modelFiles.constFind(model.id);
    if (opened != m_modelFiles.constEnd()) {
        ModelPart::Row row;
        // Turns the file name into a readable one: "old_pump.v2.obj" becomes "old pump.v2", as
        // only the last suffix is cut.
        row.insert(u"Name"_qs, QFileInfo(*opened).completeBaseName().replace(u'_', u' ').trimmed());
        row.insert(u"File"_qs, *opened);
        row.insert(u"W"_qs, u"700"_qs);
        row.insert(u"H"_qs, u"700"_qs);
        row.insert(u"D"_qs, u"700"_qs);
        return {ModelPart::initFromRow(row, 0)};
    }

    QList<ModelPart> parts;
    DatabaseTable table;
    if (usableTable(model.boundTable, &table)) {
        const QStringList columns = table.columnNames();
        QList<ModelPart::Row> rows;
        for (QStringList cells : rowsForBoundControl(model, model.boundTable)) {
            // Pads a short row so that pairedRecord gives every column a key.
            while (cells.size() < columns.size())
                cells.append(QString());
            rows.append(pairedRecord(columns, cells));
        }
        parts = ModelPart::fromRows(rows);
        if (model.hasScale()) parts = model.scaledParts(parts);
    } else {
        parts = model.fileParts();
    }

    // Applied after the scale, so a colour chosen during play wins over the scaled one. The keys
    // are part positions, checked because the table may have fewer rows by now.
    const auto colours = m_modelColors.value(model.id);
    for (auto it = colours.begin(); it != colours.end(); ++it)
        if (it.key() >= 0 && it.key() < parts.size()) parts[it.key()].color = it.value();
    // Isolation only hides the other parts; it does not turn on a part that was hidden already.
    const auto isolated = m_modelIsolated.constFind(model.id);
    if (isolated != m_modelIsolated.constEnd())
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (i != *isolated) parts[i].visible = false;
    // Comes last, so the parts are moved with their final colours and visibility. An amount of 0
    // leaves them in place.
    const double amount = m_modelExplode.value(model.id, 0.0);
    if (amount > 0) parts = ModelPart::exploded(parts, amount);
    return parts;
}

} // namespace kv
