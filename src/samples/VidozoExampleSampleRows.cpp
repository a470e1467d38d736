// The sample rows kept in the example project: the pump's parts, the hall plan, the inbox,
// three years of revenue and the letter templates.

#include "samples/VidozoDataRandomSource.h"
#include "samples/VidozoExample.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace kv::VidozoExample {

namespace {

// The company that signs the letters; made up.
const QString companyName = u"Vidozo Handel GmbH"_qs;

// The order of these 27 names decides where setHallCell puts a value, so moving or inserting one
// shifts the cells of every hall row.
const QStringList hallColumns = {"Kind",  "X",        "Y",         "W",      "H",    "X2",     "Y2",
                                 "Fill",  "Stroke",   "Width",     "Radius", "Text", "Size",   "Weight",
                                 "Align", "Image",    "Points",    "Dash",   "Tag",  "Hidden", "Opacity",
                                 "Badge", "Tappable", "Draggable", "From",   "To",   "Value"};

// Rounds to a whole number and writes it without exponent or digit grouping, whatever the locale.
// Exact halves go to the even neighbour, so 2.5 gives "2".
QString wholeText(double value)
{
    // Large enough for any double: written out in full, the largest has 309 digits, plus a sign.
    char digits[352];
    const auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 0);
    return QString::fromLatin1(digits, qsizetype(result.ptr - digits));
}

// Starts from a full-width row of empty cells, so a caller names just the columns it needs and the
// rest stay empty. A misspelt column name is dropped silently by setHallCell.
QStringList hallRow(const QList<std::pair<QString, QString>>& cells)
{
    QStringList row(hallColumns.size());
    for (const auto& [column, value] : cells)
        setHallCell(column, value, row);
    return row;
}

// Joins the two paragraphs with blank lines and adds the closing, so the templates share one
// signature. The salutation is not part of the body, which is why the first paragraphs begin in
// lower case.
QString letterBody(const QString& first, const QString& second)
{
    return first + u"\n\n"_qs + second + u"\n\nWith kind regards\n"_qs + companyName;
}

} // namespace

// Writes the shortest text that reads back as the same double, with a point in every locale, and
// marks whole numbers as decimals: 500 becomes "500.0" and 0.25 stays "0.25".
QString decimalText(double value)
{
    char digits[64];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    QString text = QString::fromLatin1(digits, qsizetype(result.ptr - digits));
    // A number in exponent form is left alone, since ".0" after the exponent would spoil it:
    // 100000 comes out as "1e+05". Infinity and NaN are words, not digits, and get no ending
    // either.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += u".0"_qs;
    return text;
}

// Cells are matched to columns by position alone, so their order must not change and the empty
// second cell has to stay. The last text cell is a tag made from the name: "Impeller" gives "IMP".
// Sizes keep a decimal point, while the value is a whole number.
QStringList partRow(const PartRecord& part)
{
    return {part.name,
            QString(),
            part.shape,
            decimalText(part.x),
            decimalText(part.y),
            decimalText(part.z),
            decimalText(part.w),
            decimalText(part.h),
            decimalText(part.d),
            u"0"_qs,
            u"1"_qs,
            part.colour,
            u"yes"_qs,
            part.name.left(3).toUpper(),
            wholeText(part.value)};
}

// The first three letters of the names have to differ, because partRow makes the tags from them; a
// second part starting with "Sha" would share the shaft's tag.
QList<QStringList> partRows()
{
    const QList<PartRecord> parts = {
        {"Housing", "box", 500, 500, 500, 420, 300, 300, "8A94A6", 42},
        {"Impeller", "cylinder", 500, 500, 500, 180, 180, 120, "C0504D", 3},
        {"Shaft", "cylinder", 640, 500, 500, 60, 60, 320, "9AA0A6", 18},
        {"Motor", "box", 830, 500, 500, 260, 260, 260, "4A5568", 7},
        {"Inlet flange", "cylinder", 260, 500, 500, 140, 140, 90, "5AA469", 96},
        {"Seal kit", "sphere", 500, 690, 500, 90, 90, 90, "E0803C", 0},
    };
    QList<QStringList> rows;
    for (const PartRecord& part : parts)
        rows.append(partRow(part));
    return rows;
}

// Sets one cell by column name and leaves the row untouched when the name is unknown. A row that
// is too short is filled up with empty cells first, so the index below is valid even for an empty
// list.
void setHallCell(const QString& column, const QString& value, QStringList& row)
{
    const qsizetype index = hallColumns.indexOf(column);
    if (index < 0) return;
    while (row.size() < hallColumns.size())
        row.append(QString());
    row[index] = value;
}

// Gives 14 rows: the hall itself, the loading bay and twelve shelves in three aisles of four. The
// shelves are the rows marked as tappable, and the ones with a value.
QList<QStringList> hallPlanRows()
{
    const QString no = u"no"_qs;
    QList<QStringList> rows;
    rows.append(hallRow({{"Kind", "rect"},
                         {"X", decimalText(500)},
                         {"Y", decimalText(500)},
                         {"W", decimalText(960)},
                         {"H", decimalText(900)},
                         {"Fill", "F2F4F7"},
                         {"Tag", "Hall"},
                         {"Tappable", no},
                         {"Hidden", no},
                         {"Draggable", no}}));
    rows.append(hallRow({{"Kind", "rect"},
                         {"X", decimalText(500)},
                         {"Y", decimalText(60)},
                         {"W", decimalText(300)},
                         {"H", decimalText(90)},
                         {"Fill", "D8DEE9"},
                         {"Text", "Loading bay"},
                         {"Tag", "BAY"},
                         {"Tappable", no},
                         {"Hidden", no},
                         {"Draggable", no}}));
    // One inner list per aisle, one number per bay. The loops below rely on these sizes, so
    // another aisle or bay needs its numbers here, and another aisle also a letter in the string
    // that follows.
    const std::array<std::array<int, 4>, 3> fillLevels = {
        {{92, 64, 31, 8}, {77, 55, 96, 12}, {40, 70, 24, 88}}};
    const QString aisles = u"ABC"_qs;
    for (int aisle = 0; aisle < 3; ++aisle) {
        for (int bay = 0; bay < 4; ++bay) {
            // The label doubles as the tag, so it has to be unique in the plan. Aisle 1 and bay 2
            // give "B3" at X 500 and Y 600 with the value 96.
            const QString label = aisles[aisle] + QString::number(bay + 1);
            rows.append(hallRow({{"Kind", "rect"},
                                 {"X", decimalText(200 + 300 * aisle)},
                                 {"Y", decimalText(260 + 170 * bay)},
                                 {"W", decimalText(220)},
                                 {"H", decimalText(120)},
                                 {"Fill", "9AA0A6"},
                                 {"Text", label},
                                 {"Tag", label},
                                 {"Value", decimalText(fillLevels[std::size_t(aisle)][std::size_t(bay)])},
                                 {"Tappable", "yes"},
                                 {"Hidden", no},
                                 {"Draggable", no}}));
        }
    }
    return rows;
}

// Each row holds time, sender, subject, text, language code and an empty last cell. Times are
// written year first with leading zeros, so sorting them as text also sorts them by date. The
// texts hold accented letters, which Qt reads as UTF-8, so the file has to stay in that encoding.
QList<QStringList> messageRows()
{
    // Every sender is made up, under the reserved ".example" top-level domain.
    return {
        {"2026-09-01 07:42", "einkauf@nordwind-technik.example", "Lieferung 4712 unvollständig",
         "Guten Tag, von der Lieferung 4712 fehlen zwei Kartons Rollenkette. Wir brauchen die Ware bis "
         "Freitag, "
         "sonst steht die Linie. Bitte um kurze Rückmeldung.",
         "de", ""},
        {"2026-09-01 09:15", "c.morel@batiments-lavande.example", "Panne machine ligne 2",
         "Bonjour, la machine de la ligne 2 s'arrête après deux heures. Le voyant F14 s'allume. Pouvez-vous "
         "envoyer un technicien cette semaine ?",
         "fr", ""},
        {"2026-09-01 11:03", "orders@kestrel-logistics.example", "Invoice 2026-3391 query",
         "Hello, invoice 2026-3391 shows a delivery charge we did not agree. Could you check and send a "
         "corrected "
         "invoice? Everything else is fine.",
         "en", ""},
        {"2026-09-02 08:20", "technik@elbtal-verpackung.example", "Wartung fällig",
         "Die Jahreswartung an der Presse 3 ist fällig. Bitte einen Termin in der KW 39 vorschlagen. "
         "Ansprechpartnerin vor Ort ist Frau Brandstetter.",
         "de", ""},
        {"2026-09-02 10:47", "j.haberl@nordwind-technik.example", "Angebot für zwei Motoren",
         "Bitte senden Sie uns ein Angebot über zwei Schrittmotoren NEMA 17 inklusive Montage. Liefertermin "
         "idealerweise Ende September.",
         "de", ""},
        {"2026-09-02 14:31", "g.ferrante@meccanica-collina.example", "Richiesta pezzo di ricambio",
         "Buongiorno, ci serve una guarnizione per la pompa PR-40. Potete confermare la disponibilità e il "
         "prezzo?",
         "it", ""},
        {"2026-09-03 06:58", "info@kranich-partner.example", "Rechnung bitte stornieren",
         "Die Rechnung 2026-3402 ist doppelt gestellt worden. Bitte stornieren Sie eine davon.", "de", ""},
        {"2026-09-03 12:12", "purchasing@harbourline-supply.example", "Delivery date",
         "Can you confirm the delivery date for order B-9004? Our production plan depends on it.", "en", ""},
    };
}

// Computes 36 months, January 2024 to December 2026, as a seasonal curve with yearly growth and a
// little chance. The Revenue and Unpaid charts of the overview draw on such monthly figures.
QList<QStringList> revenueRows()
{
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The fixed seed makes the figures the same on every run. Each month takes two draws, first
    // for revenue and then for unpaid, so an added, dropped or swapped draw changes the figures
    // after it.
    VidozoData::RandomSource random(0x6029E91B4A7ED66A);
    QList<QStringList> rows;
    for (int year = 2024; year <= 2026; ++year) {
        for (int m = 0; m < 12; ++m) {
            // Growth is added to the first year's level, not compounded: 1.00, 1.08 and 1.16.
            const double growth = double(year - 2024) * 0.08 + 1;
            // A sine over twelve months, shifted so that it peaks in June and is lowest in
            // December. In 2024 this takes the base from about 584,000 in June down to about
            // 376,000 in December.
            const double season = std::sin((double(m) / 12) * 2 * std::numbers::pi - 1.2);
            const double base = (season * 0.22 + 1) * 480000 * growth;
            // The draw moves revenue to between 93 % and just under 107 % of the base.
            const double revenue = (double(random.next() % 1000000) / 1000000 * 0.14 + 0.93) * base;
            // Taken from this month's revenue, not from the base, so the unpaid part stays between
            // 6 % and 15 % of it and can never exceed it.
            const double unpaid = (double(random.next() % 1000000) / 1000000 * 0.09 + 0.06) * revenue;
            rows.append({QString::fromLatin1(months[std::size_t(m)]) + u' ' + QString::number(year),
                         wholeText(revenue), wholeText(unpaid)});
        }
    }
    return rows;
}

// The cells are name, subject and body. The name is what the letter picker offers and what
// templateLookup searches for, so two templates should not share one.
QList<QStringList> letterRows()
{
    return {
        {"Price list", "Our prices from 1 January",
         letterBody(
             "we are writing to let you know what our prices will be from the first of January. The list "
             "is enclosed.",
             "Nothing changes for orders already confirmed — those keep the price they were agreed at.")},
        {"Payment reminder", "An invoice that is still open",
         letterBody("our records show an invoice of ours that has not yet been settled. In all likelihood it "
                    "simply went astray, so please treat this as a reminder rather than a complaint.",
                    "If it has been paid in the meantime, this letter and your payment have crossed — please "
                    "ignore it.")},
        {"Invitation", "Our house exhibition, 14 and 15 March",
         letterBody(
             "we would like to invite you to our house exhibition on the fourteenth and fifteenth of "
             "March. There will be the new profile range to look at, coffee, and somebody who can answer "
             "the awkward questions.",
             "No need to register — simply come.")},
    };
}

} // namespace kv::VidozoExample
