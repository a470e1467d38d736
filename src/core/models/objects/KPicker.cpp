/*
 * Works out which options a picker offers and which one is selected, and carries the picker to and
 * from JSON. takesOptionsFromTable settles the source for both shownOptions and
 * tablesReadOnShowing, so the two agree on which pickers depend on a table. selectedOption indexes
 * the list that shownOptions builds, so with a table source the same selectedIndex can stand for
 * another text once the sample rows change.
 */
#include "core/models/objects/KPicker.h"

#include "core/values/DatabaseSchema.h"

#include <QSet>

namespace kv {

KPicker::KPicker(QString name, QStringList options, QString caption)
    : KelvasterObject(std::move(name)), options(std::move(options)), caption(std::move(caption))
{
}

KPicker::KPicker(QString name, QStringList options, QString caption, Style style, qint64 selectedIndex)
    : KelvasterObject(std::move(name)), options(std::move(options)), selectedIndex(selectedIndex),
      caption(std::move(caption)), style(style)
{
}

bool KPicker::takesOptionsFromTable() const
{
    // An empty name counts like a missing one, so a picker with only one of the two names keeps
    // its own options.
    return optionsTable && !optionsTable->isEmpty() && optionsColumn && !optionsColumn->isEmpty();
}

QStringList KPicker::distinctNonEmptyTexts(const QStringList& texts)
{
    QStringList out;
    // The set answers the repeat test and the list keeps the order: "b", "", "a", "b" gives "b",
    // "a".
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (text.isEmpty() || seen.contains(text)) continue;
        seen.insert(text);
        out.append(text);
    }
    return out;
}

QStringList KPicker::shownOptions(const DatabaseSchema& schema) const
{
    if (!takesOptionsFromTable()) return options;
    const auto table = schema.table(optionsTable);
    if (!table) return {};
    const qsizetype column = table->columnNames().indexOf(*optionsColumn);
    // indexOf gives -1 for an unknown column, which must not reach row.at below.
    if (column < 0) return {};
    QStringList cells;
    cells.reserve(table->sampleRows.size());
    // A row may be shorter than the column list; its missing cell becomes an empty text, which
    // distinctNonEmptyTexts drops.
    for (const QStringList& row : table->sampleRows)
        cells.append(column < row.size() ? row.at(column) : QString());
    return distinctNonEmptyTexts(cells);
}

QStringList KPicker::tablesReadOnShowing(const QList<KelvasterObjectPtr>& fields, const DatabaseSchema& schema)
{
    QStringList tables;
    for (const KelvasterObjectPtr& field : fields) {
        if (field->kind() != ObjectKind::picker) continue;
        // The unchecked cast rests on the kind test above, so no class outside KPicker may report
        // the picker kind.
        const auto& picker = static_cast<const KPicker&>(*field);
        if (!picker.takesOptionsFromTable()) continue;
        const auto table = schema.table(picker.optionsTable);
        // Only the table is looked up here, not the column: a table without the named column is
        // still listed.
        if (table && table->source.kind != TableSource::Kind::local && !tables.contains(table->name))
            tables.append(table->name);
    }
    return tables;
}

std::optional<QString> KPicker::selectedOption(const DatabaseSchema& schema) const
{
    const QStringList shown = shownOptions(schema);
    if (selectedIndex < 0 || selectedIndex >= shown.size()) return std::nullopt;
    return shown.at(qsizetype(selectedIndex));
}

std::shared_ptr<KPicker> KPicker::decode(JsonReader& r)
{
    auto picker = std::make_shared<KPicker>(QString());
    picker->options = r.stringList(u"options");
    picker->selectedIndex = r.integer(u"selectedIndex", picker->selectedIndex);
    picker->caption = r.string(u"caption");
    picker->style = r.enumeration(u"style", picker->style);
    picker->optionsTable = r.optString(u"optionsTable");
    picker->optionsColumn = r.optString(u"optionsColumn");
    picker->decodeBase(r);
    return picker;
}

void KPicker::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"options", options);
    w.set(u"selectedIndex", selectedIndex);
    w.set(u"caption", caption);
    w.set(u"style", style);
    w.setIfPresent(u"optionsTable", optionsTable);
    w.setIfPresent(u"optionsColumn", optionsColumn);
}

} // namespace kv
