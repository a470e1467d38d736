#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QSet>

namespace kv {

enum class ImageShape { none, rounded, circle };

template <> struct EnumTable<ImageShape>
{
    static constexpr auto rows = std::to_array<EnumRow<ImageShape>>({
        {ImageShape::none, u"None"},
        {ImageShape::rounded, u"Rounded"},
        {ImageShape::circle, u"Circle"},
    });
};
static_assert(tableIsInDeclarationOrder<ImageShape>());

// A picture from the project's files or an SF Symbol. The image name is only a name: whoever
// opens the picture resolves it inside the project's assets folder.
class KImageView : public KelvasterObject
{
public:
    KV_OBJECT_KIND(imageView)

    QString imageName = u"photo"_qs;
    double height = 120;
    QString symbolColor = u"8A8A8E"_qs;
    QString backgroundColor = u"E9E9EB"_qs;
    ImageShape shape = ImageShape::rounded;

    explicit KImageView(QString name);
    KImageView(QString name, QString imageName);
    KImageView(QString name, QString imageName, double height, ImageShape shape);

    // The lower-case extensions that make an image name a picture file rather than a symbol name.
    static const QSet<QString>& pictureExtensions();
    static bool namesPictureFile(const QString& imageName);
    bool showsPictureFile() const { return namesPictureFile(imageName); }

    static std::shared_ptr<KImageView> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
