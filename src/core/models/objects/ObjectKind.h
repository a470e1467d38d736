#pragma once

#include "core/values/EnumTable.h"

namespace kv {

// The 31 kinds of design object. The raw text is both what the JSON holds under "kind" and the
// kind's name as the person sees it.
enum class ObjectKind {
    screen,
    navigationBar,
    barButton,
    tabBar,
    tabItem,
    scrollForm,
    label,
    textField,
    textArea,
    button,
    switchControl,
    slider,
    datePicker,
    picker,
    imageView,
    divider,
    spacer,
    listBox,
    calendar,
    chart,
    photoGrid,
    canvas,
    gantt,
    camera,
    document,
    map,
    model,
    timer,
    settingsList,
    areaGrid,
    app
};

// What the system asks of a kind beyond its names, as flags of its row.
namespace KindTrait {
// A text field or a text area (which is a text field with more lines): a person types into it.
inline constexpr unsigned textEntry = 1u << 0;
// Once bound to a table it shows a list of the table's rows: list box, calendar, chart, photo grid
// and 3D model.
inline constexpr unsigned rowList = 1u << 1;
// It is bound to a table of the project by name and shows or keeps that table's rows: list box,
// calendar, chart, photo grid, canvas, Gantt, camera, map and 3D model.
inline constexpr unsigned tableBound = 1u << 2;
} // namespace KindTrait

struct ObjectKindRow
{
    ObjectKind value;
    std::u16string_view raw;
    std::u16string_view symbol; // SF Symbols name
    unsigned traits = 0;        // KindTrait flags
};

template <> struct EnumTable<ObjectKind>
{
    static constexpr auto rows = std::to_array<ObjectKindRow>({
        {ObjectKind::screen, u"Screen", u"iphone"},
        {ObjectKind::navigationBar, u"NavigationBar", u"rectangle.topthird.inset.filled"},
        {ObjectKind::barButton, u"BarButton", u"capsule"},
        {ObjectKind::tabBar, u"TabBar", u"rectangle.bottomthird.inset.filled"},
        {ObjectKind::tabItem, u"TabItem", u"square.grid.2x2"},
        {ObjectKind::scrollForm, u"ScrollForm", u"list.bullet.rectangle"},
        {ObjectKind::label, u"Label", u"text.alignleft"},
        {ObjectKind::textField, u"TextField", u"character.cursor.ibeam", KindTrait::textEntry},
        {ObjectKind::textArea, u"TextArea", u"text.justify.left", KindTrait::textEntry},
        {ObjectKind::button, u"Button", u"rectangle.and.hand.point.up.left"},
        {ObjectKind::switchControl, u"Switch", u"switch.2"},
        {ObjectKind::slider, u"Slider", u"slider.horizontal.3"},
        {ObjectKind::datePicker, u"DatePicker", u"calendar"},
        {ObjectKind::picker, u"Picker", u"chevron.up.chevron.down"},
        {ObjectKind::imageView, u"ImageView", u"photo"},
        {ObjectKind::divider, u"Divider", u"minus"},
        {ObjectKind::spacer, u"Spacer", u"arrow.up.and.down"},
        {ObjectKind::listBox, u"ListBox", u"tablecells", KindTrait::rowList | KindTrait::tableBound},
        {ObjectKind::calendar, u"Calendar", u"calendar", KindTrait::rowList | KindTrait::tableBound},
        {ObjectKind::chart, u"Chart", u"chart.bar", KindTrait::rowList | KindTrait::tableBound},
        {ObjectKind::photoGrid, u"PhotoGrid", u"square.grid.3x3.fill",
         KindTrait::rowList | KindTrait::tableBound},
        {ObjectKind::canvas, u"Canvas", u"pencil.and.outline", KindTrait::tableBound},
        {ObjectKind::gantt, u"Gantt", u"chart.bar.xaxis", KindTrait::tableBound},
        {ObjectKind::camera, u"Camera", u"camera.viewfinder", KindTrait::tableBound},
        {ObjectKind::document, u"Document", u"doc.richtext"},
        {ObjectKind::map, u"Map", u"map", KindTrait::tableBound},
        {ObjectKind::model, u"Model", u"cube.transparent", KindTrait::rowList | KindTrait::tableBound},
        {ObjectKind::timer, u"Timer", u"timer"},
        {ObjectKind::settingsList, u"Settings", u"slider.horizontal.3"},
        {ObjectKind::areaGrid, u"Areas", u"square.grid.2x2.fill"},
        {ObjectKind::app, u"App", u"app.badge"},
    });
};
static_assert(tableIsInDeclarationOrder<ObjectKind>());

inline QString symbolOf(ObjectKind kind)
{
    return staticText(enumRow(kind).symbol);
}

constexpr bool isTextEntry(ObjectKind kind)
{
    return (enumRow(kind).traits & KindTrait::textEntry) != 0;
}

constexpr bool bindsTable(ObjectKind kind)
{
    return (enumRow(kind).traits & KindTrait::tableBound) != 0;
}

constexpr bool listsTableRows(ObjectKind kind)
{
    return (enumRow(kind).traits & KindTrait::rowList) != 0;
}

} // namespace kv
