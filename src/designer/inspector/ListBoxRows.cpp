/*
 * Lets the user set a list box's column widths in percent and choose the table it is bound to.
 * ListBoxWidths builds one line per column heading; its edits go to the store by column index, and
 * sync() reads the names and shares back from the object. The table menu binds through the store
 * too. Since the lines are made once, signature() covers the heading count and the table names,
 * whose change calls for new widgets.
 */
#include "designer/inspector/ListBoxRows.h"

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KListBox.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/FittedLabel.h"
#include "designer/inspector/TableBoundRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv {

ListBoxWidths::ListBoxWidths(ProjectStore& store, KelvasterObjectPtr listBox, QWidget* parent)
    : QWidget(parent), m_store(store), m_list(std::move(listBox))
{
    setObjectName(u"listBoxWidths"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const auto& list = static_cast<const KListBox&>(*m_list);
    // A list without headings still gets one line, named "Column 1"; three headings give three
    // lines.
    const qsizetype count = std::max<qsizetype>(list.columnHeadings.size(), 1);
    // The handlers share ownership of the list box, so it lives at least as long as this editor,
    // and each one keeps the index its line was built with.
    const KelvasterObjectPtr held = m_list;
    for (qsizetype index = 0; index < count; ++index) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        // The column's name takes what the field and its "%" leave of the sidebar's width.
        auto* label = new FittedLabel(QString(), Qt::ElideRight, false, this);
        label->setFont(Theme::font(Theme::Font::note));
        Theme::setInk(label, Theme::colour(Theme::Colour::inkTertiary, this));
        m_names.append(label);
        auto* field = new InspectorNumberField([this, held, index](double percent) {
            m_store.setListBoxWidthPercent(held, index, percent);
        });
        connect(field, &InspectorNumberField::refused, this,
                [this](const QString& sentence) { m_store.setStatusMessage(sentence); });
        line->addWidget(label, 1);
        line->addWidget(field);
        line->addWidget(Theme::label(u"%"_qs, Theme::Font::note, Theme::Colour::inkTertiary, this));
        column->addLayout(line);
        m_fields.append(field);
    }
    auto* equal = new ChromeButton(u"Equal"_qs, u"equal"_qs, false, [this, held] {
        m_store.equalListBoxWidths(held);
    }, this);
    equal->setObjectName(u"equalWidths"_qs);
    column->addWidget(equal, 0, Qt::AlignLeft);
    // The labels start empty and the fields without a value, so this first pass fills them in.
    sync();
}

// Returns the name as the label shows it, including a "Column 3" fallback, and an empty string for
// an index out of range.
QString ListBoxWidths::columnName(qsizetype column) const
{
    return column >= 0 && column < m_names.size() ? m_names[column]->text() : QString();
}

void ListBoxWidths::sync()
{
    const auto& headings = static_cast<const KListBox&>(*m_list).columnHeadings;
    // The loop runs over the lines that were built, not over the headings, so a heading removed
    // since then falls back to a numbered name: index 2 becomes "Column 3".
    for (qsizetype index = 0; index < m_fields.size(); ++index) {
        m_names[index]->setText(index < headings.size() ? headings[index]
                                                        : u"Column "_qs + QString::number(index + 1));
        m_fields[index]->setValue(ObjectProperties::listBoxWidthPercent(*m_list, index));
    }
}

namespace ListBoxRows {

QWidget* tableRow(ProjectStore& store, const KelvasterObjectPtr& listBox, QWidget* parent)
{
    const auto& list = static_cast<const KListBox&>(*listBox);
    // The leading item has no name and stands for no table; it is also what an unbound list
    // selects below.
    QList<InspectorMenu::Item> items{{QString(), QString(), QString(), QString()}};
    for (const QString& name : store.project()->schema.tableNames())
        items.append({name, name, QString(), QString()});
    const std::weak_ptr<KelvasterObject> held = listBox;
    // Binding through the store takes the table's columns as headings; it marks the change itself.
    auto* menu = new InspectorMenu(items, u"—"_qs, [&store, held](const QString& name) {
        // Nothing happens if the list box is gone. An empty name is passed on as nullopt, which
        // unbinds the list.
        if (const auto object = held.lock())
            store.bindTable(static_cast<KListBox&>(*object),
                            name.isEmpty() ? std::nullopt : std::optional<QString>(name));
    });
    menu->setObjectName(u"listBoxTable"_qs);
    menu->setSelection(list.boundTable.value_or(QString()));
    // The menu keeps the row's whole width for the table's name; "Edit Data" sits under it.
    auto* holder = new QWidget;
    auto* lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(menu);
    lines->addWidget(TableBoundRows::editDataButton(store, listBox, holder), 0, Qt::AlignLeft);
    return new InspectorRow(u"Table"_qs, holder, parent);
}

QString signature(const KelvasterProject& project, const KelvasterObject& listBox)
{
    const auto& list = static_cast<const KListBox&>(listBox);
    // Four rows and three headings bound to Orders, in a project with the tables Orders and
    // People, give 4|3|Orders| and then both table names, parted by the 0x1f character.
    return QString::number(list.rows.size()) + u'|' + QString::number(list.columnHeadings.size()) + u'|' +
           list.boundTable.value_or(QString()) + u'|' + project.schema.tableNames().join(u'\x1f');
}

} // namespace ListBoxRows

} // namespace kv
