/*
 * Keeps what a picture on the form needs, and reads and writes it as JSON. Whether the image name
 * means a file or a symbol is not stored: it is worked out from the extension each time it is
 * asked for. Decoding starts from a default object and hands its values to the reader as
 * fallbacks, so the member defaults also belong to the file format.
 */
#include "core/models/objects/KImageView.h"

namespace kv {

KImageView::KImageView(QString name) : KelvasterObject(std::move(name)) {}

KImageView::KImageView(QString name, QString imageName)
    : KelvasterObject(std::move(name)), imageName(std::move(imageName))
{
}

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
    // Only the text after the last dot counts: "beach.JPG" gives "jpg" and is a file, while
    // "star.fill" gives "fill" and is not.
    const qsizetype dot = imageName.lastIndexOf(u'.');
    if (dot < 0) return false;
    return pictureExtensions().contains(imageName.mid(dot + 1).toLower());
}

std::shared_ptr<KImageView> KImageView::decode(JsonReader& r)
{
    auto view = std::make_shared<KImageView>(QString());
    view->imageName = r.string(u"imageName", view->imageName);
    view->height = r.number(u"height", view->height);
    view->symbolColor = r.string(u"symbolColor", view->symbolColor);
    view->backgroundColor = r.string(u"backgroundColor", view->backgroundColor);
    view->shape = r.enumeration(u"shape", view->shape);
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
