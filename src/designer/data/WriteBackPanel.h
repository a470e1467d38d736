#pragma once

// Where a table's changed rows go: nowhere, a web address, the phone's calendar or iCloud, with the
// column a row is known by, the address and credential for the web, the changed-at column for the
// calendar and iCloud, and one sentence on what is wrong with these settings. A credential's value
// is typed here and handed to the keychain; the project keeps only its name.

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
    QWidget* keyRow() const { return m_keyRow; }
    InspectorMenu* keyColumnMenu() const { return m_keyColumn; }
    QLabel* keyHint() const { return m_keyHint; }
    QWidget* webRows() const { return m_webRows; }
    InspectorTextField* addressField() const { return m_address; }
    InspectorTextField* tokenNameField() const { return m_tokenName; }
    QLineEdit* tokenValueField() const { return m_tokenValue; }
    ChromeButton* keepButton() const { return m_keep; }
    QWidget* changedRow() const { return m_changedRow; }
    InspectorMenu* changedColumnMenu() const { return m_changedColumn; }
    QLabel* problemLabel() const { return m_problem; }

private:
    void updateKeep();

    DataSheetView& m_sheet;
    RowSourcePanel& m_source;
    DatabaseTable m_table;
    InspectorMenu* m_destination = nullptr;
    QLabel* m_noneCaption = nullptr;
    QWidget* m_keyRow = nullptr;
    InspectorMenu* m_keyColumn = nullptr;
    QLabel* m_keyHint = nullptr;
    QWidget* m_webRows = nullptr;
    InspectorTextField* m_address = nullptr;
    InspectorTextField* m_tokenName = nullptr;
    QLineEdit* m_tokenValue = nullptr;
    ChromeButton* m_keep = nullptr;
    QWidget* m_changedRow = nullptr;
    InspectorMenu* m_changedColumn = nullptr;
    QLabel* m_problem = nullptr;
    QStringList m_columnNames;
};

} // namespace kv
