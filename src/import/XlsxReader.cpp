/*
 * Turns the bytes of an Excel package into a Workbook and supplies the helpers that interpret its
 * cell references, numbers and dates. Opening lists the zip entries, takes the sheets from the
 * workbook part with the help of its relationships, then collects the shared strings and the cell
 * formats that show dates or times. The XML parts all go through one streaming walk, whose callers
 * keep their state in captured variables. Serial days become text by pure arithmetic, without a
 * calendar class, in the 1900 system; the 1904 system is shifted into it first.
 */
#include "import/XlsxReader.h"

#include "import/CellNumber.h"

#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace kv::XlsxReader {

namespace {

using Attributes = QHash<QString, QString>;

// Namespace processing stays off: element and attribute names are compared as written ("r:id").
// A part that breaks off keeps what was collected until then.
template <class Handler> void walk(QByteArrayView xml, Handler&& handler)
{
    // The handler sees each token once, after the depth has been updated, and ends the walk by
    // answering false. Nothing reports why a walk ended, so callers cannot tell a broken part from
    // a finished one.
    QXmlStreamReader reader(xml.toByteArray());
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) break;
        // The start tag that passes the limit is not handed on: the walk ends before the handler
        // sees it.
        if (token == QXmlStreamReader::StartElement && ++depth > maxXmlDepth) break;
        if (token == QXmlStreamReader::EndElement) --depth;
        if (!handler(reader)) break;
    }
}

// The attributes of each element of that name, at whatever depth, in document order. An element
// without attributes still gives an empty map.
QList<Attributes> elements(QByteArrayView xml, QStringView name)
{
    QList<Attributes> found;
    walk(xml, [&](QXmlStreamReader& reader) {
        if (reader.isStartElement() && reader.qualifiedName() == name) {
            Attributes map;
            for (const auto& attribute : reader.attributes())
                map.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            found.append(map);
        }
        return true;
    });
    return found;
}

// Cells refer to shared strings by position, so each closed "si" must add exactly one entry, an
// empty one included; skipping one would shift the texts of the cells after it.
QStringList sharedStrings(QByteArrayView xml)
{
    QStringList strings;
    std::optional<QString> current;
    bool isCollecting = false;
    // Phonetic guides (<rPh>) carry their own <t> runs: a reading aid, not part of the cell's text.
    int phoneticDepth = 0;
    walk(xml, [&](QXmlStreamReader& reader) {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (reader.qualifiedName() == u"si")
                current = QString();
            else if (reader.qualifiedName() == u"rPh")
                ++phoneticDepth;
            else if (reader.qualifiedName() == u"t")
                isCollecting = current.has_value() && phoneticDepth == 0;
            break;
        case QXmlStreamReader::Characters:
            // Text in several runs is joined: the runs "Net " and "sum" give the one string "Net
            // sum". The reader may also split one run into several tokens, which is why this
            // appends.
            if (isCollecting && current) current->append(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if (reader.qualifiedName() == u"t") {
                isCollecting = false;
            } else if (reader.qualifiedName() == u"rPh") {
                phoneticDepth = std::max(0, phoneticDepth - 1);
            } else if (reader.qualifiedName() == u"si") {
                strings.append(current.value_or(QString()));
                current.reset();
            }
            break;
        default:
            break;
        }
        return true;
    });
    return strings;
}

// These number formats are known by their id alone and need no format code in the styles part.
std::optional<Moment> builtInMoment(qint64 formatId)
{
    switch (formatId) {
    case 14:
    case 15:
    case 16:
    case 17:
        return Moment::date;
    case 18:
    case 19:
    case 20:
    case 21:
    case 45:
    case 46:
    case 47:
        return Moment::time;
    case 22:
        return Moment::timestamp;
    default:
        return std::nullopt;
    }
}

// A number in decimal, zero-padded to `width` characters; a minus sign takes the first of them.
void appendPadded(QString& out, qint64 value, int width)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic is defined for the smallest qint64 too, whose magnitude no
    // qint64 can hold.
    quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) {
        out.append(u'-');
        --width;
    }
    // Width is a minimum, so longer numbers are not cut: with width 4, 33 gives "0033", -5 gives
    // "-005" and 12345 stays as it is.
    for (int pad = width - count; pad > 0; --pad)
        out.append(u'0');
    while (count > 0)
        out.append(QChar(char16_t(digits[--count])));
}

// Appends the date of a serial day in the 1900 system, where 25569 is 1970-01-01. Years are
// counted from 1 March, so that a leap day is the last day of its year. Serial 45292 gives z =
// 739191, era 5, doe 8706, yoe 23, doy 306, mp 10, and so 2024-01-01.
void appendDay(QString& out, qint64 serial)
{
    // Days from 1970-01-01 to the civil date, over eras of 400 years (146097 days).
    const qint64 z = serial - 25569 + 719468;
    // Integer division rounds toward zero; the offset makes it round down for days before the
    // first era, so that doe stays within 0 to 146096. For z = -1 the era is -1 and doe is 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March on repeat in groups of five with 153 days; mp is 0 for March and 11 for
    // February.
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the year that began in March, but belong to the next civil year.
    const qint64 y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    appendPadded(out, y, 4);
    out.append(u'-');
    appendPadded(out, m, 2);
    out.append(u'-');
    appendPadded(out, d, 2);
}

// Relationship targets may be absolute or relative to "xl/": "/xl/worksheets/sheet1.xml" and
// "worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml", the form in which entry names
// are compared.
QString resolveSheetPath(QString target)
{
    if (target.startsWith(u'/')) target.remove(0, 1);
    if (!target.startsWith(u"xl/")) target.prepend(u"xl/");
    return target;
}

} // namespace

QString Failure::sentence() const
{
    switch (kind) {
    case Kind::notAWorkbook:
        return u"That file is not an Excel workbook."_qs;
    case Kind::noSheets:
        return u"That workbook has no sheets."_qs;
    case Kind::zip:
        return zip.sentence();
    case Kind::cellTooLong:
        return u"A cell of that workbook is longer than a million characters; a table like that is not read here."_qs;
    }
    return {};
}

// The first entry of that name decides: when its extraction fails, later entries of the same name
// are not tried.
std::optional<QByteArray> member(const QString& name, const QList<ZipReader::Entry>& entries,
                                 QByteArrayView bytes)
{
    for (const auto& entry : entries) {
        if (entry.name != name) continue;
        auto extracted = ZipReader::extract(entry, bytes);
        if (!extracted) return std::nullopt;
        return std::move(*extracted);
    }
    return std::nullopt;
}

// Drops what a format code shows literally, then looks at the letters left. Without this, the "d"
// in "[Red]0.00" or in a quoted "days" would turn a plain number into a date.
std::optional<Moment> momentForFormat(QStringView code)
{
    QString kept;
    bool quoted = false, bracketed = false, escaped = false;
    for (QChar c : code) {
        if (escaped) {
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'[') {
            bracketed = true;
        } else if (c == u']') {
            bracketed = false;
        } else if (!quoted && !bracketed) {
            kept.append(c);
        }
    }
    // The letter "m" can mean month or minute, so it decides nothing. "yyyy-mm-dd hh:mm" has h and
    // d and is a timestamp, "dd.mm.yyyy" a date, "mm:ss" a time.
    kept = kept.toLower();
    const bool datePart = kept.contains(u'd') || kept.contains(u'y');
    if (kept.contains(u'h')) return datePart ? Moment::timestamp : Moment::time;
    if (datePart) return kept.contains(u's') ? Moment::timestamp : Moment::date;
    if (kept.contains(u's')) return Moment::time;
    return std::nullopt;
}

// Formats are collected first and resolved after the walk, so the order of the definitions and
// their uses in the part does not matter. With the format ids 0, 14 and 164, where 164 has the
// code "hh:mm", the result is 1 → date and 2 → time.
QHash<qint64, Moment> readStyles(QByteArrayView stylesXml)
{
    QList<qint64> cellFormats;
    QHash<qint64, QString> customFormats;
    bool inCellFormats = false;
    walk(stylesXml, [&](QXmlStreamReader& reader) {
        if (reader.isStartElement()) {
            const auto name = reader.qualifiedName();
            const auto attributes = reader.attributes();
            if (name == u"cellXfs") {
                // Other lists in a styles part hold "xf" elements too; counting those would shift
                // the indexes that cells use.
                inCellFormats = true;
            } else if (name == u"xf" && inCellFormats) {
                // A missing or unreadable id counts as 0 rather than being skipped, since the
                // position in this list is the cell-format index.
                cellFormats.append(
                    CellNumber::readInteger(attributes.value(QLatin1String("numFmtId"))).value_or(0));
            } else if (name == u"numFmt") {
                const auto id = CellNumber::readInteger(attributes.value(QLatin1String("numFmtId")));
                if (id && attributes.hasAttribute(QLatin1String("formatCode")))
                    customFormats.insert(*id, attributes.value(QLatin1String("formatCode")).toString());
            }
        } else if (reader.isEndElement() && reader.qualifiedName() == u"cellXfs") {
            inCellFormats = false;
        }
        return true;
    });
    QHash<qint64, Moment> moments;
    for (qsizetype i = 0; i < cellFormats.size(); ++i) {
        // Built-in ids win over a custom definition with the same id.
        auto moment = builtInMoment(cellFormats[i]);
        if (!moment) {
            const auto code = customFormats.constFind(cellFormats[i]);
            if (code != customFormats.cend()) moment = momentForFormat(*code);
        }
        if (moment) moments.insert(i, *moment);
    }
    return moments;
}

// Only the workbook part and at least one sheet are required. Missing relationships, strings or
// styles leave their tables empty and do not make opening fail.
std::expected<Workbook, Failure> open(QByteArray bytes)
{
    auto entries = ZipReader::entries(bytes);
    if (!entries) return std::unexpected(Failure::fromZip(entries.error()));
    const auto workbookPart = member(u"xl/workbook.xml"_qs, *entries, bytes);
    if (!workbookPart) return std::unexpected(Failure::notAWorkbook());

    QHash<QString, QString> targets;
    if (const auto rels = member(u"xl/_rels/workbook.xml.rels"_qs, *entries, bytes))
        for (const auto& relationship : elements(*rels, u"Relationship"))
            if (relationship.contains(u"Id"_qs) && relationship.contains(u"Target"_qs))
                targets.insert(relationship.value(u"Id"_qs), relationship.value(u"Target"_qs));

    Workbook workbook;
    QSet<QString> names;
    for (const auto& entry : *entries)
        names.insert(entry.name);
    for (const auto& element : elements(*workbookPart, u"sheet")) {
        const auto name = element.constFind(u"name"_qs);
        if (name == element.cend()) continue;
        // The relationship id is looked up under the usual prefix first, then without one, because
        // names are compared as written.
        const QString relationship = element.value(u"r:id"_qs, element.value(u"id"_qs));
        const auto target = targets.constFind(relationship);
        // Without a matching relationship the path is guessed from the sheet's name.
        const QString path =
            resolveSheetPath(target != targets.cend() ? *target : u"worksheets/%1.xml"_qs.arg(*name));
        // A sheet whose part is not in the package is left out, so a workbook that lists sheets
        // but holds none of them ends as noSheets.
        if (names.contains(path)) workbook.sheets.append({*name, path});
    }
    if (workbook.sheets.isEmpty()) return std::unexpected(Failure::noSheets());

    for (const auto& properties : elements(*workbookPart, u"workbookPr")) {
        const QString flag = properties.value(u"date1904"_qs).trimmed().toLower();
        workbook.date1904 = flag == u"1" || flag == u"true";
    }
    if (const auto strings = member(u"xl/sharedStrings.xml"_qs, *entries, bytes))
        workbook.strings = sharedStrings(*strings);
    if (const auto styles = member(u"xl/styles.xml"_qs, *entries, bytes))
        workbook.momentStyles = readStyles(*styles);
    // Moved last, because each member above is extracted from these bytes.
    workbook.data = std::move(bytes);
    return workbook;
}

namespace {

// Reads the leading letters as a number in base 26 with digits 1 to 26 and stops at the first
// other ASCII character. "XFD7" gives 24 · 676 + 6 · 26 + 4 = 16384, so index 16383.
template <class View> std::optional<qint64> columnOf(View reference)
{
    // The widest sheet a spreadsheet program writes has 16,384 columns (XFD); a wider reference is
    // not trusted, so that a forged one cannot make a row of billions of cells.
    constexpr qint64 columnLimit = 16384;
    qint64 number = 0;
    int letters = 0;
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const char16_t u = CellNumber::codeUnit(reference, i);
        if (u > 0x7F) return std::nullopt;
        int digit = 0;
        if (u >= u'A' && u <= u'Z')
            digit = u - u'A' + 1;
        else if (u >= u'a' && u <= u'z')
            digit = u - u'a' + 1;
        else
            break;
        number = number * 26 + digit;
        ++letters;
        // Checked after each letter, so the number cannot overflow however long the reference is.
        if (number > columnLimit) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    return number - 1;
}

} // namespace

std::optional<qint64> columnIndex(QStringView reference)
{
    return columnOf(reference);
}

std::optional<qint64> columnIndex(QByteArrayView reference)
{
    return columnOf(reference);
}

QString numberText(QStringView value)
{
    // Up to fifteen digits without a leading zero already are the number's text: no double needed.
    if (value.size() <= 15 && !value.isEmpty() && (value.size() == 1 || value[0] != u'0') &&
        std::ranges::all_of(value, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return value.toString();
    // Longer, signed, fractional or zero-led values go through a double and come back in the one
    // form CellNumber writes.
    const auto number = CellNumber::read(value);
    if (!number) return value.toString();
    return CellNumber::text(*number);
}

QString day(qint64 serial)
{
    QString text;
    text.reserve(10);
    appendDay(text, serial);
    return text;
}

// Splits a serial into whole days and a fraction of a day. 45292.75 as a timestamp leaves 0.75 ·
// 86400 = 64800 seconds and gives "2024-01-01 18:00".
std::optional<QString> momentText(Moment moment, double serial, bool date1904)
{
    // Beyond some millions of years a serial is no day anyone means; it stays a number.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e9) return std::nullopt;
    // Rounding down keeps the fraction from being negative: -0.25 is day -1 at 18:00.
    qint64 dayNumber = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(dayNumber)) * 86400.0);
    // A fraction that rounds up to a whole day belongs to the next day, not to "24:00".
    if (seconds >= 86400) {
        dayNumber += seconds / 86400;
        seconds %= 86400;
    }
    // Day 0 of the 1904 system is day 1462 of the 1900 system, which appendDay expects.
    if (date1904) dayNumber += 1462;
    const qint64 hours = seconds / 3600;
    // Seconds left over are dropped, not rounded into the next minute.
    const qint64 minutes = seconds / 60 - 60 * hours;
    QString text;
    text.reserve(moment == Moment::date ? 10 : moment == Moment::time ? 5 : 16);
    if (moment != Moment::time) appendDay(text, dayNumber);
    if (moment == Moment::timestamp) text.append(u' ');
    if (moment != Moment::date) {
        appendPadded(text, hours, 2);
        text.append(u':');
        appendPadded(text, minutes, 2);
    }
    return text;
}

} // namespace kv::XlsxReader
