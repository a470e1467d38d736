// A property's starting value is declared once, on the model's field: a record that lacks the property
// reads back as a new object of its class has it, through every row the inspector and the remote use;
// the same holds for a table's source and a column. And a row's key is the key the model saves its
// value under: a value a row writes comes back from the saved record, so a property whose row was
// added without its key in the model's coding is caught here, not by a person who finds it reset.

#include "core/authoring/ObjectProperties.h"
#include "core/authoring/TableProperties.h"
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
#include "core/models/project/KelvasterProject.h"
#include "support/QStringPrinting.h"

#include <QJsonArray>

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

// A value of the row's field other than the one it holds, inside the row's ends and among its
// choices; none where the row offers no other.
std::optional<PropertyValue> anotherValue(const ObjectProperty& row, const KelvasterProject& project,
                                          const KelvasterObject& object)
{
    const PropertyValue now = row.valueIn(project, object);
    switch (row.field) {
    case PropertyField::flag:
        return PropertyValue(!std::get<bool>(now));
    case PropertyField::text:
    case PropertyField::optionalText:
    case PropertyField::symbol:
    case PropertyField::optionalSymbol:
        return PropertyValue(std::get<QString>(now) + u"star"_qs);
    case PropertyField::colour:
        return PropertyValue(std::get<QString>(now) == u"123456"_qs ? u"654321"_qs : u"123456"_qs);
    case PropertyField::textList:
        return PropertyValue(std::get<QStringList>(now) + QStringList{u"Another"_qs});
    case PropertyField::date:
        return PropertyValue(std::get<QDate>(now).addDays(1));
    case PropertyField::choice:
        for (const PropertyChoice& choice : row.choicesFor(project, object))
            if (PropertyValue(choice.raw) != now) return PropertyValue(choice.raw);
        return std::nullopt;
    case PropertyField::number:
    case PropertyField::wholeNumber: {
        const double held = std::get<double>(now);
        const double low = row.minimum.value_or(held - 10);
        const double high = row.maximum.value_or(held + 10);
        double other = std::floor((low + high) / 2);
        if (other == held) other = high;
        if (other == held) return std::nullopt;
        return PropertyValue(other);
    }
    }
    return std::nullopt;
}

TEST(DeclaredDefaults, EveryRowsValueIsSavedUnderItsKeyAndReadBack)
{
    // A table for the table menus to offer.
    KelvasterProject project(u"Rows"_qs, u"com.example.rows"_qs);
    DatabaseTable stock;
    stock.name = u"Stock"_qs;
    for (const QString& name : {u"Name"_qs, u"Count"_qs}) {
        stock.columns.append(DatabaseColumn{});
        stock.columns.last().name = name;
    }
    project.schema.tables = {stock};
    for (const auto& kindRow : EnumTable<ObjectKind>::rows) {
        const std::string kind = QStringView(kindRow.raw).toString().toStdString();
        int saved = 0;
        for (const ObjectProperty* row : ObjectProperties::all(*newOfItsClass(kindRow.value))) {
            const KelvasterObjectPtr object = newOfItsClass(kindRow.value);
            // Bound to the table, so that the column menus offer its columns.
            for (const QStringView table : {u"boundTable", u"optionsTable"})
                if (const ObjectProperty* bind = ObjectProperties::find(*object, table); bind && bind != row)
                    (void)ObjectProperties::write(*bind, project, *object, PropertyValue(stock.name));
            if (!row->write || !row->isEditable(*object)) continue;
            const auto value = anotherValue(*row, project, *object);
            if (!value) continue;
            const PropertyValue before = row->valueIn(project, *object);
            if (!ObjectProperties::write(*row, project, *object, *value) || row->valueIn(project, *object) == before)
                continue;
            ++saved;
            // A key of two parts names a part of what is saved under the first: a screen's form's
            // spacing, one of a camera's detectors.
            const QJsonObject record = object->encode();
            EXPECT_TRUE(record.contains(row->key.section(u'.', 0, 0)))
                << kind << "." << row->key.toStdString() << " is not a key the object is saved under";
            const auto again = KelvasterObjectFactory::decodeObject(record);
            ASSERT_TRUE(again.has_value()) << kind << "." << row->key.toStdString();
            EXPECT_EQ(row->valueIn(project, **again), row->valueIn(project, *object))
                << kind << "." << row->key.toStdString() << " does not come back from the saved record";
        }
        EXPECT_GT(saved, 0) << kind;
    }
}

// A table's source and a column: a row's key is the key of the saved source (of its write-back
// after "writeBack."), or of the saved column; a record without it reads as a new one.
TEST(DeclaredDefaults, ASourceOrColumnRecordWithoutAPropertyReadsAsANewOne)
{
    KelvasterProject project(u"Rows"_qs, u"com.example.rows"_qs);
    DatabaseTable made;
    made.name = u"Made"_qs;
    made.columns = {DatabaseColumn{}};
    made.columns[0].name = u"Amount"_qs;
    const QJsonObject whole = made.encode();
    const auto read = [](const QJsonObject& record) { return JsonReader::decode(record, DatabaseTable::decode); };
    for (const TableProperty& row : TableProperties::rows()) {
        const std::string key = row.key.toStdString();
        QJsonObject source = whole.value(u"source").toObject();
        const bool ofWriteBack = row.key.startsWith(u"writeBack."_qs);
        QJsonObject writeBack = source.value(u"writeBack").toObject();
        QJsonObject& holder = ofWriteBack ? writeBack : source;
        const QString own = ofWriteBack ? row.key.mid(10) : row.key;
        ASSERT_TRUE(holder.contains(own)) << key << " is not a key the source is saved under";
        holder.remove(own);
        if (ofWriteBack) source.insert(u"writeBack", writeBack);
        QJsonObject without = whole;
        without.insert(u"source", source);
        const auto decoded = read(without);
        // A key the record cannot do without (a write-back's destination) is refused, not guessed.
        if (!decoded) continue;
        EXPECT_EQ(row.valueIn(project, *decoded), row.valueIn(project, made)) << key << " without its key";
    }
    for (const ColumnProperty& row : ColumnProperties::rows()) {
        const std::string key = row.key.toStdString();
        QJsonObject column = whole.value(u"columns").toArray().at(0).toObject();
        ASSERT_TRUE(column.contains(row.key)) << key << " is not a key the column is saved under";
        column.remove(row.key);
        QJsonObject without = whole;
        without.insert(u"columns", QJsonArray{column});
        auto decoded = read(without);
        ASSERT_TRUE(decoded.has_value()) << key;
        const TableColumn after{&*decoded, 0};
        const TableColumn before{&made, 0};
        EXPECT_EQ(row.valueIn(project, after), row.valueIn(project, before)) << key << " without its key";
    }
}

} // namespace
} // namespace kv
