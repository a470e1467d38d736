#pragma once

// Sample data for rich controls: the tables and columns a calendar, map, canvas or model needs.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

enum class CanvasTemplate; // core/authoring/CanvasTemplate.h

class StoreSampleDataCommands : public StoreCommandFamily<StoreSampleDataCommands>
{
public:
    void makeAppointmentsTable(KCalendar& calendar);
    void addCalendarColumns(const QString& tableName, KCalendar& calendar);
    // The calendar takes its entries' days from the column of its table.
    void readCalendarDatesFrom(KCalendar& calendar, const QString& column);
    void addShapeColumns(const QString& tableName);
    void addPartColumns(const QString& tableName);
    void addPlaceColumns(const QString& tableName);
    void addCaptureColumns(const QString& tableName);
    void fillFromTemplate(CanvasTemplate which, const QString& tableName, KCanvas* canvas = nullptr);
    void makePlacesTable(KMap& map);
    void declareCapability(AppCapability::Kind kind);
    void bindTable(KListBox& list, const std::optional<QString>& tableName);
    void ensureModelColumns(const QString& tableName);
    // The table's column of the wanted name (any case), else of the fallback name when none is
    // wanted; added with the type when missing. Gives the column's name.
    static QString ensureColumn(const QString& wanted, const QString& fallback, ColumnType type,
                                DatabaseTable& table);
    // The day so many days from today, as the sample rows write it (yyyy-MM-dd).
    QString dayKeyFromToday(qint64 days) const;
};

} // namespace kv
