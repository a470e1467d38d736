/*
 * Maps loose type words to column types and tells which types count as numbers. A word is lowered
 * once, then looked up among the raw texts of the enum table, and after that among the synonyms
 * here.
 */
#include "core/values/ColumnType.h"

namespace kv {

namespace {

struct WordRow
{
    // Must be written in lower case, since only the incoming word is lowered before the
    // comparison.
    std::u16string_view word;
    ColumnType type;
};

// Loose words people and plans use for the types, besides the raw texts themselves.
constexpr auto kWords = std::to_array<WordRow>({
    {u"number", ColumnType::decimal},
    {u"real", ColumnType::decimal},
    {u"double", ColumnType::decimal},
    {u"float", ColumnType::decimal},
    {u"zahl", ColumnType::decimal},
    {u"int", ColumnType::integer},
    {u"whole", ColumnType::integer},
    {u"ganzzahl", ColumnType::integer},
    {u"money", ColumnType::amount},
    {u"currency", ColumnType::amount},
    {u"betrag", ColumnType::amount},
    {u"preis", ColumnType::amount},
    {u"bool", ColumnType::boolean},
    {u"yes/no", ColumnType::boolean},
    {u"checkbox", ColumnType::boolean},
    {u"ja/nein", ColumnType::boolean},
    {u"datum", ColumnType::date},
    {u"zeit", ColumnType::time},
    {u"uhrzeit", ColumnType::time},
    {u"datetime", ColumnType::timestamp},
    {u"zeitstempel", ColumnType::timestamp},
    {u"bild", ColumnType::image},
    {u"picture", ColumnType::image},
    {u"photo", ColumnType::image},
    {u"datei", ColumnType::file},
    {u"document", ColumnType::file},
    {u"id", ColumnType::uuid},
    {u"guid", ColumnType::uuid},
    {u"string", ColumnType::text},
});

} // namespace

bool isNumeric(ColumnType type)
{
    return type == ColumnType::integer || type == ColumnType::decimal || type == ColumnType::amount;
}

std::optional<ColumnType> columnTypeFromWord(QStringView word)
{
    const QString lower = word.toString().toLower();
    // Raw texts go first, so a synonym row can never override the spelling that project files
    // store.
    if (auto exact = enumFromRaw<ColumnType>(lower)) return exact;
    // The whole word has to match, blanks included: "Betrag" becomes "betrag" and gives amount,
    // while "betrag " matches no row here.
    for (const auto& row : kWords)
        if (toView(row.word) == lower) return row.type;
    return std::nullopt;
}

} // namespace kv
