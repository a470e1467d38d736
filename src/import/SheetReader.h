#pragma once

// Reads the cells of one worksheet part into rows of texts, walking the XML as a stream of events.

#include "import/XlsxReader.h"

#include <QByteArrayView>

class QXmlStreamAttributes;

namespace kv::XlsxReader {

// The reader of one sheet, used by rows(); a class of its own because it keeps the state of
// a streamed walk.
class SheetReader
{
public:
    SheetReader(const Workbook& workbook, qint64 limit);

    // Reads the sheet data; malformed XML ends the reading with the rows read so far.
    void read(QByteArrayView xml);

    // The rows collected, padded to one width, with the counts of the sheet.
    SheetRows take();

private:
    void startCell(const QXmlStreamAttributes& attributes);
    void endCell();
    void finishRow();
    QString cellText() const;

    const QStringList& m_strings;
    const QHash<qint64, Moment>& m_momentStyles;
    bool m_date1904 = false;
    qint64 m_limit = 0;

    QList<QStringList> m_rows;
    qint64 m_rowCount = 0;
    qint64 m_formulasWithoutValues = 0;

    QStringList m_row;
    bool m_hasRow = false;
    qint64 m_column = 0;
    QString m_kind;
    std::optional<qint64> m_style;
    std::optional<QString> m_value;
    bool m_hasFormula = false;
    bool m_isCollecting = false;
};

} // namespace kv::XlsxReader
