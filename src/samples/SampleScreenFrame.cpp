/*
 * Wraps a list of fields in the frame the demo's screens share: a navigation bar with optional
 * buttons, and a scrolling form.
 */
#include "samples/SampleScreenFrame.h"

#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"

namespace kv::SampleScreenFrame {

KScreenPtr screen(const QString& suffix, const QString& title, bool showTabBar,
                  QList<KelvasterObjectPtr> fields, BarButtons left, BarButtons right,
                  const QString& navigationSuffix)
{
    // Bar and form normally share the screen's suffix; a separate one renames just those two, and
    // the screen keeps its own.
    const QString navSuffix = navigationSuffix.isEmpty() ? suffix : navigationSuffix;
    auto bar = std::make_shared<KNavigationBar>(u"NavigationBar"_qs + navSuffix, title);
    bar->tintColor = u"007AFF"_qs;
    bar->showsBackButton = true;
    bar->leftButtons = std::move(left);
    bar->rightButtons = std::move(right);
    auto form = std::make_shared<KScrollForm>(u"ScrollForm"_qs + navSuffix);
    form->spacing = 14;
    form->fields = std::move(fields);
    auto s = std::make_shared<KScreen>(u"Screen"_qs + suffix, title, bar, form);
    s->showNavigationBar = true;
    s->showTabBar = showTabBar;
    s->folder.clear();
    return s;
}

} // namespace kv::SampleScreenFrame
