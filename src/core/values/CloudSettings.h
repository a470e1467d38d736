#pragma once

#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kv {

// Whether the designed app's tables may keep their rows in the person's own iCloud, and in which
// CloudKit container. Only rows go up; the design stays in the project folder.
struct CloudSettings
{
    bool isOn = false;
    // Empty means "iCloud." followed by the app's bundle identifier.
    QString container;

    // The container identifier for the exported app's entitlements; callers pass the project's
    // bundle identifier as the fallback.
    QString containerIdentifier(const QString& fallback) const;

    // What is wrong with the container's identifier, as a sentence; none when nothing is or the
    // cloud is off.
    std::optional<QString> containerProblem(const QString& fallback) const;

    // Both keys are required.
    static CloudSettings decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const CloudSettings&) const = default;
};

size_t qHash(const CloudSettings& cloud, size_t seed = 0);

} // namespace kv
