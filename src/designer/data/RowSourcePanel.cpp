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

InspectorTextField* rowSourceField(const QString& placeholder, int width, QWidget* parent)
{
    auto* field = new InspectorTextField(placeholder, true, parent);
    field->setFixedWidth(width);
    return field;
}

QLabel* rowSourceCaption(const QString& words, QWidget* parent)
{
    return Theme::label(words, Theme::Font::note, Theme::Colour::inkTertiary, parent);
}

QList<InspectorMenu::Item> rowSourceKeyItems(const QStringList& names, const QString& emptyTitle)
{
    QList<InspectorMenu::Item> items{{QString(), emptyTitle, {}, {}}};
    for (const auto& name : names)
        items.append({name, name, {}, {}});
    return items;
}

} // namespace

QString RowSourcePanel::headerLine(const QMap<QString, QString>& headers)
{
    QStringList lines;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        lines << it.key() + u": "_qs + it.value();
    std::sort(lines.begin(), lines.end());
    return lines.isEmpty() ? QString() : lines.first();
}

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
    if (value.isEmpty()) return {};
    const QString name = trim(line.mid(start, colon - start));
    if (name.isEmpty()) return {};
    return {{name, trim(value)}};
}

QWidget* RowSourcePanel::labelledRow(const QString& label, const QList<QWidget*>& controls, const QString& hint,
                                     QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* name = Theme::label(label, Theme::Font::note, Theme::Colour::inkSecondary, row);
    int column = 84;
    for (const QString& longest : {u"Record type"_qs, u"Records at"_qs, u"Known by"_qs})
        column = std::max(column, name->fontMetrics().horizontalAdvance(longest) + 4);
    name->setFixedWidth(column);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(name);
    for (auto* control : controls) {
        control->setParent(row);
        layout->addWidget(control, 0, Qt::AlignVCenter);
    }
    if (hint.isEmpty()) {
        layout->addStretch(1);
    } else {
        QLabel* caption = rowSourceCaption(hint, row);
        caption->setWordWrap(true);
        caption->setMinimumWidth(140);
        layout->addWidget(caption, 1);
    }
    return row;
}

QLabel* RowSourcePanel::sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = Theme::label(title, Theme::trackedFont(), Theme::colour(Theme::Colour::inkTertiary, parent), parent);
    return label;
}

RowSourcePanel::RowSourcePanel(DataSheetView& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(sectionTitle(u"SOURCE"_qs, this));
    m_kind = new SegmentedPicker(
        {u"Local"_qs, u"File"_qs, u"Web"_qs, u"Cloud"_qs},
        [this]() -> std::optional<qsizetype> { return qsizetype(m_table.source.kind); },
        [this](qsizetype index) {
            const auto kinds = allCases<TableSource::Kind>();
            if (index >= 0 && std::size_t(index) < kinds.size()) write(u"kind"_qs, rawText(kinds[std::size_t(index)]));
        },
        this);
    heading->addWidget(m_kind);
    // The kind's caption takes the room left and wraps where that is narrow, so that a long one
    // ("Rows in iCloud — …") never widens the window past its least size.
    m_caption = rowSourceCaption(QString(), this);
    m_caption->setWordWrap(true);
    m_caption->setMinimumWidth(120);
    heading->addWidget(m_caption, 1);
    m_spinner = new QProgressBar(this);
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

    // A file in the project.
    m_fileName = rowSourceField(u"contacts.csv"_qs, 200, this);
    connect(m_fileName, &InspectorTextField::textEdited, this,
            [this](const QString& text) { write(u"fileName"_qs, text); });
    m_chooseFile = new ChromeButton(u"Choose File…"_qs, u"folder"_qs, false,
                                    [this] { m_sheet.store().importDataFile(m_table); });
    m_file = labelledRow(u"File"_qs, {m_fileName, m_chooseFile}, u"CSV or JSON, stored in the project's data folder."_qs,
                         this);
    column->addWidget(m_file);

    // A web address.
    m_web = new QWidget(this);
    auto* web = new QVBoxLayout(m_web);
    web->setContentsMargins(0, 0, 0, 0);
    web->setSpacing(6);
    m_url = rowSourceField(u"https://docs.example.com/contacts.json"_qs, 330, m_web);
    connect(m_url, &InspectorTextField::textEdited, this,
            [this](const QString& text) { write(u"url"_qs, text); });
    m_method = new InspectorMenu({{u"GET"_qs, u"GET"_qs, {}, {}}, {u"POST"_qs, u"POST"_qs, {}, {}}}, u"—"_qs,
                                 [this](const QString& method) { write(u"method"_qs, method); });
    m_method->setFixedWidth(80);
    web->addWidget(labelledRow(u"URL"_qs, {m_url, m_method}, QString(), m_web));
    m_recordsPath = rowSourceField(u"results.items — leave empty for a plain array"_qs, 330, m_web);
    connect(m_recordsPath, &InspectorTextField::textEdited, this,
            [this](const QString& text) { write(u"recordsPath"_qs, text); });
    m_lastLoaded = Theme::label(QString(), Theme::Font::smallCode, Theme::Colour::inkTertiary, m_web);
    web->addWidget(labelledRow(u"Records at"_qs, {m_recordsPath, m_lastLoaded}, QString(), m_web));
    m_header = rowSourceField(u"Authorization: Bearer …"_qs, 330, m_web);
    connect(m_header, &InspectorTextField::textEdited, this, [this](const QString& text) {
        write(u"headers"_qs, TableProperties::mapValue(headersFromLine(text)));
    });
    connect(m_header->edit(), &QLineEdit::editingFinished, this,
            [this] { m_header->setText(headerLine(m_table.source.headers)); });
    web->addWidget(labelledRow(u"Header"_qs, {m_header}, u"Columns map to keys of the same name."_qs, m_web));
    column->addWidget(m_web);

    // iCloud.
    m_cloud = new QWidget(this);
    auto* cloud = new QVBoxLayout(m_cloud);
    cloud->setContentsMargins(0, 0, 0, 0);
    cloud->setSpacing(6);
    m_recordType = rowSourceField(QString(), 220, m_cloud);
    connect(m_recordType, &InspectorTextField::textEdited, this,
            [this](const QString& text) { write(u"recordType"_qs, text); });
    cloud->addWidget(labelledRow(u"Record type"_qs, {m_recordType},
                                 u"What CloudKit's schema is keyed by — renaming the table here does not move what is "
                                 "already up there."_qs,
                                 m_cloud));
    m_keyColumn = new InspectorMenu(rowSourceKeyItems({}, u"Pick a column"_qs), u"—"_qs, {});
    cloud->addWidget(labelledRow(u"Known by"_qs, {m_keyColumn},
                                 u"The column iCloud knows a row by. Without one a row can be written and never changed "
                                 "again."_qs,
                                 m_cloud));
    m_cloudOff = Theme::label(u"App ▸ Cloud is off, so nothing goes up. Turn it on there first."_qs,
                              Theme::font(Theme::Font::note), QColor(u"orange"_qs), m_cloud);
    m_cloudOff->setWordWrap(true);
    cloud->addWidget(m_cloudOff);
    column->addWidget(m_cloud);

    column->addSpacing(4);
    m_writeBack = new WriteBackPanel(sheet, *this, this);
    column->addWidget(m_writeBack);
}

void RowSourcePanel::write(const QString& key, const PropertyValue& value)
{
    m_sheet.store().setTableProperty(m_table.id, key, value);
}

void RowSourcePanel::setTable(const DatabaseTable& table)
{
    m_table = table;
    const auto& source = table.source;
    const auto kind = source.kind;
    m_kind->update();
    m_caption->setText(sourceCaption(kind));
    const bool loading = m_sheet.store().loadingTableIDs().contains(table.id);
    m_spinner->setVisible(loading);
    m_load->setVisible(!loading && kind != TableSource::Kind::local);
    m_local->setVisible(kind == TableSource::Kind::local);
    m_file->setVisible(kind == TableSource::Kind::file);
    m_web->setVisible(kind == TableSource::Kind::web);
    m_cloud->setVisible(kind == TableSource::Kind::cloud);

    m_fileName->setText(source.fileName);
    m_url->setText(source.url);
    m_method->setSelection(source.method);
    m_recordsPath->setText(source.recordsPath);
    m_lastLoaded->setVisible(!source.lastLoaded.isEmpty());
    m_lastLoaded->setText(u"last loaded "_qs + source.lastLoaded.left(19));
    // A line being typed stays in the field as typed; once the field is left it shows what was stored.
    if (!m_header->edit()->hasFocus()) m_header->setText(headerLine(source.headers));
    m_recordType->setText(source.recordType);
    m_recordType->edit()->setPlaceholderText(table.name);
    const QStringList names = table.columnNames();
    if (names != m_keyColumnNames || !m_keyColumn->parentWidget()) {
        m_keyColumnNames = names;
        auto* replacement = new InspectorMenu(rowSourceKeyItems(names, u"Pick a column"_qs), u"—"_qs,
                                              [this](const QString& key) {
                                                  write(u"keyColumn"_qs, key);
                                              });
        replacement->setFixedWidth(200);
        if (auto* row = m_keyColumn->parentWidget()) {
            delete row->layout()->replaceWidget(m_keyColumn, replacement);
            replacement->setParent(row);
        }
        delete m_keyColumn;
        m_keyColumn = replacement;
        m_keyColumn->show();
    }
    m_keyColumn->setSelection(source.keyColumn);
    m_cloudOff->setVisible(!m_sheet.store().project()->appSettings.cloud.isOn);
    m_writeBack->setTable(table);
}

} // namespace kv
