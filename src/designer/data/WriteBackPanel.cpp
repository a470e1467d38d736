/*
 * Lays out the write-back settings of one table, taking most of its fields from the source panel
 * by their "writeBack." keys and adding its own caption, credential value field, Keep button and
 * problem line. setTable keeps a copy of the table and brings the panel's own widgets into step
 * with it. The typed value lives in the sheet until keep() saves it under the table's credential
 * name, so the button depends on both the sheet and the table set last. The sheet and the source
 * panel are held by reference and must outlast their use here.
 */
#include "designer/data/WriteBackPanel.h"

#include "core/authoring/TableProperties.h"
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

WriteBackPanel::WriteBackPanel(DataSheetView& sheet, RowSourcePanel& source, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_source(source)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(RowSourcePanel::sectionTitle(u"CHANGES GO"_qs, this));
    // The source panel must already hold this field as an InspectorMenu: the cast gives null for
    // another type, and the next line relies on the result.
    m_destination = qobject_cast<InspectorMenu*>(source.fields().field(u"writeBack.to"_qs));
    m_destination->setFixedWidth(190);
    heading->addWidget(m_destination);
    m_noneCaption = Theme::label(u"Saving, updating and deleting a row change this table and nothing else."_qs,
                                 Theme::Font::note, Theme::Colour::inkTertiary, this);
    // The sentence wraps beside the menu rather than running past the panel's edge.
    m_noneCaption->setWordWrap(true);
    m_noneCaption->setMinimumWidth(160);
    heading->addWidget(m_noneCaption, 1);
    column->addLayout(heading);

    // The credential's value goes with its name: typed here and handed to the keychain, never the
    // project's.
    m_tokenValue = new QLineEdit(this);
    m_tokenValue->setEchoMode(QLineEdit::Password);
    m_tokenValue->setPlaceholderText(u"value"_qs);
    m_tokenValue->setFixedWidth(150);
    // textEdited comes from typing, not from setText or clear, so setTable can fill the field
    // without writing back to the sheet.
    connect(m_tokenValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_sheet.setTokenValue(text);
        updateKeep();
    });
    m_keep = new ChromeButton(u"Keep"_qs, u"key"_qs, false, [this] { keep(); });
    const QHash<QString, QList<QWidget*>> companions{{u"writeBack.tokenName"_qs, {m_tokenValue, m_keep}}};
    // The lines follow the order of the property rows. The destination is skipped because its menu
    // stands in the heading, and a key without companions gets an empty list from the hash.
    for (const TableProperty& row : TableProperties::rows())
        if (row.key.startsWith(u"writeBack."_qs) && row.key != u"writeBack.to"_qs)
            if (QWidget* made = source.propertyLine(row.key, companions.value(row.key), this)) column->addWidget(made);

    m_problem = Theme::label(QString(), Theme::font(Theme::Font::note), QColor(u"orange"_qs), this);
    m_problem->setWordWrap(true);
    column->addWidget(m_problem);
}

void WriteBackPanel::setTable(const DatabaseTable& table)
{
    // The fields and their lines are the source panel's to show; what is this panel's own follows.
    m_table = table;
    m_noneCaption->setVisible(table.source.writeBack.to == WriteBack::Destination::none);
    // Setting the text moves the cursor to the end and drops the undo history, so an equal text is
    // left alone while someone types.
    if (m_tokenValue->text() != m_sheet.tokenValue()) m_tokenValue->setText(m_sheet.tokenValue());
    const auto problem = table.writeBackProblem();
    m_problem->setVisible(problem.has_value());
    m_problem->setText(problem.value_or(QString()));
    updateKeep();
}

InspectorMenu* WriteBackPanel::keyColumnMenu() const
{
    return m_source.fieldAs<InspectorMenu>(u"writeBack.keyColumn"_qs);
}

// Direct children alone are searched, so a label inside a nested field is not mistaken for the
// help.
QLabel* WriteBackPanel::keyHint() const
{
    // The key's help, the last of its line.
    const auto notes = keyRow()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return notes.isEmpty() ? nullptr : notes.last();
}

InspectorTextField* WriteBackPanel::addressField() const
{
    return m_source.fieldAs<InspectorTextField>(u"writeBack.address"_qs);
}

InspectorTextField* WriteBackPanel::tokenNameField() const
{
    return m_source.fieldAs<InspectorTextField>(u"writeBack.tokenName"_qs);
}

InspectorMenu* WriteBackPanel::changedColumnMenu() const
{
    return m_source.fieldAs<InspectorMenu>(u"writeBack.changedColumn"_qs);
}

QWidget* WriteBackPanel::keyRow() const
{
    return m_source.line(u"writeBack.keyColumn"_qs);
}

QWidget* WriteBackPanel::webRows() const
{
    return m_source.line(u"writeBack.address"_qs);
}

QWidget* WriteBackPanel::changedRow() const
{
    return m_source.line(u"writeBack.changedColumn"_qs);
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
    // clear() does not emit textEdited, so the sheet's value is emptied here as well, and before
    // updateKeep(), which reads it from the sheet.
    m_sheet.setTokenValue(QString());
    m_tokenValue->clear();
    updateKeep();
}

} // namespace kv
