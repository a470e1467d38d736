#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

#include <utility>

namespace kv {

struct AppPreference;

// The app's own preferences in their groups.
class KSettingsList : public KelvasterObject
{
public:
    KV_OBJECT_KIND(settingsList)

    QStringList groups; // group names, compared exactly; empty: every preference

    explicit KSettingsList(QString name, QStringList groups = {});

    // The shown preferences grouped as a settings page groups them.
    QList<std::pair<QString, QList<AppPreference>>> sections(const QList<AppPreference>& preferences) const;

    static std::shared_ptr<KSettingsList> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
