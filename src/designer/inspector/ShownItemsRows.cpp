/*
 * Builds the row of toggles that choose what an object shows, and the row that counts the
 * project's areas or preferences and opens their editing sheet. Both are filled once from the
 * project, while toggles and button write to the store. signature() gathers what the rows display
 * into one string, so two unequal signatures mean that rows built earlier are out of date.
 */
#include "designer/inspector/ShownItemsRows.h"

#include "core/authoring/MembershipChoices.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::ShownItemsRows {

QWidget* showsRow(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
{
    auto* box = new QWidget;
    box->setObjectName(u"shownItems"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = Theme::label(MembershipChoices::header(*object), Theme::font(Theme::Font::body),
                                Theme::colour(Theme::Colour::ink, parent), box);
    header->setObjectName(u"shownHeader"_qs);
    column->addWidget(header);
    const std::weak_ptr<KelvasterObject> held = object;
    for (const auto& choice : MembershipChoices::choices(*store.project(), *object)) {
        // The callback needs a copy of its own, since choice ends with its turn of the loop.
        const QString key = choice.key;
        auto* toggle = new InspectorToggle(choice.caption, [&store, held, key](bool on) {
            store.setShownItem(held.lock(), key, on);
        }, box);
        toggle->setOn(choice.on);
        column->addWidget(toggle);
    }
    return new InspectorRow(u"Shows"_qs, box, parent);
}

QWidget* countRow(ProjectStore& store, const KelvasterObject& object, QWidget* parent)
{
    // Just two cases: an areaGrid counts areas, and every other kind is treated as showing the
    // preferences.
    const bool areas = object.kind() == ObjectKind::areaGrid;
    const auto& project = *store.project();
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    auto* count = Theme::label(QString::number(areas ? project.areas.size() : project.preferences.size()),
                               Theme::Font::body, Theme::Colour::inkSecondary, holder);
    count->setObjectName(u"itemCount"_qs);
    line->addWidget(count);
    auto* edit = new ChromeButton(u"Edit…"_qs, areas ? u"square.grid.2x2"_qs : u"slider.horizontal.3"_qs, false,
                                  [&store] { store.setShowsAppSheet(true); }, holder);
    edit->setObjectName(u"editItems"_qs);
    line->addWidget(edit);
    line->addStretch(1);
    return new InspectorRow(areas ? u"Areas"_qs : u"Settings"_qs, holder, parent);
}

// With the header "Shows", 2 areas, 5 preferences and one choice "a" captioned "Home" and switched
// on, the result is "Shows|2|5|a=Home1". Captions are included, so a renamed item changes it as
// well, and so does a new order of the choices.
QString signature(const KelvasterProject& project, const KelvasterObject& object)
{
    QString text = MembershipChoices::header(object) + u'|' + QString::number(project.areas.size()) + u'|' +
                   QString::number(project.preferences.size());
    for (const auto& choice : MembershipChoices::choices(project, object))
        text += u'|' + choice.key + u'=' + choice.caption + QString::number(choice.on);
    return text;
}

} // namespace kv::ShownItemsRows
