/*
 * Stores which table columns feed a grid of pictures, and works out how many tiles stand side by
 * side and how many rows they fill. The column count is limited only when it is used for the
 * layout; JSON keeps the number as it was given.
 */
#include "core/models/objects/KPhotoGrid.h"

namespace kv {

KPhotoGrid::KPhotoGrid(QString name, std::optional<QString> boundTable, QString imageColumn, QString captionColumn)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable)), imageColumn(std::move(imageColumn)),
      captionColumn(std::move(captionColumn))
{
}

KPhotoGrid::KPhotoGrid(QString name, std::optional<QString> boundTable, QString imageColumn,
                       QString captionColumn, qint64 columns)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable)),
      imageColumn(std::move(imageColumn)), captionColumn(std::move(captionColumn)), columns(columns)
{
}

qint64 KPhotoGrid::shownColumns() const
{
    return columns < 1 ? 1 : columns;
}

qint64 KPhotoGrid::tileRows(qint64 tileCount) const
{
    if (tileCount <= 0) return 0;
    const qint64 across = shownColumns();
    // Rounds up: 7 tiles with 3 across give 2 full rows and one more for the last tile. Adding to
    // the tile count before dividing could overflow with a very large column count. The divisor is
    // never zero, because shownColumns returns at least 1.
    return tileCount / across + (tileCount % across != 0 ? 1 : 0);
}

std::shared_ptr<KPhotoGrid> KPhotoGrid::decode(JsonReader& r)
{
    auto grid = std::make_shared<KPhotoGrid>(QString());
    grid->boundTable = r.optString(u"boundTable");
    grid->imageColumn = r.string(u"imageColumn");
    grid->captionColumn = r.string(u"captionColumn");
    grid->columns = r.integer(u"columns", grid->columns);
    grid->caption = r.string(u"caption");
    grid->height = r.number(u"height", grid->height);
    grid->decodeBase(r);
    return grid;
}

void KPhotoGrid::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"imageColumn", imageColumn);
    w.set(u"captionColumn", captionColumn);
    w.set(u"columns", columns);
    w.set(u"caption", caption);
    w.set(u"height", height);
}

} // namespace kv
