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

struct ObjectKindRow
{
    ObjectKind value;
    std::u16string_view raw;
    std::u16string_view symbol; // SF Symbols name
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
        {ObjectKind::textField, u"TextField", u"character.cursor.ibeam"},
        {ObjectKind::textArea, u"TextArea", u"text.justify.left"},
        {ObjectKind::button, u"Button", u"rectangle.and.hand.point.up.left"},
        {ObjectKind::switchControl, u"Switch", u"switch.2"},
        {ObjectKind::slider, u"Slider", u"slider.horizontal.3"},
        {ObjectKind::datePicker, u"DatePicker", u"calendar"},
        {ObjectKind::picker, u"Picker", u"chevron.up.chevron.down"},
        {ObjectKind::imageView, u"ImageView", u"photo"},
        {ObjectKind::divider, u"Divider", u"minus"},
        {ObjectKind::spacer, u"Spacer", u"arrow.up.and.down"},
        {ObjectKind::listBox, u"ListBox", u"tablecells"},
        {ObjectKind::calendar, u"Calendar", u"calendar"},
        {ObjectKind::chart, u"Chart", u"chart.bar"},
        {ObjectKind::photoGrid, u"PhotoGrid", u"square.grid.3x3.fill"},
        {ObjectKind::canvas, u"Canvas", u"pencil.and.outline"},
        {ObjectKind::gantt, u"Gantt", u"chart.bar.xaxis"},
        {ObjectKind::camera, u"Camera", u"camera.viewfinder"},
        {ObjectKind::document, u"Document", u"doc.richtext"},
        {ObjectKind::map, u"Map", u"map"},
        {ObjectKind::model, u"Model", u"cube.transparent"},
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

} // namespace kv
