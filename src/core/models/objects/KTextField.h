#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/values/ColumnType.h"

namespace kv {

// One line of typing; the typed value is kept in the cell-text form of its column type.
class KTextField : public KelvasterObject
{
public:
    KV_OBJECT_KIND(textField)

    QString text;
    QString placeholder;
    QString caption;
    bool isRequired = false;
    bool isSearch = false;
    ColumnType type = ColumnType::text;
    qint64 scale = 2;

    explicit KTextField(QString name, QString placeholder = {}, QString caption = {}, QString text = {});

    // What the field holds once a person typed the text into it: a field of a number, an amount or
    // a date keeps it as its column stores it ("3.5" in a field of two places is "3.50"), as the
    // exported app's field keeps it; any other field, as it was typed.
    QString storedText(const QString& typed) const;

    static std::shared_ptr<KTextField> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;

protected:
    // Reads the text-field keys and the base keys into an object made by a derived class.
    void decodeTextField(JsonReader& reader);
};

} // namespace kv
