#pragma once

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <memory>

namespace kv {

enum class PaperBlockKind {
    address,
    heading,
    paragraph,
    valueLine,
    repeatRows,
    tableRow,
    sum,
    tax,
    image,
    spacer,
    pageBreak
};

struct PaperBlockKindRow
{
    PaperBlockKind value;
    std::u16string_view raw;
    std::u16string_view title;
};

template <> struct EnumTable<PaperBlockKind>
{
    static constexpr auto rows = std::to_array<PaperBlockKindRow>({
        {PaperBlockKind::address, u"address", u"Address block"},
        {PaperBlockKind::heading, u"heading", u"Heading"},
        {PaperBlockKind::paragraph, u"paragraph", u"Paragraph"},
        {PaperBlockKind::valueLine, u"valueLine", u"Value line"},
        {PaperBlockKind::repeatRows, u"repeatRows", u"Repetition"},
        {PaperBlockKind::tableRow, u"tableRow", u"Table row"},
        {PaperBlockKind::sum, u"sum", u"Sum"},
        {PaperBlockKind::tax, u"tax", u"Tax"},
        {PaperBlockKind::image, u"image", u"Picture"},
        {PaperBlockKind::spacer, u"spacer", u"Spacer"},
        {PaperBlockKind::pageBreak, u"pageBreak", u"Page break"},
    });
};
static_assert(tableIsInDeclarationOrder<PaperBlockKind>());

inline QString titleOf(PaperBlockKind kind)
{
    return staticText(enumRow(kind).title);
}

enum class PaperTally { total, count, average, smallest, largest };

template <> struct EnumTable<PaperTally>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperTally>>({
        {PaperTally::total, u"total"},
        {PaperTally::count, u"count"},
        {PaperTally::average, u"average"},
        {PaperTally::smallest, u"smallest"},
        {PaperTally::largest, u"largest"},
    });
};

enum class PaperImageSource { file, symbol, cell, qr, barcode };

template <> struct EnumTable<PaperImageSource>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperImageSource>>({
        {PaperImageSource::file, u"file"},
        {PaperImageSource::symbol, u"symbol"},
        {PaperImageSource::cell, u"cell"},
        {PaperImageSource::qr, u"qr"},
        {PaperImageSource::barcode, u"barcode"},
    });
};

// A piece of a paper's text: literal text, or a chip naming a value filled in when printing.
struct PaperRun
{
    bool isChip = false;
    QString text;

    static PaperRun decode(JsonReader& reader);
    QJsonObject encode() const;
    bool operator==(const PaperRun&) const = default;
};

// One column of a table row.
struct PaperColumn
{
    QString heading;
    QString column;
    double width = 1.0;
    bool isTrailing = false;

    static PaperColumn decode(JsonReader& reader);
    QJsonObject encode() const;
    bool operator==(const PaperColumn&) const = default; // 0.0 == -0.0, as widths should compare
};

class PaperBlock;
using PaperBlockPtr = std::shared_ptr<PaperBlock>;

// One block of a paper's content. Every field exists on every block whatever its kind, and is
// stored and written whether the kind uses it or not.
class PaperBlock
{
public:
    QUuid id;
    PaperBlockKind kind = PaperBlockKind::paragraph;
    QList<PaperRun> text;
    QString label;
    QList<PaperRun> value;
    QString table;
    QString keyColumn;
    QList<PaperRun> keyValue;
    QList<PaperColumn> columns;
    QString column;
    QString rateColumn;
    PaperTally tally = PaperTally::total;
    bool isEmphasised = false;
    PaperImageSource source = PaperImageSource::file;
    QString imageName;
    // The values a new block starts with; the block's property table offers them as its rows' own.
    double imageWidth = 0.25;
    double height = 10.0;
    bool hasRule = false;
    QList<QList<PaperRun>> lines;
    QList<PaperBlockPtr> children;

    explicit PaperBlock(PaperBlockKind kind, QUuid id = QUuid::createUuid()) : id(id), kind(kind) {}

    // A repetition whose only child is a table row: printed as a table with headings and carry-over.
    bool drawsAsTable() const;

    static PaperBlockPtr decode(JsonReader& reader);
    QJsonObject encode() const;
};

// Every block of a list depth first, each block before its children.
QList<PaperBlockPtr> flattenBlocks(const QList<PaperBlockPtr>& blocks);

} // namespace kv
