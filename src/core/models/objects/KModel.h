#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/models/rich/ModelPart.h"
#include "core/models/rich/ModelView.h"

#include <optional>

namespace kv {

// A 3D stage: one imported 3D file, or one part per row of a bound table. The file name is only a
// name: whoever opens the file resolves it inside the project's assets folder.
class KModel : public KelvasterObject
{
public:
    KV_OBJECT_KIND(model)

    std::optional<QString> boundTable;
    QString caption;
    double height = 320;
    QString file; // ".stl" or ".usdz", shown when the model is not bound
    QString background;
    QString scaleLow;
    QString scaleHigh;
    ModelView startView = ModelView::iso;
    bool isTurnable = true;
    bool showsInSpaceButton = false;

    explicit KModel(QString name, std::optional<QString> boundTable = std::nullopt, QString file = {});

    // The own file as one part in the middle of the stage; none when bound or without a file.
    QList<ModelPart> fileParts() const;
    // The parts coloured by the colour scale; unchanged when either colour is empty.
    QList<ModelPart> scaledParts(const QList<ModelPart>& parts) const;
    bool hasScale() const { return !scaleLow.isEmpty() && !scaleHigh.isEmpty(); }

    static std::shared_ptr<KModel> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
