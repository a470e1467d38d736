/*
 * Checks the table that says, for each action verb, which rows its form has and which step fields
 * those rows write. The first tests compare chosen verbs with rows written out by hand, each slot
 * turned into one line of text; later ones follow which rows are shown for a given step and
 * project, and what defaults the option menus give. The last two walk over every verb and hold its
 * slots and starting fills to the type of the field they write, using the accessors of ActionRule,
 * so a new table row is checked without being listed here.
 */
#include "core/models/behaviour/VerbSlots.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/project/KelvasterProject.h"

#include <gtest/gtest.h>

#include <set>

using namespace kv;

namespace {

using A = ActionVerb;
using K = ObjectKind;

// A slot as one line: label, field, fields written, then whatever the form gives it.
QString describe(const VerbSlot& slot)
{
    QStringList fields;
    for (const StepField field : slot.writes)
        fields.append(rawText(field));
    // The first three parts are there even when empty: a slot with neither label nor fields comes
    // out as |paperNotes|, and one without a label starts with the bar.
    QString line = slot.labelText() + u'|' + rawText(slot.gap) + u'|' + fields.join(u'+');
    // The optional parts follow in a fixed order: placeholder, the two words of a switch, menu
    // default, metres. Expected lines have to keep it.
    if (!slot.placeholder.empty()) line += u"|placeholder "_qs + staticText(slot.placeholder);
    if (!slot.choices.whenOn.empty())
        line += u"|"_qs + staticText(slot.choices.whenOn) + u'/' + staticText(slot.choices.whenOff);
    if (slot.menu) line += u"|default "_qs + staticText(VerbSlots::menu(*slot.menu).byDefault);
    if (slot.metres > 0) line += u"|metres "_qs + QString::number(slot.metres);
    return line;
}

// Keeps the order VerbSlots::of gives, so comparing the lists checks display order as well as
// content.
QStringList describeAll(ActionVerb verb)
{
    QStringList lines;
    for (const VerbSlot& slot : VerbSlots::of(verb))
        lines.append(describe(slot));
    return lines;
}

QStringList labels(const QList<VerbSlot>& verbSlots)
{
    QStringList result;
    for (const VerbSlot& slot : verbSlots)
        result.append(slot.labelText());
    return result;
}

// Gives the first slot with this label, which matters for a verb that uses one twice, such as
// Value in setValue. The result is a reference into what VerbSlots::of returns, so those slots
// have to outlive the call.
const VerbSlot& slotLabelled(ActionVerb verb, QStringView label)
{
    for (const VerbSlot& slot : VerbSlots::of(verb))
        if (slot.labelText() == label) return slot;
    // Reports the missing label without stopping the test, then hands back an empty slot. That
    // slot is static because the caller keeps a reference to it.
    ADD_FAILURE() << "no slot " << label.toString().toStdString();
    static const VerbSlot none;
    return none;
}

std::set<ObjectKind> kindSet(std::initializer_list<ObjectKind> kinds)
{
    return std::set<ObjectKind>(kinds);
}

} // namespace

TEST(VerbSlots, EachVerbHasTheRowsOfItsFormInDisplayOrder)
{
    // Shared tail of the rows that write both stringValue and valueRef. With the label in front it
    // gives, for example, URL|valueSourceGap|stringValue+valueRef.
    const QString value = u"valueSourceGap|stringValue+valueRef"_qs;
    // Labels do not tell which field is written. In fillFormFromRow the From row writes
    // targetObjectID and Fill writes sourceObjectID; in distanceTo the To row writes
    // sourceObjectID and Into writes targetObjectID. In calculate and setVariable the variable
    // picker writes columnName. For setValue all five rows stand here, whatever the target,
    // because the choice among them is made by VerbSlots::shown.
    const struct
    {
        ActionVerb verb;
        QStringList verbSlots;
    } cases[] = {
        {A::goBack, {}},
        {A::branch, {}},
        {A::openScreen, {"Screen|screenPicker|targetObjectID|placeholder Choose a screen"}},
        {A::pickContact, {"Fill|screenPicker|targetObjectID|placeholder This screen"}},
        {A::openURL, {"URL|" + value}},
        {A::speak, {"Text|" + value}},
        {A::setEnabled,
         {"Control|controlPicker|targetObjectID", "State|choiceSwitch|boolValue|Enable/Disable"}},
        {A::setVisible,
         {"Control|controlPicker|targetObjectID", "Visibility|choiceSwitch|boolValue|Show/Hide"}},
        {A::setText, {"Control|controlPicker|targetObjectID", "Text|" + value}},
        {A::putTheTimeIn, {"Control|controlPicker|targetObjectID"}},
        {A::setValue,
         {"Control|controlPicker|targetObjectID", "Value|numberField|numberValue",
          "Option|pickerOptionPicker|stringValue", "Date|" + value, "Value|choiceSwitch|boolValue|On/Off"}},
        {A::toggleValue, {"Control|controlPicker|targetObjectID"}},
        {A::copyValue, {"From|controlPicker|sourceObjectID", "Into|controlPicker|targetObjectID"}},
        {A::addRow, {"Rows in|controlPicker|targetObjectID", "Row Text|" + value}},
        {A::sortList,
         {"Rows in|controlPicker|targetObjectID", "Column|numberField|numberValue",
          "Order|choiceSwitch|boolValue|A to Z, 0 to 9/Z to A, 9 to 0"}},
        {A::updateRecord, {"Table|tableGap|targetTable"}},
        {A::callModule, {"|moduleCallEditor|moduleID+arguments"}},
        {A::fillFormFromRow,
         {"From|controlPicker|targetObjectID", "Fill|screenPicker|sourceObjectID|placeholder This screen"}},
        {A::lookupValue,
         {"Into|controlPicker|targetObjectID", "Table|tableGap|targetTable", "Where|columnPicker|columnName",
          "Equals|" + value, "Take|columnPicker|resultColumn"}},
        {A::addUp,
         {"Put|optionPicker|option|default Total", "Of|tableGap|targetTable",
          "Column|columnPicker|resultColumn", "Only where|columnPicker|columnName", "Is|" + value,
          "Into|controlPicker|targetObjectID"}},
        {A::calculate,
         {"Into|controlPicker|targetObjectID", "Formula|formulaGap|stringValue", "Keep in|variablePicker|columnName"}},
        {A::goToPage, {"Document|controlPicker|targetObjectID", "Page|" + value}},
        {A::findInDocument, {"Document|controlPicker|targetObjectID", "Find|" + value}},
        {A::showDocument, {"Document|controlPicker|targetObjectID", "File or URL|" + value}},
        {A::makeDocument,
         {"Sheet|paperPicker|paperName", "Over|paperScopePicker|option", "|paperNotes|",
          "Of|screenPicker|sourceObjectID|placeholder This screen", "Into|controlPicker|targetObjectID"}},
        {A::distanceTo,
         {"To|controlPicker|sourceObjectID", "Into|controlPicker|targetObjectID",
          "As|optionPicker|option|default As read"}},
        {A::addPin,
         {"Map|controlPicker|targetObjectID", "Where|optionPicker|option|default Where the map was tapped",
          "Address|placeField|place|placeholder Ottobrunn, München",
          "Coordinate|placeField|place|placeholder 48.13, 11.57", "Title|" + value}},
        {A::searchPlaces,
         {"Map|controlPicker|targetObjectID", "Search for|" + value,
          "Around|optionPicker|option|default Around me", "Place|addressField|place",
          "Within|radiusRow|numberValue|metres 2000"}},
        {A::watchRadius,
         {"Map|controlPicker|targetObjectID", "Around|optionPicker|option|default Around the selected pin",
          "Place|addressField|place", "Radius|radiusRow|numberValue|metres 200"}},
        {A::setModelView, {"Model|controlPicker|targetObjectID", "View|optionPicker|option|default iso"}},
        {A::placeInSpace, {"Model|controlPicker|targetObjectID"}},
        {A::explodeModel, {"Model|controlPicker|targetObjectID", "Apart|numberField|numberValue"}},
        {A::colorPart, {"Model|controlPicker|targetObjectID", "Colour|" + value}},
        {A::setVariable, {"Remember|" + value, "In|variablePicker|columnName"}},
        {A::forEachRow,
         {"Every row of|controlPicker|targetObjectID",
          "Which|optionPicker|option|default The rows it shows"}},
        {A::choose, {"Look at|" + value, "Cases|casesGap|thenSteps"}},
        {A::whenValue, {"When it is|caseValueField|stringValue"}},
        {A::translate,
         {"Text|" + value, "Into|controlPicker|targetObjectID", "Into|optionPicker|option|default device"}},
        {A::ask,
         {"Text|" + value, "Into|controlPicker|targetObjectID", "About|tableGap|targetTable",
          "Answer|optionPicker|option|default One sentence"}},
        {A::detectLanguage, {"Text|" + value, "Into|controlPicker|targetObjectID"}},
        {A::extract, {"Text|" + value, "Fill|screenPicker|sourceObjectID|placeholder This screen"}},
        {A::findSimilar,
         {"Text|" + value, "Rows in|controlPicker|targetObjectID", "Column|likenessColumnPicker|columnName"}},
        {A::dictate, {"Into|controlPicker|targetObjectID", "Language|optionPicker|option|default device"}},
        {A::openArea, {"Area|areaPicker|areaID"}},
        {A::setSetting, {"Setting|settingPicker|targetPreference", "Value|" + value}},
        {A::playSound, {"Sound|soundPicker|stringValue"}},
        {A::fetchURL, {"URL|" + value, "Into|controlPicker|targetObjectID"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeAll(c.verb), c.verbSlots) << rawText(c.verb).toStdString();
}

TEST(VerbSlots, ControlPickersOfferTheirKinds)
{
    // Fits both fillFormFromRow and distanceTo. Two longer lists contain the same seven kinds:
    // openDirections adds textField and label, forEachRow adds chart and model.
    const std::set<ObjectKind> rowControls = {K::map,      K::listBox,   K::canvas, K::gantt,
                                              K::calendar, K::photoGrid, K::camera};
    const struct
    {
        ActionVerb verb;
        const char* label;
        std::set<ObjectKind> kinds;
    } cases[] = {
        {A::setText, "Control", kindSet({K::label, K::textField, K::textArea})},
        {A::setValue, "Control", kindSet({K::switchControl, K::slider, K::picker, K::datePicker})},
        {A::loadRecords, "Rows in", kindSet({K::listBox, K::calendar, K::photoGrid, K::chart})},
        {A::fillFormFromRow, "From", rowControls},
        {A::distanceTo, "To", rowControls},
        {A::openDirections, "To",
         kindSet({K::map, K::listBox, K::canvas, K::gantt, K::calendar, K::photoGrid, K::camera, K::textField,
                  K::label})},
        {A::addUp, "Into", kindSet({K::label, K::textField})},
        {A::dictate, "Into", kindSet({K::textField, K::textArea})},
        {A::summarize, "Into", kindSet({K::label, K::textField, K::textArea})},
        {A::scheduleReminder, "When", kindSet({K::datePicker, K::textField, K::label})},
        {A::shareFile, "Share", kindSet({K::document, K::imageView, K::model, K::listBox})},
        {A::shareImage, "Board", kindSet({K::canvas, K::gantt})},
        {A::makeDocument, "Into", kindSet({K::document, K::textField, K::label})},
        {A::forEachRow, "Every row of",
         kindSet({K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas, K::gantt, K::camera, K::map,
                  K::model})},
        {A::startTimer, "Timer", kindSet({K::timer})},
        {A::classify, "Picker", kindSet({K::picker})},
    };
    for (const auto& c : cases) {
        const VerbSlot& slot = slotLabelled(c.verb, QString::fromUtf8(c.label));
        EXPECT_EQ(std::set<ObjectKind>(slot.kinds.begin(), slot.kinds.end()), c.kinds)
            << rawText(c.verb).toStdString() << " " << c.label;
    }

    // Switching, showing and copying offer every control but never a timer or a screen's bars.
    for (const ActionVerb verb : {A::setVisible, A::setEnabled, A::copyValue}) {
        for (const VerbSlot& slot : VerbSlots::of(verb)) {
            // The state and visibility rows are switches and carry no kinds, so they are passed
            // over. copyValue has two control pickers, From and Into, and both are checked.
            if (slot.gap != GapField::controlPicker) continue;
            // The exact size catches a kind that slips in or drops out without being named in the
            // two lists below.
            EXPECT_EQ(slot.kinds.size(), 23u);
            for (const ObjectKind kind : {K::button, K::divider, K::spacer, K::areaGrid})
                EXPECT_TRUE(slot.offers(kind));
            for (const ObjectKind kind : {K::timer, K::screen, K::navigationBar, K::barButton, K::tabBar,
                                          K::tabItem, K::scrollForm, K::app})
                EXPECT_FALSE(slot.offers(kind)) << rawText(kind).toStdString();
        }
    }
}

TEST(VerbSlots, ShownRowsFollowTheStepAndItsTarget)
{
    // One control for each kind of value setValue can fill, so that each target brings up a
    // different value row.
    const auto slider = std::make_shared<KSlider>(u"Volume"_qs);
    const auto picker = std::make_shared<KPicker>(u"Size"_qs, QStringList{"S", "M"});
    const auto date = std::make_shared<KDatePicker>(u"Due"_qs, QString());
    const auto toggle = std::make_shared<KSwitch>(u"Sound"_qs, QString());
    const KScreenPtr screen = KScreen::make(u"Main"_qs, u"Main"_qs);
    for (const KelvasterObjectPtr& object : QList<KelvasterObjectPtr>{slider, picker, date, toggle})
        screen->scrollForm->append(object);
    // A step holds just the id of its target, so shown needs the project to find out what the
    // target is. The controls must be on a screen of that project; otherwise picker and date would
    // count as unknown and lose their own rows.
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, {.screens = {screen}});

    // With no target, or an id the project does not know, setValue falls back to the Value row.
    // For makeDocument an unset and an empty paperName both give Sheet, Of, Into; a name such as
    // Invoice replaces Of with Over and the notes row, whose label is empty. Options match by
    // exact case: "Around a place" brings up the Place row of searchPlaces, "around a place" does
    // not. For centerMap and watchRadius an unset option shows no Place row either.
    const struct
    {
        ActionVerb verb;
        std::optional<QUuid> target;
        std::optional<QString> option;
        std::optional<QString> paper;
        QStringList shown;
    } cases[] = {
        {A::setValue, slider->id, {}, {}, {"Control", "Value"}},
        {A::setValue, picker->id, {}, {}, {"Control", "Option"}},
        {A::setValue, date->id, {}, {}, {"Control", "Date"}},
        {A::setValue, toggle->id, {}, {}, {"Control", "Value"}},
        {A::setValue, {}, {}, {}, {"Control", "Value"}},
        {A::setValue, QUuid::createUuid(), {}, {}, {"Control", "Value"}},
        {A::toggleValue, slider->id, {}, {}, {"Control"}},
        {A::makeDocument, {}, {}, {}, {"Sheet", "Of", "Into"}},
        {A::makeDocument, {}, {}, QString(), {"Sheet", "Of", "Into"}},
        {A::makeDocument, {}, {}, u"Invoice"_qs, {"Sheet", "Over", "", "Into"}},
        {A::centerMap, {}, {}, {}, {"Map", "On"}},
        {A::centerMap, {}, u"A place"_qs, {}, {"Map", "On", "Place"}},
        {A::centerMap, {}, u"All pins"_qs, {}, {"Map", "On"}},
        {A::addPin, {}, u"An address"_qs, {}, {"Map", "Where", "Address", "Title"}},
        {A::addPin, {}, u"A coordinate"_qs, {}, {"Map", "Where", "Coordinate", "Title"}},
        {A::addPin, {}, u"My location"_qs, {}, {"Map", "Where", "Title"}},
        {A::searchPlaces, {}, u"Around a place"_qs, {}, {"Map", "Search for", "Around", "Place", "Within"}},
        {A::searchPlaces, {}, u"around a place"_qs, {}, {"Map", "Search for", "Around", "Within"}},
        {A::watchRadius, {}, u"Around a place"_qs, {}, {"Map", "Around", "Place", "Radius"}},
        {A::watchRadius, {}, {}, {}, {"Map", "Around", "Radius"}},
    };
    for (const auto& c : cases) {
        ActionRule step(c.verb);
        step.targetObjectID = c.target;
        step.option = c.option;
        step.paperName = c.paper;
        EXPECT_EQ(labels(VerbSlots::shown(step, *project)), c.shown) << rawText(c.verb).toStdString();
    }

    // The two value rows of a Set Value step are told apart by what fills them.
    ActionRule onSwitch(A::setValue);
    onSwitch.targetObjectID = toggle->id;
    // The shown rows are Control and one value row, so last() is the value row. Its label is Value
    // for switch and slider alike, and the gap alone shows which editor it gets.
    EXPECT_EQ(VerbSlots::shown(onSwitch, *project).last().gap, GapField::choiceSwitch);
    ActionRule onSlider(A::setValue);
    onSlider.targetObjectID = slider->id;
    EXPECT_EQ(VerbSlots::shown(onSlider, *project).last().gap, GapField::numberField);
}

TEST(VerbSlots, OptionMenusGiveTheirTextsAndTheDefaultAVerbReads)
{
    EXPECT_EQ(VerbSlots::optionTexts(OptionMenu::zoom), (QStringList{"Street", "City", "Region", "Country"}));
    EXPECT_EQ(VerbSlots::optionTexts(OptionMenu::languages),
              (QStringList{"device", "en", "de", "fr", "es", "it", "pt", "nl", "pl", "tr", "uk", "ar", "zh",
                           "ja"}));
    // A verb without an option menu gives an empty text. That holds for makeDocument too, although
    // its Over row writes option: that row is a paperScopePicker, not an optionPicker.
    const struct
    {
        ActionVerb verb;
        const char* byDefault;
    } cases[] = {
        {A::zoomMap, "City"},
        {A::useLocation, "Coordinates"},
        {A::lookUpPlace, "Coordinates"},
        {A::centerMap, "Selected row"},
        {A::readTag, "Text or link"},
        {A::openDirections, "Driving"},
        {A::classify, "Leave it"},
        {A::rewrite, "Friendly"},
        {A::summarize, "One sentence"},
        {A::removePins, "All pins"},
        {A::followMe, "On"},
        {A::sentiment, ""},
        {A::makeDocument, ""},
        {A::goBack, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerbSlots::optionDefault(c.verb), QString::fromUtf8(c.byDefault))
            << rawText(c.verb).toStdString();
}

// Checks over every verb and every slot, so that a slip in any row of the table shows.
TEST(VerbSlots, EveryVerbHasAFormAndEverySlotFillsARealFieldOfTheRightType)
{
    // The field names are the keys a step with every field set writes.
    ActionRule full(A::addUp);
    // Encode leaves out unset optional fields, so all fourteen are set here. Together with the
    // nine keys a new step writes that makes 23, and StepField must name the same ones, no more
    // and no fewer.
    full.targetObjectID = full.sourceObjectID = full.areaID = full.moduleID = QUuid::createUuid();
    full.targetTable = full.columnName = full.resultColumn = full.targetPreference = full.place =
        full.option = full.paperName = u"x"_qs;
    full.condition = std::make_shared<ActionCondition>();
    full.valueRef = ValueRef();
    full.position = WirePosition{1, 2};
    QStringList names;
    for (const StepField field : allCases<StepField>())
        names.append(rawText(field));
    QStringList keys = full.encode().keys();
    std::ranges::sort(keys);
    std::ranges::sort(names);
    EXPECT_EQ(names, keys);

    std::set<int> forms;
    // This step is a probe: idField and optionalTextField give null for a field of another type,
    // and its values play no part.
    ActionRule step(A::goBack);
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        const std::string name = rawText(verb).toStdString();
        const int form = gapForm(verb);
        // Both limits stop the test at once, since the count of forms after the loop makes sense
        // just for numbers from 0 to 54.
        ASSERT_GE(form, 0) << name;
        ASSERT_LE(form, 54) << name;
        forms.insert(form);
        // Form 0 belongs to verbs without rows, such as goBack or branch, and no verb with rows
        // may use it.
        EXPECT_EQ(VerbSlots::of(verb).empty(), form == 0) << name;

        for (const VerbSlot& slot : VerbSlots::of(verb)) {
            const std::string where = name + " " + slot.labelText().toStdString();
            EXPECT_EQ(slot.form, form) << where;
            // The module editor and the paper notes are the two gaps without a label; any other
            // slot has to have one.
            const bool rowless = slot.gap == GapField::moduleCallEditor || slot.gap == GapField::paperNotes;
            EXPECT_EQ(slot.label.empty(), rowless) << where;
            EXPECT_EQ(slot.writes.empty(), slot.gap == GapField::paperNotes) << where;
            for (const StepField field : slot.writes)
                EXPECT_TRUE(isGapField(field)) << where;

            // front() on an empty list is undefined, so a slot that writes nothing falls back to
            // id. Paper notes are the case in point, and their branch does not look at first.
            const StepField first = slot.writes.empty() ? StepField::id : slot.writes.front();
            switch (slot.gap) {
            case GapField::controlPicker:
            case GapField::screenPicker:
                // Both pickers fill an object id. They differ in what comes with them: a control
                // picker lists the kinds it offers and has no placeholder, a screen picker has a
                // placeholder and no kinds.
                EXPECT_TRUE(first == StepField::targetObjectID || first == StepField::sourceObjectID)
                    << where;
                EXPECT_EQ(slot.kinds.empty(), slot.gap == GapField::screenPicker) << where;
                EXPECT_EQ(slot.placeholder.empty(), slot.gap == GapField::controlPicker) << where;
                break;
            case GapField::areaPicker:
                EXPECT_NE(step.idField(first), nullptr) << where;
                break;
            case GapField::valueSourceGap:
                EXPECT_EQ(slot.writes.size(), 2u) << where;
                EXPECT_TRUE(slot.writesField(StepField::stringValue) && slot.writesField(StepField::valueRef))
                    << where;
                break;
            case GapField::tableGap:
            case GapField::columnPicker:
            case GapField::likenessColumnPicker:
            case GapField::settingPicker:
            case GapField::variablePicker:
            case GapField::paperPicker:
            case GapField::paperScopePicker:
            case GapField::addressField:
            case GapField::placeField:
                // These rows fill different fields, such as targetTable, columnName or paperName,
                // so the check is that the field is an optional text rather than which one it is.
                EXPECT_NE(step.optionalTextField(first), nullptr) << where;
                break;
            case GapField::optionPicker:
                EXPECT_EQ(first, StepField::option) << where;
                EXPECT_TRUE(slot.menu.has_value()) << where;
                break;
            case GapField::choiceSwitch:
                EXPECT_EQ(first, StepField::boolValue) << where;
                // Both words are needed, since there is one for each side of the flag, as Show and
                // Hide are for setVisible.
                EXPECT_FALSE(slot.choices.whenOn.empty() || slot.choices.whenOff.empty()) << where;
                break;
            case GapField::numberField:
            case GapField::radiusRow:
                EXPECT_EQ(first, StepField::numberValue) << where;
                // Both rows write numberValue; a starting distance belongs to the radius row
                // alone, such as 200 metres for watchRadius.
                EXPECT_EQ(slot.metres > 0, slot.gap == GapField::radiusRow) << where;
                break;
            case GapField::pickerOptionPicker:
            case GapField::soundPicker:
            case GapField::formulaGap:
            case GapField::caseValueField:
                EXPECT_EQ(first, StepField::stringValue) << where;
                break;
            case GapField::casesGap:
                // The cases of choose are kept as nested steps, so the row writes thenSteps and no
                // text.
                EXPECT_EQ(first, StepField::thenSteps) << where;
                break;
            case GapField::moduleCallEditor:
                EXPECT_TRUE(slot.writesField(StepField::moduleID) && slot.writesField(StepField::arguments))
                    << where;
                break;
            case GapField::paperNotes:
                break;
            }
            // Outside the switch, so that both rules hold for all gaps: kinds appear on control
            // pickers alone, a menu on option pickers alone.
            EXPECT_EQ(!slot.kinds.empty(), slot.gap == GapField::controlPicker) << where;
            EXPECT_EQ(slot.menu.has_value(), slot.gap == GapField::optionPicker) << where;
        }

        // A verb keeps at most one option menu, so the default it reads is never in doubt.
        EXPECT_LE(
            std::ranges::count_if(VerbSlots::of(verb), [](const VerbSlot& s) { return s.menu.has_value(); }),
            1)
            << name;
    }
    // Numbers from 0 to 54 are 55 values, so with the limits above this size proves that each
    // number is used by at least one verb.
    EXPECT_EQ(forms.size(), 55u);

    // Listed by hand, so a new menu has to be added here to be checked.
    for (const OptionMenu menu :
         {OptionMenu::rows, OptionMenu::addUp, OptionMenu::modelView, OptionMenu::languages,
          OptionMenu::summaryLength, OptionMenu::tone, OptionMenu::answerKind, OptionMenu::unsure,
          OptionMenu::locationPart, OptionMenu::travelMode, OptionMenu::mapFocus, OptionMenu::distanceUnit,
          OptionMenu::placeSource, OptionMenu::pins, OptionMenu::zoom, OptionMenu::nearbyCentre,
          OptionMenu::follow, OptionMenu::watchCentre, OptionMenu::tagContent}) {
        // The entry found must carry the name it was looked up by, which catches a menu table out
        // of step with the enum.
        EXPECT_EQ(VerbSlots::menu(menu).value, menu);
        // The default is what a verb reads when no option is set, so it has to be one of the
        // entries the form can show.
        EXPECT_TRUE(VerbSlots::optionTexts(menu).contains(staticText(VerbSlots::menu(menu).byDefault)));
    }
}

// Each thing a new step takes from its object lands in a field that can hold it.
TEST(VerbSlots, FreshFillsNameFieldsThatFitTheirSource)
{
    ActionRule step(A::goBack);
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        for (const FreshFill& fill : VerbSlots::freshFills(verb)) {
            const std::string where = rawText(verb).toStdString() + " " + rawText(fill.field).toStdString();
            switch (fill.source) {
            case FreshSource::object:
            case FreshSource::textFieldOrFirst:
            case FreshSource::firstTextField:
            case FreshSource::detailScreen:
                // Objects and screens are referred to by id, so the field filled must hold one.
                EXPECT_NE(step.idField(fill.field), nullptr) << where;
                break;
            case FreshSource::boundTable:
            case FreshSource::firstTable:
            case FreshSource::keyColumn:
                EXPECT_NE(step.optionalTextField(fill.field), nullptr) << where;
                break;
            case FreshSource::objectText:
            case FreshSource::firstTextFieldText:
                // These two sources go in as a reference to a value, so valueRef is the one field
                // that fits.
                EXPECT_EQ(fill.field, StepField::valueRef) << where;
                break;
            case FreshSource::text:
                EXPECT_TRUE(fill.field == StepField::stringValue || step.optionalTextField(fill.field))
                    << where;
                EXPECT_FALSE(fill.text.empty()) << where;
                break;
            case FreshSource::metres:
                EXPECT_EQ(fill.field, StepField::numberValue) << where;
                // Stops here when the verb has no slot that writes numberValue, because the next
                // line reads through the pointer. The slot found must carry metres, as that of
                // watchRadius does with 200.
                ASSERT_NE(VerbSlots::find(verb, StepField::numberValue), nullptr) << where;
                EXPECT_GT(VerbSlots::find(verb, StepField::numberValue)->metres, 0) << where;
                break;
            }
        }
    }
}
