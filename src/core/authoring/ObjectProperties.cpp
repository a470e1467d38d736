/*
 * Describes the editable properties of each kind of object as rows that know how to read, write
 * and offer one value. A class's rows sit in a list built on the first call, and a switch on the
 * object's kind picks the list. The lookups hand out plain pointers into those lists, so a list
 * must stay unchanged and alive once it is built. An edit finds its row first and then passes
 * through `write`, which returns either a refusal text or the follow-up the row asks for. The
 * remaining functions keep a list box's cells in step with its headings and decide whether a new
 * name may be used.
 */
#include "core/authoring/ObjectProperties.h"
#include "core/authoring/ObjectPropertyRows.h"

#include "core/values/TextRules.h"
#include "platform/PathSafety.h"

#include <QLocale>

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"
#include "core/values/StoredDates.h"

#include <QRegularExpression>

#include <cmath>

namespace kv {

namespace {

using prow::checkedOnItsScreen;
using prow::readByScripts;
using prow::remoteOnly;
using prow::remoteReading;
using prow::setByScripts;

// These rows address members of KelvasterObject itself, so they work on an object of any class.
// Whether an object gets them is decided by the caller: commonRows holds them back from screens
// and scroll forms, while sharedRows and named do not.
const QList<ObjectProperty>& commonProperties()
{
    // The list is static because callers keep addresses of its elements; a list built on each call
    // would leave those pointers dangling. The language runs the initialiser once, on the first
    // call, even when several threads arrive together.
    static const QList<ObjectProperty> rows{
        remoteReading(checkedOnItsScreen(prow::flagRow<KelvasterObject>(u"isVisible"_qs, u"Visible"_qs, QString(),
                                                                        &KelvasterObject::isVisible)),
                      {u"visible"_qs}, PropertyUnreadable::refuses),
        remoteReading(checkedOnItsScreen(prow::flagRow<KelvasterObject>(u"isEnabled"_qs, u"Enabled"_qs, QString(),
                                                                        &KelvasterObject::isEnabled)),
                      {u"enabled"_qs}, PropertyUnreadable::refuses),
    };
    return rows;
}

const QList<ObjectProperty>& labelProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // The row is kept in a variable first because its offer condition has to be set before it
        // is copied into the list below. A change made to the variable after that copy would not
        // reach the list.
        ObjectProperty places =
            checkedOnItsScreen(prow::wholeNumberRow<KLabel>(u"scale"_qs, u"Places"_qs, &KLabel::scale));
        // Places only matter to a label that holds decimals, so the condition looks at the label's
        // type. The row stays in the list whatever the type is: find and named still return it,
        // and only section leaves it out.
        places.offeredAlone = prow::offeredForDecimals(&KLabel::type);
        // The remote control's switch between a heading and body text; without a value a heading
        // stays one and any other style becomes body text.
        ObjectProperty heading{u"isHeading"_qs, u"Heading"_qs, PropertyField::flag};
        // Only the heading style reads as true. Big and Quiet read as false just as Body does, so
        // this switch cannot tell those three apart; the Style row can.
        heading.read = [](const KelvasterObject& o) -> PropertyValue {
            return prow::propertyObject<KLabel>(o).style == KLabel::Style::heading;
        };
        heading.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            const auto flag = prow::propertyFlag(value);
            // The refusal leaves before the style is touched, so a value that is not a flag
            // changes nothing.
            if (!flag) return std::unexpected(flag.error());
            prow::propertyObject<KLabel>(o).style = *flag ? KLabel::Style::heading : KLabel::Style::body;
            return {};
        };
        heading.unreadable = PropertyUnreadable::rewrites;
        // The order here is the order in which section, classRows and all pass the rows on.
        return QList<ObjectProperty>{
            setByScripts(checkedOnItsScreen(prow::textRow<KLabel>(u"text"_qs, u"Text"_qs, &KLabel::text))),
            checkedOnItsScreen(prow::choiceRow<KLabel>(
                u"style"_qs, u"Style"_qs, &KLabel::style,
                prow::enumChoices<KLabel::Style>({{u"Body"_qs, u"text.alignleft"_qs},
                                                  {u"Heading"_qs, u"textformat.size.larger"_qs},
                                                  {u"Big"_qs, u"number"_qs},
                                                  {u"Quiet"_qs, u"textformat.size.smaller"_qs}}))),
            checkedOnItsScreen(prow::choiceRow<KLabel>(u"type"_qs, u"Holds"_qs, &KLabel::type, prow::columnTypeChoices())),
            places,
            remoteOnly(heading),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& timerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty caption = checkedOnItsScreen(prow::textRow<KTimer>(u"caption"_qs, u"Caption"_qs, &KTimer::caption));
        // A timer with a hidden face draws nothing, so its caption would have no effect and is not
        // offered. The interval and the other rows stay offered, since the timer fires with or
        // without a face.
        caption.offeredAlone = prow::offeredUnless(&KTimer::face, KTimer::Face::hidden);
        ObjectProperty size = checkedOnItsScreen(
            prow::numberRow<KTimer>(u"size"_qs, u"Size"_qs, &KTimer::size, prow::NumberRule::size));
        // Size follows the same condition as the caption and copies it, so this line has to come
        // after the caption's condition is set. A later change to that condition then applies to
        // both.
        size.offeredAlone = caption.offeredAlone;
        return QList<ObjectProperty>{
            checkedOnItsScreen(prow::withExtra(prow::numberRow<KTimer>(u"interval"_qs, u"Fires every"_qs,
                                                                       &KTimer::interval, prow::NumberRule::atLeastOne),
                                               PropertyExtra::seconds)),
            checkedOnItsScreen(prow::flagRow<KTimer>(u"startsOnItsOwn"_qs, u"Starts on its own"_qs, QString(),
                                                     &KTimer::startsOnItsOwn)),
            checkedOnItsScreen(prow::choiceRow<KTimer>(
                u"face"_qs, u"Shows"_qs, &KTimer::face,
                prow::enumChoices<KTimer::Face>({{u"Nothing — it just fires"_qs, u"eye.slash"_qs},
                                                 {u"How long it has run"_qs, u"stopwatch"_qs},
                                                 {u"The time of day"_qs, u"clock"_qs}}))),
            caption,
            size,
        };
    }();
    return rows;
}

const QList<ObjectProperty>& textFieldProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty places =
            checkedOnItsScreen(prow::wholeNumberRow<KTextField>(u"scale"_qs, u"Places"_qs, &KTextField::scale));
        places.offeredAlone = prow::offeredForDecimals(&KTextField::type);
        return QList<ObjectProperty>{
            setByScripts(checkedOnItsScreen(prow::textRow<KTextField>(u"caption"_qs, u"Caption"_qs, &KTextField::caption))),
            checkedOnItsScreen(
                prow::choiceRow<KTextField>(u"type"_qs, u"Holds"_qs, &KTextField::type, prow::columnTypeChoices())),
            places,
            checkedOnItsScreen(prow::flagRow<KTextField>(u"isRequired"_qs, u"Required"_qs,
                                                         u"Saving refuses while it is empty"_qs, &KTextField::isRequired)),
            checkedOnItsScreen(prow::flagRow<KTextField>(u"isSearch"_qs, u"Search"_qs,
                                                         u"Draw as a search bar with a magnifier"_qs, &KTextField::isSearch)),
            setByScripts(checkedOnItsScreen(prow::textRow<KTextField>(u"text"_qs, u"Text"_qs, &KTextField::text))),
            setByScripts(checkedOnItsScreen(
                prow::textRow<KTextField>(u"placeholder"_qs, u"Placeholder"_qs, &KTextField::placeholder))),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& textAreaProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // Starts from a copy of the text field's rows, so a row added there turns up here as well.
        // Those rows address KTextField members, which means a text area must remain a KTextField.
        // The append below changes only the copy; the text field's own list gets no height.
        QList<ObjectProperty> list = textFieldProperties();
        list.append(setByScripts(checkedOnItsScreen(
            prow::numberRow<KTextArea>(u"height"_qs, u"Height"_qs, &KTextArea::height, prow::NumberRule::size))));
        return list;
    }();
    return rows;
}

const QList<ObjectProperty>& buttonProperties()
{
    static const QList<ObjectProperty> rows{
        setByScripts(checkedOnItsScreen(prow::textRow<KButton>(u"caption"_qs, u"Caption"_qs, &KButton::caption))),
        setByScripts(checkedOnItsScreen(
            prow::choiceRow<KButton>(u"style"_qs, u"Style"_qs, &KButton::style, prow::enumChoices<ButtonStyle>()))),
    };
    return rows;
}

const QList<ObjectProperty>& switchProperties()
{
    static const QList<ObjectProperty> rows{
        setByScripts(checkedOnItsScreen(prow::textRow<KSwitch>(u"caption"_qs, u"Caption"_qs, &KSwitch::caption))),
        setByScripts(checkedOnItsScreen(prow::flagRow<KSwitch>(u"value"_qs, u"Value"_qs, u"On"_qs, &KSwitch::value))),
    };
    return rows;
}

const QList<ObjectProperty>& sliderProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty step =
            checkedOnItsScreen(prow::numberRow<KSlider>(u"step"_qs, u"Step"_qs, &KSlider::step, prow::NumberRule::any));
        // Only the stepper style moves in steps the person sets, so a slider does not offer this
        // row. The value stays stored when the style changes, and it is offered again once the
        // style is back to stepper. propertiesClassOf tests the same style to choose the title.
        step.offeredAlone = [](const KelvasterObject& o) {
            return prow::propertyObject<KSlider>(o).style == KSlider::Style::stepper;
        };
        return QList<ObjectProperty>{
            checkedOnItsScreen(
                prow::choiceRow<KSlider>(u"style"_qs, u"Style"_qs, &KSlider::style, prow::enumChoices<KSlider::Style>())),
            setByScripts(checkedOnItsScreen(prow::textRow<KSlider>(u"caption"_qs, u"Caption"_qs, &KSlider::caption))),
            setByScripts(checkedOnItsScreen(
                prow::numberRow<KSlider>(u"value"_qs, u"Value"_qs, &KSlider::value, prow::NumberRule::any))),
            setByScripts(checkedOnItsScreen(
                prow::numberRow<KSlider>(u"minimum"_qs, u"Minimum"_qs, &KSlider::minimum, prow::NumberRule::any))),
            setByScripts(checkedOnItsScreen(
                prow::numberRow<KSlider>(u"maximum"_qs, u"Maximum"_qs, &KSlider::maximum, prow::NumberRule::any))),
            step,
        };
    }();
    return rows;
}

// A date and time in full: the date, the time to the second and a zone, "Z" or an offset with its
// colon (2026-03-01T09:30:00Z, 2026-03-01T10:30:00+01:00). Qt's own ISO reading would also take a
// day alone or a time without a zone and guess the rest.
std::optional<QDateTime> fullDateAndTime(const QString& text)
{
    // The pattern checks the shape alone and is anchored at both ends, so 2026-03-01 or
    // 2026-03-01T09:30:00 without a zone is turned away before Qt sees it. It is static so that it
    // is compiled once.
    static const QRegularExpression form(
        u"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2})$"_qs);
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    // Digits in the right places can still name no real day: 2026-02-30T09:30:00Z passes the
    // pattern, and it is this test that rejects it.
    if (!date.isValid()) return std::nullopt;
    return date;
}

const QList<ObjectProperty>& datePickerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // This row is built by hand because it accepts two kinds of value, a day from the date
        // field or a full text, and because it shows a day while the object stores a moment.
        ObjectProperty date{u"date"_qs, u"Date"_qs, PropertyField::date};
        date.read = [](const KelvasterObject& o) -> PropertyValue {
            return prow::propertyObject<KDatePicker>(o).date.date();
        };
        // A day picked keeps the time of day the picker holds; a text sets both, as the remote
        // control sends them.
        date.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            auto& picker = prow::propertyObject<KDatePicker>(o);
            // A text never falls through to the day branch: it either sets the whole moment or is
            // refused. The empty text is refused too, since it does not match the pattern. The
            // picker is assigned only after both tests have passed, so a refusal leaves the old
            // date in place.
            if (const auto* text = std::get_if<QString>(&value)) {
                const auto moment = fullDateAndTime(*text);
                if (!moment) return std::unexpected(u"“"_qs + *text + u"” is not a date and time."_qs);
                if (auto refused = StoredDates::refusal(*moment)) return std::unexpected(*refused);
                picker.date = *moment;
                return {};
            }
            const auto* day = std::get_if<QDate>(&value);
            if (!day || !day->isValid()) return std::unexpected(u"That is not a day."_qs);
            // Works on a copy so that a refused moment never reaches the picker. With 2026-03-01
            // 09:30 stored, picking 5 March gives 2026-03-05 09:30: setDate replaces the day and
            // keeps the time.
            QDateTime moment = picker.date;
            moment.setDate(*day);
            if (auto refused = StoredDates::refusal(moment)) return std::unexpected(*refused);
            picker.date = moment;
            return {};
        };
        date.unreadable = PropertyUnreadable::refuses;
        date.remote = PropertyRemote::set;
        // A script reads back the moment in full, in UTC (2026-03-01T09:30:00Z).
        date.reported = [](const KelvasterProject&, const KelvasterObject& o) -> PropertyValue {
            // Scripts get more than `read` gives the date field, which is the day alone.
            // Converting to UTC first makes the text end in Z, so 10:30 at +01:00 is reported as
            // 09:30Z, a form that fullDateAndTime accepts when it is sent back.
            return prow::propertyObject<KDatePicker>(o).date.toUTC().toString(Qt::ISODate);
        };
        return QList<ObjectProperty>{
            setByScripts(checkedOnItsScreen(prow::textRow<KDatePicker>(u"caption"_qs, u"Caption"_qs, &KDatePicker::caption))),
            date,
        };
    }();
    return rows;
}

// The table menu's choices: typed in, then every table of the project.
QList<PropertyChoice> pickerTableChoices(const KelvasterProject& project, const KelvasterObject&)
{
    // The first choice carries the empty text because that is what the table row reads when no
    // table is set, and what its write takes as the sign to go back to typed options. The three
    // must stay in agreement.
    QList<PropertyChoice> choices{{QString(), u"Typed in"_qs, QString()}};
    for (const auto& table : project.schema.tables)
        choices.append({table.name, table.name, QString()});
    return choices;
}

// The column menu's choices: none, then the columns of the picker's table in column order.
QList<PropertyChoice> pickerColumnChoices(const KelvasterProject& project, const KelvasterObject& object)
{
    QList<PropertyChoice> choices{{QString(), u"—"_qs, QString()}};
    const auto& name = prow::propertyObject<KPicker>(object).optionsTable;
    // Without a table there are no columns to list, and the menu holds nothing but the dash.
    if (!name) return choices;
    for (const auto& table : project.schema.tables)
        if (table.name == *name) {
            for (const auto& column : table.columns)
                choices.append({column.name, column.name, QString()});
            // The first table with the name supplies the columns. When no table has it, for
            // example because the stored name is out of date, the menu again holds only the dash.
            break;
        }
    return choices;
}

const QList<ObjectProperty>& pickerProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty table{u"optionsTable"_qs, u"From table"_qs, PropertyField::choice};
        table.extra = PropertyExtra::dataLine;
        table.choicesIn = pickerTableChoices;
        table.read = [](const KelvasterObject& o) -> PropertyValue {
            return prow::propertyObject<KPicker>(o).optionsTable.value_or(QString());
        };
        // Back to typed options, the column goes with the table; a new table keeps the column.
        table.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            const auto text = prow::propertyText(value);
            if (!text) return std::unexpected(text.error());
            auto& picker = prow::propertyObject<KPicker>(o);
            // Clearing the column here keeps a rule: a picker with typed options has no column
            // left over. When one table replaces another the old column name stays, even if the
            // new table has no such column, so code that reads the pair cannot assume that they
            // match.
            if (text->isEmpty()) {
                picker.optionsTable.reset();
                picker.optionsColumn.reset();
            } else {
                picker.optionsTable = *text;
            }
            return {};
        };
        // Takes reading and writing from the optional text row and changes only how it is
        // presented: a menu of the table's columns in place of a text field.
        ObjectProperty column =
            prow::optionalTextRow<KPicker>(u"optionsColumn"_qs, u"Column"_qs, &KPicker::optionsColumn);
        column.field = PropertyField::choice;
        column.choicesIn = pickerColumnChoices;
        column.extra = PropertyExtra::optionsColumnHelp;
        // Column and Options have opposite conditions on the same member. With a table set the
        // person picks its column, and without one types the options, so the two are not offered
        // together by these conditions.
        column.offeredAlone = [](const KelvasterObject& o) {
            return prow::propertyObject<KPicker>(o).optionsTable.has_value();
        };
        ObjectProperty options = setByScripts(prow::textListRow<KPicker>(u"options"_qs, u"Options"_qs, &KPicker::options));
        options.caption = u"Option"_qs;
        options.addLabel = u"Add Option"_qs;
        // The typed options are hidden while a table is set but are not deleted. Writing the table
        // row does not touch them, so they are there again when the picker goes back to typed
        // options.
        options.offeredAlone = [](const KelvasterObject& o) {
            return !prow::propertyObject<KPicker>(o).optionsTable.has_value();
        };
        return QList<ObjectProperty>{
            checkedOnItsScreen(prow::choiceRow<KPicker>(
                u"style"_qs, u"Style"_qs, &KPicker::style,
                prow::enumChoices<KPicker::Style>({{u"Menu"_qs, QString()}, {u"Segments"_qs, QString()}}))),
            setByScripts(checkedOnItsScreen(prow::textRow<KPicker>(u"caption"_qs, u"Caption"_qs, &KPicker::caption))),
            remoteReading(checkedOnItsScreen(prow::wholeNumberRow<KPicker>(u"selectedIndex"_qs, u"Selected"_qs,
                                                                           &KPicker::selectedIndex)),
                          {}, PropertyUnreadable::writes, 0.0),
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
            prow::colourRow<KImageView>(u"backgroundColor"_qs, u"Behind it"_qs, &KImageView::backgroundColor);
        // No colour behind the image reads as the phone's light grey fill; the empty text takes the
        // colour away.
        behind.read = [](const KelvasterObject& o) -> PropertyValue {
            // The grey is only what the row reports; the stored colour stays empty. Code that
            // needs to know whether a colour was really chosen must look at the member and not at
            // this value.
            const QString& stored = prow::propertyObject<KImageView>(o).backgroundColor;
            return stored.isEmpty() ? u"E9E9EB"_qs : stored;
        };
        // The capture copies the colour row's own write before the assignment replaces it.
        // `colour` is therefore the earlier function, and calling it below does not lead back into
        // this one.
        behind.write = [colour = behind.write](KelvasterProject& project, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            // The empty text has to be caught before the colour row's write sees it, because here
            // it means no colour and not a colour to be parsed. Any other value, text or not, goes
            // on to that write and gets its checks.
            if (const auto* text = std::get_if<QString>(&value); text && text->isEmpty()) {
                prow::propertyObject<KImageView>(o).backgroundColor.clear();
                return {};
            }
            return colour(project, o, value);
        };
        behind.extra = PropertyExtra::noColourBehind;
        behind.readOnItsScreenAlone = true;
        return QList<ObjectProperty>{
            setByScripts(checkedOnItsScreen(prow::withExtra(
                prow::symbolRow<KImageView>(u"imageName"_qs, u"Symbol"_qs, &KImageView::imageName), PropertyExtra::imageFile))),
            checkedOnItsScreen(
                prow::choiceRow<KImageView>(u"shape"_qs, u"Shape"_qs, &KImageView::shape, prow::enumChoices<ImageShape>())),
            checkedOnItsScreen(
                prow::colourRow<KImageView>(u"symbolColor"_qs, u"Symbol colour"_qs, &KImageView::symbolColor)),
            behind,
            setByScripts(checkedOnItsScreen(
                prow::numberRow<KImageView>(u"height"_qs, u"Height"_qs, &KImageView::height, prow::NumberRule::size))),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& spacerProperties()
{
    static const QList<ObjectProperty> rows{
        setByScripts(checkedOnItsScreen(
            prow::numberRow<KSpacer>(u"height"_qs, u"Height"_qs, &KSpacer::height, prow::NumberRule::size))),
    };
    return rows;
}

const QList<ObjectProperty>& listBoxProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // The plain row is made here and receives its screen check and script access in the list
        // below.
        ObjectProperty height = prow::heightRow<KListBox>(&KListBox::height);
        ObjectProperty headings =
            prow::textListRow<KListBox>(u"columnHeadings"_qs, u"Columns"_qs, &KListBox::columnHeadings);
        headings.caption = u"Column"_qs;
        headings.extra = PropertyExtra::listBoxColumns;
        headings.addLabel = u"Add Column"_qs;
        // Design rows grow with the headings so that every column has a cell; they never shrink.
        headings.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            const auto* texts = std::get_if<QStringList>(&value);
            // Only a list of texts is taken; a single text is refused and not wrapped into a list
            // of one.
            if (!texts) return std::unexpected(u"That is not a list of texts."_qs);
            auto& list = prow::propertyObject<KListBox>(o);
            // The headings must be stored before the loop, since paddedListBoxRow reads their
            // number from the list box. With three headings the row A becomes A and two empty
            // cells; going back to one heading leaves all three cells, so no typed text is lost.
            list.columnHeadings = *texts;
            for (auto& row : list.rows)
                row = ObjectProperties::paddedListBoxRow(row, list);
            return {};
        };
        headings.unreadable = PropertyUnreadable::rewrites;
        headings.remote = PropertyRemote::set;
        // The inspector chooses the table in a row of its own beside the column widths; a script
        // names it here. No text, or the empty one, unbinds.
        ObjectProperty table{u"boundTable"_qs, u"Table"_qs, PropertyField::text};
        // Reads an unbound list as the empty text, the same text that unbinds it when written, so
        // writing back what was read keeps the binding as it was.
        table.read = [](const KelvasterObject& o) -> PropertyValue {
            return prow::propertyObject<KListBox>(o).boundTable.value_or(QString());
        };
        // The binding goes through bindListBox and not straight into the member, so that naming a
        // table from a script also brings its column names in as headings and pads the design
        // rows.
        table.write = [](KelvasterProject& project, KelvasterObject& o, const PropertyValue& value) -> prow::Written {
            const auto text = prow::propertyText(value);
            if (!text) return std::unexpected(text.error());
            ObjectProperties::bindListBox(project, o, *text);
            return {};
        };
        table.unreadable = PropertyUnreadable::writes;
        table.unreadableValue = QString();
        // Fill addresses a member of KelvasterObject through a KListBox row, so its caption and
        // help text can speak of the list box while the value is the one all objects have.
        return QList<ObjectProperty>{
            prow::flagRow<KListBox>(u"fillsHeight"_qs, u"Fill"_qs,
                              u"Take the rest of the screen and scroll inside"_qs,
                              &KelvasterObject::fillsHeight),
            setByScripts(checkedOnItsScreen(height)),
            setByScripts(checkedOnItsScreen(prow::flagRow<KListBox>(u"showsHeader"_qs, u"Header"_qs,
                                                                    u"Show column headings"_qs, &KListBox::showsHeader))),
            headings,
            remoteOnly(table),
        };
    }();
    return rows;
}

// What the switch below finds for one object: the heading and footer of its section and the list
// its rows come from.
struct ObjectPropertiesClass
{
    // May be empty although there are rows, as for a scroll form, so it cannot be used to test
    // whether a class has properties.
    QString title;
    // Points at a list owned by the function that builds it and is null for a kind without
    // properties. Callers must test it before they walk the rows.
    const QList<ObjectProperty>* rows = nullptr;
    QString footer;
};

// The section of the object's exact class; a text area is not a text field here.
ObjectPropertiesClass propertiesClassOf(const KelvasterObject& object)
{
    // Goes by the kind and not by a cast to a class, so a text area reaches its own list and not
    // the text field's. A new kind with properties needs a case here; until it has one it falls to
    // the default and shows an empty section.
    switch (object.kind()) {
    case ObjectKind::screen:
        return {u"Screen"_qs, &prow::screenProperties()};
    case ObjectKind::navigationBar:
        return {u"Navigation Bar"_qs, &prow::navigationBarProperties()};
    case ObjectKind::barButton:
        return {u"Bar Button"_qs, &prow::barButtonProperties()};
    case ObjectKind::tabBar:
        return {u"Tab Bar"_qs, &prow::tabBarProperties()};
    case ObjectKind::tabItem:
        return {u"Tab Item"_qs, &prow::tabItemProperties()};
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
        // The cast relies on this kind being given to KSlider objects alone. One class serves both
        // controls, so the title follows the style and changes as soon as the style does, while
        // the rows come from the same list.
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
    case ObjectKind::scrollForm:
        return {QString(), &prow::scrollFormProperties()};
    case ObjectKind::calendar:
        return {u"Calendar"_qs, &prow::calendarProperties(), prow::calendarFooter()};
    case ObjectKind::chart:
        return {u"Chart"_qs, &prow::chartProperties(), prow::chartFooter()};
    case ObjectKind::photoGrid:
        return {u"Photo Grid"_qs, &prow::photoGridProperties(), prow::photoGridFooter()};
    case ObjectKind::gantt:
        return {u"Gantt"_qs, &prow::ganttProperties(), prow::ganttFooter()};
    case ObjectKind::map:
        return {u"Map"_qs, &prow::mapProperties(), prow::mapFooter()};
    case ObjectKind::camera:
        return {u"Camera"_qs, &prow::cameraProperties(), prow::cameraFooter()};
    case ObjectKind::canvas:
        return {u"Canvas"_qs, &prow::canvasProperties(), prow::canvasFooter()};
    case ObjectKind::model:
        return {u"Model"_qs, &prow::modelProperties(), prow::modelFooter()};
    case ObjectKind::areaGrid:
        return {u"Areas"_qs, &prow::areaGridProperties()};
    case ObjectKind::settingsList:
        return {u"Settings"_qs, &prow::settingsListProperties()};
    case ObjectKind::document:
        return {u"Document"_qs, &prow::documentProperties(), prow::documentFooter()};
    default:
        // Leaves the title empty and the list null, which the callers treat as an object without
        // rows of its own.
        return {};
    }
}

} // namespace

namespace ObjectProperties {

QList<const ObjectProperty*> commonRows(const KelvasterObject& object)
{
    QList<const ObjectProperty*> rows;
    // The visible and enabled switches are not listed for a screen or a scroll form; both get an
    // empty list, and everything built on this function, all and find included, follows suit.
    if (object.kind() == ObjectKind::screen || object.kind() == ObjectKind::scrollForm) return rows;
    for (const auto& row : commonProperties())
        rows.append(&row);
    return rows;
}

// Gives the rows of the object's class that are offered right now, judged with the project at
// hand. The common rows are not part of it; a caller that wants them asks commonRows. The offer
// depends on current values, so the section has to be asked for again after a write: setting a
// picker's table swaps Options for Column.
ObjectSection section(const KelvasterObject& object, const KelvasterProject& project)
{
    const ObjectPropertiesClass found = propertiesClassOf(object);
    ObjectSection section{found.title, {}, found.footer};
    // A kind without a list still returns its title and footer, and a section without rows is a
    // normal result.
    if (!found.rows) return section;
    for (const auto& row : *found.rows)
        if (row.isOffered(project, object)) section.rows.append(&row);
    return section;
}

// The same walk for a caller without a project, so each row is judged by the object alone.
ObjectSection section(const KelvasterObject& object)
{
    const ObjectPropertiesClass found = propertiesClassOf(object);
    ObjectSection section{found.title, {}, found.footer};
    if (!found.rows) return section;
    for (const auto& row : *found.rows)
        if (row.isOfferedAlone(object)) section.rows.append(&row);
    return section;
}

// There is no object to ask about, so the common rows come without the exception that commonRows
// makes for screens and scroll forms.
QList<const ObjectProperty*> sharedRows()
{
    QList<const ObjectProperty*> rows;
    for (const auto& row : commonProperties())
        rows.append(&row);
    return rows;
}

// Lists the rows whether or not they are offered at the moment: a slider's Step is here even while
// section leaves it out.
QList<const ObjectProperty*> classRows(const KelvasterObject& object)
{
    QList<const ObjectProperty*> rows;
    if (const auto* own = propertiesClassOf(object).rows)
        for (const auto& row : *own)
            rows.append(&row);
    return rows;
}

// Common rows come first and the class's own after them, which also decides what find returns if a
// key should appear in both.
QList<const ObjectProperty*> all(const KelvasterObject& object)
{
    QList<const ObjectProperty*> rows = commonRows(object);
    if (const auto* own = propertiesClassOf(object).rows)
        for (const auto& row : *own)
            rows.append(&row);
    return rows;
}

// Matches the key exactly, letter case included, and gives null when the object has no such row.
// The list from `all` is a temporary, but its pointers lead into the lasting lists, so the result
// stays valid after the return.
const ObjectProperty* find(const KelvasterObject& object, QStringView key)
{
    for (const auto* row : all(object))
        if (row->key == key) return row;
    return nullptr;
}


// The lookup by script names: a row answers to its key or to one of its remote names, so
// `isVisible` and `visible` find the same row. It walks the common rows directly and not through
// commonRows, so a screen or a scroll form answers to them here although find does not look there.
const ObjectProperty* named(const KelvasterObject& object, QStringView name)
{
    const auto names = [&](const ObjectProperty& row) { return row.key == name || row.remoteNames.contains(name); };
    for (const auto& row : commonProperties())
        if (names(row)) return &row;
    if (const auto* own = propertiesClassOf(object).rows)
        for (const auto& row : *own)
            if (names(row)) return &row;
    return nullptr;
}

// The checks run from the cheapest outwards: the length of a text, then the choice, then the row's
// own write. The first refusal is returned as the text to show. The caller must pass an object of
// the class the property was found for, since the row casts to that class.
std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property, KelvasterProject& project,
                                               KelvasterObject& object, const PropertyValue& value,
                                               PropertyWriteMode mode)
{
    if (auto refused = textRefusal(value, property.longest)) return std::unexpected(*refused);
    // Only an edit from a field is tested for a choice that no longer exists; writes in other
    // modes skip this step.
    if (mode == PropertyWriteMode::field)
        if (auto gone = PropertyTable::goneChoice(property, project, object, value)) return std::unexpected(*gone);
    if (auto written = PropertyTable::write(property, project, object, value, mode); !written)
        return std::unexpected(written.error());
    // Asked after the write, so the follow-up is worked out from the object's new state.
    return property.followUpOf(object);
}

std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property, KelvasterObject& object,
                                               const PropertyValue& value)
{
    // The rows' write functions require a project, so they get one that lives only for this call.
    // Anything a write does to the project is gone afterwards; only changes to the object last.
    KelvasterProject alone{QString(), QString()};
    if (auto written = PropertyTable::write(property, alone, object, value); !written)
        return std::unexpected(written.error());
    return property.followUpOf(object);
}

// Stores the name even if the project has no such table, and the empty name unbinds. The caller
// must pass a list box, because the cast below is not checked.
void bindListBox(const KelvasterProject& project, KelvasterObject& listBox, const QString& table)
{
    auto& list = static_cast<KListBox&>(listBox);
    list.boundTable = table.isEmpty() ? std::nullopt : std::optional<QString>(table);
    // Headings are replaced only by a table that was found and has columns; otherwise the old ones
    // stay, so the list does not lose its columns to an empty table.
    if (const auto bound = project.schema.table(list.boundTable); bound && !bound->columns.isEmpty()) {
        list.columnHeadings = bound->columnNames();
        for (auto& row : list.rows)
            while (row.size() < list.columnHeadings.size())
                row.append(QString());
    }
}

void addListBoxRow(KelvasterObject& listBox)
{
    auto& list = static_cast<KListBox&>(listBox);
    // The label counts from the current number of rows: with two rows the new one is called Row 3.
    // Removing the last row and adding one again gives the same label.
    QStringList row{u"Row "_qs + QString::number(list.rows.size() + 1)};
    // Starts at 1 because the label already fills the first cell. With three headings this adds
    // two empty cells; with one heading or none the row is the label alone.
    for (qsizetype column = 1; column < list.columnHeadings.size(); ++column)
        row.append(QString());
    list.rows.append(row);
}

QStringList paddedListBoxRow(const QStringList& row, const KelvasterObject& listBox)
{
    const auto& headings = static_cast<const KListBox&>(listBox).columnHeadings;
    QStringList padded = row;
    // Without headings the loop below would add nothing, so an empty row gets one cell here to
    // keep it from having none at all.
    if (headings.isEmpty() && padded.isEmpty()) padded.append(QString());
    // Cells beyond the headings are kept: a row of three under two headings comes back unchanged.
    while (padded.size() < headings.size())
        padded.append(QString());
    return padded;
}

void removeListBoxRow(KelvasterObject& listBox)
{
    auto& list = static_cast<KListBox&>(listBox);
    // On a list box without rows this does nothing; removing from an empty QList is not allowed,
    // hence the test.
    if (!list.rows.isEmpty()) list.rows.removeLast();
}

std::optional<QString> nameRefusal(const KelvasterProject& project, const KelvasterObject& object,
                                   const QString& name)
{
    // No value means that the name may be used; otherwise the text says why not. The empty name is
    // caught first, so the later checks deal with real names only.
    if (name.isEmpty()) return u"A name cannot be empty."_qs;
    // A screen's name is its folder's; another object's names the file of its steps.
    if (auto refusal = PathSafety::storedNameRefusal(
            name, object.kind() == ObjectKind::screen ? QStringView() : QStringView(u".action.json")))
        return refusal;
    // Letter case and the form of an accent do not tell two names apart.
    const auto taken = [&](const KelvasterObject& other) {
        // The object is left out by its address, not by its name, so keeping its own name or
        // changing just its letter case is not refused as taken.
        return &other != &object && oneName(other.name, name);
    };
    // Screens are compared with other screens only, so a screen may share its name with an object.
    if (object.kind() == ObjectKind::screen) {
        for (const auto& screen : project.screens)
            if (taken(*screen)) return u"Another screen is already called “"_qs + screen->name + u"”."_qs;
        return std::nullopt;
    }
    for (const auto& screen : project.screens) {
        const auto objects = screen->allObjects();
        // Finds the object's screen by identity, as names repeat from screen to screen. A Save
        // button on one screen does not block another on the next, and an object that no screen
        // holds passes without a comparison.
        const bool holds = std::any_of(objects.begin(), objects.end(),
                                       [&](const KelvasterObjectPtr& o) { return o.get() == &object; });
        if (!holds) continue;
        // Screens among the listed objects are passed over, in keeping with the rule above that a
        // screen and an object may have the same name.
        for (const auto& other : objects)
            if (other->kind() != ObjectKind::screen && taken(*other))
                return u"Another object on this screen is already called “"_qs + other->name + u"”."_qs;
    }
    return std::nullopt;
}

} // namespace ObjectProperties

} // namespace kv
