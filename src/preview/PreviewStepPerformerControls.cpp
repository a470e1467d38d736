// The verbs that move between screens, change the app's own controls, show feedback, steer timers
// and fill a form from a row.

#include "preview/PreviewStepPerformer.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "core/values/CellText.h"
#include "core/values/RichCells.h"
#include "platform/Clock.h"
#include "preview/DateFromStepText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>

namespace kv {

namespace {

// Carries out the steps that move between screens, change controls and fill forms in the preview,
// with the state they touch held in the PreviewRuntime. A change takes a copy of one of the
// runtime's maps, edits it and hands it back through the setter, which is what putEntry does for a
// single entry. navigation is a coroutine that waits for the runtime to finish moving, while
// controls does its work before it returns. fillFormFromRow finds the row a control means and
// passes it to fillFormWithRow, which writes the fields and notes the record being edited. That
// note, kept under the screen's id, is dropped again by Clear Form.
template <class Map, class Value> void putEntry(Map map, const QUuid& id, Value value, auto setter)
{
    map.insert(id, std::move(value));
    setter(std::move(map));
}

// Set Value: a switch takes the step's flag, a slider its number, a picker the option its text
// names, a date picker the date its text tells.
void setControlValue(PreviewRuntime& rt, const StepRequest& request, const KelvasterObject& target, const auto& text)
{
    const ActionRule& step = *request.step;
    switch (target.kind()) {
    case ObjectKind::switchControl:
        putEntry(rt.boolValues(), target.id, step.boolValue, [&](auto m) { rt.setBoolValues(m); });
        break;
    // The number comes from stepNumber, which is handed the step's own numberValue along with the
    // project and the facts of the run.
    case ObjectKind::slider:
        putEntry(rt.numberValues(), target.id,
                 PreviewStepPerformer::stepNumber(rt, step, *request.project, request.facts, step.numberValue),
                 [&](auto m) { rt.setNumberValues(m); });
        break;
    case ObjectKind::picker: {
        // The text is passed in as a callable and resolved only here and for a date picker, so a
        // switch or a slider never evaluates it.
        const QString wanted = text();
        const QStringList options = rt.pickerOptions(static_cast<const KPicker&>(target));
        // The first option that equals the text wins, upper and lower case alike. With the options
        // Red, Green and Blue the text "green" stores index 1; a text that names no option leaves
        // the choice as it was.
        for (qsizetype i = 0; i < options.size(); ++i)
            if (options.at(i).compare(wanted, Qt::CaseInsensitive) == 0) {
                rt.setIndexValue(i, target);
                break;
            }
        break;
    }
    case ObjectKind::datePicker:
        // Now and the time zone come from the runtime's clock, not from the system directly. A
        // text that tells no date leaves the picker unchanged.
        if (const auto date = dateFromStepText(text(), rt.clock()->now(), rt.clock()->timeZone()))
            rt.setDateValue(*date, static_cast<const KDatePicker&>(target));
        break;
    default:
        break;
    }
}

// Clear Form: every field of the screen's form back to what it was designed with (a text empty,
// the first option, the designed date, switch, slider and picture), and the record it was editing
// let go.
void clearFormFields(PreviewRuntime& rt, const KScreen& screen)
{
    // A screen without a form skips the fields but still lets go of its edited record further
    // down.
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields) {
            const QUuid id = field->id;
            switch (field->kind()) {
            case ObjectKind::textField:
            case ObjectKind::textArea:
                // An empty text is stored instead of the entry being removed, so the map keeps
                // saying that this field is empty.
                putEntry(rt.textValues(), id, QString(), [&](auto m) { rt.setTextValues(m); });
                break;
            case ObjectKind::datePicker:
                rt.setDateValue(static_cast<const KDatePicker&>(*field).date, static_cast<const KDatePicker&>(*field));
                break;
            case ObjectKind::picker:
                // Index 0 is stored without a look at the options, so a picker that has none gets
                // it too.
                putEntry(rt.indexValues(), id, qint64(0), [&](auto m) { rt.setIndexValues(m); });
                break;
            case ObjectKind::switchControl:
                putEntry(rt.boolValues(), id, static_cast<const KSwitch&>(*field).value,
                         [&](auto m) { rt.setBoolValues(m); });
                break;
            case ObjectKind::slider:
                putEntry(rt.numberValues(), id, static_cast<const KSlider&>(*field).clampedValue(),
                         [&](auto m) { rt.setNumberValues(m); });
                break;
            case ObjectKind::imageView: {
                putEntry(rt.imageNames(), id, static_cast<const KImageView&>(*field).imageName,
                         [&](auto m) { rt.setImageNames(m); });
                // A picked picture lives in a map of its own, apart from the picture names, so
                // putting the designed name back would not remove it. The setter is called only
                // when there was something to remove.
                auto picked = rt.pickedImages();
                if (picked.remove(id)) rt.setPickedImages(std::move(picked));
                break;
            }
            // Labels and other kinds of field keep what they show.
            default:
                break;
            }
        }
    // fillFormWithRow stores this entry under the form's id. Once it is gone, the runtime no
    // longer ties the cleared form to the row it was filled from.
    auto editing = rt.editingRecord();
    if (editing.remove(screen.id)) rt.setEditingRecord(std::move(editing));
}

// Copy Value: a text field, text area or label takes the source's text, a switch reads it as a
// flag, a slider as a whole number.
void copyValueInto(PreviewRuntime& rt, const KelvasterObject& target, const QString& value)
{
    switch (target.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
    case ObjectKind::label:
        putEntry(rt.textValues(), target.id, value, [&](auto m) { rt.setTextValues(m); });
        break;
    case ObjectKind::switchControl:
        putEntry(rt.boolValues(), target.id, RichCells::platformBool(value), [&](auto m) { rt.setBoolValues(m); });
        break;
    case ObjectKind::slider:
        // A text that wholeNumber cannot read sets the slider to its designed value, not to the
        // number it had before the step.
        putEntry(rt.numberValues(), target.id,
                 RichCells::wholeNumber(value).value_or(static_cast<const KSlider&>(target).clampedValue()),
                 [&](auto m) { rt.setNumberValues(m); });
        break;
    default:
        break;
    }
}

} // namespace

// The runtime and the request arrive by value, so the coroutine's frame owns them and the
// references taken from them below stay valid while it is suspended. The result is true on every
// path, also when the screen or area the step names does not exist.
QCoro::Task<bool> PreviewStepPerformer::navigation(Runtime runtime, StepRequest request, KelvasterObjectPtr)
{
    PreviewRuntime& rt = *runtime;
    const auto& project = request.project;
    const ActionRule& step = *request.step;
    switch (step.verb) {
    case ActionVerb::openScreen: {
        if (!project->screen(step.targetObjectID)) co_return true;
        // The task is awaited before the step reports back, so the screen has finished opening by
        // the time the step ends.
        auto opening = rt.openScreen(step.targetObjectID, project);
        co_await opening;
        co_return true;
    }
    case ActionVerb::goBack: {
        auto back = rt.goBack(project);
        co_await back;
        co_return true;
    }
    case ActionVerb::presentModal: {
        const auto screen = project->screen(step.targetObjectID);
        if (!screen) co_return true;
        // The modal is recorded before screenOpened runs, so whatever the opening does already
        // finds this screen as the modal one.
        rt.setModalScreenID(screen->id);
        auto opened = rt.screenOpened(screen);
        co_await opened;
        co_return true;
    }
    case ActionVerb::dismissModal: {
        auto dismissed = rt.dismissModal(project);
        co_await dismissed;
        co_return true;
    }
    case ActionVerb::goToTab: {
        const auto screen = project->screen(step.targetObjectID);
        if (!screen) co_return true;
        auto going = rt.goToTab(screen, project);
        co_await going;
        co_return true;
    }
    case ActionVerb::openArea: {
        // The step's area is looked up first, and an id that matches none ends the step without a
        // move.
        const auto area = project->area(step.areaID);
        if (!area) co_return true;
        auto entering = rt.enterArea(area, project);
        co_await entering;
        co_return true;
    }
    case ActionVerb::leaveArea: {
        auto leaving = rt.leaveArea(project);
        co_await leaving;
        co_return true;
    }
    default:
        co_return true;
    }
}

// Runs one step without suspending and returns true on every path. The target may be null, and a
// verb that needs one then does nothing. Clear Form works on request.screen instead, which must be
// set for that verb.
bool PreviewStepPerformer::controls(PreviewRuntime& rt, const StepRequest& request,
                                    const KelvasterObjectPtr& target)
{
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    // Resolved at each call, not here, so a verb that needs no text never evaluates the step's
    // value.
    const auto text = [&] { return rt.stepText(step, project, request.facts); };
    const auto notice = [&](const QString& sentence) {
        rt.setMessageField(PreviewRuntime::MessageField::notice, sentence);
    };

    switch (step.verb) {
    case ActionVerb::showAlert: {
        QString shown = text();
        // An amount kept in a variable is shown as every amount is, with the app's currency.
        if (const auto amount = ProjectVariable::shownAmount(
                step.valueRef, request.screen ? std::optional(request.screen->id) : std::nullopt, rt.insideModule(),
                project.variables)) {
            const QString value = displayText(ColumnType::amount, rt.resolveValue(*step.valueRef, project, request.facts),
                                              amount->scale, project.appSettings.currency);
            // With the text "Total: {}" and an amount shown as 12.50 the alert reads "Total:
            // 12.50", and each further {} is replaced as well. A text without {} gives way to the
            // amount alone. The replacement works on a copy because the step is shared and const.
            shown = step.stringValue.contains(u"{}"_qs) ? QString(step.stringValue).replace(u"{}"_qs, value) : value;
        }
        // An alert without any text still needs something to show, so an empty one gets a general
        // word.
        rt.setMessageField(PreviewRuntime::MessageField::alert, shown.isEmpty() ? u"Alert"_qs : shown);
        return true;
    }
    // The flag goes into a map of overrides kept by the runtime; the target object itself is not
    // changed.
    case ActionVerb::setEnabled:
        if (target)
            putEntry(rt.enabledOverrides(), target->id, step.boolValue,
                     [&](auto m) { rt.setEnabledOverrides(m); });
        return true;
    case ActionVerb::setVisible:
        if (target)
            putEntry(rt.visibleOverrides(), target->id, step.boolValue,
                     [&](auto m) { rt.setVisibleOverrides(m); });
        return true;
    case ActionVerb::setText:
        if (target) putValue(rt, text(), *target);
        return true;
    case ActionVerb::setValue:
        // The callable is handed over uncalled, so setControlValue decides by the control's kind
        // whether the text is needed.
        if (target) setControlValue(rt, request, *target, text);
        return true;
    case ActionVerb::clearText:
        if (!target) return true;
        // Text fields and date pickers are the kinds this verb clears; another target keeps its
        // value.
        if (isTextField(*target))
            putEntry(rt.textValues(), target->id, QString(), [&](auto m) { rt.setTextValues(m); });
        else if (target->kind() == ObjectKind::datePicker) {
            // The picker goes back to its designed date, as Clear Form sets it, and reads as the
            // date it shows; a picker always shows some date, in the exported app too.
            rt.setDateValue(static_cast<const KDatePicker&>(*target).date, static_cast<const KDatePicker&>(*target));
        }
        return true;
    case ActionVerb::clearForm:
        clearFormFields(rt, *request.screen);
        return true;
    case ActionVerb::toggleValue:
        // The new flag is the opposite of what the runtime holds now, not of the designed value,
        // so toggling twice ends where it began.
        if (target && target->kind() == ObjectKind::switchControl)
            rt.setBoolValue(!rt.boolValue(static_cast<const KSwitch&>(*target)), *target);
        return true;
    case ActionVerb::copyValue: {
        if (!target || !step.sourceObjectID) return true;
        // The value travels as text whatever the source is, and copyValueInto turns it into what
        // the target's kind stores. A source the project does not have changes nothing.
        if (const auto source = project.object(*step.sourceObjectID))
            copyValueInto(rt, *target, rt.currentValueText(*source));
        return true;
    }
    case ActionVerb::copyToClipboard: {
        const QString copied = text();
        // Only a graphical application has a clipboard; a program without one still says so.
        if (auto* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                  ? QGuiApplication::clipboard()
                                  : nullptr) {
            clipboard->clear();
            clipboard->setText(copied);
        }
        notice(u"Copied to the clipboard."_qs);
        return true;
    }
    case ActionVerb::openURL:
        // Nothing is opened from the preview; the notice only names the address.
        notice(u"Would open "_qs + text());
        return true;
    case ActionVerb::setSetting: {
        // A step without a setting counts as one with an empty key, and neither writes a
        // preference.
        const QString key = step.targetPreference.value_or(QString());
        if (!key.isEmpty()) rt.setPreference(key, text());
        return true;
    }
    case ActionVerb::startTimer:
    case ActionVerb::stopTimer:
        // Both verbs share this code, and the comparison gives the flag: true for start, false for
        // stop. The elapsed time is not touched, so stopping does not set it back.
        if (target && target->kind() == ObjectKind::timer)
            putEntry(rt.timerRunning(), target->id, step.verb == ActionVerb::startTimer,
                     [&](auto m) { rt.setTimerRunning(m); });
        return true;
    case ActionVerb::resetTimer:
        // Only the elapsed time goes back to 0. The running flag stays, so a timer that was
        // running is not stopped.
        if (target && target->kind() == ObjectKind::timer)
            putEntry(rt.timerElapsed(), target->id, 0.0, [&](auto m) { rt.setTimerElapsed(m); });
        return true;
    case ActionVerb::putTheTimeIn: {
        if (!target) return true;
        // A text field gets the time written for its own column type, so a field typed as a date
        // and one typed as a time can read differently. Other targets get the timestamp form.
        const ColumnType type =
            isTextField(*target) ? static_cast<const KTextField&>(*target).type : ColumnType::timestamp;
        putValue(rt, dateText(type, rt.clock()->now()), *target);
        return true;
    }
    // These two have no effect in the preview and end like a verb this method does not know.
    case ActionVerb::playHaptic:
    case ActionVerb::playSound:
    default:
        return true;
    }
}

// Reads the rows the target control holds, chooses one by index, then lets fillFormWithRow fill
// the form. Only afterwards does it add which of several equal rows was meant, because that needs
// the whole list of rows.
bool PreviewStepPerformer::fillFormFromRow(PreviewRuntime& rt, const StepRequest& request,
                                           const KelvasterObjectPtr& target)
{
    if (!target) return true;
    const KelvasterProject& project = *request.project;
    const auto bound = boundTable(*target);
    const auto table = project.schema.table(bound);
    const QStringList tableColumns = table ? table->columnNames() : QStringList();

    QList<QStringList> rows;
    // Headings tell which cell of a row belongs to which field. They start as the table's columns,
    // and a list box swaps in its own column headings.
    QStringList headings = tableColumns;
    // Each of these kinds has its own call for its rows, and the index used below is a position in
    // exactly that list.
    switch (target->kind()) {
    case ObjectKind::listBox:
        rows = rt.rows(static_cast<const KListBox&>(*target));
        headings = static_cast<const KListBox&>(*target).columnHeadings;
        break;
    case ObjectKind::model:
        rows = rt.modelRows(static_cast<const KModel&>(*target));
        break;
    case ObjectKind::map:
        rows = rt.mapPinRows(static_cast<const KMap&>(*target));
        break;
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::camera:
        rows = rt.rowsForBoundControl(*target, bound);
        break;
    default:
        return true;
    }

    // The row carried by the event goes before the stored selection, which counts only when the
    // event brings none.
    std::optional<qint64> index = request.eventValue;
    if (!index) {
        const auto selected = rt.selectedRows().constFind(target->id);
        if (selected != rt.selectedRows().constEnd()) index = *selected;
    }
    // With three rows only 0, 1 and 2 pass. No selection, no rows or an index left over from a
    // longer list leaves the form untouched.
    if (!index || *index < 0 || *index >= rows.size()) return true;

    // For this verb sourceObjectID names the screen whose form is filled. When it is absent or
    // matches no screen, the screen the step runs on is used.
    KScreenPtr form = request.step->sourceObjectID ? project.screen(request.step->sourceObjectID) : nullptr;
    if (!form) form = request.screen;
    fillFormWithRow(rt, *form, rows.at(*index), headings, table);
    // Among rows that hold exactly the same, the one tapped is the record meant.
    auto editing = rt.editingRecord();
    // The entry looked up here is the one fillFormWithRow has just stored, so the order of the two
    // matters. Without a table that method stores none, and an entry found then would belong to an
    // earlier fill.
    if (const auto edited = editing.find(form->id); edited != editing.end() && table) {
        // Only the cells that belong to table columns are compared, the same part of the row that
        // is kept as the record's values.
        const QStringList tapped = rows.at(*index).mid(0, tableColumns.size());
        // Counts the equal rows ahead of the chosen one. For the rows A, B, A, A with index 3
        // chosen, the rows at 0 and 2 match, so the occurrence is 2; the first of its kind gets 0.
        qint64 before = 0;
        for (qsizetype i = 0; i < *index; ++i)
            if (rows.at(i).mid(0, tableColumns.size()) == tapped) ++before;
        edited->occurrence = before;
        rt.setEditingRecord(std::move(editing));
    }
    return true;
}

// Writes the text fields and the first label in one go, then the other fields one by one, and last
// the record being edited. A form without fields to scroll returns at once and stores no record.
void PreviewStepPerformer::fillFormWithRow(PreviewRuntime& rt, const KScreen& form, const QStringList& row,
                                           const QStringList& headings, const std::optional<DatabaseTable>& table)
{
    if (!form.scrollForm) return;
    const QStringList tableColumns = table ? table->columnNames() : QStringList();
    const auto& fields = form.scrollForm->fields;
    const auto cell = [&](qsizetype at) { return at < row.size() ? row.at(at) : QString(); };
    // A column of the table that the row holds no cell of (a row a list added from the form's text
    // fields) is an empty cell, as the exported app's row holds it: the field shows nothing of the
    // record shown before, nor its designed value.
    const auto position = [&](const QString& caption, const QString& name) -> std::optional<qsizetype> {
        const auto at = headingIndexForField(caption, name, headings, tableColumns);
        // Suppose a heading sits at position 3 and the row has two cells. With a table the
        // position is kept and the cell reads as empty; without one the field counts as unmatched
        // and keeps its value.
        if (!at || (!table && *at >= row.size())) return std::nullopt;
        return at;
    };

    // Text fields are matched in one call over the whole list, so matches.at(i) belongs to
    // textFields.at(i).
    QList<std::shared_ptr<KTextField>> textFields;
    for (const auto& field : fields)
        if (isTextField(*field)) textFields.append(std::static_pointer_cast<KTextField>(field));
    const auto matches = headingIndexesForTextFields(textFields, headings, tableColumns);
    const bool anyMatch = std::ranges::any_of(matches, [](const auto& m) { return m.has_value(); });
    auto texts = rt.textValues();
    for (qsizetype i = 0; i < textFields.size(); ++i) {
        // One matching heading is enough to trust the headings, and fields without a match then
        // stay as they are. Only when none matches are the cells dealt out by position: for three
        // fields and a row of two cells, the third field becomes empty.
        if (anyMatch && !matches.at(i)) continue;
        texts.insert(textFields.at(i)->id, cell(anyMatch ? *matches.at(i) : i));
    }
    // Only the first label shows the row's first cell. The loop ends there even for an empty row,
    // which leaves that label alone.
    for (const auto& field : fields)
        if (field->kind() == ObjectKind::label) {
            if (!row.isEmpty()) texts.insert(field->id, row.first());
            break;
        }
    rt.setTextValues(std::move(texts));

    for (const auto& field : fields) {
        switch (field->kind()) {
        case ObjectKind::datePicker: {
            const auto& picker = static_cast<const KDatePicker&>(*field);
            const auto at = position(picker.caption, picker.name);
            if (!at) break;
            // The cell's own text is kept beside the parsed date, so the picker's text stays what
            // the row holds.
            putEntry(rt.pickerText(), field->id, cell(*at), [&](auto m) { rt.setPickerText(m); });
            // A throwaway picker with the same mode, starting from the date held now, reads the
            // cell. The designed picker is const and stays as it was.
            KDatePicker probe(picker.name, picker.caption, rt.dateValue(picker), picker.mode);
            probe.setValueText(cell(*at));
            putEntry(rt.dateValues(), field->id, probe.date, [&](auto m) { rt.setDateValues(m); });
            break;
        }
        case ObjectKind::picker: {
            const auto& picker = static_cast<const KPicker&>(*field);
            const auto at = position(picker.caption, picker.name);
            if (!at) break;
            const QStringList options = rt.pickerOptions(picker);
            // As with Set Value, the first option equal to the cell wins, and a cell that names no
            // option leaves the choice alone.
            for (qsizetype i = 0; i < options.size(); ++i)
                if (options.at(i).compare(cell(*at), Qt::CaseInsensitive) == 0) {
                    rt.setIndexValue(i, picker);
                    break;
                }
            break;
        }
        case ObjectKind::imageView: {
            // A picture has no caption to go by here, so only its name can match a heading.
            const auto at = position(QString(), field->name);
            if (at) putEntry(rt.imageNames(), field->id, cell(*at), [&](auto m) { rt.setImageNames(m); });
            break;
        }
        case ObjectKind::slider: {
            const auto at = position(static_cast<const KSlider&>(*field).caption, field->name);
            if (at)
                putEntry(rt.numberValues(), field->id, Formula::readNumber(cell(*at)),
                         [&](auto m) { rt.setNumberValues(m); });
            break;
        }
        case ObjectKind::switchControl: {
            const auto at = position(static_cast<const KSwitch&>(*field).caption, field->name);
            // The cell is trimmed and put in lower case first, so " Yes " is tested as "yes".
            if (at)
                putEntry(rt.boolValues(), field->id,
                         RichCells::isTruthyWord(RichCells::trimmed(cell(*at)).toString().toLower()),
                         [&](auto m) { rt.setBoolValues(m); });
            break;
        }
        default:
            break;
        }
    }

    if (table) {
        PreviewRuntime::EditedRecord edited{table->name, {}};
        // Stops at the shorter of the two. For four columns and a row of three cells the record
        // gets three values and the last column is absent, not empty.
        for (qsizetype i = 0; i < tableColumns.size() && i < row.size(); ++i)
            edited.values.insert(tableColumns.at(i), row.at(i));
        auto editing = rt.editingRecord();
        // Replaces the entry this form had, together with its occurrence, which is why
        // fillFormFromRow sets the occurrence after this call.
        editing.insert(form.id, std::move(edited));
        rt.setEditingRecord(std::move(editing));
    }
}

} // namespace kv
