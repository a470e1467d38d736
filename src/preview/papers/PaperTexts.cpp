// Everything the painter prints that is not a fixed word: chips and placeholders, run lists
// turned into text, line breaking, amounts, sums and tax lines.

#include "preview/papers/PaperPainter.h"

#include "core/models/project/Formula.h"
#include "core/values/CellText.h"
#include "core/values/DecimalText.h"
#include "preview/papers/PdfText.h"

#include <map>

namespace kv {

namespace PaperPainter {

namespace {

// The long date of the locale without its weekday ("December 13, 2026", "13. Dezember 2026").
QString longDate(const QDate& date)
{
    // The weekday can stand at either end of a locale's pattern: "dddd, MMMM d, yyyy" loses "dddd,
    // " and "d MMMM yyyy, dddd" loses ", dddd", so its comma or full stop goes with it.
    static const QRegularExpression weekday(u"dddd[,.]?\\s*|[,.]?\\s*dddd"_qs,
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    return locale.toString(date, format.trimmed());
}

// Reads the rows that a tally or tax block works on. Without a row source the list is empty, and
// the callers then print zeros instead of failing. A block that names no table falls back to the
// paper's own.
QList<PaperSource::Row> tallyRows(const PaperBlock& block, const Scope& scope, const PaperSource& source,
                                  const KelvasterPaper& paper)
{
    if (!source.rows) return {};
    const QString table = block.table.isEmpty() ? paper.tableName : block.table;
    // The key is joined as plain text, so the row source gets the bare value, not one formatted
    // for print.
    return source.rows(table, block.keyColumn, plainText(block.keyValue, scope, source));
}

// The number of cents an amount prints with; none when it cannot be printed as an amount.
std::optional<qint64> printedCents(double value)
{
    // Goes through the same number text as amountText(), so both give up on the same values.
    const std::optional<double> shown = parseNumber(Formula::numberText(value));
    if (!shown) return std::nullopt;
    return scaledUnits(2, *shown);
}

// Concatenates fixed text and chip values; a chip without a value adds nothing. With `shown`, a
// value is formatted by its column's type, which needs a chip found in a table's row and a source
// that knows types. Placeholders and looked-up values carry no table and go in as they are.
QString joined(const QList<PaperRun>& runs, const Scope& scope, const PaperSource& source, bool shown)
{
    QString out;
    for (const PaperRun& run : runs) {
        if (!run.isChip) {
            out += run.text;
            continue;
        }
        const ChipValue chip = chipValue(run.text, scope, source);
        if (!chip.value) continue;
        if (!shown || !chip.table || !source.type) {
            out += *chip.value;
            continue;
        }
        const std::optional<ColumnType> type = source.type(*chip.table, chip.column);
        out += type ? displayText(*type, *chip.value, 2, source.currency) : *chip.value;
    }
    return out;
}

} // namespace

std::optional<QString> placeholderText(const QString& name, const Clock& clock)
{
    if (name == u"@Today" || name == u"@Heute") return longDate(clock.today());
    // Page names are answered with themselves, so "@Page" still stands in the joined text
    // afterwards. Other unknown names give none and print as nothing.
    if (name == u"@Page" || name == u"@Pages" || name == u"@Seite" || name == u"@Seiten") return name;
    return std::nullopt;
}

ChipValue chipValue(const QString& name, const Scope& scope, const PaperSource& source)
{
    // A leading @ ends the search here: the name is a known placeholder or has no value, and
    // neither the rows nor the lookup are tried.
    if (name.startsWith(u'@')) {
        const std::shared_ptr<Clock> clock = source.clock ? source.clock : Clock::system();
        return {placeholderText(name, *clock), std::nullopt, QString()};
    }
    QString shortName = name;
    if (name.contains(u'.')) {
        const QStringList parts = name.split(u'.', Qt::SkipEmptyParts);
        // A name of dots alone names nothing.
        if (parts.isEmpty()) return {};
        // Only the last part is kept: "Orders.Customer.City" is searched as "City", with the full
        // name as second choice in each row.
        shortName = parts.last();
    }
    // Goes from the last row of the scope to the first, so a later row hides the same column in an
    // earlier one. A column that holds an empty text still counts as found and stops the search.
    for (auto row = scope.crbegin(); row != scope.crend(); ++row) {
        if (row->row.isEmpty()) continue;
        if (const auto found = row->row.constFind(shortName); found != row->row.constEnd())
            return {found.value(), row->table, shortName};
        if (const auto found = row->row.constFind(name); found != row->row.constEnd())
            return {found.value(), row->table, name};
    }
    if (source.lookup) {
        // Outside the rows the order turns round: the full name is asked for first, then its last
        // part.
        if (std::optional<QString> value = source.lookup(name))
            return {std::move(value), std::nullopt, QString()};
        if (std::optional<QString> value = source.lookup(shortName))
            return {std::move(value), std::nullopt, QString()};
    }
    return {};
}

QString runsText(const QList<PaperRun>& runs, const Scope& scope, const PaperSource& source)
{
    return joined(runs, scope, source, true);
}

QString plainText(const QList<PaperRun>& runs, const Scope& scope, const PaperSource& source)
{
    return joined(runs, scope, source, false);
}

// Breaks greedily at spaces: a word joins the line while the joined text still measures within
// `width` points in the regular face. A single word wider than that is not cut and gets a line of
// its own. Empty text gives one empty line.
QStringList wrap(const QString& text, double width, double size, bool serif)
{
    const QFont font = PdfText::paperFace(serif, false, size);
    QString normalised = text;
    normalised.replace(u"\r\n"_qs, u"\n"_qs);
    QStringList lines;
    for (const QString& paragraph : normalised.split(u'\n')) {
        if (paragraph.trimmed().isEmpty()) {
            lines.append(QString());
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            // An empty line takes the next word unmeasured, which is how an overlong word gets
            // through. It also swallows the empty pieces that leading spaces split into.
            if (line.isEmpty()) {
                line = word;
                continue;
            }
            const QString longer = line + u' ' + word;
            if (PdfText::width(font, longer) > width) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // The line is empty here when a trailing space caused the last break.
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

QString amountText(const PaperSource& source, double value)
{
    const QString plain = Formula::numberText(value);
    // A value whose text does not read back as a number is printed as that text, without a
    // currency.
    if (!parseNumber(plain)) return plain;
    return displayText(ColumnType::amount, plain, 2, source.currency);
}

// A tally written as the column it reads is shown: as money over an amount column, as a number
// with two places over a decimal one, and as the plain number over any other (a count of items).
QString tallyValueText(const PaperSource& source, const QString& table, const QString& column, double value)
{
    // Without a type source, or for a column it has no type for, the value prints as a plain
    // number.
    const auto type = source.type ? source.type(table, column) : std::nullopt;
    if (type == ColumnType::amount) return amountText(source, value);
    const QString plain = Formula::numberText(value);
    if (type == ColumnType::decimal && parseNumber(plain)) return displayText(ColumnType::decimal, plain, 2, source.currency);
    return plain;
}

QString tallyText(const PaperBlock& block, const Scope& scope, const PaperSource& source,
                  const KelvasterPaper& paper)
{
    const QList<PaperSource::Row> rows = tallyRows(block, scope, source, paper);
    const QString table = block.table.isEmpty() ? paper.tableName : block.table;
    const auto written = [&](double value) { return tallyValueText(source, table, block.column, value); };
    QList<double> numbers;
    numbers.reserve(rows.size());
    // Each row adds one number whatever its cell holds, so the count below is the number of rows,
    // not of filled cells.
    for (const PaperSource::Row& row : rows)
        numbers.append(Formula::readNumber(row.value(block.column)));
    double sum = 0;
    for (double n : numbers)
        sum += n;
    switch (block.tally) {
    case PaperTally::count:
        return QString::number(numbers.size());
    case PaperTally::total:
        return written(sum);
    case PaperTally::average:
        // The empty check prevents a division by zero here and, in the next two cases, reading
        // through an end iterator; with no rows all three give 0.
        return written(numbers.isEmpty() ? 0 : sum / double(numbers.size()));
    case PaperTally::smallest:
        return written(numbers.isEmpty() ? 0 : *std::ranges::min_element(numbers));
    case PaperTally::largest:
        return written(numbers.isEmpty() ? 0 : *std::ranges::max_element(numbers));
    }
    return QString();
}

// Builds the net line, one line per tax rate and the total. Amounts are grouped by rate before the
// tax is worked out, so rounding happens once per rate and not once per row.
QList<std::pair<QString, QString>> taxLines(const PaperBlock& block, const Scope& scope,
                                            const PaperSource& source, const KelvasterPaper& paper)
{
    double net = 0;
    std::map<double, double> bases; // rate → the amounts taxed at it, rates ascending
    for (const PaperSource::Row& row : tallyRows(block, scope, source, paper)) {
        const double amount = Formula::readNumber(row.value(block.column));
        const double rate = Formula::readNumber(row.value(block.rateColumn));
        net += amount;
        // Minus zero becomes plain zero, because the key is printed. The two compare equal, so the
        // map would otherwise keep whichever came first.
        bases[rate == 0 ? 0.0 : rate] += amount;
    }

    QList<std::pair<QString, QString>> lines;
    lines.append({block.label.isEmpty() ? u"Net"_qs : block.label, amountText(source, net)});
    // The total is the sum of the amounts as printed, so that the printed lines add up to it.
    std::optional<qint64> totalCents = printedCents(net);
    double unrounded = net;
    // Example: 1.20 at 7 % and 0.44 at 19 % give taxes of 0.084 and 0.0836, each printed as 0.08.
    // The total is 164 + 8 + 8 = 180 cents, so 1.80, while the unrounded sum is 1.8076.
    for (const auto& [rate, base] : bases) {
        const double tax = rate * base / 100;
        lines.append(
            {Formula::numberText(rate) + u" % of "_qs + amountText(source, base), amountText(source, tax)});
        unrounded += tax;
        const std::optional<qint64> cents = printedCents(tax);
        // One tax that cannot be put into cents clears the total for good, and the unrounded sum
        // is used instead.
        totalCents = totalCents && cents ? std::optional<qint64>(*totalCents + *cents) : std::nullopt;
    }
    const double total = totalCents ? double(*totalCents) / 100 : unrounded;
    lines.append({u"Total"_qs, amountText(source, total)});
    return lines;
}

} // namespace PaperPainter

} // namespace kv
