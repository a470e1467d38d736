#include "designer/data/WriteBackPanel.h"

#include "designer/data/DataSheetView.h"
#include "designer/data/RowSourcePanel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "storage/KeychainItem.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv {

namespace {

QString writeBackDestinationKey(WriteBack::Destination to)
{
    return QString::number(int(to));
}

QList<InspectorMenu::Item> writeBackColumnItems(const QStringList& names, const QString& emptyTitle)
{
    QList<InspectorMenu::Item> items{{QString(), emptyTitle, {}, {}}};
    for (const auto& name : names)
        items.append({name, name, {}, {}});
    return items;
}

// Puts a fresh menu in the place of the old one; the old one goes.
InspectorMenu* replaceWriteBackMenu(InspectorMenu* old, InspectorMenu* fresh)
{
    fresh->setFixedWidth(190);
    if (auto* row = old->parentWidget()) {
        delete row->layout()->replaceWidget(old, fresh);
        fresh->setParent(row);
        fresh->show();
    }
    delete old;
    return fresh;
}

} // namespace

WriteBackPanel::WriteBackPanel(DataSheetView& sheet, RowSourcePanel& source, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_source(source)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(RowSourcePanel::sectionTitle(u"CHANGES GO"_qs, this));
    m_destination = new InspectorMenu(
        {{writeBackDestinationKey(WriteBack::Destination::none), u"Nowhere"_qs, u"tray"_qs, {}},
         {writeBackDestinationKey(WriteBack::Destination::web), u"The web address"_qs, u"arrow.up.circle"_qs, {}},
         {writeBackDestinationKey(WriteBack::Destination::calendar), u"The phone's calendar"_qs, u"calendar.badge.clock"_qs, {}},
         {writeBackDestinationKey(WriteBack::Destination::cloud), u"iCloud"_qs, u"icloud.and.arrow.up"_qs, {}}},
        u"—"_qs,
        [this](const QString& key) {
            m_source.write(u"writeBack.to"_qs, rawText(WriteBack::Destination(key.toInt())));
        },
        this);
    m_destination->setFixedWidth(190);
    heading->addWidget(m_destination);
    m_noneCaption = Theme::label(u"Saving, updating and deleting a row change this table and nothing else."_qs,
                                 Theme::Font::note, Theme::Colour::inkTertiary, this);
    // The sentence wraps beside the menu rather than running past the panel's edge.
    m_noneCaption->setWordWrap(true);
    m_noneCaption->setMinimumWidth(160);
    heading->addWidget(m_noneCaption, 1);
    column->addLayout(heading);

    m_keyColumn = new InspectorMenu(writeBackColumnItems({}, u"— pick a column —"_qs), u"—"_qs, {});
    m_keyColumn->setFixedWidth(190);
    m_keyHint = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, this);
    m_keyRow = RowSourcePanel::labelledRow(u"Known by"_qs, {m_keyColumn, m_keyHint}, QString(), this);
    column->addWidget(m_keyRow);

    m_webRows = new QWidget(this);
    auto* web = new QVBoxLayout(m_webRows);
    web->setContentsMargins(0, 0, 0, 0);
    web->setSpacing(6);
    m_address = new InspectorTextField(QString(), true, m_webRows);
    m_address->setFixedWidth(330);
    connect(m_address, &InspectorTextField::textEdited, this, [this](const QString& text) {
        m_source.write(u"writeBack.address"_qs, text);
    });
    web->addWidget(RowSourcePanel::labelledRow(u"Address"_qs, {m_address},
                                               u"New rows are posted here; a change or a delete goes to …/<key>."_qs,
                                               m_webRows));
    m_tokenName = new InspectorTextField(u"a name — the value lives in the Keychain"_qs, true, m_webRows);
    m_tokenName->setFixedWidth(220);
    connect(m_tokenName, &InspectorTextField::textEdited, this, [this](const QString& text) {
        m_source.write(u"writeBack.tokenName"_qs, text);
    });
    m_tokenValue = new QLineEdit(m_webRows);
    m_tokenValue->setEchoMode(QLineEdit::Password);
    m_tokenValue->setPlaceholderText(u"value"_qs);
    m_tokenValue->setFixedWidth(150);
    connect(m_tokenValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_sheet.setTokenValue(text);
        updateKeep();
    });
    m_keep = new ChromeButton(u"Keep"_qs, u"key"_qs, false, [this] { keep(); });
    web->addWidget(RowSourcePanel::labelledRow(u"Credential"_qs, {m_tokenName, m_tokenValue, m_keep},
                                               u"Sent as Authorization: Bearer …"_qs, m_webRows));
    column->addWidget(m_webRows);

    m_changedColumn = new InspectorMenu(writeBackColumnItems({}, u"— don't check —"_qs), u"—"_qs, {});
    m_changedColumn->setFixedWidth(190);
    m_changedRow = RowSourcePanel::labelledRow(
        u"Changed at"_qs, {m_changedColumn},
        u"When the event was last changed on the phone. Without it, the last writer wins in silence."_qs, this);
    column->addWidget(m_changedRow);

    m_problem = Theme::label(QString(), Theme::font(Theme::Font::note), QColor(u"orange"_qs), this);
    m_problem->setWordWrap(true);
    column->addWidget(m_problem);
}

void WriteBackPanel::setTable(const DatabaseTable& table)
{
    m_table = table;
    const auto& writeBack = table.source.writeBack;
    const auto to = writeBack.to;
    m_destination->setSelection(writeBackDestinationKey(to));
    m_noneCaption->setVisible(to == WriteBack::Destination::none);
    m_keyRow->setVisible(to != WriteBack::Destination::none);
    m_webRows->setVisible(to == WriteBack::Destination::web);
    m_changedRow->setVisible(to == WriteBack::Destination::calendar || to == WriteBack::Destination::cloud);

    const QStringList names = table.columnNames();
    if (names != m_columnNames) {
        m_columnNames = names;
        m_keyColumn = replaceWriteBackMenu(
            m_keyColumn, new InspectorMenu(writeBackColumnItems(names, u"— pick a column —"_qs), u"—"_qs,
                                           [this](const QString& key) {
                                               m_source.write(u"writeBack.keyColumn"_qs, key);
                                           }));
        m_changedColumn = replaceWriteBackMenu(
            m_changedColumn, new InspectorMenu(writeBackColumnItems(names, u"— don't check —"_qs), u"—"_qs,
                                               [this](const QString& key) {
                                                   m_source.write(u"writeBack.changedColumn"_qs, key);
                                               }));
    }
    m_keyColumn->setSelection(writeBack.keyColumn);
    m_keyHint->setText(to == WriteBack::Destination::calendar
                           ? u"The column holding the event's own identifier, which Load Calendar writes."_qs
                           : u"The column the server knows a row by."_qs);
    m_address->setText(writeBack.address);
    m_address->edit()->setPlaceholderText(table.source.url.isEmpty() ? u"https://docs.example.com/contacts"_qs
                                                                     : u"same as the URL above"_qs);
    m_tokenName->setText(writeBack.tokenName);
    if (m_tokenValue->text() != m_sheet.tokenValue()) m_tokenValue->setText(m_sheet.tokenValue());
    m_changedColumn->setSelection(writeBack.changedColumn);
    const auto problem = table.writeBackProblem();
    m_problem->setVisible(problem.has_value());
    m_problem->setText(problem.value_or(QString()));
    updateKeep();
}

void WriteBackPanel::updateKeep()
{
    m_keep->setEnabled(!m_table.source.writeBack.tokenName.isEmpty() && !m_sheet.tokenValue().isEmpty());
}

void WriteBackPanel::keep()
{
    const QString name = m_table.source.writeBack.tokenName;
    const QString value = m_sheet.tokenValue();
    if (name.isEmpty() || value.isEmpty()) return;
    // A refused write is not reported here; the value is not kept in the sheet either way.
    const auto saved = KeychainItem(m_sheet.keychain()).save(value, KeychainAccount::writeBack(name));
    Q_UNUSED(saved);
    m_sheet.setTokenValue(QString());
    m_tokenValue->clear();
    updateKeep();
}

} // namespace kv
