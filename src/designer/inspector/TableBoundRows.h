#pragma once

// The pieces the sections of table-bound controls share beside their property rows: the
// "Edit Data" button of the table row and the help footer under a section.

#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace kv {

class ChromeButton;
class KelvasterObject;
class ProjectStore;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

namespace TableBoundRows {

// "Edit Data": asks the window for the data window, showing the table the object is bound to
// when it is pressed.
ChromeButton* editDataButton(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent);
// The same button on a line of its own under a row, lined up with the row's fields, so that the
// row's menu keeps the sidebar's whole width for the table's name.
QWidget* editDataLine(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent);
// "Columns": one button, titled by the section, that adds the columns the bound table lacks.
QWidget* addColumnsRow(const QString& title, std::function<void()> add, QWidget* parent);
// The required names that no column of the table has under any letter case, in their order.
QStringList missingColumns(const QStringList& required, const QStringList& columnNames);
// Wrapped faint text under a section, padded 12 left and right and 4 on top.
QLabel* helpFooter(const QString& text, QWidget* parent);

} // namespace TableBoundRows

} // namespace kv
