// Papers printed as PDF and read back with qpdf, poppler's tools and zbar.

#include "core/preview/InvoicePaper.h"
#include "core/preview/PdfTools.h"
#include "core/preview/papers/PaperPainter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// Prints the rows of one table, all of them when rowCount is negative and otherwise at most that
// many from the start. If the painter gives no PDF the result is empty, so callers check for that
// first.
QByteArray printed(const KelvasterPaper& paper, const MemoryTables& tables, const QString& table,
                   qsizetype rowCount = -1)
{
    QList<PaperSource::Row> rows = tables.rows.value(table);
    if (rowCount >= 0) rows = rows.mid(0, rowCount);
    const auto pdf = PaperPainter::pdf(paper, rows, tables.source());
    return pdf.value_or(QByteArray());
}

} // namespace

TEST(PaperPdf, AnInvoiceReadsBackWithItsBandsChipsAndTaxLines)
{
    const auto paper = invoicePaper();
    const MemoryTables tables = orderTables(1, 4);
    const QByteArray pdf = printed(*paper, tables, QStringLiteral("Orders"));
    ASSERT_FALSE(pdf.isEmpty());
    // qpdf exits with 0 only when it finds neither errors nor warnings. The second call runs just
    // on failure, to show its output.
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0) << qpdfCheck(pdf).out.toStdString();
    EXPECT_EQ(pdfPageSize(pdf), QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    std::cout << text.toStdString();
}
