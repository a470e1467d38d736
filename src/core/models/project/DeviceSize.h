#pragma once

// The iPhone screen sizes the canvas lays screens out in and the fit check measures. The raw
// text is what a project file stores in its list of supported sizes; everything else the
// designer knows about a size (points, scale, names, the models that share it) hangs from the
// same table.

#include "core/values/EnumTable.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kv {

enum class DeviceSize {
    iPhoneSE1,
    iPhoneSE,
    iPhone8Plus,
    iPhone13Mini,
    iPhoneX,
    iPhone13,
    iPhone16,
    iPhone16Pro,
    iPhone11,
    iPhoneAir,
    iPhone13ProMax,
    iPhone16Plus,
    iPhone16ProMax,
};

struct DeviceSizeRow
{
    DeviceSize value;
    std::u16string_view raw;
    std::u16string_view displayName;
    std::u16string_view shortName;
    int width;
    int height;
    int scale;
    bool hasHomeButton;
    std::span<const std::u16string_view> models;
};

namespace deviceModels {
inline constexpr std::array<std::u16string_view, 1> se1{u"iPhone SE (1st generation)"};
inline constexpr std::array<std::u16string_view, 5> se{
    u"iPhone 6s", u"iPhone 7", u"iPhone 8", u"iPhone SE (2nd generation)", u"iPhone SE (3rd generation)"};
inline constexpr std::array<std::u16string_view, 3> plus8{u"iPhone 6s Plus", u"iPhone 7 Plus",
                                                          u"iPhone 8 Plus"};
inline constexpr std::array<std::u16string_view, 2> mini13{u"iPhone 12 mini", u"iPhone 13 mini"};
inline constexpr std::array<std::u16string_view, 3> x{u"iPhone X", u"iPhone Xs", u"iPhone 11 Pro"};
inline constexpr std::array<std::u16string_view, 7> i13{u"iPhone 12",     u"iPhone 12 Pro", u"iPhone 13",
                                                        u"iPhone 13 Pro", u"iPhone 14",     u"iPhone 16e",
                                                        u"iPhone 17e"};
inline constexpr std::array<std::u16string_view, 4> i16{u"iPhone 14 Pro", u"iPhone 15", u"iPhone 15 Pro",
                                                        u"iPhone 16"};
inline constexpr std::array<std::u16string_view, 3> pro16{u"iPhone 16 Pro", u"iPhone 17", u"iPhone 17 Pro"};
// The Xʀ is spelled with the small capital ʀ (U+0280), as Apple writes it.
inline constexpr std::array<std::u16string_view, 4> i11{u"iPhone X\u0280", u"iPhone Xs Max", u"iPhone 11",
                                                        u"iPhone 11 Pro Max"};
inline constexpr std::array<std::u16string_view, 1> air{u"iPhone Air"};
inline constexpr std::array<std::u16string_view, 3> max13{u"iPhone 12 Pro Max", u"iPhone 13 Pro Max",
                                                          u"iPhone 14 Plus"};
inline constexpr std::array<std::u16string_view, 4> plus16{u"iPhone 14 Pro Max", u"iPhone 15 Plus",
                                                           u"iPhone 15 Pro Max", u"iPhone 16 Plus"};
inline constexpr std::array<std::u16string_view, 2> max16{u"iPhone 16 Pro Max", u"iPhone 17 Pro Max"};
} // namespace deviceModels

template <> struct EnumTable<DeviceSize>
{
    static constexpr std::array rows = std::to_array<DeviceSizeRow>({
        {DeviceSize::iPhoneSE1, u"iPhoneSE1", u"iPhone SE (1st gen)", u"SE1", 320, 568, 2, true,
         deviceModels::se1},
        {DeviceSize::iPhoneSE, u"iPhoneSE", u"iPhone SE", u"SE", 375, 667, 2, true, deviceModels::se},
        {DeviceSize::iPhone8Plus, u"iPhone8Plus", u"iPhone 8 Plus", u"8 Plus", 414, 736, 3, true,
         deviceModels::plus8},
        {DeviceSize::iPhone13Mini, u"iPhone13Mini", u"iPhone 13 mini", u"mini", 360, 780, 3, false,
         deviceModels::mini13},
        {DeviceSize::iPhoneX, u"iPhoneX", u"iPhone X", u"X", 375, 812, 3, false, deviceModels::x},
        {DeviceSize::iPhone13, u"iPhone13", u"iPhone 16e", u"16e", 390, 844, 3, false, deviceModels::i13},
        {DeviceSize::iPhone16, u"iPhone16", u"iPhone 16", u"16", 393, 852, 3, false, deviceModels::i16},
        {DeviceSize::iPhone16Pro, u"iPhone16Pro", u"iPhone 16 Pro", u"16 Pro", 402, 874, 3, false,
         deviceModels::pro16},
        {DeviceSize::iPhone11, u"iPhone11", u"iPhone 11", u"11", 414, 896, 2, false, deviceModels::i11},
        {DeviceSize::iPhoneAir, u"iPhoneAir", u"iPhone Air", u"Air", 420, 912, 3, false, deviceModels::air},
        {DeviceSize::iPhone13ProMax, u"iPhone13ProMax", u"iPhone 13 Pro Max", u"13 Max", 428, 926, 3, false,
         deviceModels::max13},
        {DeviceSize::iPhone16Plus, u"iPhone16Plus", u"iPhone 16 Plus", u"16 Plus", 430, 932, 3, false,
         deviceModels::plus16},
        {DeviceSize::iPhone16ProMax, u"iPhone16ProMax", u"iPhone 16 Pro Max", u"16 Pro Max", 440, 956, 3,
         false, deviceModels::max16},
    });
};
static_assert(tableIsInDeclarationOrder<DeviceSize>());

// The name shown in the device picker ("iPhone 16e" for iPhone13).
inline QString displayName(DeviceSize size)
{
    return staticText(enumRow(size).displayName);
}

inline QString shortName(DeviceSize size)
{
    return staticText(enumRow(size).shortName);
}

// The size the canvas lays a screen out in, in points.
inline QSize pointSize(DeviceSize size)
{
    return QSize(enumRow(size).width, enumRow(size).height);
}

// Pixels per point: 2 or 3.
inline int scale(DeviceSize size)
{
    return enumRow(size).scale;
}

// The outer size of the drawn phone body around the screen, in points.
QSize frameSize(DeviceSize size);

// "320 × 568 pt".
QString pointsText(DeviceSize size);

// "828 × 1792 px @2x".
QString pixelsText(DeviceSize size);

// The real iPhone models that share the size, in the table's order.
QStringList models(DeviceSize size);

// A model name as the device picker labels it on a size: "iPhone 14 — 390 × 844 pt (same screen as
// iPhone 16e)", or the display name with the points when the name is not another model of the size.
QString modelLabel(QStringView modelName, DeviceSize size);

// A text for loose comparison of model names: lower case, letters and digits only.
QString deviceMatchKey(QStringView text);

// The size a typed name means, tried against each size's raw text, short name and models in turn.
std::optional<DeviceSize> deviceSizeNamed(QStringView text);

// The size with exactly these points.
std::optional<DeviceSize> deviceSizeWithPoints(double width, double height);

} // namespace kv
