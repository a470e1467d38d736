#include "samples/VidozoExampleRowCounts.h"

#include <QHash>
#include <QString>

namespace kv {

int vidozoRowCount(QStringView tableName, bool small)
{
    // A function-local static is built once, safely against concurrent first use.
    static const QHash<QString, int> baseCounts = {
        {QStringLiteral("Customers"), 60},      {QStringLiteral("Quotes"), 120},
        {QStringLiteral("Orders"), 110},        {QStringLiteral("DeliveryNotes"), 150},
        {QStringLiteral("DeliveryItems"), 400}, {QStringLiteral("Invoices"), 200},
        {QStringLiteral("InvoiceItems"), 1000}, {QStringLiteral("Tickets"), 90},
        {QStringLiteral("TicketEntries"), 250}, {QStringLiteral("ExpenseClaims"), 24},
        {QStringLiteral("ExpenseLines"), 120},  {QStringLiteral("Receipts"), 120},
        {QStringLiteral("Employees"), 2},       {QStringLiteral("Payslips"), 60},
        {QStringLiteral("Stampings"), 360},     {QStringLiteral("WorkDays"), 60},
        {QStringLiteral("Balances"), 2},        {QStringLiteral("Projects"), 18},
        {QStringLiteral("Jobs"), 140},          {QStringLiteral("TimeEntries"), 600},
    };
    const auto found = baseCounts.constFind(tableName.toString());
    if (found == baseCounts.constEnd()) return 0;
    return small ? found.value() : found.value() * 1000;
}

} // namespace kv
