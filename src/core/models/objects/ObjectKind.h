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
// A control a screen's form holds, from a label to an area grid; the bars, their buttons and items,
// the screen, its form and the app are not.
inline constexpr unsigned formControl = 1u << 3;
// The screen or a part of the frame every screen has (its bars and its form): never a control a
// person names when they speak of the screen's controls.
inline constexpr unsigned screenFrame = 1u << 4;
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
        {ObjectKind::screen, u"Screen", u"iphone", KindTrait::screenFrame},
        {ObjectKind::navigationBar, u"NavigationBar", u"rectangle.topthird.inset.filled",
         KindTrait::screenFrame},
        {ObjectKind::barButton, u"BarButton", u"capsule"},
        {ObjectKind::tabBar, u"TabBar", u"rectangle.bottomthird.inset.filled", KindTrait::screenFrame},
        {ObjectKind::tabItem, u"TabItem", u"square.grid.2x2"},
        {ObjectKind::scrollForm, u"ScrollForm", u"list.bullet.rectangle", KindTrait::screenFrame},
        {ObjectKind::label, u"Label", u"text.alignleft", KindTrait::formControl},
        {ObjectKind::textField, u"TextField", u"character.cursor.ibeam",
         KindTrait::textEntry | KindTrait::formControl},
        {ObjectKind::textArea, u"TextArea", u"text.justify.left",
         KindTrait::textEntry | KindTrait::formControl},
        {ObjectKind::button, u"Button", u"rectangle.and.hand.point.up.left", KindTrait::formControl},
        {ObjectKind::switchControl, u"Switch", u"switch.2", KindTrait::formControl},
        {ObjectKind::slider, u"Slider", u"slider.horizontal.3", KindTrait::formControl},
        {ObjectKind::datePicker, u"DatePicker", u"calendar", KindTrait::formControl},
        {ObjectKind::picker, u"Picker", u"chevron.up.chevron.down", KindTrait::formControl},
        {ObjectKind::imageView, u"ImageView", u"photo", KindTrait::formControl},
        {ObjectKind::divider, u"Divider", u"minus", KindTrait::formControl},
        {ObjectKind::spacer, u"Spacer", u"arrow.up.and.down", KindTrait::formControl},
        {ObjectKind::listBox, u"ListBox", u"tablecells",
         KindTrait::rowList | KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::calendar, u"Calendar", u"calendar",
         KindTrait::rowList | KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::chart, u"Chart", u"chart.bar",
         KindTrait::rowList | KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::photoGrid, u"PhotoGrid", u"square.grid.3x3.fill",
         KindTrait::rowList | KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::canvas, u"Canvas", u"pencil.and.outline",
         KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::gantt, u"Gantt", u"chart.bar.xaxis", KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::camera, u"Camera", u"camera.viewfinder", KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::document, u"Document", u"doc.richtext", KindTrait::formControl},
        {ObjectKind::map, u"Map", u"map", KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::model, u"Model", u"cube.transparent",
         KindTrait::rowList | KindTrait::tableBound | KindTrait::formControl},
        {ObjectKind::timer, u"Timer", u"timer", KindTrait::formControl},
        {ObjectKind::settingsList, u"Settings", u"slider.horizontal.3", KindTrait::formControl},
        {ObjectKind::areaGrid, u"Areas", u"square.grid.2x2.fill", KindTrait::formControl},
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

constexpr bool isFormControl(ObjectKind kind)
{
    return (enumRow(kind).traits & KindTrait::formControl) != 0;
}

constexpr bool isScreenFrame(ObjectKind kind)
{
    return (enumRow(kind).traits & KindTrait::screenFrame) != 0;
}

} // namespace kv
