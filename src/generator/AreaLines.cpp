/*
 * Writes the Swift for a project's areas: the AppArea enum, the views that show each area's tabs,
 * and the hub whose tiles open them. routesFile takes the enum, while appFile takes the switch
 * cases and the functions they call. These pieces are built apart and meet by the names the
 * analysis gives, so they must also leave out the same tabs and cut the areas into the same
 * groups.
 */
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/values/TextRules.h"

#include <charconv>

namespace kv::swiftgen {

namespace {

struct ShownTab
{
    // Points into the area's own tab list, so it is valid only while that list stands unchanged.
    const AreaTab* tab;
    KScreenPtr screen;
};

// The area's tabs that lead to a screen of the project, in tab order.
QList<ShownTab> shownTabs(const KelvasterProject& project, const AppArea& area)
{
    QList<ShownTab> result;
    // A tab whose screen is not found is dropped, so three tabs with one lost screen give two;
    // callers test this list, not area.tabs, for emptiness.
    for (const auto& tab : area.tabs)
        if (auto screen = project.screen(tab.screenID)) result.append({&tab, screen});
    return result;
}

// to_chars ignores the locale, so the decimal separator is a point, as Swift needs. The value must
// fit the buffer; a channel from 0 to 1 takes five characters, such as 0.502.
QString threePlaces(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// The written switch has no default: it is complete because the enum's cases come from the same
// list of areas. What value returns is placed as Swift code, so plain text must come through
// literal().
void switchProperty(Code& code, const SwiftGenerator& analysis, const QString& head,
                    const std::function<QString(const AppArea&)>& value)
{
    code.open(head);
    code.open(u"switch self {"_qs);
    for (const auto& area : analysis.project.areas)
        code.line(u"case ."_qs + analysis.areaCase(*area) + u": return "_qs + value(*area));
    code.close(u"}"_qs);
    code.close(u"}"_qs);
}

} // namespace

// For #FF8000 the channels are 255, 128 and 0, written as 1.000, 0.502 and 0.000. Reading stops at
// the first character that is no hex digit, and an empty text gives black.
QString colourLiteral(const QString& colour)
{
    QStringView digits = colour;
    if (digits.startsWith(u'#')) digits = digits.mid(1);
    // Only the last six digits reach the three channels.
    quint32 value = 0;
    for (const QChar c : digits) {
        if (!isHexDigit(c)) break;
        // Each digit shifts the earlier ones up four bits and the mask drops what leaves the low
        // 24, so #80FF8000 ends as FF8000.
        value = ((value << 4) | quint32(QString(c).toUInt(nullptr, 16))) & 0xFFFFFFu;
    }
    const auto channel = [value](int shift) { return threePlaces(double((value >> shift) & 0xFFu) / 255.0); };
    return u"Color(red: "_qs + channel(16) + u", green: "_qs + channel(8) + u", blue: "_qs + channel(0) +
           u')';
}

QStringList areaEnumLines(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"/// The parts of the app big enough to have their own tab bar."_qs);
    code.open(u"enum AppArea: String, CaseIterable, Identifiable, Hashable {"_qs);
    // No raw value is written, so Swift uses the case name as rawValue, and id follows that name.
    for (const auto& area : project.areas)
        code.line(u"case "_qs + analysis.areaCase(*area));
    code.line({});
    code.line(u"var id: String { rawValue }"_qs);
    code.line({});
    switchProperty(code, analysis, u"var title: String {"_qs,
                   [](const AppArea& area) { return SwiftGenerator::literal(area.name); });
    switchProperty(code, analysis, u"var subtitle: String {"_qs,
                   [](const AppArea& area) { return SwiftGenerator::literal(area.subtitle); });
    switchProperty(code, analysis, u"var symbol: String {"_qs,
                   [](const AppArea& area) { return SwiftGenerator::literal(area.symbol); });
    switchProperty(code, analysis, u"var tint: Color {"_qs,
                   [](const AppArea& area) { return colourLiteral(area.tint); });
    code.line(u"/// The table whose row count shows on the tile, if any."_qs);
    switchProperty(code, analysis, u"var badgeTable: String? {"_qs, [](const AppArea& area) {
        return area.badgeTable.isEmpty() ? u"nil"_qs : SwiftGenerator::literal(area.badgeTable);
    });
    code.line(u"/// The route each of its tabs shows."_qs);
    switchProperty(code, analysis, u"var tabs: [(caption: String, symbol: String, route: Route)] {"_qs,
                   [&project, &analysis](const AppArea& area) {
                       QStringList elements;
                       for (const auto& [tab, screen] : shownTabs(project, area))
                           elements.append(u'(' + SwiftGenerator::literal(tab->caption) + u", "_qs +
                                           SwiftGenerator::literal(tab->icon) + u", ."_qs +
                                           analysis.route(*screen) + u')');
                       // An area without a shown tab gives [], which compiles because the property
                       // states its type.
                       return u'[' + elements.join(u", "_qs) + u']';
                   });
    code.close(u"}"_qs);
    return code.lines;
}

namespace {

// An area's case of a switch over the areas: its tabs, or nothing for an area without a tab.
void areaCase(const SwiftGenerator& analysis, const AppArea& area, Code& code)
{
    // areaViewFunctions writes no function for an area without shown tabs, so a call to one would
    // not compile; EmptyView takes its place.
    code.open(u"case ."_qs + analysis.areaCase(area) + u':');
    if (shownTabs(analysis.project, area).isEmpty())
        code.line(u"EmptyView()"_qs);
    else
        code.line(analysis.areaView(area) + u"(model: model)"_qs);
    code.outdent();
}

} // namespace

QStringList areaViewCases(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    const auto& groups = analysis.areaViewGroups;
    if (groups.isEmpty()) {
        for (const auto& area : project.areas) areaCase(analysis, *area, code);
        return code.lines;
    }
    // Many areas are drawn in groups, each a function of its own, as the routes are: a switch of
    // view builders costs the type checker more than its cases' sum.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // Must take the same slice as areaViewFunctions. If a group held 10 areas, the group at
        // index 1 would be areas 10 to 19 in both; with unlike slices an area would fall to the
        // function's default and draw nothing.
        QStringList cases;
        for (const auto& area : project.areas.mid(g * SwiftGenerator::routesPerGroup, SwiftGenerator::routesPerGroup))
            cases.append(u'.' + analysis.areaCase(*area));
        code.line(u"case "_qs + cases.join(u", "_qs) + u": "_qs + groups.at(g) + u"(area, model: model)"_qs);
    }
    return code.lines;
}

QStringList areaViewFunctions(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    const auto& groups = analysis.areaViewGroups;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        code.line({});
        code.line(u"@MainActor"_qs);
        code.line(u"@ViewBuilder"_qs);
        code.open(u"private func "_qs + groups.at(g) + u"(_ area: AppArea, model: AppModel) -> some View {"_qs);
        code.open(u"switch area {"_qs);
        for (const auto& area : project.areas.mid(g * SwiftGenerator::routesPerGroup, SwiftGenerator::routesPerGroup))
            areaCase(analysis, *area, code);
        // The function accepts any AppArea but lists only its group's, so Swift needs a default;
        // areaViewCases sends it only its own areas.
        code.line(u"default: EmptyView()"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    // Each area's tab bar is a function of its own: the type checker then works through a few small
    // bodies, not one that grows with every tab of every area.
    for (const auto& area : project.areas) {
        const QList<ShownTab> tabs = shownTabs(project, *area);
        if (tabs.isEmpty()) continue;
        // The list is known not to be empty here. Its first entry is the first tab with a screen,
        // which need not be the first of area.tabs.
        const QString first = analysis.route(*tabs.first().screen);
        code.line({});
        code.line(u"/// The tabs of "_qs + Code::commentText(area->name) + u'.');
        code.line(u"@MainActor"_qs);
        code.open(u"func "_qs + analysis.areaView(*area) + u"(model: AppModel) -> some View {"_qs);
        code.open(u"TabView(selection: areaTabSelection(model: model, first: Route."_qs + first + u")) {"_qs);
        for (const auto& [tab, screen] : tabs)
            code.line(u"areaTabStack(Route."_qs + analysis.route(*screen) + u", caption: "_qs +
                      SwiftGenerator::literal(tab->caption) + u", symbol: "_qs + SwiftGenerator::literal(tab->icon) +
                      u", model: model, screen: "_qs + analysis.screenBaseOf(*screen) + u"Screen())"_qs);
        code.close(u"}"_qs);
        // Reads the enum's tint, so the colour itself is written in one place, by areaEnumLines.
        code.line(u".tint(AppArea."_qs + analysis.areaCase(*area) + u".tint)"_qs);
        code.close(u"}"_qs);
    }
    return code.lines;
}

QStringList areaHubLines(const SwiftGenerator& analysis, const KAreaGrid& grid, const KScreen& screen)
{
    const KelvasterProject& project = analysis.project;
    const auto shown = grid.shownAreas(project.areas);
    Code code;
    if (shown.isEmpty()) {
        code.line(u"Text(\"No areas yet\").foregroundStyle(.secondary)"_qs);
        code.line(u"    .frame(maxWidth: .infinity, minHeight: 90)"_qs);
        return code.lines;
    }
    // The handler is looked up on the screen by the grid's id; if the screen has no such object, a
    // tile opens its area without running steps.
    EventHandlerPtr picked;
    if (const auto object = screen.object(grid.id)) picked = object->handler(ActionTrigger::rowSelected);

    QStringList cases;
    for (const auto& area : shown)
        cases.append(u"AppArea."_qs + analysis.areaCase(*area));
    code.line(u"AreaHub(areas: ["_qs + cases.join(u", "_qs) + u"],"_qs);
    code.indent();
    code.line(u"        style: ."_qs + (grid.style == KAreaGrid::Style::rows ? u"rows"_qs : u"cards"_qs) +
              u',');
    // Zero or a negative count becomes 1.
    code.line(u"        columns: "_qs + QString::number(std::max<qint64>(grid.columns, 1)) + u',');
    code.line(u"        showsSubtitle: "_qs + (grid.showsSubtitle ? u"true"_qs : u"false"_qs) + u',');
    code.line(u"        counts: model.database.areaCounts,"_qs);
    code.line(u"        opened: model.currentArea) { index, area in"_qs);
    code.indent();
    // The tile's own steps run on the hub, and the area opens once they are done.
    if (picked && !picked->steps.isEmpty())
        code.line(u"Task { @MainActor in await model."_qs + analysis.handlerMethod(grid, ActionTrigger::rowSelected) +
                  u"(index); model.enter(area) }"_qs);
    else
        code.line(u"model.enter(area)"_qs);
    // Both indents above are undone at once, so the closing brace of the trailing closure stands
    // at the margin.
    code.depth = 0;
    code.line(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
