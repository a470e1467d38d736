// Reading a form's recognised lines by rules, and taking in what the model read of them.

#include "ai/PaperToApp.h"

#include "core/values/TextRules.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace kv::PaperToApp {

namespace {

// The pieces of a line between its tabs, trimmed, without the empty ones.
QStringList cellsOf(const QString& line)
{
    QStringList cells;
    // The pieces are views into the line and cost no copies; only the cells that are kept become
    // strings of their own.
    for (const QStringView piece : QStringView(line).split(u'\t')) {
        const QStringView cell = trimBlanks(piece);
        if (!cell.isEmpty()) cells.append(cell.toString());
    }
    return cells;
}

bool isSignatureLine(const QString& trimmed)
{
    // Four underscores in a row mark a blank to write on; the two words are looked for in any case
    // and anywhere in the line.
    if (trimmed.contains(u"____"_qs)) return true;
    const QString lower = trimmed.toLower();
    return lower.contains(u"unterschrift"_qs) || lower.contains(u"signature"_qs);
}

} // namespace

QString withCapitalFirst(const QString& text)
{
    // Cuts at the first grapheme, not the first QChar, so a letter with a separate accent is
    // raised as a whole. An empty text has no boundary to find and comes back unchanged.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype first = finder.toNextBoundary();
    if (first <= 0) return text;
    return text.left(first).toUpper() + text.mid(first);
}

QString tidyCaption(const QString& text)
{
    const QString bare = trimChars(text, u" .:");
    // Short capitals are taken for abbreviations: "PLZ:" stays "PLZ", while "LIEFERSCHEIN NR.:"
    // becomes "Lieferschein Nr". Without the length test the first would turn into "Plz".
    if (bare == bare.toUpper() && characterCount(bare) > 3) {
        QStringList words;
        for (const QString& word : bare.toLower().split(u' ', Qt::SkipEmptyParts))
            words.append(withCapitalFirst(word));
        return words.join(u' ');
    }
    return withCapitalFirst(bare);
}

bool looksLikeNumber(const QString& text)
{
    QString rest = text;
    for (const QString& sign : {u"€"_qs, u"$"_qs, u"."_qs, u","_qs, u" "_qs})
        rest.remove(sign);
    // A text made only of signs, such as "€", leaves nothing and is no number; all_of would
    // otherwise accept it.
    if (rest.isEmpty()) return false;
    const auto codePoints = rest.toUcs4();
    // "1.250,00 €" is reduced to 125000 and passes. Hyphens count wherever they stand, so dates
    // such as "2024-03-12" pass as well, and callers that care must test for a date first.
    return std::ranges::all_of(codePoints, [](char32_t c) { return c == U'-' || QChar::isNumber(c); });
}

QStringList padRow(QStringList cells, qsizetype count)
{
    while (cells.size() < count)
        cells.append(QString());
    return cells.mid(0, count);
}

// Each line is tried in a fixed order: table row, table heading, caption with value, title, and
// otherwise unplaced. The first match takes the line, so changing the order changes what a line
// becomes.
Paper readByRules(const QStringList& lines)
{
    static const QRegularExpression captionLine(u"^([^:\\t]{2,40}?)\\s*:\\s*(.*)$"_qs,
                                                QRegularExpression::UseUnicodePropertiesOption);
    Paper paper;
    bool titleTaken = false;
    bool inTable = false;
    QSet<QString> captions;

    for (const QString& line : lines) {
        const QString trimmed = trimBlanks(line).toString();
        if (trimmed.isEmpty()) continue;
        const QStringList cells = cellsOf(trimmed);
        // Signature lines and blanks to write on say nothing of the form, and do not end its table.
        if (isSignatureLine(trimmed)) continue;

        const qsizetype columns = paper.tableColumns.size();
        // One cell more or less than the headings is tolerated, and a number is required so that
        // plain text under the table ends it. Under three headings, "2", "Schrauben" is padded to
        // "2", "Schrauben", "". Testing this before the caption rule keeps a row with a colon in
        // the table.
        if (inTable && cells.size() >= columns - 1 && cells.size() <= columns + 1 &&
            std::ranges::any_of(cells, looksLikeNumber)) {
            paper.tableRows.append(padRow(cells, columns));
            continue;
        }

        // Only the first heading line counts: once columns exist this branch is closed, so a table
        // that has ended is not opened again. Numbers or cells over 24 characters speak against a
        // heading.
        if (paper.tableColumns.isEmpty() && cells.size() >= 3 &&
            std::ranges::none_of(cells, [](const QString& cell) {
                return looksLikeNumber(cell) || characterCount(cell) > 24;
            })) {
            for (const QString& cell : cells)
                paper.tableColumns.append(tidyCaption(cell));
            inTable = true;
            continue;
        }

        // The cells are joined with spaces so that a caption and its value may stand in separate
        // cells: "Datum:" and "12.3.24" match as one line.
        const QRegularExpressionMatch match = captionLine.match(cells.join(u' '));
        if (match.hasMatch()) {
            const QString caption = tidyCaption(match.captured(1));
            // A repeated caption is not added twice; the line falls through to the title rule and,
            // failing that, to the unplaced lines.
            if (!caption.isEmpty() && !captions.contains(caption)) {
                captions.insert(caption);
                paper.fields.append(Field{caption, trimBlanks(match.capturedView(2)).toString()});
                inTable = false;
                continue;
            }
        }

        // After the first field only a line in capitals can still be the title; before it, any
        // short line of one cell can.
        if (!titleTaken && cells.size() == 1 && characterCount(trimmed) <= 40 &&
            (trimmed == trimmed.toUpper() || paper.fields.isEmpty())) {
            paper.title = tidyCaption(trimmed);
            titleTaken = true;
            inTable = false;
            continue;
        }

        paper.unplaced.append(trimmed);
        inTable = false;
    }
    return paper;
}

Paper mergeModelReading(const Paper& rules, const QString& title, const QList<Field>& fields,
                        const QStringList& tableColumns, const QStringList& lines)
{
    // Everything is compared in lower case, and this joined text is the evidence against which the
    // model's title, captions and columns are held.
    const QString text = lines.join(u'\n').toLower();
    Paper paper = rules;

    if (!title.isEmpty() && text.contains(title.toLower())) paper.title = tidyCaption(title);

    // Captions and columns the rules already found are skipped below, so that the model neither
    // repeats a field nor turns a table column into one.
    QSet<QString> knownCaptions;
    for (const Field& field : rules.fields)
        knownCaptions.insert(field.caption.toLower());
    QSet<QString> knownColumns;
    for (const QString& column : rules.tableColumns)
        knownColumns.insert(column.toLower());

    // Only captions the lines print with a colon after them: the model may find a field the rules
    // missed, never one that is not on the paper.
    for (const Field& field : fields) {
        const QString caption = tidyCaption(field.caption);
        const QString key = caption.toLower();
        if (key.isEmpty() || knownCaptions.contains(key) || knownColumns.contains(key) ||
            key.contains(u"unterschrift"_qs) || key.contains(u"signature"_qs))
            continue;
        if (!text.contains(key + u':') && !text.contains(key + u" :"_qs)) continue;
        paper.fields.append(Field{caption, field.example});
    }

    // The model's columns count only when the rules found no table, and only when at least two are
    // printed on the paper. The rows stay empty, since the rules collect rows only under headings
    // of their own, so lineColumn() later makes these columns Text.
    if (rules.tableColumns.isEmpty()) {
        QStringList found;
        for (const QString& column : tableColumns)
            if (!column.isEmpty() && text.contains(column.toLower())) found.append(column);
        if (found.size() >= 2) {
            paper.tableColumns.clear();
            for (const QString& column : found)
                paper.tableColumns.append(tidyCaption(column));
        }
    }
    return paper;
}

} // namespace kv::PaperToApp
