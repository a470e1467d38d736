/*
 * Sizes the example's generated tables from one fixed map of base counts, found by table name and
 * multiplied for the large example.
 */
#include "samples/VidozoExampleRowCounts.h"

#include <QHash>
#include <QString>

namespace kv {

int vidozoRowCount(QStringView tableName, bool small)
{
    // A function-local static is built once, safely against concurrent first use.
    static const QHash<QString, int> baseCounts = {
        {u"Customers"_qs, 60},      {u"Quotes"_qs, 120},        {u"Orders"_qs, 110},
        {u"DeliveryNotes"_qs, 150}, {u"DeliveryItems"_qs, 400}, {u"Invoices"_qs, 200},
        {u"InvoiceItems"_qs, 1000}, {u"Tickets"_qs, 90},        {u"TicketEntries"_qs, 250},
        {u"ExpenseClaims"_qs, 24},  {u"ExpenseLines"_qs, 120},  {u"Receipts"_qs, 120},
        {u"Employees"_qs, 2},       {u"Payslips"_qs, 60},       {u"Stampings"_qs, 360},
        {u"WorkDays"_qs, 60},       {u"Balances"_qs, 2},        {u"Projects"_qs, 18},
        {u"Jobs"_qs, 140},          {u"TimeEntries"_qs, 600},
    };
    const auto found = baseCounts.constFind(tableName.toString());
    if (found == baseCounts.constEnd()) return 0;
    // The largest base, 1000 for InvoiceItems, becomes 1,000,000, which fits an int; a base above
    // 2,147,483 would overflow in this multiplication.
    return small ? found.value() : found.value() * 1000;
}

} // namespace kv
