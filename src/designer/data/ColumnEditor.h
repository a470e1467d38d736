#pragma once

// The head of a table's grid: one cell per column with its name, where it is used, and a field of
// each of the column's properties made from its row (its type, and for decimals and amounts its
// places); at the end a button that removes the last column.

#include "core/authoring/TableProperties.h"
#include "core/values/DatabaseTable.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/PropertyFields.h"

#include <QMap>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kv {

class ChromeButton;
class InspectorCommitField;
class InspectorMenu;
class InspectorNumberField;
class ProjectStore;
class UsageLine;

// The grid's columns are this wide, the cells' padding included, so heads and cells line up: 158,
// or as wide as the column's type menu needs to show the widest type with its symbol in the fonts
// of this computer.
int dataColumnWidth();

class ColumnCell final : public QWidget
{
    Q_OBJECT
public:
    ColumnCell(ProjectStore& store, QUuid columnID, QWidget* parent = nullptr);

    void setColumn(const DatabaseTable& table, qsizetype index);
    const QUuid& columnID() const { return m_columnID; }
    InspectorCommitField* nameField() const { return m_name; }
    UsageLine* usageLine() const { return m_usage; }
    InspectorMenu* typeMenu() const { return qobject_cast<InspectorMenu*>(m_fieldsByKey.value(u"type"_qs)); }
    QWidget* placesRow() const { return m_lines.value(u"scale"_qs); }
    InspectorNumberField* placesField() const
    {
        return qobject_cast<InspectorNumberField*>(m_fieldsByKey.value(u"scale"_qs));
    }

private:
    ProjectStore& m_store;
    QUuid m_columnID;
    DatabaseTable m_table;
    qsizetype m_index = 0;
    TableColumn m_at{&m_table, 0};
    PropertyFields m_fields;
    InspectorCommitField* m_name = nullptr;
    UsageLine* m_usage = nullptr;
    // The line and the field of each of the column's properties, by key.
    QMap<QString, QWidget*> m_lines;
    QMap<QString, QWidget*> m_fieldsByKey;
};

class ColumnBand final : public QWidget
{
    Q_OBJECT
public:
    explicit ColumnBand(ProjectStore& store, QWidget* parent = nullptr);

    // Cells are kept for columns that stay, so a field being typed into keeps its focus.
    void setTable(const DatabaseTable& table);
    const QList<ColumnCell*>& cells() const { return m_cells; }
    ChromeButton* removeButton() const { return m_remove; }

    // The edits of the band on a table, each ending in the store's table write.
    static DatabaseTable withoutLastColumn(DatabaseTable table);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProjectStore& m_store;
    DatabaseTable m_table;
    QHBoxLayout* m_row = nullptr;
    QList<ColumnCell*> m_cells;
    ChromeButton* m_remove = nullptr;
};

} // namespace kv
