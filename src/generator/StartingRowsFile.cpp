// The rows the exported app's tables start with, as a JSON file the app carries. A Swift array
// literal of rows costs the compiler time and memory that grow with the square of the rows, so the
// rows travel as data and the app decodes them when it starts, whatever their number: an object of
// the tables by property name (sorted), each an array of rows, each row an array of its cells in the
// order of the table's columns, one row a line. The app reads a file of that shape a byte at a time
// (DatabaseFile's startingRowsLines). Every value is whole text: a surrogate without its other half
// (which no UTF-8 file can hold) is written as U+FFFD, or the app would refuse the value.

#include "generator/SwiftEmitters.h"

#include "core/values/TextRules.h"

#include <algorithm>
#include <utility>

namespace kv::swiftgen {

namespace {

// A text as a JSON string: quotes, backslashes and control characters escaped, the rest as it is.
void startingRowsText(QString& out, QStringView text)
{
    static constexpr char16_t hexDigits[] = u"0123456789abcdef";
    out += u'"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\') continue;
        out += text.sliced(plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        default:
            out += u"\\u00"_qs;
            out += QChar(hexDigits[c >> 4]);
            out += QChar(hexDigits[c & 0xF]);
        }
    }
    out += text.sliced(plainFrom);
    out += u'"';
}

} // namespace

bool hasStartingRows(const DatabaseTable& table)
{
    return !table.sampleRows.isEmpty();
}

std::optional<QString> startingRowsFile(const SwiftGenerator& analysis)
{
    // The tables by property, in order, so that the same rows give the same file.
    std::vector<std::pair<QString, const DatabaseTable*>> tables;
    for (const auto& table : analysis.project.schema.tables)
        if (hasStartingRows(table)) tables.emplace_back(analysis.tableProperty(table.name), &table);
    if (tables.empty()) return std::nullopt;
    std::ranges::sort(tables, {}, &std::pair<QString, const DatabaseTable*>::first);
    QString out = u"{\n"_qs;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const DatabaseTable& table = *tables[t].second;
        const qsizetype columns = table.columns.size();
        out += u"    "_qs;
        startingRowsText(out, tables[t].first);
        out += u": ["_qs;
        for (qsizetype r = 0; r < table.sampleRows.size(); ++r) {
            const QStringList& cells = table.sampleRows.at(r);
            out += r == 0 ? u"\n        ["_qs : u",\n        ["_qs;
            // A cell past the last column has nowhere to go; a column past the last cell starts
            // empty in the app.
            for (qsizetype c = 0; c < std::min(columns, cells.size()); ++c) {
                if (c > 0) out += u", "_qs;
                const QString& cell = cells.at(c);
                if (holdsLoneSurrogate(cell))
                    startingRowsText(out, withoutLoneSurrogates(cell));
                else
                    startingRowsText(out, cell);
            }
            out += u']';
        }
        out += t + 1 < tables.size() ? u"\n    ],\n"_qs : u"\n    ]\n"_qs;
    }
    out += u"}\n"_qs;
    return out;
}

} // namespace kv::swiftgen
