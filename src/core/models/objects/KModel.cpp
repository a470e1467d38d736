/*
 * Describes a 3D stage and prepares the parts drawn on it. An unbound model turns its own file
 * into a single part, while colouring takes whatever parts the caller has, so it works for those
 * of a bound table as well. The remaining code carries the settings to and from JSON, with the
 * member defaults as fallbacks for several keys.
 */
#include "core/models/objects/KModel.h"

namespace kv {

KModel::KModel(QString name, std::optional<QString> boundTable, QString file)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable)), file(std::move(file))
{
}

QList<ModelPart> KModel::fileParts() const
{
    // A bound table takes precedence: the file is ignored even when its name is set.
    if (boundTable || file.isEmpty()) return {};
    const QString middle = u"500"_qs;
    const QString extent = u"700"_qs;
    // The file is described as a row of texts under headings, so that it becomes a part through
    // ModelPart's own row reading. An empty caption is replaced by the object's name.
    const ModelPart::Row row{
        {u"Name"_qs, caption.isEmpty() ? name : caption},
        {u"File"_qs, file},
        {u"X"_qs, middle},
        {u"Y"_qs, middle},
        {u"Z"_qs, middle},
        {u"W"_qs, extent},
        {u"H"_qs, extent},
        {u"D"_qs, extent},
    };
    return {ModelPart::initFromRow(row, 0)};
}

QList<ModelPart> KModel::scaledParts(const QList<ModelPart>& parts) const
{
    // Both ends of the scale are needed; with only one colour set, the parts come back as they
    // were.
    if (!hasScale()) return parts;
    return ModelPart::shadedByValue(parts, scaleLow, scaleHigh);
}

std::shared_ptr<KModel> KModel::decode(JsonReader& r)
{
    auto model = std::make_shared<KModel>(QString());
    model->boundTable = r.optString(u"boundTable");
    model->caption = r.string(u"caption");
    model->height = r.number(u"height", model->height);
    model->file = r.string(u"file");
    model->background = r.string(u"background");
    model->scaleLow = r.string(u"scaleLow");
    model->scaleHigh = r.string(u"scaleHigh");
    model->startView = r.enumeration(u"startView", model->startView);
    model->isTurnable = r.boolean(u"isTurnable", model->isTurnable);
    model->showsInSpaceButton = r.boolean(u"showsInSpaceButton", model->showsInSpaceButton);
    model->decodeBase(r);
    return model;
}

void KModel::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"file", file);
    w.set(u"background", background);
    w.set(u"scaleLow", scaleLow);
    w.set(u"scaleHigh", scaleHigh);
    w.set(u"startView", startView);
    w.set(u"isTurnable", isTurnable);
    w.set(u"showsInSpaceButton", showsInSpaceButton);
}

} // namespace kv
