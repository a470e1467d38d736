#include "import/SheetReader.h"

#include "import/CellNumber.h"

#include <QXmlStreamReader>

namespace kv::XlsxReader {

SheetReader::SheetReader(const Workbook& workbook, qint64 limit)
    : m_strings(workbook.strings), m_momentStyles(workbook.momentStyles), m_date1904(workbook.date1904),
      m_limit(limit)
{
}

void SheetReader::read(QByteArrayView xml)
{
    QXmlStreamReader reader(xml.toByteArray());
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) break;
        if (token == QXmlStreamReader::StartElement) {
            const auto name = reader.qualifiedName();
            if (name == u"row") {
                finishRow();
                m_row.clear();
                m_hasRow = true;
            } else if (name == u"c") {
                startCell(reader.attributes());
            } else if (name == u"v" || name == u"t") {
                if (!m_value) m_value = QString();
                m_isCollecting = true;
            } else if (name == u"f") {
                m_hasFormula = true;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (m_isCollecting && m_value) m_value->append(reader.text());
        } else if (token == QXmlStreamReader::EndElement) {
            const auto name = reader.qualifiedName();
            if (name == u"v" || name == u"t") {
                m_isCollecting = false;
            } else if (name == u"c") {
                endCell();
            } else if (name == u"row") {
                finishRow();
            } else if (name == u"sheetData") {
                finishRow();
                break;
            }
        }
    }
    finishRow();
}

void SheetReader::startCell(const QXmlStreamAttributes& attributes)
{
    m_column = XlsxReader::columnIndex(attributes.value(QLatin1String("r"))).value_or(m_row.size());
    m_kind = attributes.hasAttribute(QLatin1String("t")) ? attributes.value(QLatin1String("t")).toString()
                                                         : QStringLiteral("n");
    m_style = attributes.hasAttribute(QLatin1String("s"))
                  ? CellNumber::readInteger(attributes.value(QLatin1String("s")))
                  : std::nullopt;
    m_value.reset();
    m_hasFormula = false;
}

void SheetReader::endCell()
{
    while (m_row.size() < m_column)
        m_row.append(QString());
    if (m_hasFormula && (!m_value || m_value->isEmpty())) ++m_formulasWithoutValues;
    m_row.append(cellText());
    m_value.reset();
    m_hasFormula = false;
}

void SheetReader::finishRow()
{
    if (!m_hasRow) return;
    m_hasRow = false;
    const bool holdsText = std::ranges::any_of(m_row, [](const QString& text) { return !text.isEmpty(); });
    if (holdsText) {
        ++m_rowCount;
        if (m_rows.size() < m_limit) m_rows.append(m_row);
    }
    m_row.clear();
}

QString SheetReader::cellText() const
{
    if (!m_value || m_value->isEmpty()) return {};
    const QString& value = *m_value;
    if (m_kind == u"s") {
        const auto index = CellNumber::readInteger(value);
        if (index && *index >= 0 && *index < m_strings.size()) return m_strings.at(qsizetype(*index));
        return value;
    }
    if (m_kind == u"b") return value == u"1" ? QStringLiteral("yes") : QStringLiteral("no");
    if (m_kind == u"str" || m_kind == u"inlineStr" || m_kind == u"e") return value;
    if (m_style) {
        const auto moment = m_momentStyles.constFind(*m_style);
        if (moment != m_momentStyles.cend())
            if (const auto number = CellNumber::read(value))
                if (auto text = XlsxReader::momentText(*moment, *number, m_date1904)) return *text;
    }
    return XlsxReader::numberText(value);
}

SheetRows SheetReader::take()
{
    qsizetype width = 0;
    for (const auto& row : m_rows)
        width = std::max(width, row.size());
    for (auto& row : m_rows)
        while (row.size() < width)
            row.append(QString());
    return {std::move(m_rows), m_rowCount, m_formulasWithoutValues};
}

std::expected<SheetRows, ZipReader::Failure> rows(const QString& path, const Workbook& workbook, qint64 limit)
{
    const auto entries = ZipReader::entries(workbook.data);
    if (!entries) return std::unexpected(entries.error());
    const auto entry = std::ranges::find(*entries, path, &ZipReader::Entry::name);
    if (entry == entries->end()) return SheetRows{};
    const auto xml = ZipReader::extract(*entry, workbook.data);
    if (!xml) return std::unexpected(xml.error());
    SheetReader reader(workbook, limit);
    reader.read(*xml);
    return reader.take();
}

} // namespace kv::XlsxReader
