/*
 * Finds what each control on the canvas shows. In the designer the values come from the control's
 * own properties and the sample rows of its bound table; in preview they come from the running
 * app's state, and most functions fall back to the designed value when no runtime exists. The
 * renderers call these functions while measuring and painting, so nothing here changes the project
 * or the runtime. Rows are turned into points, tiles, shapes, tasks, pins or parts by column name,
 * with tolerance for short rows and missing columns.
 */
#include "designer/canvas/ControlValues.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/CellText.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QLocale>
#include <QPixmapCache>

namespace kv {

namespace {

// Null without a store or a project. The pointer is borrowed from the store, so it is for use
// within the call and not for keeping.
const KelvasterProject* projectOf(const CanvasContext& context)
{
    return context.store ? context.store->project().get() : nullptr;
}

// Gives no table when there is no project or the control is not bound; most callers then return an
// empty list.
std::optional<DatabaseTable> boundTable(const std::optional<QString>& name, const CanvasContext& context)
{
    const auto* project = projectOf(context);
    if (!project || !name) return std::nullopt;
    return project->schema.table(name);
}

// The first column of exactly this name, case included, or -1. Callers decide what -1 means: some
// fall back to a column, others leave the value empty.
qsizetype columnPosition(const QStringList& names, const QString& wanted)
{
    return names.indexOf(wanted);
}

QMap<QString, QString> recordOf(const QStringList& names, const QStringList& cells)
{
    QMap<QString, QString> record;
    // Stops at the shorter list, so a row of 2 cells under 3 names gives a record without the
    // third name.
    const qsizetype count = std::min(names.size(), cells.size());
    // When a column name occurs twice the first cell wins: names a, b, b with cells 1, 2, 3 give b
    // the value 2.
    for (qsizetype i = 0; i < count; ++i)
        if (!record.contains(names[i])) record.insert(names[i], cells[i]);
    return record;
}

// The runtime's rows of a table, laid out in the table's column order.
QList<QStringList> runtimeTableRows(const DatabaseTable& table, const PreviewRuntime& runtime)
{
    // Each row gets one cell for every column, in the order of columnNames, so a position found by
    // columnPosition fits these rows as it does the sample rows.
    QList<QStringList> rows;
    const QStringList names = table.columnNames();
    for (const Record& record : runtime.database().value(table.name)) {
        QStringList row;
        for (const QString& name : names)
            row.append(record.value(name));
        rows.append(row);
    }
    return rows;
}

} // namespace

// The designed text is also the default in preview, and stands until the runtime holds a text for
// this control.
QString ControlValues::shownText(const QUuid& control, const QString& designed, const CanvasContext& context)
{
    if (!context.isPreview()) return designed;
    const auto* runtime = context.runtime();
    return runtime ? runtime->textValues().value(control, designed) : designed;
}

QColor ControlValues::fieldFill(const KelvasterObject& control, const CanvasContext& context)
{
    return isEffectivelyEnabled(control, context) ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE9, 0xE9, 0xEB);
}

QString ControlValues::dateText(const KDatePicker& picker)
{
    return dateText(picker.mode, picker.date);
}

QString ControlValues::dateText(KDatePicker::Mode mode, const QDateTime& date)
{
    const QLocale locale;
    switch (mode) {
    case KDatePicker::Mode::date:
        return locale.toString(date.date(), QLocale::ShortFormat);
    case KDatePicker::Mode::time: {
        const QTime time = date.time();
        // Time alone is shown with 24 hours and two digits whatever the locale, so five past nine
        // is 09:05. The combined mode below follows the locale instead.
        return QString::asprintf("%02d:%02d", time.hour(), time.minute());
    }
    case KDatePicker::Mode::dateAndTime:
        return locale.toString(date.date(), QLocale::ShortFormat) + u", "_qs +
               locale.toString(date.time(), QLocale::ShortFormat);
    }
    return {};
}

// The runtime decides in preview. Otherwise the schema may supply the options, and without a
// project just the picker's own list is left.
QStringList ControlValues::pickerOptions(const KPicker& picker, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->pickerOptions(picker);
    const auto* project = projectOf(context);
    return project ? picker.shownOptions(project->schema) : picker.options;
}

// The index is not checked against the options, so a caller must allow for one out of range, as
// paintPicker does.
qint64 ControlValues::shownIndex(const KPicker& picker, const CanvasContext& context)
{
    if (!context.isPreview()) return picker.selectedIndex;
    const auto* runtime = context.runtime();
    return runtime ? runtime->indexValues().value(picker.id, picker.selectedIndex) : picker.selectedIndex;
}

bool ControlValues::switchState(const KSwitch& control, const CanvasContext& context)
{
    if (!context.isPreview()) return control.value;
    const auto* runtime = context.runtime();
    return runtime ? runtime->boolValues().value(control.id, control.value) : control.value;
}

double ControlValues::shownNumber(const KSlider& control, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->numberValue(control);
    // std::clamp is undefined when the lower bound exceeds the upper, so an empty or reversed
    // range gives the minimum. Written as a negated comparison, the test also catches a NaN bound.
    if (!(control.minimum < control.maximum)) return control.minimum;
    return std::clamp(control.value, control.minimum, control.maximum);
}

double ControlValues::fraction(const KSlider& control, double value)
{
    const double span = control.maximum - control.minimum;
    // An empty or reversed range has no share to fill; dividing by its span would give no number.
    if (!(span > 0)) return 0;
    // From 10 to 30, a value of 15 gives 5 / 20 = 0.25. Values outside the range stop at 0 or 1,
    // which keeps the slider's knob on its track.
    return std::clamp((value - control.minimum) / span, 0.0, 1.0);
}

// The reverse of fraction: a share of 0.25 between 10 and 30 gives 15. Nothing is rounded to a
// step here.
double ControlValues::valueAt(const KSlider& control, double share)
{
    // An empty or reversed range counts as 0.0001 wide, so the result stays next to the minimum
    // instead of running backwards.
    const double span = std::max(control.maximum - control.minimum, 0.0001);
    return control.minimum + std::clamp(share, 0.0, 1.0) * span;
}

QList<ChartPoint> ControlValues::chartPoints(const KChart& chart, const CanvasContext& context)
{
    const auto table = boundTable(chart.boundTable, context);
    if (!table) return {};
    const QStringList names = table->columnNames();
    qsizetype labelAt = columnPosition(names, chart.labelColumn);
    // An unknown label column falls back to the first column, and an unknown value column to the
    // second, or to the first when the table has just one.
    if (labelAt < 0) labelAt = 0;
    qsizetype valueAt = columnPosition(names, chart.valueColumn);
    if (valueAt < 0) valueAt = names.size() >= 2 ? 1 : 0;
    QList<QStringList> rows;
    // In preview the rows come from the runtime alone; without one the chart stays empty and does
    // not show the sample rows.
    if (context.isPreview()) {
        if (const auto* runtime = context.runtime()) rows = runtimeTableRows(*table, *runtime);
    } else {
        rows = table->sampleRows;
    }
    QList<ChartPoint> points;
    if (chart.countsRows()) {
        // Without a column for their height the bars count the rows of each name.
        QStringList labels;
        // A row too short to have the label column is counted under the empty name, not left out.
        for (const QStringList& row : std::as_const(rows))
            labels.append(labelAt < row.size() ? row[labelAt] : QString());
        const auto bars = KChart::rowCounts(labels);
        for (qsizetype i = 0; i < bars.size(); ++i) points.append({i, bars[i].first, double(bars[i].second)});
        return points;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        // The chart's own reading, the one the exported app's bars take, so the canvas draws the
        // chart the app will show.
        points.append({i, labelAt < row.size() ? row[labelAt] : QString(),
                       KChart::numberFromText(valueAt < row.size() ? row[valueAt] : QString())});
    }
    return points;
}

// Gives nothing for an empty name, an unknown asset or a file that cannot be read as an image;
// paintImageView then draws the name as a symbol.
std::optional<QImage> ControlValues::assetPicture(const QString& name, const CanvasContext& context)
{
    if (!context.store || name.isEmpty()) return std::nullopt;
    const auto url = context.store->assetURL(name);
    if (!url) return std::nullopt;
    QPixmap cached;
    // Painting asks for the same picture again and again, so the decoded one is kept under its
    // location. The cache may drop entries at any time, in which case the file is simply read
    // again.
    if (QPixmapCache::find(*url, &cached)) return cached.toImage();
    QImage image(*url);
    if (image.isNull()) return std::nullopt;
    QPixmapCache::insert(*url, QPixmap::fromImage(image));
    return image;
}

QList<PhotoTile> ControlValues::photoTiles(const KPhotoGrid& grid, const CanvasContext& context)
{
    const auto table = boundTable(grid.boundTable, context);
    if (!table) return {};
    const QStringList names = table->columnNames();
    qsizetype imageAt = columnPosition(names, grid.imageColumn);
    if (imageAt < 0) imageAt = 0;
    // The caption has no fallback column, unlike the picture: a missing one stays at -1 and leaves
    // every tile without a caption.
    const qsizetype captionAt = columnPosition(names, grid.captionColumn);
    QList<QStringList> rows = table->sampleRows;
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) rows = runtime->rowsForBoundControl(grid, table->name);
    QList<PhotoTile> tiles;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        // The tile keeps the position of its row, and a row too short for the picture column still
        // gives a tile, with an empty name.
        tiles.append({i, imageAt < row.size() ? row[imageAt] : QString(),
                      captionAt >= 0 && captionAt < row.size() ? row[captionAt] : QString()});
    }
    return tiles;
}

QList<CanvasShape> ControlValues::canvasShapes(const KCanvas& canvas, const CanvasContext& context)
{
    // The table is looked up before the runtime is asked, so a board without one is empty in
    // preview too.
    const auto table = boundTable(canvas.boundTable, context);
    if (!table) return {};
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->canvasShapes(canvas);
    const QStringList names = table->columnNames();
    QList<CanvasShape> shapes;
    for (qsizetype i = 0; i < table->sampleRows.size(); ++i)
        shapes.append(CanvasShape::initFromRecord(recordOf(names, table->sampleRows[i]), i));
    // The shapes are connected as a whole list, after all rows have been read, and the shading by
    // value is applied to that result when the board has a scale.
    shapes = CanvasShape::connected(shapes);
    if (canvas.hasScale()) shapes = CanvasShape::shadedByValue(shapes, canvas.scaleLow, canvas.scaleHigh);
    return shapes;
}

QList<GanttTask> ControlValues::ganttTasks(const KGantt& gantt, const CanvasContext& context)
{
    const auto table = boundTable(gantt.boundTable, context);
    if (!table) return {};
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->ganttTasks(gantt);
    return GanttTask::tasks(table->sampleRows, table->columnNames(), gantt.columns());
}

// The runtime is asked before the binding is looked at, so it also answers for a map without a
// table. In the designer such a map shows its own pins.
QList<MapPin> ControlValues::mapPins(const KMap& map, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->mapPins(map);
    const auto table = boundTable(map.boundTable, context);
    if (!table) return map.ownPins();
    return MapPin::fromRows(table->sampleRows, table->columnNames(), map.pinColumns());
}

QList<ModelPart> ControlValues::modelParts(const KModel& model, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->modelParts(model);
    const auto table = boundTable(model.boundTable, context);
    if (!table) return model.fileParts();
    const QStringList names = table->columnNames();
    QList<ModelPart::Row> rows;
    // Each row is copied on purpose: the padding below changes the copy and leaves the project's
    // sample rows as they are.
    for (QStringList cells : table->sampleRows) {
        // recordOf leaves out names without a cell, so short rows are filled up with empty cells
        // first. A row of 2 cells under 4 columns then gives a record with all 4 names.
        while (cells.size() < names.size())
            cells.append(QString());
        rows.append(recordOf(names, cells));
    }
    return model.scaledParts(ModelPart::fromRows(rows));
}

std::optional<qint64> ControlValues::selectedRow(const KelvasterObject& control, const CanvasContext& context)
{
    if (!context.isPreview()) return std::nullopt;
    const auto* runtime = context.runtime();
    // Presence is tested first because value returns a default for a missing key, which could pass
    // for a selected row. No selection and no runtime both give nothing.
    if (!runtime || !runtime->selectedRows().contains(control.id)) return std::nullopt;
    return runtime->selectedRows().value(control.id);
}

// Empty without a project; displayText receives it in that case for labels and fields alike.
QString ControlValues::currency(const CanvasContext& context)
{
    const auto* project = projectOf(context);
    return project ? project->appSettings.currency : QString();
}

QString ControlValues::fieldText(const KTextField& field, const CanvasContext& context)
{
    const auto* runtime = context.runtime();
    const QString text = runtime ? runtime->textValue(field) : field.text;
    // Plain text is returned untouched; other column types are formatted with the field's scale
    // and the project's currency. An empty result makes paintFieldBox show the placeholder.
    if (field.type == ColumnType::text) return text;
    return displayText(field.type, text, field.scale, currency(context));
}

// The way back from fieldText: the field itself turns what was typed into the form it stores.
QString ControlValues::storedFieldText(const KTextField& field, const QString& typed)
{
    return field.storedText(typed);
}

} // namespace kv
