// One-click help for the rich controls: ready tables with sample rows, the columns a control
// needs, canvas templates, declared capabilities and list bindings.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"

namespace kv {

namespace {

// Coordinates keep six decimals: two would move a place by about a kilometre.
constexpr qint64 coordinateScale = 6;

// The scale is stored for every type, not only decimals; callers pass one only where two decimals
// would be too few, as for latitude and longitude.
DatabaseColumn makeColumn(const QString& name, ColumnType type, qint64 scale = 2)
{
    DatabaseColumn column;
    column.name = name;
    column.type = type;
    column.scale = scale;
    return column;
}

// The base when no table has exactly that name, else the base followed directly by 2, 3, ...
QString freeTableName(const DatabaseSchema& schema, const QString& base)
{
    const auto taken = [&](const QString& name) {
        return std::any_of(schema.tables.begin(), schema.tables.end(),
                           [&](const DatabaseTable& t) { return t.name == name; });
    };
    if (!taken(base)) return base;
    // Counting starts at 2 and ends at the first gap: with Places and Places2 in the schema the
    // result is Places3, and with Places and Places3 it is Places2. The schema holds finitely many
    // tables, so a free name is found.
    for (int n = 2;; ++n)
        if (const QString name = base + QString::number(n); !taken(name)) return name;
}

// Rows hold their values by position, not by column name, so this has to run after columns are
// appended to a table that already has rows. The loop takes each row by reference, so the fitted
// row replaces the stored one.
void fitRows(DatabaseTable& table)
{
    for (auto& row : table.sampleRows)
        row = table.fitRow(row);
}

// Ignoring letter case keeps a table that already has "latitude" from getting a second column
// "Latitude" beside it.
bool hasColumn(const DatabaseTable& table, const QString& name)
{
    return std::any_of(table.columns.begin(), table.columns.end(), [&](const DatabaseColumn& c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Appends the columns of `names` the table lacks (letter case ignored), then fits every row.
void addMissingColumns(DatabaseTable& table, const QStringList& names,
                       const std::function<DatabaseColumn(const QString&)>& make)
{
    // Each name is checked against the table as it has grown so far, so a name listed twice is
    // still added once. New columns go to the end, which leaves the positions of the existing
    // values as they were.
    for (const QString& name : names)
        if (!hasColumn(table, name)) table.columns.append(make(name));
    fitRows(table);
}

// Gives addMissingColumns its rule for choosing a column's type from its name. The lists are
// matched with exact letter case, so their spelling must agree with the names passed alongside
// them.
std::function<DatabaseColumn(const QString&)>
typed(const QStringList& decimals, const QStringList& images = {}, const QStringList& coordinates = {})
{
    // The lists are captured by value because callers pass temporaries; captured references would
    // be gone by the time the function is called. Coordinates are tested first, so a name also
    // listed as a decimal would still get six decimals. A name in no list becomes text.
    return [=](const QString& name) {
        if (coordinates.contains(name)) return makeColumn(name, ColumnType::decimal, coordinateScale);
        if (decimals.contains(name)) return makeColumn(name, ColumnType::decimal);
        if (images.contains(name)) return makeColumn(name, ColumnType::image);
        return makeColumn(name, ColumnType::text);
    };
}

// The order here is the order in which missing columns are appended to a table.
const QStringList modelColumns{u"Name"_qs, u"File"_qs,  u"Shape"_qs,   u"X"_qs,   u"Y"_qs,
                               u"Z"_qs,    u"W"_qs,     u"H"_qs,       u"D"_qs,   u"Rotation"_qs,
                               u"Size"_qs, u"Color"_qs, u"Visible"_qs, u"Tag"_qs, u"Value"_qs};
// Must repeat the spelling used in modelColumns: a name that differs even in letter case would get
// a text column instead of a decimal one.
const QStringList modelDecimals{u"X"_qs, u"Y"_qs,        u"Z"_qs,    u"W"_qs,    u"H"_qs,
                                u"D"_qs, u"Rotation"_qs, u"Size"_qs, u"Value"_qs};

} // namespace

// Builds the whole table first, adds it to the schema, then binds the calendar to it by name. The
// binding reads table.name, not the base name, so when Appointments is taken the calendar points
// at Appointments2.
void StoreSampleDataCommands::makeAppointmentsTable(KCalendar& calendar)
{
    DatabaseTable table;
    table.name = freeTableName(self().project()->schema, u"Appointments"_qs);
    table.columns = {makeColumn(u"Date"_qs, ColumnType::date), makeColumn(u"Time"_qs, ColumnType::time),
                     makeColumn(u"Subject"_qs, ColumnType::text), makeColumn(u"Where"_qs, ColumnType::text)};
    // Values stand in the order of the columns above. The days are counted from today, so the
    // entries fall on today, tomorrow and three days ahead; the last has neither a time nor a
    // place.
    table.sampleRows = {{self().dayKeyFromToday(0), u"09:30:00"_qs, u"Standup"_qs, u"Room 2"_qs},
                        {self().dayKeyFromToday(1), u"14:00:00"_qs, u"Customer call"_qs, u"Teams"_qs},
                        {self().dayKeyFromToday(3), QString(), u"Deadline"_qs, QString()}};
    self().project()->schema.tables.append(table);
    calendar.boundTable = table.name;
    calendar.dateColumn = u"Date"_qs;
    calendar.timeColumn = u"Time"_qs;
    calendar.titleColumn = u"Subject"_qs;
    calendar.subtitleColumn = u"Where"_qs;
    core().markChanged();
    self().log().add(ActivityLog::Kind::success, u"Made the %1 table for %2"_qs.arg(table.name, calendar.name));
}

void StoreSampleDataCommands::makePlacesTable(KMap& map)
{
    DatabaseTable table;
    table.name = freeTableName(self().project()->schema, u"Places"_qs);
    table.columns = {makeColumn(u"Name"_qs, ColumnType::text), makeColumn(u"Address"_qs, ColumnType::text),
                     makeColumn(u"Latitude"_qs, ColumnType::decimal, coordinateScale),
                     makeColumn(u"Longitude"_qs, ColumnType::decimal, coordinateScale),
                     makeColumn(u"Color"_qs, ColumnType::text)};
    // Values follow the column order: name, address, latitude, longitude, color. Coordinates are
    // written with a decimal point and five decimals, which fit the column's scale of six.
    table.sampleRows = {
        {u"Marienplatz"_qs, u"Marienplatz 1, 80331 München"_qs, u"48.13743"_qs, u"11.57549"_qs, u"0A84FF"_qs},
        {u"Olympiapark"_qs, u"Spiridon-Louis-Ring 21, 80809 München"_qs, u"48.17550"_qs, u"11.55180"_qs,
         u"34C759"_qs}};
    self().project()->schema.tables.append(table);
    map.boundTable = table.name;
    map.titleColumn = u"Name"_qs;
    map.colorColumn = u"Color"_qs;
    core().markChanged();
    self().log().add(ActivityLog::Kind::success, u"Made the %1 table for %2"_qs.arg(table.name, map.name));
}

void StoreSampleDataCommands::addCalendarColumns(const QString& tableName, KCalendar& calendar)
{
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    // A column the calendar already names is kept or created under that name; the fallback counts
    // only when none is set. With dateColumn empty and a table holding "date", the result is
    // "date", the table's own spelling, and no column is added.
    const QString date = ProjectStore::ensureColumn(calendar.dateColumn, u"Date"_qs, ColumnType::date, *table);
    const QString time = ProjectStore::ensureColumn(calendar.timeColumn, u"Time"_qs, ColumnType::time, *table);
    const QString title = ProjectStore::ensureColumn(calendar.titleColumn, u"Subject"_qs, ColumnType::text, *table);
    const QString subtitle = ProjectStore::ensureColumn(calendar.subtitleColumn, u"Where"_qs, ColumnType::text, *table);
    // ensureColumn appends columns without touching the rows, so they are fitted once here, after
    // the fourth column is settled.
    fitRows(*table);
    calendar.dateColumn = date;
    calendar.timeColumn = time;
    calendar.titleColumn = title;
    calendar.subtitleColumn = subtitle;
    core().markChanged();
}

void StoreSampleDataCommands::readCalendarDatesFrom(KCalendar& calendar, const QString& column)
{
    calendar.dateColumn = column;
    core().markChanged(calendar);
}

void StoreSampleDataCommands::addShapeColumns(const QString& tableName)
{
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    // Names missing from the decimal list, such as Kind, Fill, Stroke and Text, become text
    // columns.
    addMissingColumns(
        *table,
        {u"Kind"_qs, u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"X2"_qs, u"Y2"_qs, u"Fill"_qs, u"Stroke"_qs,
         u"Width"_qs, u"Radius"_qs, u"Text"_qs},
        typed({u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"X2"_qs, u"Y2"_qs, u"Width"_qs, u"Radius"_qs}));
    core().markChanged();
}

void StoreSampleDataCommands::addPartColumns(const QString& tableName)
{
    self().ensureModelColumns(tableName);
}

void StoreSampleDataCommands::ensureModelColumns(const QString& tableName)
{
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    addMissingColumns(*table, modelColumns, typed(modelDecimals));
    core().markChanged();
}

void StoreSampleDataCommands::addPlaceColumns(const QString& tableName)
{
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    // Only the third list is filled, so the two coordinates get six decimals while Address and
    // Color become text.
    addMissingColumns(*table, {u"Address"_qs, u"Latitude"_qs, u"Longitude"_qs, u"Color"_qs},
                      typed({}, {}, {u"Latitude"_qs, u"Longitude"_qs}));
    core().markChanged();
}

void StoreSampleDataCommands::addCaptureColumns(const QString& tableName)
{
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    // Image is the one column of image type; Kind, Value and Time are text and the rest are
    // decimals with two places.
    addMissingColumns(
        *table,
        {u"Kind"_qs, u"Value"_qs, u"Confidence"_qs, u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"Time"_qs,
         u"Image"_qs, u"Count"_qs},
        typed({u"Confidence"_qs, u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"Count"_qs}, {u"Image"_qs}));
    core().markChanged();
}

void StoreSampleDataCommands::fillFromTemplate(CanvasTemplate which, const QString& tableName, KCanvas* canvas)
{
    auto& schema = self().project()->schema;
    DatabaseTable* table = schema.tableNamed(tableName);
    // A table is made only for an empty name together with a canvas. A name that is given but not
    // found changes nothing and returns below.
    if (!table && canvas && tableName.isEmpty()) {
        // A board bound to no table yet gets one of its own to start from, in the same step.
        const QString name = schema.uniqueTableName(canvas->name + u"Shapes"_qs);
        DatabaseTable made;
        made.name = name;
        schema.tables.append(made);
        canvas->boundTable = name;
        // The schema keeps its own copy of the new table, so the pointer is looked up after the
        // append; filling the local one would leave the project's table empty.
        table = schema.tableNamed(name);
    }
    if (!table) return;
    // Columns come before rows: the template's rows are requested with the table's column names,
    // which must already include the added ones.
    addMissingColumns(*table, CanvasTemplates::columns(which),
                      typed({u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"X2"_qs, u"Y2"_qs, u"Width"_qs,
                             u"Radius"_qs, u"Size"_qs, u"Opacity"_qs, u"Value"_qs}));
    // Counted before the append, since the message below needs the number of rows held earlier.
    // With 5 rows held and 8 added it speaks of 8 rows coming after 5; with none held it is not
    // shown.
    const qsizetype before = table->sampleRows.size();
    const QList<QStringList> added = CanvasTemplates::sampleRows(table->columnNames(), which);
    table->sampleRows.append(added);
    // The whiteboard is drawn on; the other templates are shapes to tap and drag, not to draw over.
    if (canvas) canvas->isDrawable = which == CanvasTemplate::whiteboard;
    const QString name = table->name;
    core().markChanged();
    self().log().add(ActivityLog::Kind::success, u"Filled %1 from the %2 template"_qs.arg(name, rawText(which)));
    // A second template's picture is drawn over the first, which then seems gone: say where it is.
    if (before > 0)
        self().setStatusMessage(
            u"%1 rows of the %2 template come after the %3 %4 already held, drawn over them — Undo takes them back."_qs
                .arg(QString::number(added.size()), rawText(which), QString::number(before), name));
}

void StoreSampleDataCommands::declareCapability(AppCapability::Kind kind)
{
    // A capability is declared once per kind; a repeated call returns before anything is changed
    // or logged.
    if (self().project()->hasCapability(kind)) return;
    AppCapability capability;
    capability.id = QUuid::createUuid();
    capability.kind = kind;
    capability.usageDescription.clear();
    self().project()->capabilities.append(capability);
    core().markChanged();
    self().log().add(ActivityLog::Kind::success, u"Declared %1 access"_qs.arg(rawText(kind)));
}

void StoreSampleDataCommands::bindTable(KListBox& list, const std::optional<QString>& tableName)
{
    // No table name and an empty one are handed on alike, as an empty string.
    ObjectProperties::bindListBox(*self().project(), list, tableName.value_or(QString()));
    core().markChanged(list);
}

QString StoreSampleDataCommands::dayKeyFromToday(qint64 days) const
{
    // Today comes from the store's clock, so the sample days follow it. On 30 April an offset of 3
    // gives a key ending in 05-03. An offset beyond the range QDate can hold yields an invalid
    // date, and today is used instead.
    QDate day = self().clock()->today().addDays(days);
    if (!day.isValid()) day = self().clock()->today();
    return day.toString(u"yyyy-MM-dd"_qs);
}

QString StoreSampleDataCommands::ensureColumn(const QString& wanted, const QString& fallback, ColumnType type,
                                        DatabaseTable& table)
{
    const QString name = wanted.isEmpty() ? fallback : wanted;
    // An existing column is returned as it is: its type is neither compared with the wanted one
    // nor changed.
    for (const auto& c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c.name;
    // Rows are not fitted here; the caller does that once its last column is added.
    table.columns.append(makeColumn(name, type));
    return name;
}

} // namespace kv
