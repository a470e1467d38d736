/*
 * Holds the symbol names as a constant table of text rows and turns them into lists on request.
 * groups() splits the rows, allSymbols() flattens the result once and keeps it, and matching()
 * filters that flat list, falling back to the groups when the text is blank.
 */
#include "designer/kit/SymbolLibrary.h"

#include <array>
#include <string_view>

namespace kv {

namespace {

struct SymbolLibraryRow
{
    std::u16string_view group;
    std::u16string_view symbols; // blank-separated
};

// Adjacent literals are joined as they stand, so each continued piece must end in a blank or two
// names would merge. Use single blanks: split keeps empty parts, and a double one would yield an
// empty name. A new row needs the array's count raised.
constexpr std::array<SymbolLibraryRow, 7> symbolLibraryRows{{
    {u"Common", u"plus minus xmark checkmark pencil trash square.and.arrow.up square.and.arrow.down arrow.clockwise "
                u"magnifyingglass line.3.horizontal ellipsis gearshape slider.horizontal.3 info.circle "
                u"questionmark.circle"},
    {u"Navigation", u"chevron.left chevron.right chevron.up chevron.down arrow.left arrow.right arrow.up arrow.down "
                    u"arrow.uturn.backward house map location signpost.right sidebar.left"},
    {u"People", u"person person.2 person.crop.circle person.badge.plus figure.walk hand.wave face.smiling bubble.left "
                u"bubble.left.and.bubble.right envelope phone video"},
    {u"Content", u"doc doc.text folder tray archivebox book bookmark tag paperclip list.bullet text.alignleft photo "
                 u"camera music.note play.circle waveform"},
    {u"Data", u"tablecells chart.bar chart.pie chart.line.uptrend.xyaxis cylinder.split.1x2 externaldrive "
              u"internaldrive clock calendar timer number function"},
    {u"Status", u"star star.fill heart heart.fill flag bell exclamationmark.triangle checkmark.circle xmark.circle lock "
                u"lock.open eye eye.slash bolt sparkles wifi battery.75 cloud"},
    {u"Commerce", u"cart bag creditcard banknote giftcard shippingbox truck.box building.2 storefront percent"},
}};

// Spaces and tabs, not line breaks.
bool symbolLibraryIsBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QList<SymbolLibrary::Group> SymbolLibrary::groups()
{
    QList<Group> result;
    for (const auto& row : symbolLibraryRows)
        result.append({QString::fromUtf16(row.group.data(), qsizetype(row.group.size())),
                       QString::fromUtf16(row.symbols.data(), qsizetype(row.symbols.size())).split(u' ')});
    return result;
}

const QStringList& SymbolLibrary::allSymbols()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList all = [] {
        QStringList names;
        for (const auto& group : groups()) names.append(group.symbols);
        return names;
    }();
    return all;
}

QList<SymbolLibrary::Group> SymbolLibrary::matching(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && symbolLibraryIsBlank(text.at(start))) ++start;
    while (end > start && symbolLibraryIsBlank(text.at(end - 1))) --end;
    // Only the query is lower-cased, so names in the table must be lower case to be found. " Heart
    // " becomes "heart" and finds heart and heart.fill.
    const QString query = text.mid(start, end - start).toLower();
    if (query.isEmpty()) return groups();
    QStringList found;
    for (const auto& name : allSymbols())
        if (name.contains(query)) found.append(name);
    // No group at all, rather than an empty "Results", is what makes the browser show its message.
    if (found.isEmpty()) return {};
    return {Group{QStringLiteral("Results"), found}};
}

} // namespace kv
