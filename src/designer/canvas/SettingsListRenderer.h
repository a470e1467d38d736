#pragma once

// The designed app's own settings page on the canvas: grouped white boxes of rows, one per app
// preference, with its start value in design and the played value in preview, where a tap on a
// switch flips the preference.

#include "designer/canvas/PhonePainter.h"

namespace kv {

class KSettingsList;
struct AppPreference;

class SettingsListRenderer
{
public:
    // The value a preference shows: its start value in design, the played value in preview.
    static QString value(const AppPreference& preference, const CanvasContext& context);
    static bool isOn(const QString& value);
    static double height(const KSettingsList& list, double width, const CanvasContext& context);
    static void paint(PhonePainter& painter, const std::shared_ptr<KSettingsList>& list, const QRectF& rect);
};

} // namespace kv
