/*
 * Builds the small widgets that stand beside the property rows of table-bound controls, and works
 * out which required columns a table lacks. Nothing here keeps state: what a press needs travels
 * in the button's own callback. The button on a line of its own wraps the plain one, so both act
 * alike.
 */
#include "designer/inspector/TableBoundRows.h"

#include "core/models/objects/ColumnBindings.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include "designer/kit/FieldKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::TableBoundRows {

ChromeButton* editDataButton(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
{
    // Held weakly, so the button does not keep the object alive; the store is held by reference
    // and must outlive the button. With the object gone, the request names no table.
    const std::weak_ptr<KelvasterObject> held = object;
    auto* button = new ChromeButton(u"Edit Data"_qs, u"tablecells"_qs, false, [&store, held] {
        const auto shown = held.lock();
        const auto* table = shown ? boundTableField(*shown) : nullptr;
        store.requestDataWindow(table ? *table : std::nullopt);
    }, parent);
    button->setObjectName(u"editData"_qs);
    return button;
}

QWidget* editDataLine(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
{
    // The left margin comes to 112, repeating the numbers InspectorRow sets for itself, so the two
    // must change together.
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    // The row's margin, its label and the gap after it: the button starts where the fields start.
    line->setContentsMargins(12 + 92 + 8, 0, 12, 3);
    line->addWidget(editDataButton(store, object, holder));
    line->addStretch(1);
    return holder;
}

QWidget* addColumnsRow(const QString& title, std::function<void()> add, QWidget* parent)
{
    auto* button = new ChromeButton(title, u"plus"_qs, false, std::move(add));
    button->setObjectName(u"addColumns"_qs);
    // Made without a parent: the row's layout takes it over.
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    return new InspectorRow(u"Columns"_qs, holder, parent);
}

QStringList missingColumns(const QStringList& required, const QStringList& columnNames)
{
    QStringList missing;
    // Required "Name" and "Date" against a column "name" leaves only "Date".
    for (const QString& name : required)
        if (!columnNames.contains(name, Qt::CaseInsensitive)) missing.append(name);
    return missing;
}

QLabel* helpFooter(const QString& text, QWidget* parent)
{
    auto* help = Theme::label(text, Theme::Font::note, Theme::Colour::inkTertiary, parent);
    help->setObjectName(u"sectionHelp"_qs);
    help->setWordWrap(true);
    help->setContentsMargins(12, 4, 12, 0);
    return help;
}

} // namespace kv::TableBoundRows
