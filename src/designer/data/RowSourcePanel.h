#pragma once

// Where a table's rows come from: typed here, a file in the project's data folder, a web address
// or iCloud, with the fields of the chosen kind and the button that loads the rows. It ends with the
// panel that says where changed rows go back to. Every field is made from its row of the table's
// property table, with the row's label, placeholder, help and choices, shown while the row is
// offered (a web address's fields while the rows come from the web), and writes its property
// through the store's table command: a property given a row is shown here without more.

#include "core/authoring/PropertyTable.h"
#include "core/values/DatabaseTable.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/PropertyFields.h"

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

    // The header line the field shows: the first "name: value" in text order; empty for none.
    static QString headerLine(const QMap<QString, QString>& headers);
    // The headers a typed line stands for: one pair, or none.
    static QMap<QString, QString> headersFromLine(const QString& line);
    // A labelled row of these panels: the label right-aligned in a column as wide as the longest
    // label of a table's properties, the controls, the note (none: nothing).
    static QWidget* labelledRow(const QString& label, const QList<QWidget*>& controls, QLabel* note,
                                QWidget* parent);
    // The tracked capitals of a section title.
    static QLabel* sectionTitle(const QString& title, QWidget* parent);
    // The fields made from the table's rows, the write-back panel's among them.
    PropertyFields& fields() { return m_fields; }

    // The line of the property's row: its label, its field (as the row's kind of field asks; a map
    // as one line "name: value"), the controls that go with it, and its help; none for a row no
    // field here can edit. It is shown while the row is offered.
    QWidget* propertyLine(const QString& key, const QList<QWidget*>& companions, QWidget* parent);
    // The line made for the key; null when none was.
    QWidget* line(const QString& key) const { return m_lines.value(key); }
    // The field made for the key; null when none was.
    QWidget* field(const QString& key) const { return m_fieldsByKey.value(key); }
    template <class Field> Field* fieldAs(const QString& key) const { return qobject_cast<Field*>(field(key)); }
    // Shows the fields' values and the lines of the rows offered now.
    void showFields();

    SegmentedPicker* kindSwitch() const { return m_kind; }
    QLabel* captionLabel() const { return m_caption; }
    ChromeButton* loadButton() const { return m_load; }
    QProgressBar* spinner() const { return m_spinner; }
    QWidget* localRows() const { return m_local; }
    QWidget* fileRows() const { return line(u"fileName"_qs); }
    QWidget* webRows() const { return line(u"url"_qs); }
    QWidget* cloudRows() const { return line(u"recordType"_qs); }
    InspectorTextField* fileNameField() const;
    ChromeButton* chooseFileButton() const { return m_chooseFile; }
    InspectorTextField* urlField() const;
    InspectorMenu* methodMenu() const;
    InspectorTextField* recordsPathField() const;
    QLabel* lastLoadedLabel() const { return m_lastLoaded; }
    InspectorTextField* headerField() const;
    InspectorTextField* recordTypeField() const;
    InspectorMenu* keyColumnMenu() const;
    QLabel* cloudNotice() const { return m_cloudOff; }
    WriteBackPanel* writeBackPanel() const { return m_writeBack; }

private:
    // The one-line field of a map row ("name: value").
    InspectorTextField* pairLine(const QString& key);

    DataSheetView& m_sheet;
    DatabaseTable m_table;
    PropertyFields m_fields;
    QMap<QString, QWidget*> m_lines;
    QMap<QString, QWidget*> m_fieldsByKey;
    QList<std::function<void()>> m_pairShows;

    SegmentedPicker* m_kind = nullptr;
    QLabel* m_caption = nullptr;
    ChromeButton* m_load = nullptr;
    QProgressBar* m_spinner = nullptr;
    QWidget* m_local = nullptr;
    ChromeButton* m_chooseFile = nullptr;
    QLabel* m_lastLoaded = nullptr;
    QLabel* m_cloudOff = nullptr;
    WriteBackPanel* m_writeBack = nullptr;
};

} // namespace kv
