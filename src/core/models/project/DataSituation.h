#pragma once

// The data situations the preview can be switched into, so a design drawn with a handful of
// sample rows and a fast network can be tried against the data it was not drawn with.

#include "core/values/EnumTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

// Persisted, listed and logged by its title (the raw text).
enum class DataSituation { designed, empty, one, many, slowNetwork, failingNetwork };

struct DataSituationRow
{
    DataSituation value;
    std::u16string_view raw;
    // The description; "%1" stands for the row's number.
    std::u16string_view detail;
    int number = 0;
};

// The numbers the behaviour uses, and which the descriptions quote.
inline constexpr int kManyRowsCount = 500;
inline constexpr int kSlowNetworkDelaySeconds = 4;

template <> struct EnumTable<DataSituation>
{
    static constexpr std::array rows = std::to_array<DataSituationRow>({
        {DataSituation::designed, u"As Designed", u"The rows from the Data sheet"},
        {DataSituation::empty, u"Empty", u"No rows — what the first run looks like"},
        {DataSituation::one, u"One Row", u"A single row"},
        {DataSituation::many, u"500 Rows", u"%1 rows, to see it scroll", kManyRowsCount},
        {DataSituation::slowNetwork, u"Slow Network", u"Fetches arrive after %1s", kSlowNetworkDelaySeconds},
        {DataSituation::failingNetwork, u"No Network", u"Every fetch fails"},
    });
};
static_assert(tableIsInDeclarationOrder<DataSituation>());

// The one-line description shown beside the title.
QString situationDetail(DataSituation situation);

// The rows a table shows under the situation, given its rows and its column names.
QList<QStringList> situationRows(DataSituation situation, const QList<QStringList>& rows,
                                 const QStringList& columnNames);

} // namespace kv
