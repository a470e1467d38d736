#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <optional>

namespace kv {

// A live viewfinder that writes every find into a table, one row per find. The model file is only a
// name: whoever opens it resolves it inside the project's assets folder.
class KCamera : public KelvasterObject
{
public:
    KV_OBJECT_KIND(camera)

    enum class Detector { barcodes, text, objects, documents, faces };
    enum class Highlight { labels, frames, none };

    std::optional<QString> boundTable;
    QString caption;
    double height = 360;
    QList<Detector> looksFor{Detector::barcodes, Detector::text};
    QString modelFile; // empty: the platform's own classifier
    bool oncePerValue = true;
    bool keepsFrames = false;
    Highlight highlight = Highlight::labels;
    double minimumConfidence = 0.5;
    bool usesFrontCamera = false;
    bool torch = false;

    explicit KCamera(QString name, std::optional<QString> boundTable = std::nullopt);

    static std::shared_ptr<KCamera> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KCamera::Detector>
{
    static constexpr auto rows = std::to_array<EnumRow<KCamera::Detector>>({
        {KCamera::Detector::barcodes, u"Barcodes"},
        {KCamera::Detector::text, u"Text"},
        {KCamera::Detector::objects, u"Objects"},
        {KCamera::Detector::documents, u"Documents"},
        {KCamera::Detector::faces, u"Faces"},
    });
};
static_assert(tableIsInDeclarationOrder<KCamera::Detector>());

template <> struct EnumTable<KCamera::Highlight>
{
    static constexpr auto rows = std::to_array<EnumRow<KCamera::Highlight>>({
        {KCamera::Highlight::labels, u"Frames with names"},
        {KCamera::Highlight::frames, u"Frames only"},
        {KCamera::Highlight::none, u"Nothing"},
    });
};
static_assert(tableIsInDeclarationOrder<KCamera::Highlight>());

} // namespace kv
