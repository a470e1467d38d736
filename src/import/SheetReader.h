#pragma once

// Reads the cells of one worksheet part into rows of texts, walking the XML as a stream of events
// fed a piece at a time, so that a sheet is never held whole.

#include "import/XlsxReader.h"
#include "import/XmlScanner.h"

#include <QByteArrayView>
#include <QXmlStreamReader>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::XlsxReader {

// The reader of one sheet, used by rows() and forEachRow(); a class of its own because it keeps the
// state of a streamed walk.
class SheetReader final : private XmlScanner::Events
{
public:
    // Keeps the first `limit` rows, counting the rest. With `each`, hands every row that holds a
    // text to it instead (unpadded), until it answers false.
    SheetReader(const Workbook& workbook, qint64 limit,
                std::function<bool(const QStringList& row)> each = {});

    // Reads the next piece of the sheet; false once the reading is over: the sheet data ended,
    // the XML broke off or nested too deep, a cell was too long, or `each` had enough. A sheet in
    // UTF-8 is read by the XmlScanner, any other by the platform's XML reader (`careful` forces
    // that one, for comparing the two).
    bool feed(QByteArrayView piece);
    void readCarefully() { m_careful = true; }
    // The sheet's bytes ended.
    void finish();

    // A cell too long for any table was met; the rows are not to be used.
    bool metTooLongCell() const { return m_tooLong; }

    // The rows collected, padded to one width, with the counts of the sheet.
    SheetRows take();

private:
    enum class Element { row, cell, value, text, formula, sheetData, other };
    static Element elementOf(QByteArrayView name);
    static Element elementOf(QStringView name);

    // The two readers' events, and what both do with them.
    bool start(QByteArrayView name, const std::vector<XmlScanner::Attribute>& attributes) override;
    bool text(QByteArrayView utf8) override;
    bool end(QByteArrayView name) override;
    bool readTokens();
    // What a cell's attributes say, read from bytes or from UTF-16 alike.
    struct CellStart;
    template <class View> static CellStart cellStart(View r, bool hasR, View t, bool hasT, View s, bool hasS);
    bool onStart(Element element, const CellStart* cell = nullptr);
    bool onText(QStringView text);
    bool onEnd(Element element);

    void startCell(const CellStart& cell);
    void endCell();
    void finishRow();
    QString cellText();
    // A number cell's text (a day or time by its style), shared with recent cells of the same
    // value and style.
    QString numberCellText(QStringView value);
    // Whether the cell's text would not be empty, without making it.
    bool cellHoldsText() const;
    std::optional<qsizetype> sharedIndex(QStringView value) const;
    void resetValue();
    // Every row kept: the rest are only counted.
    bool isCounting() const;

    // What a cell's type attribute makes of its value: a number (also a date or time by its
    // style), an index into the shared strings, a yes or no, or the text itself.
    enum class CellKind { number, shared, boolean, literal };

    const QStringList& m_strings;
    const QHash<qint64, Moment>& m_momentStyles;
    bool m_date1904 = false;
    qint64 m_limit = 0;
    std::function<bool(const QStringList&)> m_each;

    bool m_careful = false;
    bool m_started = false;
    std::unique_ptr<XmlScanner> m_scanner;
    QXmlStreamReader m_reader;
    int m_depth = 0;
    bool m_over = false;
    bool m_tooLong = false;

    QList<QStringList> m_rows;
    qint64 m_rowCount = 0;
    qint64 m_formulasWithoutValues = 0;
    QList<QPoint> m_formulaCells;

    QStringList m_row;
    qsizetype m_width = 0; // the cells of the row before

    // Number cells' texts by value and style, so that a column of repeated days, times or small
    // numbers holds one text for each instead of a copy per cell.
    struct RecentNumber
    {
        std::array<char16_t, 16> value{};
        qsizetype size = -1;
        std::optional<qint64> style;
        QString text;
    };
    std::vector<RecentNumber> m_recent;
    bool m_hasRow = false;
    qint64 m_column = 0;
    bool m_rowHoldsText = false;
    CellKind m_kind = CellKind::number;
    std::optional<qint64> m_style;
    // The cell's value so far, in a buffer kept from cell to cell; meaningful once m_hasValue.
    std::u16string m_value;
    bool m_hasValue = false;
    bool m_hasFormula = false;
    bool m_isCollecting = false;
};

} // namespace kv::XlsxReader
