/*
 * Builds the shop that the narration tests read from: two screens, a module with parameters and an
 * area, wired into one project. The constructor makes the parts first, indexes the objects by name
 * and then hands the parts to the project, so the pointers kept in Shop reach the same screens the
 * project holds. The two functions at the end make steps for the tests.
 */
#include "NarrationSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"

namespace kv::narrationtest {

Shop::Shop()
{
    orders = KScreen::make(u"Orders"_qs, u"All orders"_qs);
    details = KScreen::make(u"Details"_qs, u"Order details"_qs);
    // The order matters: the narrations of a screen are expected in form order, with OrderList
    // before Save.
    const QList<KelvasterObjectPtr> fields{
        std::make_shared<KLabel>(u"Sum"_qs, QString()),
        std::make_shared<KTextField>(u"Amount"_qs, QString(), u"Amount"_qs),
        std::make_shared<KSwitch>(u"Sound"_qs, u"Sound"_qs),
        std::make_shared<KSlider>(u"Volume"_qs),
        std::make_shared<KListBox>(u"OrderList"_qs, u"Orders"_qs),
        std::make_shared<KButton>(u"Save"_qs, u"Save"_qs),
        std::make_shared<KMap>(u"Map"_qs),
        std::make_shared<KModel>(u"Engine"_qs),
        std::make_shared<KCamera>(u"Scanner"_qs),
        std::make_shared<KTimer>(u"Clock"_qs),
        std::make_shared<KDocument>(u"Viewer"_qs),
        std::make_shared<KPicker>(u"Status"_qs),
        std::make_shared<KCalendar>(u"Agenda"_qs),
        std::make_shared<KImageView>(u"Photo"_qs),
        std::make_shared<KDatePicker>(u"Due"_qs, u"Due"_qs),
    };
    for (const auto& field : fields)
        orders->scrollForm->append(field);
    details->scrollForm->append(std::make_shared<KLabel>(u"Headline"_qs, QString()));
    // A name keeps its first object, Orders being walked before Details; insert alone would
    // replace it. The tests also look up Orders and Details here, so allObjects has to include the
    // screen itself.
    for (const auto& screen : {orders, details})
        for (const auto& object : screen->allObjects())
            if (!objects.contains(object->name)) objects.insert(object->name, object);

    greet = KelvaModule::make(u"Greet"_qs);
    // The order of the parameters is the order in the headline, Greet(name, count).
    greet->parameters = {std::make_shared<ModuleParameter>(u"name"_qs),
                         std::make_shared<ModuleParameter>(u"count"_qs, ModuleParameter::Kind::number)};
    stores = AppArea::fresh(u"Stores"_qs, {});

    KelvasterProject::Parts parts;
    parts.screens = {orders, details};
    parts.modules = {greet};
    parts.areas = {stores};
    project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
}

ActionRulePtr step(ActionVerb verb)
{
    return ActionRule::make(verb);
}

ActionRulePtr made(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto rule = step(verb);
    // setup may be left out, and calling an empty std::function would throw.
    if (setup) setup(*rule);
    return rule;
}

} // namespace kv::narrationtest
