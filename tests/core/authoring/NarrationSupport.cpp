#include "NarrationSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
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
    orders = KScreen::make(QStringLiteral("Orders"), QStringLiteral("All orders"));
    details = KScreen::make(QStringLiteral("Details"), QStringLiteral("Order details"));
    const QList<KelvasterObjectPtr> fields{
        std::make_shared<KLabel>(QStringLiteral("Sum"), QString()),
        std::make_shared<KTextField>(QStringLiteral("Amount"), QString(), QStringLiteral("Amount")),
        std::make_shared<KSwitch>(QStringLiteral("Sound"), QStringLiteral("Sound")),
        std::make_shared<KSlider>(QStringLiteral("Volume")),
        std::make_shared<KListBox>(QStringLiteral("OrderList"), QStringLiteral("Orders")),
        std::make_shared<KButton>(QStringLiteral("Save"), QStringLiteral("Save")),
        std::make_shared<KMap>(QStringLiteral("Map")),
        std::make_shared<KModel>(QStringLiteral("Engine")),
        std::make_shared<KCamera>(QStringLiteral("Scanner")),
        std::make_shared<KTimer>(QStringLiteral("Clock")),
        std::make_shared<KDocument>(QStringLiteral("Viewer")),
        std::make_shared<KPicker>(QStringLiteral("Status")),
        std::make_shared<KCalendar>(QStringLiteral("Agenda")),
        std::make_shared<KImageView>(QStringLiteral("Photo")),
    };
    for (const auto& field : fields)
        orders->scrollForm->append(field);
    details->scrollForm->append(std::make_shared<KLabel>(QStringLiteral("Headline"), QString()));
    for (const auto& screen : {orders, details})
        for (const auto& object : screen->allObjects())
            if (!objects.contains(object->name)) objects.insert(object->name, object);

    greet = KelvaModule::make(QStringLiteral("Greet"));
    greet->parameters = {
        std::make_shared<ModuleParameter>(QStringLiteral("name")),
        std::make_shared<ModuleParameter>(QStringLiteral("count"), ModuleParameter::Kind::number)};
    stores = AppArea::fresh(QStringLiteral("Stores"), {});

    KelvasterProject::Parts parts;
    parts.screens = {orders, details};
    parts.modules = {greet};
    parts.areas = {stores};
    project =
        KelvasterProject::make(QStringLiteral("Shop"), QStringLiteral("com.example.shop"), std::move(parts));
}

ActionRulePtr step(ActionVerb verb)
{
    return ActionRule::make(verb);
}

ActionRulePtr made(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto rule = step(verb);
    if (setup) setup(*rule);
    return rule;
}

} // namespace kv::narrationtest
