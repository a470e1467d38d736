#pragma once

// The settings that belong to the designed app as a whole rather than to one screen. The
// exporter, the preview and the player read them; a new project starts with the defaults below,
// which are also what an absent key gives when a project is read.

#include "core/values/CloudSettings.h"
#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <array>

namespace kv {

// How controls that appear and the change of screen are animated. Pushing a screen and opening a
// sheet keep the system's own animation.
enum class ScreenAnimation { none, fade, slide };

template <> struct EnumTable<ScreenAnimation>
{
    static constexpr auto rows = std::to_array<EnumRow<ScreenAnimation>>({
        {ScreenAnimation::none, u"None"},
        {ScreenAnimation::fade, u"Fade"},
        {ScreenAnimation::slide, u"Slide"},
    });
};
static_assert(tableIsInDeclarationOrder<ScreenAnimation>());

// What a step that needs the phone's own language model does where there is none. The raw text
// is also the sentence the settings offer.
enum class IntelligenceFallback { skip, stop, simple };

template <> struct EnumTable<IntelligenceFallback>
{
    static constexpr auto rows = std::to_array<EnumRow<IntelligenceFallback>>({
        {IntelligenceFallback::skip, u"Skip the step"},
        {IntelligenceFallback::stop, u"Stop and say so"},
        {IntelligenceFallback::simple, u"Use the simple way"},
    });
};
static_assert(tableIsInDeclarationOrder<IntelligenceFallback>());

struct AppSettings
{
    // Empty means the project's name (see shownName).
    QString displayName;
    QString version = u"1.0"_qs;
    QString build = u"1"_qs;
    QString deploymentTarget = u"26.0"_qs;
    // Empty means the currency of the phone's region.
    QString currency;
    QString iconSymbol = u"app.dashed"_qs;
    // The picture chosen as the app icon; empty for none.
    QString iconAsset;
    ScreenAnimation animation = ScreenAnimation::none;
    bool supportsPortrait = true;
    bool supportsLandscape = false;
    IntelligenceFallback intelligenceFallback = IntelligenceFallback::simple;
    // Face ID, Touch ID or the passcode before anything is shown, at opening and after the background.
    bool requiresUnlock = false;
    CloudSettings cloud;

    // The name under the app's icon; callers pass the project's name as the fallback.
    QString shownName(const QString& fallback) const;

    static AppSettings decode(JsonReader& reader);
    // Every key, always.
    QJsonObject encode() const;

    bool operator==(const AppSettings&) const = default;
};

size_t qHash(const AppSettings& settings, size_t seed = 0);

} // namespace kv
