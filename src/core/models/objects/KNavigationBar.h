#pragma once

#include "core/models/objects/KBarButton.h"

namespace kv {

// The bar at the top of every screen: title, tint, buttons on either side and the back button.
class KNavigationBar : public KelvasterObject
{
public:
    KV_OBJECT_KIND(navigationBar)

    QString title;
    QString tintColor = u"007AFF"_qs;
    QList<std::shared_ptr<KBarButton>> leftButtons;
    QList<std::shared_ptr<KBarButton>> rightButtons;
    bool showsBackButton = true;

    KNavigationBar(QString name, QString title);

    static std::shared_ptr<KNavigationBar> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
