/*
 * Builds, reads, writes and compares the areas of an app, and picks tints for new ones. The preset
 * tints serve three ends: the offered list, the choice for a new area and the fallback when
 * decoding. New and decoded areas both go through the constructor and come back as shared
 * pointers. A field added to the class has to be carried through the constructor, decode, encode
 * and holdsTheSameAs alike.
 */
#include "core/models/project/AppArea.h"

#include "core/values/JsonWriter.h"

#include <array>
#include <tuple>

namespace kv {

namespace {

constexpr std::array<std::u16string_view, 8> tintPresets{u"3D8BFF", u"0EA5A4", u"8B5CF6", u"F97316",
                                                         u"E11D48", u"16A34A", u"0284C7", u"CA8A04"};

const QString defaultName = u"Area"_qs;

// The position is not checked and must be below the number of presets; callers keep to that with a
// loop bound, a remainder or 0.
QString presetTint(std::size_t position)
{
    return QString::fromUtf16(tintPresets[position].data(), qsizetype(tintPresets[position].size()));
}

} // namespace

// The parameters hide the members of the same name and have been moved from, so code added to the
// body should read members through this->.
AppArea::AppArea(QUuid id, QString name, QString subtitle, QString symbol, QString tint, QList<AreaTab> tabs,
                 QString badgeTable)
    : id(id), name(std::move(name)), subtitle(std::move(subtitle)), symbol(std::move(symbol)),
      tint(std::move(tint)), tabs(std::move(tabs)), badgeTable(std::move(badgeTable))
{
}

QString AppArea::defaultSymbol()
{
    return u"square.grid.2x2"_qs;
}

QStringList AppArea::presetTints()
{
    QStringList tints;
    for (std::size_t i = 0; i < tintPresets.size(); ++i)
        tints << presetTint(i);
    return tints;
}

// Tabs without a screen are passed over; the result is empty when there are no tabs or none has a
// screen.
std::optional<QUuid> AppArea::firstScreenID() const
{
    for (const AreaTab& tab : tabs)
        if (tab.screenID) return tab.screenID;
    return std::nullopt;
}

// Takes the first preset not in use, comparing exactly, so "3d8bff" does not occupy "3D8BFF". Once
// all eight are taken, the list's length decides: 8 areas give position 0, 9 give position 1. The
// list should therefore keep repeated tints.
QString AppArea::nextTint(const QStringList& tintsInUse)
{
    for (std::size_t i = 0; i < tintPresets.size(); ++i) {
        const QString preset = presetTint(i);
        if (!tintsInUse.contains(preset, Qt::CaseSensitive)) return preset;
    }
    // Every preset is taken: go round again by the number of areas.
    return presetTint(std::size_t(tintsInUse.size()) % tintPresets.size());
}

std::shared_ptr<AppArea> AppArea::fresh(const QString& name, const QStringList& tintsInUse)
{
    return std::make_shared<AppArea>(QUuid::createUuid(), name, QString(), defaultSymbol(),
                                     nextTint(tintsInUse), QList<AreaTab>(), QString());
}

std::shared_ptr<AppArea> AppArea::decode(JsonReader& reader)
{
    QUuid id = reader.uuidOrNew(u"id");
    QString name = reader.string(u"name", defaultName);
    QString subtitle = reader.string(u"subtitle");
    QString symbol = reader.string(u"symbol", defaultSymbol());
    // The fallback is the first preset rather than the next free one, since decoding one area
    // knows nothing of the others' tints.
    QString tint = reader.string(u"tint", presetTint(0));
    QList<AreaTab> tabs = reader.objectList(u"tabs", AreaTab::decode);
    QString badgeTable = reader.string(u"badgeTable");
    return std::make_shared<AppArea>(id, std::move(name), std::move(subtitle), std::move(symbol),
                                     std::move(tint), std::move(tabs), std::move(badgeTable));
}

QJsonObject AppArea::encode() const
{
    JsonWriter writer;
    writer.set(u"id", id);
    writer.set(u"name", name);
    writer.set(u"subtitle", subtitle);
    writer.set(u"symbol", symbol);
    writer.set(u"tint", tint);
    writer.setList(u"tabs", tabs, [](const AreaTab& tab) { return tab.encode(); });
    writer.set(u"badgeTable", badgeTable);
    return writer.take();
}

bool AppArea::holdsTheSameAs(const AppArea& other) const
{
    // The area is taken by reference because std::tie only refers to its fields; a by-value
    // parameter would leave the tuple dangling. Tabs compare in order, so the same tabs rearranged
    // count as different.
    const auto values = [](const AppArea& a) {
        return std::tie(a.id, a.name, a.subtitle, a.symbol, a.tint, a.tabs, a.badgeTable);
    };
    return values(*this) == values(other);
}

} // namespace kv
