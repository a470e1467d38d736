#pragma once

#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"

namespace kv {

// A screen of the designed app: always a navigation bar and a form, sometimes a tab bar.
// Whether the tab bar is shown and whether there is one are independent.
class KScreen : public KelvasterObject
{
public:
    KV_OBJECT_KIND(screen)

    QString title;
    bool showNavigationBar = true;
    bool showTabBar = false;
    std::shared_ptr<KNavigationBar> navigationBar;
    std::shared_ptr<KTabBar> tabBar;
    std::shared_ptr<KScrollForm> scrollForm;
    QString folder;

    KScreen(QString name, QString title, std::shared_ptr<KNavigationBar> navigationBar,
            std::shared_ptr<KScrollForm> scrollForm);

    // A new screen with a navigation bar titled like the screen and an empty form.
    static std::shared_ptr<KScreen> make(const QString& name, const QString& title);

    // The one walk over the screen's objects: the screen, its navigation bar, the bar's left then
    // right buttons, the form, its fields, then the tab bar and its items when there is one.
    QList<KelvasterObjectPtr> allObjects() const;
    KelvasterObjectPtr object(const QUuid& id) const;
    KelvasterObjectPtr object(const QString& name) const;

    // Gives every object of the screen a fresh id and points the screen's own steps (nested ones
    // included) at the renewed objects; references to other screens' objects stay as they are.
    void renewObjectIDs();

    static std::shared_ptr<KScreen> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

using KScreenPtr = std::shared_ptr<KScreen>;

} // namespace kv
