#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <optional>

namespace kv {

// One tile per table row, with an image and a caption.
class KPhotoGrid : public KelvasterObject
{
public:
    KV_OBJECT_KIND(photoGrid)

    std::optional<QString> boundTable;
    QString imageColumn;
    QString captionColumn;
    qint64 columns = 3; // tiles side by side; kept as written, even 0 or negative
    QString caption;
    double height = 260;

    explicit KPhotoGrid(QString name, std::optional<QString> boundTable = std::nullopt, QString imageColumn = {},
                        QString captionColumn = {});
    KPhotoGrid(QString name, std::optional<QString> boundTable, QString imageColumn, QString captionColumn,
               qint64 columns);

    // The tiles side by side as drawn: at least one, whatever `columns` holds.
    qint64 shownColumns() const;
    // The number of tile rows that `tileCount` tiles fill.
    qint64 tileRows(qint64 tileCount) const;

    static std::shared_ptr<KPhotoGrid> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
