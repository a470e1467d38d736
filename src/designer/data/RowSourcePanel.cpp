/*
 * Builds the fields that say where a table's rows come from and keeps them in step with the table
 * shown. The constructor makes the lines once, from the rows of the property table. After that
 * setTable stores a copy of the table, and showFields reads that copy back into the fields and
 * shows or hides the lines. An edit goes the other way: a field calls write, which hands the value
 * to the store under the table's id and leaves the panel's copy as it was, so the panel shows a
 * changed table only after the next setTable.
 */
#include "designer/data/RowSourcePanel.h"

#include "core/authoring/TableProperties.h"

#include "designer/data/DataSheetView.h"
#include "designer/data/WriteBackPanel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kv {

namespace {

QLabel* rowSourceCaption(const QString& words, QWidget* parent)
{
    return Theme::label(words, Theme::Font::note, Theme::Colour::inkTertiary, parent);
}

// How wide a field of these panels stands: as the layout of the data window has it, else a text
// field the width of an address and a menu that of a column's name.
int rowSourceFieldWidth(const QString& key, PropertyField field)
{
    // Keys of the write-back properties stand here too, since propertyLine is public and sets the
    // width of every line it makes from this table. A key not listed falls to the width of its
    // kind: "url", a text, gets 330.
    static const QHash<QString, int> widths{
        {u"fileName"_qs, 200}, {u"recordType"_qs, 220},          {u"writeBack.tokenName"_qs, 220},
        {u"method"_qs, 80},    {u"writeBack.keyColumn"_qs, 190}, {u"writeBack.changedColumn"_qs, 190},
        {u"writeBack.to"_qs, 190},
    };
    return widths.value(key, field == PropertyField::choice ? 200 : 330);
}

} // namespace

// The map is ordered by name alone, but the line shown is the first in order of the whole text,
// hence the second sort. With the names "A" and "A-B" the map begins with "A", while "A-B: 2"
// sorts before "A: 1", because a hyphen comes before a colon.
QString RowSourcePanel::headerLine(const QMap<QString, QString>& headers)
{
    QStringList lines;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        lines << it.key() + u": "_qs + it.value();
    std::sort(lines.begin(), lines.end());
    return lines.isEmpty() ? QString() : lines.first();
}

// Splits at the first colon after any leading ones, so a value may hold colons itself: "::a:b:c"
// gives the name "a" and the value "b:c". A line without a colon, without a name or with nothing
// at all after the colon gives an empty map.
QMap<QString, QString> RowSourcePanel::headersFromLine(const QString& line)
{
    const auto trim = [](QString text) {
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
        while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
        return text.mid(start, end - start);
    };
    qsizetype start = 0;
    while (start < line.size() && line[start] == u':') ++start;
    const qsizetype colon = line.indexOf(u':', start);
    if (colon < 0) return {};
    const QString value = line.mid(colon + 1);
    // The test comes before the trimming: "Accept:" gives no header, while "Accept: " with a blank
    // behind it gives the header with an empty value.
    if (value.isEmpty()) return {};
    const QString name = trim(line.mid(start, colon - start));
    if (name.isEmpty()) return {};
    return {{name, trim(value)}};
}

QWidget* RowSourcePanel::labelledRow(const QString& label, const QList<QWidget*>& controls, QLabel* note,
                                     QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* name = Theme::label(label, Theme::Font::note, Theme::Colour::inkSecondary, row);
    // The column is at least 84 wide and grows to the widest label of the property table plus 4,
    // measured in the label's own font. Each row measures the same labels, so rows made by
    // separate calls line up.
    int column = 84;
    for (const TableProperty& property : TableProperties::rows())
        column = std::max(column, name->fontMetrics().horizontalAdvance(property.label) + 4);
    name->setFixedWidth(column);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(name);
    for (auto* control : controls) {
        control->setParent(row);
        layout->addWidget(control, 0, Qt::AlignVCenter);
    }
    // Either the stretch or the note takes the spare width; without one of them the controls would
    // not stay packed to the left.
    if (!note) {
        layout->addStretch(1);
    } else {
        note->setParent(row);
        note->setWordWrap(true);
        note->setMinimumWidth(140);
        layout->addWidget(note, 1);
    }
    return row;
}

QLabel* RowSourcePanel::sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = Theme::label(title, Theme::trackedFont(), Theme::colour(Theme::Colour::inkTertiary, parent), parent);
    return label;
}

// The two getters passed to the fields read the project and m_table at the time they are called,
// so setTable only has to replace m_table for the fields to find the new table. m_table is
// declared before m_fields and so is built before it.
RowSourcePanel::RowSourcePanel(DataSheetView& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet),
      m_fields(PropertyFields::over<DatabaseTable>(
                   TableProperties::rows(), [this] { return m_sheet.store().project().get(); },
                   [this] { return &m_table; }),
               [this](const QString& key, const PropertyValue& value) { write(key, value); }, this)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(sectionTitle(u"SOURCE"_qs, this));
    m_kind = m_fields.segments(u"kind"_qs);
    heading->addWidget(m_kind);
    // The kind's caption takes the room left and wraps where that is narrow, so that a long one
    // ("Rows in iCloud — …") never widens the window past its least size.
    m_caption = rowSourceCaption(QString(), this);
    m_caption->setWordWrap(true);
    m_caption->setMinimumWidth(120);
    heading->addWidget(m_caption, 1);
    m_spinner = new QProgressBar(this);
    // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(40, 8);
    heading->addWidget(m_spinner);
    m_load = new ChromeButton(u"Load Rows"_qs, u"arrow.down.circle"_qs, true,
                              [this] { m_sheet.store().reloadTableRows(m_table); });
    heading->addWidget(m_load);
    column->addLayout(heading);

    m_local = rowSourceCaption(u"Rows live in data/schema.json and travel with the project."_qs, this);
    column->addWidget(m_local);

    // What goes with a property on its line: the file's picker, the method beside the address, the
    // time of the last load.
    m_chooseFile = new ChromeButton(u"Choose File…"_qs, u"folder"_qs, false,
                                    [this] { m_sheet.store().importDataFile(m_table); });
    m_lastLoaded = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, this);
    const QHash<QString, QList<QWidget*>> companions{
        {u"fileName"_qs, {m_chooseFile}},
        {u"recordsPath"_qs, {m_lastLoaded}},
    };
    // The method has no line of its own: its menu stands on the address's line and is shown and
    // hidden with it. The set of placed keys keeps the loop from making it again, which works as
    // long as the address's row comes before the method's in the property table.
    const QHash<QString, QString> besides{{u"url"_qs, u"method"_qs}};
    QSet<QString> placed;
    for (const TableProperty& row : TableProperties::rows()) {
        // The kind is the heading's switch; where the changes go is the write-back panel's.
        if (row.key == u"kind"_qs || row.key.startsWith(u"writeBack."_qs) || placed.contains(row.key)) continue;
        QList<QWidget*> with = companions.value(row.key);
        if (const QString beside = besides.value(row.key); !beside.isEmpty()) {
            auto* menu = m_fields.menu(beside);
            menu->setFixedWidth(rowSourceFieldWidth(beside, PropertyField::choice));
            // Entered by hand because propertyLine enters only the main field of a line;
            // methodMenu looks the menu up here.
            m_fieldsByKey.insert(beside, menu);
            with.prepend(menu);
            placed.insert(beside);
        }
        if (QWidget* made = propertyLine(row.key, with, this)) column->addWidget(made);
    }
    m_cloudOff = Theme::label(u"App ▸ Cloud is off, so nothing goes up. Turn it on there first."_qs,
                              Theme::font(Theme::Font::note), QColor(u"orange"_qs), this);
    m_cloudOff->setWordWrap(true);
    column->addWidget(m_cloudOff);

    column->addSpacing(4);
    // Made last, as it is handed this panel, whose fields must already stand.
    m_writeBack = new WriteBackPanel(sheet, *this, this);
    column->addWidget(m_writeBack);
}

// Makes the field the row asks for, gives it its width and enters both field and line under the
// key. The entry in m_lines is what lets showFields show or hide the line later, also for a caller
// outside this class. An unknown key, or a row for which no field is made, gives null and enters
// nothing.
QWidget* RowSourcePanel::propertyLine(const QString& key, const QList<QWidget*>& companions, QWidget* parent)
{
    const auto* row = PropertyTable::find(TableProperties::rows(), key);
    if (!row) return nullptr;
    QWidget* made = nullptr;
    switch (row->field) {
    case PropertyField::text:
    case PropertyField::optionalText:
    case PropertyField::colour:
        made = m_fields.text(key, true);
        break;
    case PropertyField::textList:
        made = pairLine(key);
        break;
    default:
        made = m_fields.field(key);
        break;
    }
    if (!made) return nullptr;
    made->setFixedWidth(rowSourceFieldWidth(key, row->field));
    m_fieldsByKey.insert(key, made);
    QList<QWidget*> controls{made};
    controls += companions;
    QWidget* line = labelledRow(m_fields.label(key), controls, m_fields.help(key).isEmpty() ? nullptr : m_fields.helpNote(key),
                                parent);
    m_lines.insert(key, line);
    return line;
}

// A field for a map, made here and not by m_fields, so it brings its own way of being refreshed,
// kept in m_pairShows. Each keystroke is written: while "Acc" stands there without a colon an
// empty map is stored, and "Accept: x" stores one pair.
InspectorTextField* RowSourcePanel::pairLine(const QString& key)
{
    auto* field = new InspectorTextField(m_fields.hint(key), true, this);
    connect(field, &InspectorTextField::textEdited, this, [this, key](const QString& text) {
        write(key, TableProperties::mapValue(headersFromLine(text)));
    });
    const auto stored = [this, key] {
        // The key comes from propertyLine, which has already found its row, so the row is not null
        // here. The row must read as a string list; std::get throws on another type.
        const auto* row = PropertyTable::find(TableProperties::rows(), key);
        const auto map = TableProperties::mapFrom(std::get<QStringList>(row->read(m_table)));
        return headerLine(map.value_or(QMap<QString, QString>()));
    };
    // A line being typed stays in the field as typed; once the field is left it shows what was stored.
    connect(field->edit(), &QLineEdit::editingFinished, this, [field, stored] { field->setText(stored()); });
    m_pairShows.append([field, stored] {
        // Skipped while the field has the focus, as the stored line can differ from the one being
        // typed: "Accept" stores nothing and would be wiped at once.
        if (!field->edit()->hasFocus()) field->setText(stored());
    });
    return field;
}

void RowSourcePanel::write(const QString& key, const PropertyValue& value)
{
    m_sheet.store().setTableProperty(m_table.id, key, value);
}

void RowSourcePanel::setTable(const DatabaseTable& table)
{
    // Must come before showFields, since the fields read their values out of m_table.
    m_table = table;
    const auto& source = table.source;
    const auto kind = source.kind;
    showFields();
    m_caption->setText(sourceCaption(kind));
    const bool loading = m_sheet.store().loadingTableIDs().contains(table.id);
    m_spinner->setVisible(loading);
    // The button gives way to the busy bar while this table loads, so a second load cannot be
    // started from here meanwhile.
    m_load->setVisible(!loading && kind != TableSource::Kind::local);
    m_local->setVisible(kind == TableSource::Kind::local);
    // The label sits on the line of the records path, so it is seen only while that line is shown
    // too. At most the first 19 characters of the time appear.
    m_lastLoaded->setVisible(!source.lastLoaded.isEmpty());
    m_lastLoaded->setText(u"last loaded "_qs + source.lastLoaded.left(19));
    // The project is looked at only for cloud rows, and the store must hold one then.
    m_cloudOff->setVisible(kind == TableSource::Kind::cloud && !m_sheet.store().project()->appSettings.cloud.isOn);
    m_writeBack->setTable(table);
}

void RowSourcePanel::showFields()
{
    m_fields.show();
    for (const auto& show : std::as_const(m_pairShows))
        show();
    // Runs at every refresh because a change of kind changes which rows are offered.
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        it.value()->setVisible(m_fields.offered(it.key()));
}

// These lookups give null when no field was made for the key or when it is of another type, so a
// caller has to allow for that.
InspectorTextField* RowSourcePanel::fileNameField() const { return fieldAs<InspectorTextField>(u"fileName"_qs); }
InspectorTextField* RowSourcePanel::urlField() const { return fieldAs<InspectorTextField>(u"url"_qs); }
InspectorMenu* RowSourcePanel::methodMenu() const { return fieldAs<InspectorMenu>(u"method"_qs); }
InspectorTextField* RowSourcePanel::recordsPathField() const { return fieldAs<InspectorTextField>(u"recordsPath"_qs); }
InspectorTextField* RowSourcePanel::headerField() const { return fieldAs<InspectorTextField>(u"headers"_qs); }
InspectorTextField* RowSourcePanel::recordTypeField() const { return fieldAs<InspectorTextField>(u"recordType"_qs); }
InspectorMenu* RowSourcePanel::keyColumnMenu() const { return fieldAs<InspectorMenu>(u"keyColumn"_qs); }

} // namespace kv
