#include "core/authoring/ObjectProperties.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"

#include <QRegularExpression>

#include <cmath>

namespace kv {

namespace {

using Written = std::expected<PropertyFollowUp, QString>;

// How a number property holds the numbers it is given.
enum class NumberRule {
    any,       // as given
    size,      // no negative number: a size or a distance
    atLeastOne // the larger of the number and 1
};

const QString& propertyTooLargeSentence()
{
    static const QString sentence = u"That number is too large to keep."_qs;
    return sentence;
}

std::expected<double, QString> propertyNumber(const PropertyValue& value)
{
    const auto* number = std::get_if<double>(&value);
    if (!number) return std::unexpected(u"That is not a number."_qs);
    if (!std::isfinite(*number)) return std::unexpected(propertyTooLargeSentence());
    return *number;
}

std::expected<QString, QString> propertyText(const PropertyValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    if (!text) return std::unexpected(u"That is not a text."_qs);
    return *text;
}

std::expected<bool, QString> propertyFlag(const PropertyValue& value)
{
    const auto* flag = std::get_if<bool>(&value);
    if (!flag) return std::unexpected(u"That is neither on nor off."_qs);
    return *flag;
}

template <class C> C& propertyObject(KelvasterObject& object)
{
    return static_cast<C&>(object);
}

template <class C> const C& propertyObject(const KelvasterObject& object)
{
    return static_cast<const C&>(object);
}

template <class C> ObjectProperty textRow(QString key, QString label, QString C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::text};
    row.read = [member](const KelvasterObject& o) -> PropertyValue { return propertyObject<C>(o).*member; };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        propertyObject<C>(o).*member = *text;
        return PropertyFollowUp::none;
    };
    return row;
}

template <class C>
ObjectProperty optionalTextRow(QString key, QString label, std::optional<QString> C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::optionalText};
    row.read = [member](const KelvasterObject& o) -> PropertyValue {
        return (propertyObject<C>(o).*member).value_or(QString());
    };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        propertyObject<C>(o).*member = text->isEmpty() ? std::nullopt : std::optional<QString>(*text);
        return PropertyFollowUp::none;
    };
    return row;
}

template <class C> ObjectProperty flagRow(QString key, QString label, QString caption, bool C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::flag, std::move(caption)};
    row.read = [member](const KelvasterObject& o) -> PropertyValue { return propertyObject<C>(o).*member; };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto flag = propertyFlag(value);
        if (!flag) return std::unexpected(flag.error());
        propertyObject<C>(o).*member = *flag;
        return PropertyFollowUp::none;
    };
    return row;
}

// The choices of an enumeration in its table's order, titled by its raw text unless given titles.
template <class E>
QList<PropertyChoice> enumChoices(const QList<std::pair<QString, QString>>& titlesAndSymbols = {})
{
    QList<PropertyChoice> choices;
    qsizetype index = 0;
    for (const E value : allCases<E>()) {
        PropertyChoice choice{rawText(value), rawText(value), QString()};
        if (index < titlesAndSymbols.size()) {
            choice.title = titlesAndSymbols[index].first;
            choice.symbol = titlesAndSymbols[index].second;
        }
        choices.append(choice);
        ++index;
    }
    return choices;
}

template <class C, class E>
ObjectProperty choiceRow(QString key, QString label, E C::*member, QList<PropertyChoice> choices)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::choice};
    row.choices = std::move(choices);
    row.read = [member](const KelvasterObject& o) -> PropertyValue {
        return rawText(propertyObject<C>(o).*member);
    };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        const auto chosen = enumFromRaw<E>(*text);
        if (!chosen) return std::unexpected(u"“"_qs + *text + u"” is not one of the choices."_qs);
        propertyObject<C>(o).*member = *chosen;
        return PropertyFollowUp::none;
    };
    return row;
}

// The column types a label or a text field can hold, with their titles and symbols.
QList<PropertyChoice> columnTypeChoices()
{
    QList<PropertyChoice> choices;
    for (const ColumnType type : allCases<ColumnType>())
        choices.append({rawText(type), title(type), symbol(type)});
    return choices;
}

template <class C> ObjectProperty numberRow(QString key, QString label, double C::*member, NumberRule rule)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::number};
    row.read = [member](const KelvasterObject& o) -> PropertyValue { return propertyObject<C>(o).*member; };
    row.write = [member, rule](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto number = propertyNumber(value);
        if (!number) return std::unexpected(number.error());
        if (rule == NumberRule::size && *number < 0) return std::unexpected(u"A size cannot be negative."_qs);
        propertyObject<C>(o).*member = rule == NumberRule::atLeastOne ? std::max(*number, 1.0) : *number;
        return PropertyFollowUp::none;
    };
    return row;
}

// A whole number from a real one, the fraction dropped toward zero.
std::expected<qint64, QString> propertyWholeNumber(const PropertyValue& value)
{
    const auto number = propertyNumber(value);
    if (!number) return std::unexpected(number.error());
    const double whole = std::trunc(*number);
    // Beyond this a double no longer lands on a whole number that a 64-bit one can hold.
    if (std::abs(whole) > 9.0e18) return std::unexpected(propertyTooLargeSentence());
    return qint64(whole);
}

template <class C> ObjectProperty wholeNumberRow(QString key, QString label, qint64 C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::wholeNumber};
    row.read = [member](const KelvasterObject& o) -> PropertyValue {
        return double(propertyObject<C>(o).*member);
    };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto whole = propertyWholeNumber(value);
        if (!whole) return std::unexpected(whole.error());
        propertyObject<C>(o).*member = *whole;
        return PropertyFollowUp::none;
    };
    return row;
}

template <class C> ObjectProperty colourRow(QString key, QString label, QString C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::colour};
    row.read = [member](const KelvasterObject& o) -> PropertyValue { return propertyObject<C>(o).*member; };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        static const QRegularExpression hex(u"^#?[0-9A-Fa-f]{6}$"_qs);
        const QString trimmed = text->trimmed();
        if (!hex.match(trimmed).hasMatch())
            return std::unexpected(u"“"_qs + trimmed +
                                   u"” is not a colour: type six hex digits such as 3D8BFF."_qs);
        const QColor colour = colorFromHex(trimmed);
        propertyObject<C>(o).*member =
            QString::asprintf("%02X%02X%02X", colour.red(), colour.green(), colour.blue());
        return PropertyFollowUp::none;
    };
    return row;
}

template <class C> ObjectProperty textListRow(QString key, QString label, QStringList C::*member)
{
    ObjectProperty row{std::move(key), std::move(label), PropertyField::textList};
    row.read = [member](const KelvasterObject& o) -> PropertyValue { return propertyObject<C>(o).*member; };
    row.write = [member](KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto* texts = std::get_if<QStringList>(&value);
        if (!texts) return std::unexpected(u"That is not a list of texts."_qs);
        propertyObject<C>(o).*member = *texts;
        return PropertyFollowUp::none;
    };
    return row;
}

template <class C, class E> std::function<bool(const KelvasterObject&)> offeredUnless(E C::*member, E value)
{
    return [member, value](const KelvasterObject& o) { return propertyObject<C>(o).*member != value; };
}

template <class C> std::function<bool(const KelvasterObject&)> offeredForDecimals(ColumnType C::*member)
{
    return [member](const KelvasterObject& o) {
        const ColumnType type = propertyObject<C>(o).*member;
        return type == ColumnType::decimal || type == ColumnType::amount;
    };
}

const QList<ObjectProperty>& commonProperties()
{
    static const QList<ObjectProperty> rows{
        flagRow<KelvasterObject>(u"isVisible"_qs, u"Visible"_qs, QString(), &KelvasterObject::isVisible),
        flagRow<KelvasterObject>(u"isEnabled"_qs, u"Enabled"_qs, QString(), &KelvasterObject::isEnabled),
    };
    return rows;
}

const QList<ObjectProperty>& screenProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty title = textRow<KScreen>(u"title"_qs, u"Title"_qs, &KScreen::title);
        // The navigation bar carries the screen's title on the phone.
        title.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            auto& screen = propertyObject<KScreen>(o);
            screen.title = *text;
            if (screen.navigationBar) screen.navigationBar->title = *text;
            return PropertyFollowUp::none;
        };
        ObjectProperty tabBar =
            flagRow<KScreen>(u"showTabBar"_qs, u"Tab Bar"_qs, u"Show tab bar"_qs, &KScreen::showTabBar);
        tabBar.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto flag = propertyFlag(value);
            if (!flag) return std::unexpected(flag.error());
            auto& screen = propertyObject<KScreen>(o);
            screen.showTabBar = *flag;
            return *flag && !screen.tabBar ? PropertyFollowUp::addTabBar : PropertyFollowUp::none;
        };
        ObjectProperty spacing{u"scrollForm.spacing"_qs, u"Spacing"_qs, PropertyField::number};
        spacing.read = [](const KelvasterObject& o) -> PropertyValue {
            const auto& screen = propertyObject<KScreen>(o);
            return screen.scrollForm ? screen.scrollForm->spacing : 0.0;
        };
        spacing.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto number = propertyNumber(value);
            if (!number) return std::unexpected(number.error());
            if (*number < 0) return std::unexpected(u"A size cannot be negative."_qs);
            auto& screen = propertyObject<KScreen>(o);
            if (screen.scrollForm) screen.scrollForm->spacing = *number;
            return PropertyFollowUp::none;
        };
        return QList<ObjectProperty>{
            title,
            flagRow<KScreen>(u"showNavigationBar"_qs, u"Nav Bar"_qs, u"Show navigation bar"_qs,
                             &KScreen::showNavigationBar),
            tabBar,
            spacing,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& navigationBarProperties()
{
    static const QList<ObjectProperty> rows{
        textRow<KNavigationBar>(u"title"_qs, u"Title"_qs, &KNavigationBar::title),
        flagRow<KNavigationBar>(u"showsBackButton"_qs, u"Back button"_qs, QString(),
                                &KNavigationBar::showsBackButton),
        colourRow<KNavigationBar>(u"tintColor"_qs, u"Tint"_qs, &KNavigationBar::tintColor),
    };
    return rows;
}

const QList<ObjectProperty>& barButtonProperties()
{
    static const QList<ObjectProperty> rows{
        textRow<KBarButton>(u"caption"_qs, u"Caption"_qs, &KBarButton::caption),
        optionalTextRow<KBarButton>(u"icon"_qs, u"Icon"_qs, &KBarButton::icon),
        choiceRow<KBarButton>(u"style"_qs, u"Style"_qs, &KBarButton::style, enumChoices<BarButtonStyle>()),
    };
    return rows;
}

const QList<ObjectProperty>& tabBarProperties()
{
    static const QList<ObjectProperty> rows{
        wholeNumberRow<KTabBar>(u"selectedIndex"_qs, u"Selected"_qs, &KTabBar::selectedIndex),
    };
    return rows;
}

const QList<ObjectProperty>& tabItemProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty screen{u"linkedScreenID"_qs, u"Screen"_qs, PropertyField::choice};
        screen.placeholder = u"None"_qs;
        screen.choicesIn = [](const KelvasterProject& project, const KelvasterObject&) {
            QList<PropertyChoice> choices;
            for (const auto& s : project.screens)
                choices.append({s->id.toString(QUuid::WithoutBraces).toUpper(), s->name, QString()});
            return choices;
        };
        screen.read = [](const KelvasterObject& o) -> PropertyValue {
            const auto& item = propertyObject<KTabItem>(o);
            return item.linkedScreenID ? item.linkedScreenID->toString(QUuid::WithoutBraces).toUpper()
                                       : QString();
        };
        screen.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            const QUuid id = QUuid::fromString(*text);
            if (!text->isEmpty() && id.isNull()) return std::unexpected(u"That names no screen."_qs);
            propertyObject<KTabItem>(o).linkedScreenID =
                id.isNull() ? std::nullopt : std::optional<QUuid>(id);
            return PropertyFollowUp::none;
        };
        return QList<ObjectProperty>{
            textRow<KTabItem>(u"caption"_qs, u"Caption"_qs, &KTabItem::caption),
            textRow<KTabItem>(u"icon"_qs, u"Icon"_qs, &KTabItem::icon),
            screen,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& labelProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty places = wholeNumberRow<KLabel>(u"scale"_qs, u"Places"_qs, &KLabel::scale);
        places.offered = offeredForDecimals(&KLabel::type);
        return QList<ObjectProperty>{
            textRow<KLabel>(u"text"_qs, u"Text"_qs, &KLabel::text),
            choiceRow<KLabel>(u"style"_qs, u"Style"_qs, &KLabel::style,
                              enumChoices<KLabel::Style>({{u"Body"_qs, u"text.alignleft"_qs},
                                                          {u"Heading"_qs, u"textformat.size.larger"_qs},
                                                          {u"Big"_qs, u"number"_qs},
                                                          {u"Quiet"_qs, u"textformat.size.smaller"_qs}})),
            choiceRow<KLabel>(u"type"_qs, u"Holds"_qs, &KLabel::type, columnTypeChoices()),
            places,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& timerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty caption = textRow<KTimer>(u"caption"_qs, u"Caption"_qs, &KTimer::caption);
        caption.offered = offeredUnless(&KTimer::face, KTimer::Face::hidden);
        ObjectProperty size = numberRow<KTimer>(u"size"_qs, u"Size"_qs, &KTimer::size, NumberRule::size);
        size.offered = caption.offered;
        return QList<ObjectProperty>{
            numberRow<KTimer>(u"interval"_qs, u"Fires every"_qs, &KTimer::interval, NumberRule::atLeastOne),
            flagRow<KTimer>(u"startsOnItsOwn"_qs, u"Starts on its own"_qs, QString(),
                            &KTimer::startsOnItsOwn),
            choiceRow<KTimer>(u"face"_qs, u"Shows"_qs, &KTimer::face,
                              enumChoices<KTimer::Face>({{u"Nothing — it just fires"_qs, u"eye.slash"_qs},
                                                         {u"How long it has run"_qs, u"stopwatch"_qs},
                                                         {u"The time of day"_qs, u"clock"_qs}})),
            caption,
            size,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& textFieldProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty places = wholeNumberRow<KTextField>(u"scale"_qs, u"Places"_qs, &KTextField::scale);
        places.offered = offeredForDecimals(&KTextField::type);
        return QList<ObjectProperty>{
            textRow<KTextField>(u"caption"_qs, u"Caption"_qs, &KTextField::caption),
            choiceRow<KTextField>(u"type"_qs, u"Holds"_qs, &KTextField::type, columnTypeChoices()),
            places,
            flagRow<KTextField>(u"isRequired"_qs, u"Required"_qs, u"Saving refuses while it is empty"_qs,
                                &KTextField::isRequired),
            flagRow<KTextField>(u"isSearch"_qs, u"Search"_qs, u"Draw as a search bar with a magnifier"_qs,
                                &KTextField::isSearch),
            textRow<KTextField>(u"text"_qs, u"Text"_qs, &KTextField::text),
            textRow<KTextField>(u"placeholder"_qs, u"Placeholder"_qs, &KTextField::placeholder),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& textAreaProperties()
{
    static const QList<ObjectProperty> rows = [] {
        QList<ObjectProperty> list = textFieldProperties();
        list.append(numberRow<KTextArea>(u"height"_qs, u"Height"_qs, &KTextArea::height, NumberRule::size));
        return list;
    }();
    return rows;
}

const QList<ObjectProperty>& buttonProperties()
{
    static const QList<ObjectProperty> rows{
        textRow<KButton>(u"caption"_qs, u"Caption"_qs, &KButton::caption),
        choiceRow<KButton>(u"style"_qs, u"Style"_qs, &KButton::style, enumChoices<ButtonStyle>()),
    };
    return rows;
}

const QList<ObjectProperty>& switchProperties()
{
    static const QList<ObjectProperty> rows{
        textRow<KSwitch>(u"caption"_qs, u"Caption"_qs, &KSwitch::caption),
        flagRow<KSwitch>(u"value"_qs, u"Value"_qs, u"On"_qs, &KSwitch::value),
    };
    return rows;
}

const QList<ObjectProperty>& sliderProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty step = numberRow<KSlider>(u"step"_qs, u"Step"_qs, &KSlider::step, NumberRule::any);
        step.offered = [](const KelvasterObject& o) {
            return propertyObject<KSlider>(o).style == KSlider::Style::stepper;
        };
        return QList<ObjectProperty>{
            choiceRow<KSlider>(u"style"_qs, u"Style"_qs, &KSlider::style, enumChoices<KSlider::Style>()),
            textRow<KSlider>(u"caption"_qs, u"Caption"_qs, &KSlider::caption),
            numberRow<KSlider>(u"value"_qs, u"Value"_qs, &KSlider::value, NumberRule::any),
            numberRow<KSlider>(u"minimum"_qs, u"Minimum"_qs, &KSlider::minimum, NumberRule::any),
            numberRow<KSlider>(u"maximum"_qs, u"Maximum"_qs, &KSlider::maximum, NumberRule::any),
            step,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& datePickerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty date{u"date"_qs, u"Date"_qs, PropertyField::date};
        date.read = [](const KelvasterObject& o) -> PropertyValue {
            return propertyObject<KDatePicker>(o).date.date();
        };
        // Only the day is picked here; the time of day the picker holds stays.
        date.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto* day = std::get_if<QDate>(&value);
            if (!day || !day->isValid()) return std::unexpected(u"That is not a day."_qs);
            auto& picker = propertyObject<KDatePicker>(o);
            QDateTime moment = picker.date;
            moment.setDate(*day);
            picker.date = moment;
            return PropertyFollowUp::none;
        };
        return QList<ObjectProperty>{
            textRow<KDatePicker>(u"caption"_qs, u"Caption"_qs, &KDatePicker::caption),
            date,
        };
    }();
    return rows;
}

// The table menu's choices: typed in, then every table of the project.
QList<PropertyChoice> pickerTableChoices(const KelvasterProject& project, const KelvasterObject&)
{
    QList<PropertyChoice> choices{{QString(), u"Typed in"_qs, QString()}};
    for (const auto& table : project.schema.tables)
        choices.append({table.name, table.name, QString()});
    return choices;
}

// The column menu's choices: none, then the columns of the picker's table in column order.
QList<PropertyChoice> pickerColumnChoices(const KelvasterProject& project, const KelvasterObject& object)
{
    QList<PropertyChoice> choices{{QString(), u"—"_qs, QString()}};
    const auto& name = propertyObject<KPicker>(object).optionsTable;
    if (!name) return choices;
    for (const auto& table : project.schema.tables)
        if (table.name == *name) {
            for (const auto& column : table.columns)
                choices.append({column.name, column.name, QString()});
            break;
        }
    return choices;
}

const QList<ObjectProperty>& pickerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty table{u"optionsTable"_qs, u"From table"_qs, PropertyField::choice};
        table.choicesIn = pickerTableChoices;
        table.read = [](const KelvasterObject& o) -> PropertyValue {
            return propertyObject<KPicker>(o).optionsTable.value_or(QString());
        };
        // Back to typed options, the column goes with the table; a new table keeps the column.
        table.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            auto& picker = propertyObject<KPicker>(o);
            if (text->isEmpty()) {
                picker.optionsTable.reset();
                picker.optionsColumn.reset();
            } else {
                picker.optionsTable = *text;
            }
            return PropertyFollowUp::none;
        };
        ObjectProperty column =
            optionalTextRow<KPicker>(u"optionsColumn"_qs, u"Column"_qs, &KPicker::optionsColumn);
        column.field = PropertyField::choice;
        column.choicesIn = pickerColumnChoices;
        column.offered = [](const KelvasterObject& o) {
            return propertyObject<KPicker>(o).optionsTable.has_value();
        };
        ObjectProperty options = textListRow<KPicker>(u"options"_qs, u"Options"_qs, &KPicker::options);
        options.caption = u"Option"_qs;
        options.addLabel = u"Add Option"_qs;
        options.offered = [](const KelvasterObject& o) {
            return !propertyObject<KPicker>(o).optionsTable.has_value();
        };
        return QList<ObjectProperty>{
            choiceRow<KPicker>(
                u"style"_qs, u"Style"_qs, &KPicker::style,
                enumChoices<KPicker::Style>({{u"Menu"_qs, QString()}, {u"Segments"_qs, QString()}})),
            textRow<KPicker>(u"caption"_qs, u"Caption"_qs, &KPicker::caption),
            wholeNumberRow<KPicker>(u"selectedIndex"_qs, u"Selected"_qs, &KPicker::selectedIndex),
            table,
            column,
            options,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& imageViewProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty behind =
            colourRow<KImageView>(u"backgroundColor"_qs, u"Behind it"_qs, &KImageView::backgroundColor);
        // No colour behind the image reads as the phone's light grey fill.
        behind.read = [](const KelvasterObject& o) -> PropertyValue {
            const QString& stored = propertyObject<KImageView>(o).backgroundColor;
            return stored.isEmpty() ? u"E9E9EB"_qs : stored;
        };
        return QList<ObjectProperty>{
            textRow<KImageView>(u"imageName"_qs, u"Symbol"_qs, &KImageView::imageName),
            choiceRow<KImageView>(u"shape"_qs, u"Shape"_qs, &KImageView::shape, enumChoices<ImageShape>()),
            colourRow<KImageView>(u"symbolColor"_qs, u"Symbol colour"_qs, &KImageView::symbolColor),
            behind,
            numberRow<KImageView>(u"height"_qs, u"Height"_qs, &KImageView::height, NumberRule::size),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& spacerProperties()
{
    static const QList<ObjectProperty> rows{
        numberRow<KSpacer>(u"height"_qs, u"Height"_qs, &KSpacer::height, NumberRule::size),
    };
    return rows;
}

const QList<ObjectProperty>& listBoxProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty height =
            numberRow<KListBox>(u"height"_qs, u"Height"_qs, &KListBox::height, NumberRule::size);
        height.editable = [](const KelvasterObject& o) { return !o.fillsHeight; };
        ObjectProperty headings =
            textListRow<KListBox>(u"columnHeadings"_qs, u"Columns"_qs, &KListBox::columnHeadings);
        headings.caption = u"Column"_qs;
        headings.addLabel = u"Add Column"_qs;
        // Design rows grow with the headings so that every column has a cell; they never shrink.
        headings.write = [](KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto* texts = std::get_if<QStringList>(&value);
            if (!texts) return std::unexpected(u"That is not a list of texts."_qs);
            auto& list = propertyObject<KListBox>(o);
            list.columnHeadings = *texts;
            const qsizetype count = texts->size();
            for (auto& row : list.rows) {
                if (count == 0 && row.isEmpty()) row.append(QString());
                while (row.size() < count)
                    row.append(QString());
            }
            return PropertyFollowUp::none;
        };
        return QList<ObjectProperty>{
            flagRow<KListBox>(u"fillsHeight"_qs, u"Fill"_qs,
                              u"Take the rest of the screen and scroll inside"_qs,
                              &KelvasterObject::fillsHeight),
            height,
            flagRow<KListBox>(u"showsHeader"_qs, u"Header"_qs, u"Show column headings"_qs,
                              &KListBox::showsHeader),
            headings,
        };
    }();
    return rows;
}

struct ObjectPropertiesClass
{
    QString title;
    const QList<ObjectProperty>* rows = nullptr;
};

// The section of the object's exact class; a text area is not a text field here.
ObjectPropertiesClass propertiesClassOf(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::screen:
        return {u"Screen"_qs, &screenProperties()};
    case ObjectKind::navigationBar:
        return {u"Navigation Bar"_qs, &navigationBarProperties()};
    case ObjectKind::barButton:
        return {u"Bar Button"_qs, &barButtonProperties()};
    case ObjectKind::tabBar:
        return {u"Tab Bar"_qs, &tabBarProperties()};
    case ObjectKind::tabItem:
        return {u"Tab Item"_qs, &tabItemProperties()};
    case ObjectKind::label:
        return {u"Label"_qs, &labelProperties()};
    case ObjectKind::timer:
        return {u"Timer"_qs, &timerProperties()};
    case ObjectKind::textArea:
        return {object.kindName(), &textAreaProperties()};
    case ObjectKind::textField:
        return {object.kindName(), &textFieldProperties()};
    case ObjectKind::button:
        return {u"Button"_qs, &buttonProperties()};
    case ObjectKind::switchControl:
        return {u"Switch"_qs, &switchProperties()};
    case ObjectKind::slider:
        return {static_cast<const KSlider&>(object).style == KSlider::Style::stepper ? u"Stepper"_qs
                                                                                     : u"Slider"_qs,
                &sliderProperties()};
    case ObjectKind::datePicker:
        return {u"Date Picker"_qs, &datePickerProperties()};
    case ObjectKind::picker:
        return {static_cast<const KPicker&>(object).style == KPicker::Style::segmented ? u"Segments"_qs
                                                                                       : u"Picker"_qs,
                &pickerProperties()};
    case ObjectKind::imageView:
        return {u"Image View"_qs, &imageViewProperties()};
    case ObjectKind::spacer:
        return {u"Spacer"_qs, &spacerProperties()};
    case ObjectKind::listBox:
        return {u"List Box"_qs, &listBoxProperties()};
    default:
        return {};
    }
}

} // namespace

namespace ObjectProperties {

QList<const ObjectProperty*> commonRows(const KelvasterObject& object)
{
    QList<const ObjectProperty*> rows;
    if (object.kind() == ObjectKind::screen || object.kind() == ObjectKind::scrollForm) return rows;
    for (const auto& row : commonProperties())
        rows.append(&row);
    return rows;
}

ObjectSection section(const KelvasterObject& object)
{
    const ObjectPropertiesClass found = propertiesClassOf(object);
    ObjectSection section{found.title, {}};
    if (!found.rows) return section;
    for (const auto& row : *found.rows)
        if (row.isOffered(object)) section.rows.append(&row);
    return section;
}

QList<const ObjectProperty*> all(const KelvasterObject& object)
{
    QList<const ObjectProperty*> rows = commonRows(object);
    if (const auto* own = propertiesClassOf(object).rows)
        for (const auto& row : *own)
            rows.append(&row);
    return rows;
}

const ObjectProperty* find(const KelvasterObject& object, QStringView key)
{
    for (const auto* row : all(object))
        if (row->key == key) return row;
    return nullptr;
}

std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property, KelvasterObject& object,
                                               const PropertyValue& value)
{
    return property.write(object, value);
}

void addListBoxRow(KelvasterObject& listBox)
{
    auto& list = static_cast<KListBox&>(listBox);
    QStringList row{u"Row "_qs + QString::number(list.rows.size() + 1)};
    for (qsizetype column = 1; column < list.columnHeadings.size(); ++column)
        row.append(QString());
    list.rows.append(row);
}

void removeListBoxRow(KelvasterObject& listBox)
{
    auto& list = static_cast<KListBox&>(listBox);
    if (!list.rows.isEmpty()) list.rows.removeLast();
}

std::optional<QString> nameRefusal(const KelvasterProject& project, const KelvasterObject& object,
                                   const QString& name)
{
    if (name.isEmpty()) return u"A name cannot be empty."_qs;
    const auto taken = [&](const KelvasterObject& other) { return &other != &object && other.name == name; };
    if (object.kind() == ObjectKind::screen) {
        for (const auto& screen : project.screens)
            if (taken(*screen)) return u"Another screen is already called “"_qs + name + u"”."_qs;
        return std::nullopt;
    }
    for (const auto& screen : project.screens) {
        const auto objects = screen->allObjects();
        const bool holds = std::any_of(objects.begin(), objects.end(),
                                       [&](const KelvasterObjectPtr& o) { return o.get() == &object; });
        if (!holds) continue;
        for (const auto& other : objects)
            if (other->kind() != ObjectKind::screen && taken(*other))
                return u"Another object on this screen is already called “"_qs + name + u"”."_qs;
    }
    return std::nullopt;
}

} // namespace ObjectProperties

} // namespace kv
