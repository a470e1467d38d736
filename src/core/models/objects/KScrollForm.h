#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// The scrolling form that holds a screen's controls, top to bottom.
class KScrollForm : public KelvasterObject
{
public:
    KV_OBJECT_KIND(scrollForm)

    double spacing = 14;
    QList<KelvasterObjectPtr> fields;

    explicit KScrollForm(QString name);

    // Inserts at the position clamped to 0 … the number of fields.
    void insert(KelvasterObjectPtr object, qint64 position);
    void append(KelvasterObjectPtr object) { fields.append(std::move(object)); }
    // Moves a field so that it stands before the field that was at the target position.
    void move(const QUuid& objectID, qint64 target);
    // Swaps a field with the one `offset` places further on; nothing when that lies outside the form.
    void shift(const QUuid& objectID, qint64 offset);

    static std::shared_ptr<KScrollForm> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;

private:
    qsizetype indexOf(const QUuid& objectID) const;
};

} // namespace kv
