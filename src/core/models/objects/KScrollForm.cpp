/*
 * Keeps the ordered list of a screen's fields: inserting, moving and swapping them, and reading
 * and writing them as JSON. move and shift find their field by id through indexOf and do nothing
 * when it is not in the form.
 */
#include "core/models/objects/KScrollForm.h"

#include "core/models/objects/KelvasterObjectFactory.h"

#include <algorithm>

namespace kv {

KScrollForm::KScrollForm(QString name) : KelvasterObject(std::move(name)) {}

qsizetype KScrollForm::indexOf(const QUuid& objectID) const
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i]->id == objectID) return i;
    return -1;
}

void KScrollForm::insert(KelvasterObjectPtr object, qint64 position)
{
    fields.insert(std::clamp<qint64>(position, 0, fields.size()), std::move(object));
}

void KScrollForm::move(const QUuid& objectID, qint64 target)
{
    const qsizetype from = indexOf(objectID);
    if (from < 0) return;
    target = std::clamp<qint64>(target, 0, fields.size());
    // The field already stands before the target or is the target itself, so the order would not
    // change.
    if (target == from || target == from + 1) return;
    KelvasterObjectPtr field = fields.takeAt(from);
    // Taking the field out moves the later ones down by one. In A B C D, moving A to target 3
    // inserts at 2 and gives B C A D, with A before D as asked.
    if (from < target) --target;
    fields.insert(std::clamp<qint64>(target, 0, fields.size()), std::move(field));
}

void KScrollForm::shift(const QUuid& objectID, qint64 offset)
{
    const qsizetype from = indexOf(objectID);
    if (from < 0) return;
    // Offsets come from outside; compare without overflowing.
    if (offset < -from || offset > fields.size() - 1 - from) return;
    // Only the two fields trade places; those between them stay, unlike in move.
    fields.swapItemsAt(from, from + offset);
}

std::shared_ptr<KScrollForm> KScrollForm::decode(JsonReader& r)
{
    auto form = std::make_shared<KScrollForm>(QString());
    form->spacing = r.number(u"spacing", form->spacing);
    form->fields = r.objectList(u"fields", KelvasterObjectFactory::decode);
    form->decodeBase(r);
    return form;
}

void KScrollForm::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"spacing", spacing);
    w.setObjectList(u"fields", fields, [](JsonWriter& fw, const KelvasterObjectPtr& o) { o->encodeFields(fw); });
}

} // namespace kv
