// A property's starting value is declared once, on the model's field: a record that lacks the property
// reads back as a new object of its class has it, through every row the inspector and the remote use.

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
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
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// An object of the kind's class as its constructor leaves it: what a caller must give (a name, a
// label's text, a button's caption) is given empty. A kind added to the table without a case here does not
// compile (the switch has no default).
KelvasterObjectPtr newOfItsClass(ObjectKind kind)
{
    const QString name = u"Made"_qs;
    switch (kind) {
    case ObjectKind::screen: return KScreen::make(name, QString());
    case ObjectKind::navigationBar: return std::make_shared<KNavigationBar>(name, QString());
    case ObjectKind::barButton: return std::make_shared<KBarButton>(name, QString());
    case ObjectKind::tabBar: return std::make_shared<KTabBar>(name, QList<std::shared_ptr<KTabItem>>());
    case ObjectKind::tabItem: return std::make_shared<KTabItem>(name, QString());
    case ObjectKind::scrollForm: return std::make_shared<KScrollForm>(name);
    case ObjectKind::label: return std::make_shared<KLabel>(name, QString());
    case ObjectKind::textField: return std::make_shared<KTextField>(name);
    case ObjectKind::textArea: return std::make_shared<KTextArea>(name);
    case ObjectKind::button: return std::make_shared<KButton>(name, QString());
    case ObjectKind::switchControl: return std::make_shared<KSwitch>(name, QString());
    case ObjectKind::slider: return std::make_shared<KSlider>(name);
    case ObjectKind::datePicker: return std::make_shared<KDatePicker>(name, QString());
    case ObjectKind::picker: return std::make_shared<KPicker>(name);
    case ObjectKind::imageView: return std::make_shared<KImageView>(name);
    case ObjectKind::divider: return std::make_shared<KDivider>(name);
    case ObjectKind::spacer: return std::make_shared<KSpacer>(name);
    case ObjectKind::listBox: return std::make_shared<KListBox>(name);
    case ObjectKind::calendar: return std::make_shared<KCalendar>(name);
    case ObjectKind::chart: return std::make_shared<KChart>(name);
    case ObjectKind::photoGrid: return std::make_shared<KPhotoGrid>(name);
    case ObjectKind::canvas: return std::make_shared<KCanvas>(name);
    case ObjectKind::gantt: return std::make_shared<KGantt>(name);
    case ObjectKind::camera: return std::make_shared<KCamera>(name);
    case ObjectKind::document: return std::make_shared<KDocument>(name);
    case ObjectKind::map: return std::make_shared<KMap>(name);
    case ObjectKind::model: return std::make_shared<KModel>(name);
    case ObjectKind::timer: return std::make_shared<KTimer>(name);
    case ObjectKind::settingsList: return std::make_shared<KSettingsList>(name);
    case ObjectKind::areaGrid: return std::make_shared<KAreaGrid>(name);
    case ObjectKind::app: return std::make_shared<KApp>(name);
    }
    return nullptr;
}

TEST(DeclaredDefaults, ARecordWithoutAPropertyReadsAsANewObjectOfItsClass)
{
    for (const auto& kindRow : EnumTable<ObjectKind>::rows) {
        const std::string kind = QStringView(kindRow.raw).toString().toStdString();
        const KelvasterObjectPtr made = newOfItsClass(kindRow.value);
        ASSERT_NE(made, nullptr) << kind;
        ASSERT_EQ(made->kind(), kindRow.value) << kind;
        const QJsonObject whole = made->encode();
        // The record as written reads back whole.
        const auto again = KelvasterObjectFactory::decodeObject(whole);
        ASSERT_TRUE(again.has_value()) << kind;
        int tried = 0;
        for (const ObjectProperty* row : ObjectProperties::all(*made)) {
            if (!row->read || !whole.contains(row->key)) continue;
            EXPECT_EQ(row->read(**again), row->read(*made)) << kind << "." << row->key.toStdString();
            QJsonObject without = whole;
            without.remove(row->key);
            const auto decoded = KelvasterObjectFactory::decodeObject(without);
            // A key the record cannot do without (a label's text) is refused, not guessed.
            if (!decoded) continue;
            ++tried;
            // The one property whose file format gives a record without it another value than a new
            // object starts with: a list's headings (one in a file, two on a new list).
            if (kindRow.value == ObjectKind::listBox && row->key == u"columnHeadings") {
                EXPECT_EQ(row->read(**decoded), PropertyValue(QStringList{u"Column 1"_qs}));
                continue;
            }
            EXPECT_EQ(row->read(**decoded), row->read(*made))
                << kind << "." << row->key.toStdString() << " without its key";
        }
        // Every kind has at least the rows all objects share (visible, enabled).
        EXPECT_GT(tried, 0) << kind;
    }
}

} // namespace
} // namespace kv
