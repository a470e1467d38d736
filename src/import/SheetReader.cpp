/*
 * Turns the XML of one worksheet into rows of cell texts, piece by piece as the zip member is
 * unpacked. Either XmlScanner or QXmlStreamReader splits the XML, and both end in onStart, onText
 * and onEnd, which share one state: the open row, the open cell and the buffer its value collects
 * in. A finished row that holds a text is kept up to the limit, merely counted beyond it, or
 * handed to a callback. Pieces go through feed until it returns false, then finish closes a row
 * left open, and take comes last.
 */
#include "import/SheetReader.h"

#include "import/CellNumber.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kv::XlsxReader {

SheetReader::SheetReader(const Workbook& workbook, qint64 limit, std::function<bool(const QStringList&)> each)
    : m_strings(workbook.strings), m_momentStyles(workbook.momentStyles), m_date1904(workbook.date1904),
      m_limit(limit), m_each(std::move(each))
{
    // elementOf compares names as they are written, prefix included, so namespaces need no
    // resolving.
    m_reader.setNamespaceProcessing(false);
}

// False means that no more pieces are wanted, and it stays false. That is no failure in itself:
// the end of sheetData gives it too, and metTooLongCell tells a refused cell apart.
bool SheetReader::feed(QByteArrayView piece)
{
    if (m_over) return false;
    if (!m_started) {
        m_started = true;
        // The first piece alone picks the parser, and the whole sheet stays with it, since neither
        // could take over the other's half-read input.
        if (!m_careful && XmlScanner::readsDocument(piece))
            m_scanner = std::make_unique<XmlScanner>(static_cast<XmlScanner::Events&>(*this), maxXmlDepth,
                                                     4 * maxCellLength + 4096);
    }
    if (m_scanner) {
        m_over = !m_scanner->feed(piece);
        // A text run the scanner would not hold is a cell too long when it is being collected.
        if (m_over && m_isCollecting && m_scanner->overflowed()) m_tooLong = true;
        return !m_over;
    }
    m_reader.addData(piece.toByteArray());
    m_over = !readTokens();
    return !m_over;
}

void SheetReader::finish()
{
    // Whatever the sheet left open ends here, as when its XML breaks off.
    m_over = true;
    // Does nothing when the row was already closed. A cell left open is lost, because only endCell
    // adds it to the row, but the cells before it are kept.
    finishRow();
}

// The scanner gives names as bytes and the Qt reader as UTF-16, so there are two overloads. They
// have to know the same names, or a sheet would read differently depending on its parser.
SheetReader::Element SheetReader::elementOf(QByteArrayView name)
{
    // Compared by length first: these run for every element of the sheet.
    switch (name.size()) {
    case 1:
        switch (name[0]) {
        case 'c':
            return Element::cell;
        case 'v':
            return Element::value;
        case 't':
            return Element::text;
        case 'f':
            return Element::formula;
        default:
            return Element::other;
        }
    case 3:
        return name[0] == 'r' && name[1] == 'o' && name[2] == 'w' ? Element::row : Element::other;
    case 9:
        return std::memcmp(name.data(), "sheetData", 9) == 0 ? Element::sheetData : Element::other;
    default:
        return Element::other;
    }
}

SheetReader::Element SheetReader::elementOf(QStringView name)
{
    if (name == u"row") return Element::row;
    if (name == u"c") return Element::cell;
    if (name == u"v") return Element::value;
    if (name == u"t") return Element::text;
    if (name == u"f") return Element::formula;
    if (name == u"sheetData") return Element::sheetData;
    return Element::other;
}

// What a cell's start tag says, held in one form for both parsers. A column is missing when the
// tag has no reference or one that cannot be read.
struct SheetReader::CellStart
{
    std::optional<qint64> column;
    CellKind kind = CellKind::number;
    std::optional<qint64> style;
};

namespace {

// Compares without converting, for views of bytes and of UTF-16 alike.
template <class View> bool isWord(View text, std::string_view word)
{
    if (text.size() != qsizetype(word.size())) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (CellNumber::codeUnit(text, i) != char16_t(word[size_t(i)])) return false;
    return true;
}

} // namespace

template <class View>
SheetReader::CellStart SheetReader::cellStart(View r, bool hasR, View t, bool hasT, View s, bool hasS)
{
    CellStart cell;
    if (hasR) cell.column = columnIndex(r);
    // A missing type and an unknown one both read as a number.
    cell.kind = !hasT                                                         ? CellKind::number
                : isWord(t, "s")                                              ? CellKind::shared
                : isWord(t, "b")                                              ? CellKind::boolean
                : isWord(t, "str") || isWord(t, "inlineStr") || isWord(t, "e") ? CellKind::literal
                                                                              : CellKind::number;
    if (hasS) cell.style = CellNumber::readInteger(s);
    return cell;
}

bool SheetReader::start(QByteArrayView name, const std::vector<XmlScanner::Attribute>& attributes)
{
    const Element element = elementOf(name);
    if (element != Element::cell) return onStart(element);
    QByteArrayView r, t, s;
    bool hasR = false, hasT = false, hasS = false;
    for (const auto& attribute : attributes) {
        // The three attributes wanted have names of one letter, so the longer ones are passed over
        // at once.
        if (attribute.name.size() != 1) continue;
        switch (attribute.name[0]) {
        case 'r':
            r = attribute.value;
            hasR = true;
            break;
        case 't':
            t = attribute.value;
            hasT = true;
            break;
        case 's':
            s = attribute.value;
            hasS = true;
            break;
        default:
            break;
        }
    }
    const CellStart cell = cellStart(r, hasR, t, hasT, s, hasS);
    return onStart(element, &cell);
}

bool SheetReader::text(QByteArrayView utf8)
{
    // Text outside a value or text element is dropped here, a formula's own text included.
    if (!m_isCollecting || !m_hasValue) return true;
    // Plain ASCII goes straight into the value's buffer; anything else is decoded first.
    const size_t at = m_value.size();
    m_value.resize(at + size_t(utf8.size()));
    char16_t* out = m_value.data() + at;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            // Takes back the ASCII copied from this run, then decodes the run as a whole. For "né"
            // the "n" already written is removed first, or it would appear twice.
            m_value.resize(at);
            return onText(QString::fromUtf8(utf8));
        }
        out[i] = char16_t(c);
    }
    // The characters are in the buffer already; the empty call is made for its check of the
    // length.
    return onText({});
}

bool SheetReader::end(QByteArrayView name)
{
    return onEnd(elementOf(name));
}

// Reads the tokens the data fed so far holds; false once the reading is over.
bool SheetReader::readTokens()
{
    while (true) {
        const auto token = m_reader.readNext();
        // Running out of data in the middle of the document is reported as this error. It is the
        // normal end of a piece, and reading resumes after the next addData; any other error ends
        // the sheet.
        if (token == QXmlStreamReader::Invalid)
            return m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        if (token == QXmlStreamReader::EndDocument) return false;
        bool goOn = true;
        if (token == QXmlStreamReader::StartElement) {
            // Counted here for the Qt reader only; the scanner gets the same bound when it is
            // made.
            if (++m_depth > maxXmlDepth) return false;
            const Element element = elementOf(m_reader.qualifiedName());
            if (element == Element::cell) {
                const auto attributes = m_reader.attributes();
                const CellStart cell = cellStart(
                    attributes.value(QLatin1String("r")), attributes.hasAttribute(QLatin1String("r")),
                    attributes.value(QLatin1String("t")), attributes.hasAttribute(QLatin1String("t")),
                    attributes.value(QLatin1String("s")), attributes.hasAttribute(QLatin1String("s")));
                goOn = onStart(element, &cell);
            } else {
                goOn = onStart(element);
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (m_isCollecting && m_hasValue) goOn = onText(m_reader.text());
        } else if (token == QXmlStreamReader::EndElement) {
            --m_depth;
            goOn = onEnd(elementOf(m_reader.qualifiedName()));
        }
        if (!goOn || m_over) return false;
    }
}

bool SheetReader::onStart(Element element, const CellStart* cell)
{
    switch (element) {
    case Element::row:
        // A row still open when the next one starts is completed first, so its cells are not lost
        // with the clearing below.
        finishRow();
        m_row.clear();
        // Room for as many cells as the row before held, and no more: every row kept is one
        // allocation of its own size.
        if (!isCounting()) m_row.reserve(m_width);
        m_rowHoldsText = false;
        m_hasRow = true;
        break;
    case Element::cell:
        if (cell) startCell(*cell);
        break;
    case Element::value:
    case Element::text:
        // The buffer is not cleared here, so several text elements in one cell join up: "ab" and
        // "c" become "abc". Only startCell and endCell empty it.
        m_hasValue = true;
        m_isCollecting = true;
        break;
    case Element::formula:
        m_hasFormula = true;
        break;
    default:
        break;
    }
    return !m_over;
}

bool SheetReader::onText(QStringView text)
{
    m_value.append(text.utf16(), size_t(text.size()));
    // Counted in UTF-16 units over the whole cell, not for each run. The flag is what lets
    // readSheet report the reason for the stop.
    if (qsizetype(m_value.size()) > maxCellLength) {
        m_tooLong = true;
        return false;
    }
    return true;
}

bool SheetReader::onEnd(Element element)
{
    switch (element) {
    case Element::value:
    case Element::text:
        m_isCollecting = false;
        break;
    case Element::cell:
        endCell();
        break;
    case Element::row:
        finishRow();
        break;
    case Element::sheetData:
        finishRow();
        // Nothing after sheetData is needed, so the reading ends here without an error.
        return false;
    default:
        break;
    }
    return !m_over;
}

void SheetReader::startCell(const CellStart& cell)
{
    // A cell without a reference goes right after the last one: in a row of 3 cells it gets index
    // 3.
    m_column = cell.column.value_or(m_row.size());
    m_kind = cell.kind;
    m_style = cell.style;
    resetValue();
    m_hasFormula = false;
}

void SheetReader::resetValue()
{
    // Emptied, not released: the next cell's value reuses the buffer.
    m_value.clear();
    m_hasValue = false;
}

void SheetReader::endCell()
{
    if (isCounting()) {
        // Past the rows kept, a row only needs to be known to hold a text: no cell text is made.
        if (m_hasFormula && (!m_hasValue || m_value.empty())) ++m_formulasWithoutValues;
        if (!m_rowHoldsText) m_rowHoldsText = cellHoldsText();
        resetValue();
        m_hasFormula = false;
        return;
    }
    // Sheets leave out empty cells, so the gap is filled. When D follows A, the row has 1 cell and
    // D's index is 3: two empty texts go in, and D lands in its place.
    while (m_row.size() < m_column)
        m_row.append(QString());
    if (m_hasFormula && (!m_hasValue || m_value.empty())) {
        ++m_formulasWithoutValues;
        // x is the column, and y the index the open row gets in m_rows if it is kept.
        m_formulaCells.append(QPoint(int(m_column), int(m_rows.size())));
    }
    m_row.append(cellText());
    resetValue();
    m_hasFormula = false;
}

// Closes the open row, if there is one, so calling it twice counts nothing twice. A row whose
// cells are all empty is neither counted nor handed on.
void SheetReader::finishRow()
{
    if (!m_hasRow) return;
    m_hasRow = false;
    const bool holdsText =
        m_rowHoldsText || std::ranges::any_of(m_row, [](const QString& text) { return !text.isEmpty(); });
    m_rowHoldsText = false;
    if (holdsText) {
        // Counts the rows past the limit as well: with a limit of 100, a sheet of 250 rows that
        // hold text keeps 100 and reports 250.
        ++m_rowCount;
        if (m_each) {
            // The callback ends the reading by returning false; each parser's loop sees m_over
            // through the result of onStart or onEnd.
            if (!m_each(m_row)) m_over = true;
        } else if (m_rows.size() < m_limit) {
            m_rows.append(m_row);
        }
    }
    if (!m_row.isEmpty()) m_width = m_row.size();
    // Let go of the row handed out rather than emptying it: that would only copy its room.
    m_row = QStringList();
}

// Cannot change in the middle of a row, as m_rows grows only in finishRow. A row is therefore
// either collected whole or only counted.
bool SheetReader::isCounting() const
{
    return !m_each && m_rows.size() >= m_limit;
}

// None for a value that is no integer or that points outside the string table; the callers then
// treat the value as the cell's own text.
std::optional<qsizetype> SheetReader::sharedIndex(QStringView value) const
{
    const auto index = CellNumber::readInteger(value);
    if (index && *index >= 0 && *index < m_strings.size()) return qsizetype(*index);
    return std::nullopt;
}

// Has to agree with cellText on which cells are empty, or the number of rows would depend on the
// limit.
bool SheetReader::cellHoldsText() const
{
    // Only a shared string can be empty where the cell's value is not; every other kind of cell
    // with a value reads as a text.
    if (!m_hasValue || m_value.empty()) return false;
    if (m_kind != CellKind::shared) return true;
    const auto index = sharedIndex(QStringView(m_value.data(), qsizetype(m_value.size())));
    return !index || !m_strings.at(*index).isEmpty();
}

QString SheetReader::cellText()
{
    if (!m_hasValue || m_value.empty()) return {};
    // A copy of its own, so that the buffer stays this reader's.
    const QStringView value(m_value.data(), qsizetype(m_value.size()));
    if (m_kind == CellKind::shared) {
        const auto index = sharedIndex(value);
        return index ? m_strings.at(*index) : value.toString();
    }
    // Any value other than "1" reads as no.
    if (m_kind == CellKind::boolean) return value == u"1" ? u"yes"_qs : u"no"_qs;
    if (m_kind == CellKind::literal) return value.toString();
    return numberCellText(value);
}

// Sheets repeat numbers, so finished texts are kept in a table of 4096 slots, found by a hash of
// the value and its style. The style belongs to the key because the same number may be a date in
// one style and a plain number in another.
QString SheetReader::numberCellText(QStringView value)
{
    constexpr std::size_t slotCount = 4096;
    RecentNumber* slot = nullptr;
    // A value too long for a slot's array is worked out anew each time.
    if (value.size() <= qsizetype(std::tuple_size_v<decltype(RecentNumber::value)>)) {
        if (m_recent.empty()) m_recent.resize(slotCount);
        quint64 hash = m_style ? quint64(*m_style) * 0x9E3779B97F4A7C15ull : 0x84222325ull;
        for (const QChar c : value)
            hash = (hash ^ c.unicode()) * 0x100000001B3ull;
        slot = &m_recent[(hash ^ (hash >> 32)) % slotCount];
        // The hash only picks the slot; value and style are compared in full. Two cells that share
        // a slot therefore overwrite each other but never get each other's text.
        if (slot->size == value.size() && slot->style == m_style &&
            std::equal(value.begin(), value.end(), slot->value.begin(),
                       [](QChar a, char16_t b) { return a.unicode() == b; }))
            return slot->text;
    }
    QString text;
    if (m_style) {
        const auto moment = m_momentStyles.constFind(*m_style);
        if (moment != m_momentStyles.cend())
            if (const auto number = CellNumber::read(value))
                if (auto day = momentText(*moment, *number, m_date1904)) text = std::move(*day);
    }
    // Still null when the style is no moment style, the value is no number or momentText has no
    // answer for it. In each case the cell is shown as a number.
    if (text.isNull()) text = numberText(value);
    if (slot) {
        std::ranges::transform(value, slot->value.begin(), [](QChar c) { return c.unicode(); });
        slot->size = value.size();
        slot->style = m_style;
        slot->text = text;
    }
    return text;
}

// Pads the kept rows to the widest of them: rows of 2 and 4 cells both leave with 4. The rows are
// moved out, so this is for one call at the end.
SheetRows SheetReader::take()
{
    qsizetype width = 0;
    for (const auto& row : m_rows)
        width = std::max(width, row.size());
    for (auto& row : m_rows)
        while (row.size() < width)
            row.append(QString());
    return {std::move(m_rows), m_rowCount, m_formulasWithoutValues, std::move(m_formulaCells)};
}

namespace {

// Feeds the sheet's member to the reader a piece at a time.
std::expected<void, Failure> readSheet(const QString& path, const Workbook& workbook, SheetReader& reader)
{
    const auto entries = ZipReader::entries(workbook.data);
    if (!entries) return std::unexpected(Failure::fromZip(entries.error()));
    const auto entry = std::ranges::find(*entries, path, &ZipReader::Entry::name);
    // A path that the archive does not list is no failure: the sheet simply has no rows.
    if (entry == entries->end()) return {};
    const auto done = ZipReader::extractInPieces(*entry, workbook.data,
                                                 [&](QByteArrayView piece) { return reader.feed(piece); });
    // Asked before the result of the extraction, so that a cell too long is reported as such even
    // if the extraction failed too.
    if (reader.metTooLongCell()) return std::unexpected(Failure::cellTooLong());
    if (!done) return std::unexpected(Failure::fromZip(done.error()));
    reader.finish();
    return {};
}

} // namespace

std::expected<SheetRows, Failure> rows(const QString& path, const Workbook& workbook, qint64 limit)
{
    SheetReader reader(workbook, limit);
    if (auto read = readSheet(path, workbook, reader); !read) return std::unexpected(read.error());
    return reader.take();
}

std::expected<void, Failure> forEachRow(const QString& path, const Workbook& workbook,
                                        const std::function<bool(const QStringList& row)>& each)
{
    // The limit of 0 has no effect, since isCounting is false whenever there is a callback. The
    // rows come as long as their own last cell, without the padding that take does.
    SheetReader reader(workbook, 0, each);
    return readSheet(path, workbook, reader);
}

} // namespace kv::XlsxReader
