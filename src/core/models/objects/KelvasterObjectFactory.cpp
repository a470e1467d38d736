/*
 * Turns an ObjectKind into a concrete design object and answers questions about table binding that
 * depend on the concrete class. There are two ways to an object: decode reads the kind from JSON
 * and passes the same reader on to that class's own decode, while makeNew builds a control
 * directly with starter content. boundTable goes the other way, from a base reference back to the
 * concrete class, and listsRows combines its answer with the kind's traits. The functions keep no
 * state between calls; a decoding error lives in the reader passed in.
 */
#include "core/models/objects/KelvasterObjectFactory.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"

namespace kv {

namespace KelvasterObjectFactory {

// Reads only "kind" itself and leaves every other key to the chosen class, which continues on the
// same reader. A null result with a failed reader means the kind could not be read; errors met
// later, inside the class's decode, are also found on the reader, so check it before using the
// object.
KelvasterObjectPtr decode(JsonReader& r)
{
    // The text is matched against the raw column of the ObjectKind table, not the enumerator
    // names: "Switch" selects switchControl and "Settings" selects settingsList, while
    // "switchControl" matches nothing.
    const auto kind = r.requiredEnum(u"kind", ObjectKind::label);
    // This has to come before the switch. The variable holds some kind even after a failed read,
    // so without the check bad input could be decoded as an ordinary object.
    if (!r.ok()) return nullptr;
    // Each enumerator has its own case and there is no default, so compilers that check enum
    // switches can point out a newly added kind that is not handled here.
    switch (kind) {
    case ObjectKind::screen:
        return KScreen::decode(r);
    case ObjectKind::navigationBar:
        return KNavigationBar::decode(r);
    case ObjectKind::barButton:
        return KBarButton::decode(r);
    case ObjectKind::tabBar:
        return KTabBar::decode(r);
    case ObjectKind::tabItem:
        return KTabItem::decode(r);
    case ObjectKind::scrollForm:
        return KScrollForm::decode(r);
    case ObjectKind::label:
        return KLabel::decode(r);
    case ObjectKind::textField:
        return KTextField::decode(r);
    case ObjectKind::textArea:
        return KTextArea::decode(r);
    case ObjectKind::button:
        return KButton::decode(r);
    case ObjectKind::switchControl:
        return KSwitch::decode(r);
    case ObjectKind::slider:
        return KSlider::decode(r);
    case ObjectKind::datePicker:
        return KDatePicker::decode(r);
    case ObjectKind::picker:
        return KPicker::decode(r);
    case ObjectKind::imageView:
        return KImageView::decode(r);
    case ObjectKind::divider:
        return KDivider::decode(r);
    case ObjectKind::spacer:
        return KSpacer::decode(r);
    case ObjectKind::listBox:
        return KListBox::decode(r);
    case ObjectKind::calendar:
        return KCalendar::decode(r);
    case ObjectKind::chart:
        return KChart::decode(r);
    case ObjectKind::photoGrid:
        return KPhotoGrid::decode(r);
    case ObjectKind::canvas:
        return KCanvas::decode(r);
    case ObjectKind::gantt:
        return KGantt::decode(r);
    case ObjectKind::camera:
        return KCamera::decode(r);
    case ObjectKind::document:
        return KDocument::decode(r);
    case ObjectKind::map:
        return KMap::decode(r);
    case ObjectKind::model:
        return KModel::decode(r);
    case ObjectKind::timer:
        return KTimer::decode(r);
    case ObjectKind::settingsList:
        return KSettingsList::decode(r);
    case ObjectKind::areaGrid:
        return KAreaGrid::decode(r);
    case ObjectKind::app:
        return KApp::decode(r);
    }
    // Reached only when the value is none of the declared enumerators, since every case above
    // returns.
    return nullptr;
}

// Gives a non-null object on every path. The name goes to the constructor as it is, with no check
// for empty or duplicate names, so a caller that needs unique names must settle that first. The
// texts given after it are starter content, separate from the object's name.
KelvasterObjectPtr makeNew(ObjectKind kind, const QString& name)
{
    switch (kind) {
    case ObjectKind::textField:
        return std::make_shared<KTextField>(name, u"Enter text"_qs);
    case ObjectKind::textArea:
        return std::make_shared<KTextArea>(name, u"Enter text"_qs);
    case ObjectKind::button:
        return std::make_shared<KButton>(name, u"Button"_qs);
    case ObjectKind::switchControl:
        return std::make_shared<KSwitch>(name, u"Switch"_qs);
    case ObjectKind::slider:
        return std::make_shared<KSlider>(name);
    case ObjectKind::datePicker:
        return std::make_shared<KDatePicker>(name, u"Date"_qs);
    case ObjectKind::picker:
        // The options come before the caption here, unlike the other controls, where the caption
        // directly follows the name.
        return std::make_shared<KPicker>(name, QStringList{u"Option 1"_qs, u"Option 2"_qs, u"Option 3"_qs},
                                         u"Picker"_qs);
    case ObjectKind::imageView:
        return std::make_shared<KImageView>(name);
    case ObjectKind::divider:
        return std::make_shared<KDivider>(name);
    case ObjectKind::spacer:
        return std::make_shared<KSpacer>(name);
    case ObjectKind::listBox:
        return std::make_shared<KListBox>(name);
    case ObjectKind::calendar:
        return std::make_shared<KCalendar>(name);
    case ObjectKind::chart:
        return std::make_shared<KChart>(name);
    case ObjectKind::photoGrid:
        return std::make_shared<KPhotoGrid>(name);
    case ObjectKind::canvas:
        return std::make_shared<KCanvas>(name);
    case ObjectKind::gantt:
        return std::make_shared<KGantt>(name);
    case ObjectKind::camera:
        return std::make_shared<KCamera>(name);
    case ObjectKind::document:
        return std::make_shared<KDocument>(name);
    case ObjectKind::map:
        return std::make_shared<KMap>(name);
    case ObjectKind::model:
        return std::make_shared<KModel>(name);
    case ObjectKind::timer:
        return std::make_shared<KTimer>(name);
    case ObjectKind::settingsList:
        return std::make_shared<KSettingsList>(name);
    case ObjectKind::areaGrid:
        return std::make_shared<KAreaGrid>(name);
    // These kinds are spelled out instead of using default, so that a new kind still draws a
    // compiler warning. They all leave the switch and end as a label: makeNew(ObjectKind::screen,
    // name) returns an object whose kind() is label. Callers should therefore go by the result's
    // kind(), not by the kind they asked for, before casting it.
    case ObjectKind::label:
    case ObjectKind::screen:
    case ObjectKind::navigationBar:
    case ObjectKind::barButton:
    case ObjectKind::tabBar:
    case ObjectKind::tabItem:
    case ObjectKind::scrollForm:
    case ObjectKind::app:
        break;
    }
    return std::make_shared<KLabel>(name, u"Label"_qs);
}

// Passes the decode function above as the callback, so a standalone object goes through the same
// dispatch on "kind". The result holds either a pointer or a JsonError, so test it before taking
// the value.
std::expected<KelvasterObjectPtr, JsonError> decodeObject(const QJsonObject& object)
{
    return JsonReader::decode(object, decode);
}

} // namespace KelvasterObjectFactory

// The downcasts are unchecked and rely on kind() naming the object's real class, which
// KV_OBJECT_KIND sets up for each class. A class that reported another class's kind would make
// these casts undefined behaviour. isBound only tests whether the optional has a value, so a name
// that is present but empty still counts as bound.
std::optional<QString> boundTable(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::listBox:
        return static_cast<const KListBox&>(object).boundTable;
    case ObjectKind::calendar:
        return static_cast<const KCalendar&>(object).boundTable;
    case ObjectKind::chart:
        return static_cast<const KChart&>(object).boundTable;
    case ObjectKind::photoGrid:
        return static_cast<const KPhotoGrid&>(object).boundTable;
    case ObjectKind::canvas:
        return static_cast<const KCanvas&>(object).boundTable;
    case ObjectKind::gantt:
        return static_cast<const KGantt&>(object).boundTable;
    case ObjectKind::camera:
        return static_cast<const KCamera&>(object).boundTable;
    case ObjectKind::map:
        return static_cast<const KMap&>(object).boundTable;
    case ObjectKind::model:
        return static_cast<const KModel&>(object).boundTable;
    // The cases above match the nine kinds flagged KindTrait::tableBound. A new table-bound kind
    // needs a case here as well as the flag; otherwise it ends up here and reads as unbound, and
    // the default keeps the compiler from mentioning it.
    default:
        return std::nullopt;
    }
}

// Both conditions are needed. A bound canvas gives false because its kind lacks the rowList flag,
// a chart without a table gives false because it is unbound, and a chart with a table gives true.
bool listsRows(const KelvasterObject& object)
{
    return listsTableRows(object.kind()) && isBound(object);
}

} // namespace kv
