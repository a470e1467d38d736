#pragma once

// What the list box's section adds to its rows: the share of the width each column takes, in
// percent, with a button that makes them equal, and the table whose rows it lists (binding a table
// takes the table's columns as headings).

#include "core/models/objects/KelvasterObject.h"

#include <QWidget>

namespace kv {

class FittedLabel;
class InspectorMenu;
class InspectorNumberField;
class KelvasterProject;
class ProjectStore;

class ListBoxWidths final : public QWidget
{
    Q_OBJECT
public:
    ListBoxWidths(ProjectStore& store, KelvasterObjectPtr listBox, QWidget* parent = nullptr);
    qsizetype count() const { return m_fields.size(); }
    InspectorNumberField* field(qsizetype column) const { return m_fields.value(column); }
    QString columnName(qsizetype column) const;
    // Shows the shares again.
    void sync();

private:
    ProjectStore& m_store;
    KelvasterObjectPtr m_list;
    QList<InspectorNumberField*> m_fields;
    QList<FittedLabel*> m_names;
};

namespace ListBoxRows {

// "Table": the menu of tables, binding through the store, and "Edit Data".
QWidget* tableRow(ProjectStore& store, const KelvasterObjectPtr& listBox, QWidget* parent);
QString signature(const KelvasterProject& project, const KelvasterObject& listBox);

} // namespace ListBoxRows

} // namespace kv
