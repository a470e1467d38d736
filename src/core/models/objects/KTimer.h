#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// The clock of a screen: ticks while its screen is on show and stops when the screen is left.
class KTimer : public KelvasterObject
{
public:
    KV_OBJECT_KIND(timer)

    enum class Face { hidden, elapsed, clock };

    double interval = 1; // seconds between two ticks
    bool startsOnItsOwn = true;
    Face face = Face::hidden;
    double size = 34; // font size of the shown face
    QString caption;

    explicit KTimer(QString name);
    KTimer(QString name, double interval);
    KTimer(QString name, double interval, Face face, bool startsOnItsOwn);

    // "m:ss" below an hour, "h:mm:ss" from an hour on. Negative values, and values that are not a
    // number or too large for whole seconds, count as 0.
    static QString elapsedText(double seconds);

    static std::shared_ptr<KTimer> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KTimer::Face>
{
    static constexpr auto rows = std::to_array<EnumRow<KTimer::Face>>({
        {KTimer::Face::hidden, u"Hidden"},
        {KTimer::Face::elapsed, u"Elapsed"},
        {KTimer::Face::clock, u"Clock"},
    });
};
static_assert(tableIsInDeclarationOrder<KTimer::Face>());

} // namespace kv
