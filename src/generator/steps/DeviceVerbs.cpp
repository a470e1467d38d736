// The verbs of the phone's devices and services: the camera control, documents, location and
// maps, reminders, NFC tags, the calendar, contacts, the photo library and the 3D model.

#include "generator/steps/StepVerbs.h"

#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/rich/CalendarModel.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/records/FormColumns.h"
#include "core/models/rich/MapOptions.h"
#include "core/values/ContactKey.h"

#include <cmath>

namespace kv::swiftgen {

namespace {

// After a device callback wrote into the control, the control's text-changed handler runs.
void refire(const SwiftGenerator& analysis, const KelvasterObject& object, Code& code)
{
    // handlerCall gives the call as seen from outside the model, starting with "model."; this code
    // runs inside it, so that part gives way to self. Nothing is written without a handler. The
    // line holds an await, so callers must place it in a Task or another asynchronous context.
    if (auto call = handlerCall(analysis, object, ActionTrigger::textChanged))
        code.line(u"await self."_qs + call->remove(u"model."_qs));
}

// The fallback stands in only for an option that is not set; one set to an empty text is kept as
// it is.
QString optionLiteral(const ActionRule& step, const QString& fallback)
{
    return SwiftGenerator::literal(step.option.value_or(fallback));
}

// A target that is missing or of the wrong kind leaves the step without code. Taking a photo finds
// the camera by its object name, while scanning is a flag in the state at the control's path.
void camera(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject* object,
            const std::optional<QString>& path, Code& code)
{
    switch (step.verb) {
    case ActionVerb::takePhoto:
        if (object && object->kind() == ObjectKind::camera)
            code.line(u"CameraShutters.take("_qs + SwiftGenerator::literal(object->name) + u')');
        break;
    case ActionVerb::startScanning:
    case ActionVerb::stopScanning:
        if (path)
            code.line(*path + u"Scanning = "_qs +
                      (step.verb == ActionVerb::startScanning ? u"true"_qs : u"false"_qs));
        break;
    // Empties the whole table the camera is bound to, not just the rows a list happens to show.
    // The selection goes with it, since no index is valid in an empty table.
    case ActionVerb::clearCaptures: {
        if (!object || object->kind() != ObjectKind::camera) break;
        const auto bound = boundTable(*object);
        if (!bound) break;
        code.line(u"database."_qs + analysis.tableProperty(*bound) + u".removeAll()"_qs);
        if (path) code.line(*path + u"Selection = nil"_qs);
        break;
    }
    default:
        break;
    }
}

// Several of these answers arrive in a callback after the step has moved on, so the code inside
// those closures spells out self and later steps must not count on the new value being there.
void location(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject* object,
              const std::optional<QString>& path, const QStringList& inputs, Code& code)
{
    switch (step.verb) {
    case ActionVerb::useLocation:
        // Without a coordinate the generated guard sets a notice and returns, and the field keeps
        // its text.
        if (!object || !path) break;
        code.open(u"LocationReader.shared.current { coordinate in"_qs);
        code.line(u"guard let coordinate else { self.notice = \"Location is not available.\"; return }"_qs);
        // The callback is not asynchronous itself, while making the text has to be awaited. The
        // task gives it a place to wait and brings the write to the state onto the main actor.
        code.open(u"Task { @MainActor in"_qs);
        code.line(u"self."_qs + *path + u" = await LocationText.text(for: coordinate, as: "_qs +
                  optionLiteral(step, u"Coordinates"_qs) + u')');
        // This follows the assignment in the same task, so the handler reads the new text and not
        // the old one.
        refire(analysis, *object, code);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        break;
    case ActionVerb::openDirections:
        if (!object) break;
        // An object that gives no place writes no code at all, so no directions open without a
        // destination.
        if (const auto place = placeExpression(analysis, *object))
            code.line(u"Directions.open(to: "_qs + *place + u", mode: "_qs +
                      optionLiteral(step, u"Driving"_qs) + u')');
        break;
    case ActionVerb::centerMap:
        if (!path) break;
        // Only this choice needs a text resolved into coordinates first. The others go straight
        // into the request as the name of what to focus on.
        if (step.option == u"A place") {
            // A place written in the step itself wins; when it is missing or empty the step's
            // value is used.
            const QString text = step.place && !step.place->isEmpty() ? SwiftGenerator::literal(*step.place)
                                                                      : valueText(analysis, step, inputs);
            code.open(u"MapPlaces.resolve(text: "_qs + text + u") { place in"_qs);
            code.line(u"guard let place else { self.notice = \"The place could not be found.\"; return }"_qs);
            code.line(u"self."_qs + *path + u"Focus = MapFocusRequest(focus: \"A place\", serial: (self."_qs +
                      *path +
                      u"Focus?.serial ?? 0) + 1, latitude: place.latitude, longitude: place.longitude)"_qs);
            code.close(u"}"_qs);
        } else {
            // The serial goes up by one with each request, so asking twice for the same focus
            // gives two different requests. With none so far it is 0 + 1 = 1, and the next one is
            // 2.
            code.line(*path + u"Focus = MapFocusRequest(focus: "_qs +
                      optionLiteral(step, u"Selected row"_qs) + u", serial: ("_qs + *path +
                      u"Focus?.serial ?? 0) + 1)"_qs);
        }
        break;
    // The step involves two objects: the source says where the place is, and the target takes the
    // distance. If the target has no path or the source gives no place, nothing is written.
    case ActionVerb::distanceTo: {
        const auto source = analysis.object(step.sourceObjectID);
        const auto there = source ? placeExpression(analysis, *source) : std::nullopt;
        if (!path || !there) break;
        // The place is read when the step runs, before the phone's position is asked for, so a
        // change made while waiting does not alter it.
        code.line(u"let there = "_qs + *there + u".coordinate"_qs);
        code.open(u"LocationReader.shared.current { here in"_qs);
        // Either end may be unknown, and the target then keeps what it shows.
        code.line(u"guard let here, let there else { return }"_qs);
        code.line(u"self."_qs + *path + u" = LocationText.distance(from: here, to: there, form: "_qs +
                  optionLiteral(step, u"As read"_qs) + u')');
        code.close(u"}"_qs);
        break;
    }
    case ActionVerb::lookUpPlace:
        if (!object || !path) break;
        // The text is read when the step runs; the answer comes later.
        code.line(u"let place = "_qs + valueText(analysis, step, inputs) +
                  u".trimmingCharacters(in: .whitespacesAndNewlines)"_qs);
        // The text was trimmed first, so one of spaces alone counts as empty and starts no lookup.
        code.open(u"if place.isEmpty {"_qs);
        code.line(u"notice = \"Nothing to look up.\""_qs);
        code.close(u"} else {"_qs);
        code.indent();
        code.open(u"Task { @MainActor in"_qs);
        // On no answer the target is left alone, and the notice names the place as it was read at
        // the start, whatever the field holds by then.
        code.open(u"if let answer = await LocationText.lookUp(place, as: "_qs +
                  optionLiteral(step, u"Coordinates"_qs) + u") {"_qs);
        code.line(u"self."_qs + *path + u" = answer"_qs);
        refire(analysis, *object, code);
        code.close(u"} else {"_qs);
        code.indent();
        code.line(u"self.notice = place + \" could not be found.\""_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        break;
    // The kind is tested before the cast to KMap, which does no check of its own.
    case ActionVerb::addPin:
        if (object && object->kind() == ObjectKind::map && path)
            code.addLines(addPinStep(analysis, step, static_cast<const KMap&>(*object), *path, inputs).lines);
        break;
    // The remaining place verbs go to mapStep, which needs only the object and not its path.
    default:
        if (object) code.addLines(mapStep(analysis, step, *object, inputs).lines);
        break;
    }
}

// Writes a chain of three outcomes: a moment already gone by sets a notice, one still to come is
// scheduled, and a text that gives no date sets a notice of its own.
void reminder(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject* object,
              const QStringList& inputs, Code& code)
{
    const QString value = valueText(analysis, step, inputs);
    const auto path = object ? analysis.controlPath(object->id) : std::nullopt;
    // Without a field to read, the reminder is set for a minute from now. It is wrapped in
    // Optional because the same "if let" lines are written round either expression, and Swift
    // accepts them only for an optional.
    QString when = u"Optional(Date().addingTimeInterval(60))"_qs;
    // An object that has no text to give is read as the empty text.
    if (path)
        when = u"Reminders.date(text: "_qs + textExpression(analysis, *object).value_or(u"\"\""_qs) + u')';
    const KelvasterProject& project = analysis.project;
    const QString named = SwiftGenerator::literal(object ? object->name : u"The field"_qs);
    // This condition fails both for no date and for a date to come; the second "if let" tells
    // those apart, so the order of the two matters. At 12:00 a field holding 11:00 stops here, and
    // 13:00 goes on to be scheduled.
    code.open(u"if let when = "_qs + when + u", when <= Date() {"_qs);
    // A moment gone by would never come: the step says so, as the preview does.
    code.line(u"notice = "_qs + named +
              u" + \" holds \\(Reminders.text(when)), which has passed: a reminder needs a time still to come.\""_qs);
    code.close(u"} else if let when = "_qs + when + u" {"_qs);
    code.indent();
    // The id is the step's own, so it is the same each time the step runs and differs from that of
    // other reminder steps.
    code.line(u"Reminders.schedule("_qs + value + u", title: "_qs +
              SwiftGenerator::literal(project.appSettings.shownName(project.name)) + u", at: when, id: "_qs +
              SwiftGenerator::literal(step.id.toString(QUuid::WithoutBraces).toUpper()) + u')');
    code.line(u"notice = \"Reminder set for \\(Reminders.text(when)): \\("_qs + value + u")\""_qs);
    code.close(u"} else {"_qs);
    code.indent();
    // The wording is complete at generation time, so name and sentence form one literal; the
    // notice for a time gone by has to join in the moment at run time.
    code.line(u"notice = "_qs + SwiftGenerator::literal((object ? object->name : u"The field"_qs) +
                                                        u" does not hold a time a reminder could use."_qs));
    code.close(u"}"_qs);
}

// One function for both directions: loading appends the phone's events to the table the calendar
// is bound to, adding sends an appointment made from the form's fields to the phone. Both need
// that table, and without it nothing is written.
void calendar(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject* object,
              const KScreen& screen, Code& code)
{
    if (!object || object->kind() != ObjectKind::calendar) return;
    const auto& calendar = static_cast<const KCalendar&>(*object);
    const auto table = analysis.project.schema.table(calendar.boundTable);
    if (!table) return;
    if (step.verb == ActionVerb::loadCalendar) {
        // The steps after this one see the events in the table and in its lists.
        code.line(u"let events = await CalendarBridge.loadEvents()"_qs);
        // The events are added after the rows the table already has; those are not replaced.
        code.open(u"for event in events {"_qs);
        code.line(u"database."_qs + analysis.tableProperty(table->name) + u".append("_qs +
                  analysis.rowType(table->name) + u'(' +
                  eventRowArguments(analysis, table->columnNames(), calendarEventKeys(calendar), table->name)
                      .join(u", "_qs) +
                  u"))"_qs);
        code.close(u"}"_qs);
        // The lists that show the table keep rows of their own, so they have to be brought up to
        // date after the append.
        code.addLines(refreshedLists(analysis, table->name));
        return;
    }
    // The event's parts come from the columns the calendar draws its entries from (the title from
    // the column it shows as the title when it names none the table has), as the preview says.
    const QStringList columns = table->columnNames();
    // The positions say which column plays which part; the form's values are then looked up by
    // that column's name.
    const KCalendar::ColumnPositions at = calendar.columnPositions(&*table);
    const auto values = calendarFormValues(analysis, screen, columns);
    const auto e = [&](std::optional<qint64> position) {
        // A part without a column, or with a position outside the table, is asked for under the
        // empty name. With four columns, positions 0 to 3 are taken, while -1 and 4 are not.
        return expressionForColumn(position && *position >= 0 && *position < columns.size() ? columns.at(*position)
                                                                                             : QString(),
                                   values);
    };
    // These five texts are read before the calendar is awaited, so the event keeps them even if
    // the form changes in the meantime.
    code.line(u"let day = "_qs + e(at.date));
    code.line(u"let endText = "_qs + e(at.endTime));
    code.line(u"let time = "_qs + e(at.time));
    code.line(u"let title = "_qs + e(at.title));
    code.line(u"let place = "_qs + e(at.subtitle));
    // The steps after it wait for the calendar, as in the preview, and what it says is a notice: the
    // alert on show is the one the flow's own steps raise.
    code.open(u"if let start = CalendarBridge.moment(day: day, time: time) {"_qs);
    // The end is optional: an empty text gives none, and otherwise it is a time on the same day as
    // the start.
    code.line(u"let end = endText.isEmpty ? nil : CalendarBridge.moment(day: day, time: endText)"_qs);
    // addEvent answers with a Bool, and a false one leads to the notice about access in the branch
    // below.
    code.open(u"if await CalendarBridge.addEvent(title: title, location: place, start: start, end: end) {"_qs);
    code.line(u"notice = title.isEmpty ? \"Added an appointment without a title to your calendar.\" : \"Added “\\(title)” to your calendar.\""_qs);
    code.close(u"} else {"_qs);
    code.indent();
    code.line(u"notice = \"The calendar is closed to this app: allow it in the phone's Settings.\""_qs);
    code.close(u"}"_qs);
    code.close(u"} else {"_qs);
    code.indent();
    // Reached when day and time make no moment; nothing is sent to the calendar then.
    code.line(u"notice = "_qs + SwiftGenerator::literal(appointmentWithoutDay()));
    code.close(u"}"_qs);
}

// Only sets things up: it stores a handler that will fill the form and raises the flag that shows
// the picker. The fields change later, when a contact has been chosen.
void pickContact(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen, Code& code)
{
    // The target may name another screen whose form is to be filled; otherwise it is the step's
    // own.
    const auto named = stepScreen(analysis, step.targetObjectID);
    const KScreen& form = named ? *named : screen;
    // The model stores this closure, and a strong self inside it would make the two keep each
    // other alive.
    code.open(u"contactHandler = { [weak self] contact in"_qs);
    code.line(u"guard let self else { return }"_qs);
    for (const auto& field : form.scrollForm->fields) {
        // Both kinds are read as KTextField just below, so a kind added here has to be one as
        // well.
        if (field->kind() != ObjectKind::textField && field->kind() != ObjectKind::textArea) continue;
        const auto key = contactKey(static_cast<const KTextField&>(*field).caption);
        const auto path = analysis.controlPath(field->id);
        // A field takes part only if its caption matches a contact key and it has a place in the
        // state.
        if (!key || !path) continue;
        // An entry the contact lacks or has empty leaves the field as it was, so text typed
        // earlier is not wiped out.
        code.line(u"if let value = contact[\""_qs + *key + u"\"], !value.isEmpty { self."_qs + *path +
                  u" = value }"_qs);
    }
    code.close(u"}"_qs);
    // Raised after the handler is stored, so that the picker finds it in place.
    code.line(u"showContactPicker = true"_qs);
}

// Stores a handler that keeps the picked picture under a name and puts that name into the image
// view's state and, where the form edits a record, into the record too.
void pickPhoto(const SwiftGenerator& analysis, const KelvasterObject* object, Code& code)
{
    // Only an image view's state holds a picked picture.
    if (!object || object->kind() != ObjectKind::imageView) return;
    const auto placed = analysis.objectsByID.value(object->id);
    if (!placed.screen) return;
    const KScreen& screen = *placed.screen;
    const QString state = analysis.route(screen);
    code.open(u"photoHandler = { [weak self] data in"_qs);
    // If the picture cannot be stored there is no name, and both the view and the record stay as
    // they were.
    code.line(u"guard let self, let name = kelvasterStorePickedPhoto(data) else { return }"_qs);
    code.line(u"self."_qs + state + u'.' + analysis.objectName(*object) + u"Photo = name"_qs);
    const auto table = analysis.project.schema.table(analysis.formFillSource(screen));
    const QStringList columns = table ? table->columnNames() : QStringList();
    // The image view's own name decides which column takes the picture. Without a table behind the
    // form or a matching column, only the view changes.
    if (const auto index = table ? columnIndexForField({}, object->name, columns) : std::nullopt) {
        const QString rows = u"self.database."_qs + analysis.tableProperty(table->name);
        // "if var" makes a copy, so changing it alters neither the table nor the state. It is
        // written back to both below, which keeps the form and the table in step.
        code.open(u"if var showing = self."_qs + state + u".editingRecord {"_qs);
        code.line(u"showing."_qs + analysis.columnProperty(table->name, columns.at(*index)) + u" = name"_qs);
        // The row is found by id and not by a remembered index, since rows may have moved or gone.
        // If it is gone, only the record in the form is updated.
        code.open(u"if let index = "_qs + rows + u".firstIndex(where: { $0.id == showing.id }) {"_qs);
        code.line(rows + u"[index] = showing"_qs);
        code.close(u"}"_qs);
        code.line(u"self."_qs + state + u".editingRecord = showing"_qs);
        code.close(u"}"_qs);
    }
    code.close(u"}"_qs);
    code.line(u"showPhotoPicker = true"_qs);
}

// A canvas or Gantt chart drawn once as a picture and shared.
void shareImage(const SwiftGenerator& analysis, const KelvasterObject* object, Code& code)
{
    if (!object) return;
    const ObjectKind kind = object->kind();
    if (kind != ObjectKind::canvas && kind != ObjectKind::gantt) return;
    // The emitters of both views need the screen the object stands on, so an object found on none
    // is not drawn.
    const auto screen = screenHolding(analysis.project.screens, *object);
    if (!screen) return;
    code.open(u"Feedback.share(image: ImageRenderer(content:"_qs);
    if (kind == ObjectKind::canvas) {
        const auto& canvas = static_cast<const KCanvas&>(*object);
        code.addLines(canvasView(analysis, canvas, *screen, QString(), true));
        // Outside a screen nothing gives the drawing a size, so one is fixed here: a square for a
        // canvas that keeps its aspect, a wider area for one that does not. The modifier has to
        // follow the view's lines directly to apply to it.
        code.line(canvas.keepsAspect ? u"    .frame(width: 1000, height: 1000)"_qs
                                     : u"    .frame(width: 1000, height: 700)"_qs);
    } else {
        const auto& gantt = static_cast<const KGantt&>(*object);
        // A height that is no number draws at the smallest picture height.
        const double height = std::isfinite(gantt.height) ? std::max(300.0, gantt.height) : 300.0;
        // The height is at least 300: a chart of 120 is drawn at 300 and one of 900 at 900. The
        // finite test comes first because an infinite height would pass through max unchanged.
        code.addLines(ganttView(analysis, gantt, *screen, QString(), true));
        code.line(u"    .frame(width: 1400, height: "_qs + wholeNumber(height) + u')');
    }
    code.close(u").uiImage)"_qs);
}

} // namespace

// As with the data verbs, true says that the verb is dealt with here, even if its target was
// missing and nothing was written.
bool deviceVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    const QStringList& inputs, Code& code)
{
    const auto object = analysis.object(step.targetObjectID);
    const auto path = analysis.controlPath(step.targetObjectID);
    const auto value = [&] { return valueText(analysis, step, inputs); };
    // The verbs of places and of models are known by their rows, as the analysis knows them.
    if (reachesPlaces(step.verb)) {
        // The two groups are tested before the switch, so a verb either of them accepts never
        // reaches the cases below.
        location(analysis, step, object.get(), path, inputs, code);
        return true;
    }
    if (worksOnModel(step.verb)) {
        if (object) code.addLines(modelStepCode(analysis, step, *object, inputs).lines);
        return true;
    }
    switch (step.verb) {
    case ActionVerb::shareImage:
        shareImage(analysis, object.get(), code);
        return true;
    case ActionVerb::takePhoto:
    case ActionVerb::startScanning:
    case ActionVerb::stopScanning:
    case ActionVerb::clearCaptures:
        camera(analysis, step, object.get(), path, code);
        return true;
    case ActionVerb::showDocument:
        if (path) code.line(*path + u"Address = "_qs + value());
        return true;
    case ActionVerb::goToPage:
        // Swift's Int reads whole numbers only: "12" gives page 12, while "abc" and "3.5" give nil
        // and so page 1.
        if (path) code.line(*path + u"Page = Int("_qs + value() + u") ?? 1"_qs);
        return true;
    case ActionVerb::findInDocument:
        if (path) code.line(*path + u"Query = "_qs + value());
        return true;
    case ActionVerb::printDocument:
        // A printer is found by the document's object name, so this verb needs no path but does
        // need the right kind.
        if (object && object->kind() == ObjectKind::document)
            code.line(u"DocumentPrinters.print("_qs + SwiftGenerator::literal(object->name) + u')');
        return true;
    case ActionVerb::scheduleReminder:
        reminder(analysis, step, object.get(), inputs, code);
        return true;
    case ActionVerb::cancelReminders:
        code.line(u"Reminders.cancelAll()"_qs);
        code.line(u"notice = \"Cancelled every reminder.\""_qs);
        return true;
    case ActionVerb::readTag:
        // The verb still counts as handled without a target; returning false would pass it on as
        // unknown.
        if (!object || !path) return true;
        code.open(u"TagReader.shared.read(part: "_qs + optionLiteral(step, u"Text or link"_qs) +
                  u") { value in"_qs);
        code.line(u"guard let value else { self.notice = \"No tag was read.\"; return }"_qs);
        code.line(u"self."_qs + *path + u" = value"_qs);
        // The same question refire asks, put here first so that no empty task is written when the
        // control has no handler. The callback cannot await, which is why the task is needed at
        // all.
        if (handlerCall(analysis, *object, ActionTrigger::textChanged)) {
            code.open(u"Task { @MainActor in"_qs);
            refire(analysis, *object, code);
            code.close(u"}"_qs);
        }
        code.close(u"}"_qs);
        return true;
    case ActionVerb::addToCalendar:
    case ActionVerb::loadCalendar:
        calendar(analysis, step, object.get(), screen, code);
        return true;
    case ActionVerb::pickContact:
        pickContact(analysis, step, screen, code);
        return true;
    case ActionVerb::pickPhoto:
        pickPhoto(analysis, object.get(), code);
        return true;
    default:
        return false;
    }
}

} // namespace kv::swiftgen
