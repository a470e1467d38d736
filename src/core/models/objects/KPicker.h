#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

#include <optional>

namespace kv {

struct DatabaseSchema;

// One choice out of a list of options; the options are the picker's own or a table column's.
class KPicker : public KelvasterObject
{
public:
    KV_OBJECT_KIND(picker)

    enum class Style { menu, segmented };

    QStringList options;
    qint64 selectedIndex = 0; // in the shown options; not checked against them when read
    QString caption;
    Style style = Style::menu;
    std::optional<QString> optionsTable;
    std::optional<QString> optionsColumn;

    explicit KPicker(QString name, QStringList options = {}, QString caption = {});
    KPicker(QString name, QStringList options, QString caption, Style style, qint64 selectedIndex);

    // Both the table and the column are named.
    bool takesOptionsFromTable() const;
    // The options shown: the own ones, or the distinct non-empty cells of the named column (never
    // the own ones once a table is named, so a missing table or column shows nothing).
    QStringList shownOptions(const DatabaseSchema& schema) const;
    // The shown option at `selectedIndex`; none when the index lies outside the shown options.
    std::optional<QString> selectedOption(const DatabaseSchema& schema) const;

    // Each non-empty text once, at its first occurrence, compared exactly.
    static QStringList distinctNonEmptyTexts(const QStringList& texts);
    // The tables kept outside the project (a data file, the web, iCloud) that the pickers among
    // `fields` take their options from, each once, in the order of the fields: what a screen reads
    // as it shows, in the preview and the export alike, so that its pickers have their options
    // whenever it shows and not only after a step somewhere else has read the table.
    static QStringList tablesReadOnShowing(const QList<KelvasterObjectPtr>& fields, const DatabaseSchema& schema);

    static std::shared_ptr<KPicker> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KPicker::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KPicker::Style>>({
        {KPicker::Style::menu, u"Menu"},
        {KPicker::Style::segmented, u"Segments"},
    });
};
static_assert(tableIsInDeclarationOrder<KPicker::Style>());

} // namespace kv
