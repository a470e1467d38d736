#pragma once

// What a new project starts out as. The raw value is also the starter's title.

#include "core/values/EnumTable.h"
#include "store/ProjectStore.h"

namespace kv {

enum class ProjectStarter { empty, form, listAndDetail, tabApp };

struct ProjectStarterRow
{
    ProjectStarter value;
    std::u16string_view raw;
    std::u16string_view symbol;
    std::u16string_view detail;
};

template <> struct EnumTable<ProjectStarter>
{
    static constexpr auto rows = std::to_array<ProjectStarterRow>({
        {ProjectStarter::empty, u"Empty", u"square.dashed", u"One screen and nothing else."},
        {ProjectStarter::form, u"Form", u"list.bullet.rectangle.portrait",
         u"One screen that captures a record and saves it."},
        {ProjectStarter::listAndDetail, u"List and Detail", u"sidebar.right",
         u"A table, a list, a detail screen and a form — wired up."},
        {ProjectStarter::tabApp, u"Tab App", u"square.grid.2x2",
         u"Two tables, each with its screens, under a tab bar."},
    });
};
static_assert(tableIsInDeclarationOrder<ProjectStarter>());

// The store's starter of the same title, which builds the project.
inline ProjectStore::Starter storeStarter(ProjectStarter starter)
{
    return *enumFromRaw<ProjectStore::Starter>(toView(enumRow(starter).raw));
}

} // namespace kv
