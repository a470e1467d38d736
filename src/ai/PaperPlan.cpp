// A paper read off a form, written as an app plan: a table of records with its list and new-record
// screens, and, when the form holds a table, a lines table with screens of its own.

#include "core/values/TextRules.h"
#include "ai/PaperToApp.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kv::PaperToApp {

namespace {

// The whole text must have one of three shapes: dotted ("12.3.24"), ISO ("2024-03-12") or slashed
// ("5/11/2023"). Only the shape is tested, not whether such a day exists; an empty text, or a date
// with words beside it, does not match.
bool isDate(const QString& text)
{
    static const QRegularExpression pattern(
        u"^\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}$|^\\d{4}-\\d{2}-\\d{2}$|^\\d{1,2}/\\d{1,2}/\\d{2,4}$"_qs,
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

// A whole number: an optional sign, then decimal digits only.
std::optional<qint64> wholeNumber(QStringView text)
{
    // The sign is cut from a second view, so the test below sees the digits alone while the
    // conversion still gets the sign.
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) digits = digits.mid(1);
    // Checked by hand because toLongLong also takes blanks around a number. A lone "+" or "-"
    // leaves no digits and is refused here.
    if (digits.isEmpty() || !std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits alone can still overflow 64 bits; ok is then false and the caller gets no value.
    return ok ? std::optional(value) : std::nullopt;
}

// One action of a button as the plan writes it: the verb and at most one argument. Without a key
// only the verb is written, so step("ClearForm") gives {"step": "ClearForm"}.
QJsonObject step(const QString& verb, const QString& key = {}, const QString& value = {})
{
    QJsonObject step{{u"step"_qs, verb}};
    if (!key.isEmpty()) step.insert(key, value);
    return step;
}

// The button finds its list by name: "ListBox" + table must match what listBox() writes for the
// same table. The order of the steps matters too: the record is saved and its row added while the
// form still holds the entries, and only then is the form cleared and the modal closed.
QJsonObject saveButton(const QString& table)
{
    return QJsonObject{
        {u"kind"_qs, u"Button"_qs},
        {u"name"_qs, u"ButtonSave"_qs + table},
        {u"caption"_qs, u"Save"_qs},
        {u"style"_qs, u"filled"_qs},
        {u"steps"_qs, QJsonArray{step(u"SaveRecord"_qs, u"table"_qs, table),
                                 step(u"AddRow"_qs, u"list"_qs, u"ListBox"_qs + table),
                                 step(u"PlayHaptic"_qs), step(u"ClearForm"_qs), step(u"DismissModal"_qs)}},
    };
}

// Leads to the new-record screen by name, so plan() must write a screen called "ScreenNew" + table
// for each table whose list carries this button.
QJsonObject addBarButton(const QString& table)
{
    return QJsonObject{
        {u"name"_qs, u"BarButtonAdd"_qs + table},
        {u"caption"_qs, u"Add"_qs},
        {u"icon"_qs, u"plus"_qs},
        {u"side"_qs, u"right"_qs},
        {u"steps"_qs, QJsonArray{step(u"PresentModal"_qs, u"screen"_qs, u"ScreenNew"_qs + table)}},
    };
}

QJsonObject cancelBarButton(const QString& table)
{
    return QJsonObject{
        {u"name"_qs, u"BarButtonCancel"_qs + table},
        {u"caption"_qs, u"Cancel"_qs},
        {u"side"_qs, u"left"_qs},
        {u"steps"_qs, QJsonArray{step(u"DismissModal"_qs)}},
    };
}

// The list box of a list screen, showing the first `shown` columns when there are more than that.
QJsonObject listBox(const QString& table, const QStringList& columns, qsizetype shown)
{
    return QJsonObject{
        {u"kind"_qs, u"ListBox"_qs},
        {u"name"_qs, u"ListBox"_qs + table},
        {u"table"_qs, table},
        {u"columns"_qs, QJsonArray::fromStringList(columns.size() > shown ? columns.mid(0, shown) : columns)},
        {u"fills"_qs, true},
    };
}

} // namespace

// "Lieferschein-Nr. 7" becomes "LieferscheinNr7" and "Straße / Größe" becomes "StrasseGroesse".
// plan() builds table, column, control and screen names from the result, so a change here changes
// all of them together.
QString nameFromCaption(const QString& text)
{
    QString name;
    QString piece;
    const auto endPiece = [&] {
        if (!piece.isEmpty()) name += withCapitalFirst(piece);
        piece.clear();
    };
    // Walks code points rather than QChars, so a letter outside the basic plane is not torn into
    // two surrogates. Combining marks count as part of the word, otherwise an accent written
    // separately would split it.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            piece += QString::fromUcs4(&c, 1);
        else
            endPiece();
    }
    // The last word has no separator after it, so it has to be closed here or it would be lost.
    endPiece();
    const std::pair<QString, QString> spelt[] = {
        {u"ä"_qs, u"ae"_qs}, {u"ö"_qs, u"oe"_qs}, {u"ü"_qs, u"ue"_qs}, {u"Ä"_qs, u"Ae"_qs},
        {u"Ö"_qs, u"Oe"_qs}, {u"Ü"_qs, u"Ue"_qs}, {u"ß"_qs, u"ss"_qs}};
    for (const auto& [letter, spelling] : spelt)
        name.replace(letter, spelling);
    return name.isEmpty() ? u"Form"_qs : name;
}

QString isoDate(const QString& text)
{
    static const QRegularExpression separators(u"[./]"_qs);
    // An ISO date holds neither dot nor slash, stays in one piece and is returned as it came.
    // "12.3.24" gives the pieces 12, 3 and 24.
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() != 3) return text;
    std::array<qint64, 3> numbers{};
    for (qsizetype i = 0; i < 3; ++i) {
        const auto number = wholeNumber(pieces[i]);
        // One piece that is no whole number makes the whole text something other than a date, so
        // the original is returned, not a half-converted one.
        if (!number) return text;
        numbers[i] = *number;
    }
    const auto [day, month, year] = numbers;
    // Years below 100 are taken as 20xx: "12.3.24" becomes "2024-03-12", while "5/11/2023" keeps
    // its year and becomes "2023-11-05".
    return QString::asprintf("%04lld-%02lld-%02lld", year < 100 ? year + 2000 : year, month, day);
}

QJsonObject lineColumn(qsizetype index, const QString& name, const QList<QStringList>& rows)
{
    // The test for empty rows is needed because all_of holds for an empty list, and a table
    // without rows would become all numbers. A row that is too short, or has an empty cell here,
    // also makes the column Text: "2", "5", "" is Text, "2", "5" is Number.
    const bool numbers = !rows.isEmpty() && std::ranges::all_of(rows, [&](const QStringList& row) {
        return index < row.size() && looksLikeNumber(row[index]);
    });
    return QJsonObject{{u"name"_qs, name}, {u"type"_qs, numbers ? u"Number"_qs : u"Text"_qs}};
}

std::expected<AIDesigner::Plan, AIDesigner::DecodingError> plan(const Paper& paper)
{
    const QString table = nameFromCaption(paper.title);
    QStringList fieldNames;
    // The names are made before the main loop because the list screen needs them again as its
    // columns; fieldNames[i] belongs to paper.fields[i] throughout.
    for (const Field& field : paper.fields)
        fieldNames.append(nameFromCaption(field.caption));

    QJsonArray columns;
    QJsonArray sample;
    QJsonArray controls;
    bool anyExample = false;
    // Each field adds one column, one sample cell and one control, in the same order, so the
    // sample row lines up with the columns.
    for (qsizetype i = 0; i < paper.fields.size(); ++i) {
        const Field& field = paper.fields[i];
        const QString& name = fieldNames[i];
        const bool date = isDate(field.example);
        // The date test must come first: looksLikeNumber() drops full stops, so "12.3.24" would
        // pass as the number 12324. A field without an example becomes Text.
        const QString type = date ? u"Date"_qs : looksLikeNumber(field.example) ? u"Number"_qs : u"Text"_qs;
        columns.append(QJsonObject{{u"name"_qs, name}, {u"type"_qs, type}});
        // Dates go into the sample row in ISO form; numbers and texts stay as printed, "1.250,00
        // €" included.
        sample.append(date ? isoDate(field.example) : field.example);
        // Remembers whether the paper was filled in at all. A blank form then starts with an empty
        // table instead of one record of empty cells.
        anyExample = anyExample || !field.example.isEmpty();
        if (date)
            controls.append(QJsonObject{{u"kind"_qs, u"DatePicker"_qs},
                                        {u"name"_qs, u"DatePicker"_qs + name},
                                        {u"caption"_qs, field.caption}});
        else
            controls.append(QJsonObject{{u"kind"_qs, u"TextField"_qs},
                                        {u"name"_qs, u"TextField"_qs + name},
                                        {u"caption"_qs, field.caption},
                                        {u"placeholder"_qs, field.example},
                                        {u"required"_qs, i == 0}});
    }
    // Added after the loop so that the button stands below the last input.
    controls.append(saveButton(table));

    QJsonArray tables{QJsonObject{{u"name"_qs, table},
                                  {u"columns"_qs, columns},
                                  {u"rows"_qs, anyExample ? QJsonArray{sample} : QJsonArray{}}}};
    // Only this first screen is marked as the start. Its name ends in "List", which keeps it apart
    // from the lines screen, whose name ends in "Lines".
    QJsonArray screens{
        QJsonObject{{u"name"_qs, u"Screen"_qs + table + u"List"_qs},
                    {u"title"_qs, paper.title},
                    {u"start"_qs, true},
                    {u"tab"_qs, paper.title},
                    {u"tabIcon"_qs, u"doc.text"_qs},
                    {u"barButtons"_qs, QJsonArray{addBarButton(table)}},
                    {u"fields"_qs, QJsonArray{listBox(table, fieldNames, 3)}}},
        QJsonObject{{u"name"_qs, u"ScreenNew"_qs + table},
                    {u"title"_qs, u"New "_qs + paper.title},
                    {u"barButtons"_qs, QJsonArray{cancelBarButton(table)}},
                    {u"fields"_qs, controls}},
    };

    QString summary = u"Made from a photographed "_qs + paper.title + u": "_qs +
                      QString::number(paper.fields.size()) + u" field"_qs +
                      (paper.fields.size() == 1 ? QString() : u"s"_qs);

    // The lines table repeats the pattern of the main one with its own name, so the helpers above
    // give it separate list, button and screen names. All of its inputs are text fields, even for
    // number columns.
    if (!paper.tableColumns.isEmpty()) {
        const QString lines = table + u"Lines"_qs;
        QStringList columnNames;
        QJsonArray lineColumns;
        QJsonArray lineControls;
        for (qsizetype j = 0; j < paper.tableColumns.size(); ++j) {
            // Name, column and control come from the same heading, and j also picks the cell in
            // each row by which lineColumn() decides the type.
            const QString name = nameFromCaption(paper.tableColumns[j]);
            columnNames.append(name);
            lineColumns.append(lineColumn(j, name, paper.tableRows));
            lineControls.append(QJsonObject{{u"kind"_qs, u"TextField"_qs},
                                            {u"name"_qs, u"TextField"_qs + name},
                                            {u"caption"_qs, paper.tableColumns[j]},
                                            {u"required"_qs, j == 0}});
        }
        lineControls.append(saveButton(lines));
        QJsonArray rows;
        for (const QStringList& row : paper.tableRows)
            rows.append(QJsonArray::fromStringList(row));
        tables.append(QJsonObject{{u"name"_qs, lines}, {u"columns"_qs, lineColumns}, {u"rows"_qs, rows}});
        screens.append(QJsonObject{{u"name"_qs, u"Screen"_qs + lines},
                                   {u"title"_qs, u"Lines"_qs},
                                   {u"tab"_qs, u"Lines"_qs},
                                   {u"tabIcon"_qs, u"list.bullet"_qs},
                                   {u"barButtons"_qs, QJsonArray{addBarButton(lines)}},
                                   {u"fields"_qs, QJsonArray{listBox(lines, columnNames, 4)}}});
        screens.append(QJsonObject{{u"name"_qs, u"ScreenNew"_qs + lines},
                                   {u"title"_qs, u"New Line"_qs},
                                   {u"barButtons"_qs, QJsonArray{cancelBarButton(lines)}},
                                   {u"fields"_qs, lineControls}});
        summary += u" and a table with "_qs + countedNoun(paper.tableColumns.size(), u"column", u"columns");
    }
    summary += u'.';

    const QJsonObject written{{u"name"_qs, paper.title},
                              {u"summary"_qs, summary},
                              {u"tables"_qs, tables},
                              {u"screens"_qs, screens}};
    // The plan is written as JSON and then read back by the reader of AI designs, which gives the
    // typed plan or its decoding error. The keys above are plain strings, so the compiler will not
    // notice a misspelt one.
    return AIDesigner::readPlan(QJsonDocument(written).toJson(QJsonDocument::Compact));
}

} // namespace kv::PaperToApp
