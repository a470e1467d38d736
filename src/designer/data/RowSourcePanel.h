#pragma once

// Where a table's rows come from: typed here, a file in the project's data folder, a web address
// or iCloud, with the fields of the chosen kind and the button that loads the rows. It ends with the
// panel that says where changed rows go back to. Every field writes a copy of the table, changed in
// that one field, through the store.

#include "core/authoring/PropertyTable.h"
#include "core/values/DatabaseTable.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace kv {

class ChromeButton;
class DataSheetView;
class InspectorMenu;
class InspectorTextField;
class SegmentedPicker;
class WriteBackPanel;

class RowSourcePanel final : public QWidget
{
    Q_OBJECT
public:
    RowSourcePanel(DataSheetView& sheet, QWidget* parent = nullptr);

    void setTable(const DatabaseTable& table);
    const DatabaseTable& table() const { return m_table; }
    // Sets a property of the shown table by its row's key: one store command, one undo step.
    void write(const QString& key, const PropertyValue& value);

    // The caption of a kind ("Rows typed here.", …).
    // The header line the field shows: the first "name: value" in text order; empty for none.
    static QString headerLine(const QMap<QString, QString>& headers);
    // The headers a typed line stands for: one pair, or none.
    static QMap<QString, QString> headersFromLine(const QString& line);
    // A labelled row of these panels: the label right-aligned in 76 points, the controls, the hint.
    static QWidget* labelledRow(const QString& label, const QList<QWidget*>& controls, const QString& hint,
                                QWidget* parent);
    // The tracked capitals of a section title.
    static QLabel* sectionTitle(const QString& title, QWidget* parent);

    SegmentedPicker* kindSwitch() const { return m_kind; }
    QLabel* captionLabel() const { return m_caption; }
    ChromeButton* loadButton() const { return m_load; }
    QProgressBar* spinner() const { return m_spinner; }
    QWidget* localRows() const { return m_local; }
    QWidget* fileRows() const { return m_file; }
    QWidget* webRows() const { return m_web; }
    QWidget* cloudRows() const { return m_cloud; }
    InspectorTextField* fileNameField() const { return m_fileName; }
    ChromeButton* chooseFileButton() const { return m_chooseFile; }
    InspectorTextField* urlField() const { return m_url; }
    InspectorMenu* methodMenu() const { return m_method; }
    InspectorTextField* recordsPathField() const { return m_recordsPath; }
    QLabel* lastLoadedLabel() const { return m_lastLoaded; }
    InspectorTextField* headerField() const { return m_header; }
    InspectorTextField* recordTypeField() const { return m_recordType; }
    InspectorMenu* keyColumnMenu() const { return m_keyColumn; }
    QLabel* cloudNotice() const { return m_cloudOff; }
    WriteBackPanel* writeBackPanel() const { return m_writeBack; }

private:
    DataSheetView& m_sheet;
    DatabaseTable m_table;

    SegmentedPicker* m_kind = nullptr;
    QLabel* m_caption = nullptr;
    ChromeButton* m_load = nullptr;
    QProgressBar* m_spinner = nullptr;
    QWidget* m_local = nullptr;
    QWidget* m_file = nullptr;
    QWidget* m_web = nullptr;
    QWidget* m_cloud = nullptr;
    InspectorTextField* m_fileName = nullptr;
    ChromeButton* m_chooseFile = nullptr;
    InspectorTextField* m_url = nullptr;
    InspectorMenu* m_method = nullptr;
    InspectorTextField* m_recordsPath = nullptr;
    QLabel* m_lastLoaded = nullptr;
    InspectorTextField* m_header = nullptr;
    InspectorTextField* m_recordType = nullptr;
    InspectorMenu* m_keyColumn = nullptr;
    QStringList m_keyColumnNames;
    QLabel* m_cloudOff = nullptr;
    WriteBackPanel* m_writeBack = nullptr;
};

} // namespace kv
