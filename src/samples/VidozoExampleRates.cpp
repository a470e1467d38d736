// The example's three rate tables: German travel allowances, the allowances abroad and the
// payroll rates.

#include "samples/VidozoData.h"
#include "samples/VidozoExample.h"

namespace kv::VidozoExample {

namespace {

// Passes the length along because a string view need not end in a null character.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// Amounts are written as text with a decimal point, and the Basis column says what each one is
// counted in, since the rows mix money per day, per kilometre and per night with a number of
// years.
DatabaseTable travelRates()
{
    const QString germany = u"§9 (4a) EStG, unchanged for 2026"_qs;
    const QString reduction = u"§9 (4a) sentence 8 EStG"_qs;
    const QString commute = u"§9 (1) no. 4 EStG"_qs;
    return localTable(
        u"TravelRates"_qs,
        {{"Item", ColumnType::text},
         {"Amount", ColumnType::amount},
         {"Basis", ColumnType::text},
         {"Source", ColumnType::text}},
        {
            {"Meals, full day (24 h away), Germany", "28.00", "per day", germany},
            {"Meals, over 8 h / arrival or departure day, Germany", "14.00", "per day", germany},
            {"Reduction for breakfast provided", "5.60", "20 % of that day's full-day rate", reduction},
            {"Reduction for lunch provided", "11.20", "40 % of that day's full-day rate", reduction},
            {"Reduction for dinner provided", "11.20", "40 % of that day's full-day rate", reduction},
            {"Business travel, own car — every km driven, there and back", "0.30", "per km actually driven",
             "§9 (1) no. 4a EStG"},
            {"Commute to the first place of work, first 20 km", "0.30", "per km, ONE WAY, per working day",
             commute},
            {"Commute to the first place of work, from km 21", "0.38", "per km, ONE WAY, per working day",
             commute},
            {"Overnight flat rate, Germany (no receipt)", "20.00", "per night", "§9 (1) no. 5a EStG"},
            {"Abroad: use the country rate, not 14 / 28 €", "0.00", "see the Foreign Rates table",
             "BMF letter of 5 Dec 2025, for 2026"},
            {"Keep receipts for", "10.00", "years", "§147 AO, §14b UStG"},
        });
}

// Copies the list kept in VidozoData, so a country is added there and not here. The qualified name
// is needed: without it the call would find this method itself.
DatabaseTable foreignRates()
{
    QList<QStringList> rows;
    // The order of the cells has to follow the order of the columns declared below, as cells carry
    // no column name.
    for (const VidozoData::ForeignRate& rate : VidozoData::foreignRates())
        rows.append({fromUtf8(rate.country), fromUtf8(rate.fullDay), fromUtf8(rate.arrivalOrDeparture),
                     fromUtf8(rate.overnight), fromUtf8(rate.source)});
    return localTable(u"ForeignRates"_qs,
                      {{"Country", ColumnType::text},
                       {"Full Day", ColumnType::decimal},
                       {"Arrival or Departure", ColumnType::decimal},
                       {"Overnight", ColumnType::decimal},
                       {"Source", ColumnType::text}},
                      rows);
}

// The Rate column changes its meaning by row: a percentage for the insurances and church tax, an
// amount in euros for the income tax rows, where Employee Share then holds the tax percentage or
// 0.00. The 42 % row therefore reads 69879.00 and 42.00. A ceiling of 0.00 stands in the tax rows,
// which have none.
DatabaseTable payrollRates()
{
    const QString tariff = u"§32a (1) EStG, 2026"_qs;
    return localTable(
        u"PayrollRates"_qs,
        {{"Item", ColumnType::text},
         {"Rate", ColumnType::amount},
         {"Employee Share", ColumnType::decimal},
         {"Monthly Ceiling", ColumnType::decimal},
         {"Source", ColumnType::text}},
        {
            {"Health insurance, general rate", "14.60", "7.30", "5812.50", "§241 SGB V, 2026"},
            {"Health insurance, average additional rate", "2.90", "1.45", "5812.50", "§242a SGB V, 2026"},
            {"Long-term care insurance", "3.60", "1.80", "5812.50", "§55 SGB XI, 2026"},
            {"Care surcharge, childless from 23", "0.60", "0.60", "5812.50", "§55 (3) SGB XI"},
            {"Pension insurance", "18.60", "9.30", "8450.00", "§158 SGB VI, 2026"},
            {"Unemployment insurance", "2.60", "1.30", "8450.00", "§341 SGB III, 2026"},
            {"Income tax: basic allowance", "12348.00", "0.00", "0.00", tariff},
            {"Income tax: second zone up to", "17799.00", "0.00", "0.00", tariff},
            {"Income tax: 42 % from", "69879.00", "42.00", "0.00", tariff},
            {"Income tax: 45 % from", "277826.00", "45.00", "0.00", tariff},
            {"Church tax", "9.00", "9.00", "0.00", "8 % in BW and BY, 9 % elsewhere"},
        });
}

} // namespace kv::VidozoExample
