#include "core/models/objects/KImageView.h"

namespace kv {

KImageView::KImageView(QString name, QString imageName, double height, ImageShape shape)
    : KelvasterObject(std::move(name)), imageName(std::move(imageName)), height(height), shape(shape)
{
}

const QSet<QString>& KImageView::pictureExtensions()
{
    static const QSet<QString> extensions{u"png"_qs, u"jpg"_qs,  u"jpeg"_qs, u"heic"_qs,
                                          u"gif"_qs, u"tiff"_qs, u"pdf"_qs};
    return extensions;
}

bool KImageView::namesPictureFile(const QString& imageName)
{
    const qsizetype dot = imageName.lastIndexOf(u'.');
    if (dot < 0) return false;
    return pictureExtensions().contains(imageName.mid(dot + 1).toLower());
}

std::shared_ptr<KImageView> KImageView::decode(JsonReader& r)
{
    auto view = std::make_shared<KImageView>(QString());
    view->imageName = r.string(u"imageName", u"photo"_qs);
    view->height = r.number(u"height", 120);
    view->symbolColor = r.string(u"symbolColor", u"8A8A8E"_qs);
    view->backgroundColor = r.string(u"backgroundColor", u"E9E9EB"_qs);
    view->shape = r.enumeration(u"shape", ImageShape::rounded);
    view->decodeBase(r);
    return view;
}

void KImageView::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"imageName", imageName);
    w.set(u"height", height);
    w.set(u"symbolColor", symbolColor);
    w.set(u"backgroundColor", backgroundColor);
    w.set(u"shape", shape);
}

} // namespace kv
