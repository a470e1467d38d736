#pragma once

// Where a table's changed rows go: nowhere, a web address, the phone's calendar or iCloud, with the
// column a row is known by, the address and credential for the web, the changed-at column for the
// calendar and iCloud, and one sentence on what is wrong with these settings. Its fields are the
// source panel's, made from the table's rows. A credential's value is typed here and handed to the
// keychain; the project keeps only its name.

#include "core/values/DatabaseTable.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kv {

class ChromeButton;
class DataSheetView;
class InspectorMenu;
class InspectorTextField;
class RowSourcePanel;

class WriteBackPanel final : public QWidget
{
    Q_OBJECT
public:
    WriteBackPanel(DataSheetView& sheet, RowSourcePanel& source, QWidget* parent = nullptr);

    void setTable(const DatabaseTable& table);
    // Stores the typed credential value under the credential name and empties the field.
    void keep();

    InspectorMenu* destinationMenu() const { return m_destination; }
    QLabel* noneCaption() const { return m_noneCaption; }
    QWidget* keyRow() const;
    InspectorMenu* keyColumnMenu() const;
    QLabel* keyHint() const;
    QWidget* webRows() const;
    InspectorTextField* addressField() const;
    InspectorTextField* tokenNameField() const;
    QLineEdit* tokenValueField() const { return m_tokenValue; }
    ChromeButton* keepButton() const { return m_keep; }
    QWidget* changedRow() const;
    InspectorMenu* changedColumnMenu() const;
    QLabel* problemLabel() const { return m_problem; }

private:
    void updateKeep();

    DataSheetView& m_sheet;
    RowSourcePanel& m_source;
    DatabaseTable m_table;
    InspectorMenu* m_destination = nullptr;
    QLabel* m_noneCaption = nullptr;
    QLineEdit* m_tokenValue = nullptr;
    ChromeButton* m_keep = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace kv
