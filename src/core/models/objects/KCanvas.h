#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <optional>

namespace kv {

// A table's rows as shapes on a drawing board, with an optional pen and shading by value.
class KCanvas : public KelvasterObject
{
public:
    KV_OBJECT_KIND(canvas)

    std::optional<QString> boundTable;
    QString caption;
    double height = 340;
    bool keepsAspect = true;
    QString background; // RRGGBB; empty for the standard background
    bool isDrawable = false;
    QString penColor = u"1C1C1E"_qs;
    double penWidth = 8;
    QString scaleLow;  // colour of the lowest value; empty for no shading
    QString scaleHigh; // colour of the highest value; empty for no shading

    explicit KCanvas(QString name, std::optional<QString> boundTable = std::nullopt);

    // Shapes are shaded by value only when both colours are given (blanks count as given).
    bool hasScale() const { return !scaleLow.isEmpty() && !scaleHigh.isEmpty(); }

    static std::shared_ptr<KCanvas> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
