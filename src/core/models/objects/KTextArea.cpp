/*
 * Adds a height to the text field and leaves all other reading and writing to KTextField, so a key
 * added there reaches the text area too.
 */
#include "core/models/objects/KTextArea.h"

namespace kv {

KTextArea::KTextArea(QString name, QString placeholder, QString caption)
    : KTextField(std::move(name), std::move(placeholder), std::move(caption))
{
}

KTextArea::KTextArea(QString name, QString placeholder, QString caption, double height)
    : KTextField(std::move(name), std::move(placeholder), std::move(caption)), height(height)
{
}

std::shared_ptr<KTextArea> KTextArea::decode(JsonReader& r)
{
    auto area = std::make_shared<KTextArea>(QString());
    area->height = r.number(u"height", area->height);
    // This ends with decodeBase, so the base keys need no call of their own.
    area->decodeTextField(r);
    return area;
}

void KTextArea::encodeFields(JsonWriter& w) const
{
    KTextField::encodeFields(w);
    w.set(u"height", height);
}

} // namespace kv
