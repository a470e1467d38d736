#pragma once

#include "core/models/objects/KTextField.h"

namespace kv {

// A taller box for several lines of typing: a text field with a height of its own.
class KTextArea : public KTextField
{
public:
    KV_OBJECT_KIND(textArea)

    double height = 96;

    explicit KTextArea(QString name, QString placeholder = {}, QString caption = {});
    KTextArea(QString name, QString placeholder, QString caption, double height);

    static std::shared_ptr<KTextArea> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
