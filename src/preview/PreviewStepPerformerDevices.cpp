// The verbs of the phone's own services, staged on the desktop: sharing, the camera, reminders,
// contacts and the calendar, places and maps, and the 3D model.

#include "preview/PreviewStepPerformer.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/CalendarModel.h"
#include "core/models/rich/MapOptions.h"
#include "core/models/rich/ModelPart.h"
#include "core/models/rich/ModelView.h"
#include "core/values/ContactKey.h"
#include "core/values/TextRules.h"
#include "platform/Clock.h"
#include "platform/PathSafety.h"
#include "preview/DateFromStepText.h"
#include "preview/PostTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <numbers>

namespace kv {

namespace {

// Plays the phone's services inside the preview: most steps change the runtime's state or put a
// one-line notice on the screen instead of reaching a real device. devices and models finish
// before they return, while places is a coroutine because finding a position can take time. Place
// lookups for centring a map or adding a pin are posted as separate tasks that hold the runtime
// weakly, so the step does not wait for them. Rows go into the runtime's database, and the lists
// of that table are refreshed after the new database is set. Sharing a list is the exception to
// the staging, since it writes a CSV file before the notice names it.
void deviceNotice(PreviewRuntime& rt, const QString& sentence)
{
    rt.setMessageField(PreviewRuntime::MessageField::notice, sentence);
}

// The staged contact of the address book: a fictional person.
const QHash<QString, QString>& stagedContact()
{
    // Built once, on first use. The keys have to be the ones contactKey gives for a field's
    // caption, because pickContact looks values up with them.
    static const QHash<QString, QString> contact{
        {u"name"_qs, u"Ada Zoruri"_qs},        {u"firstName"_qs, u"Ada"_qs},
        {u"lastName"_qs, u"Zoruri"_qs},        {u"organization"_qs, u"Zoruri Workshop Ltd"_qs},
        {u"phone"_qs, u"+44 20 7946 0958"_qs}, {u"email"_qs, u"ada@zoruri.example"_qs},
    };
    return contact;
}

// Straight-line distance in metres on a sphere of the earth's mean radius.
double metresBetween(const MapCoordinate& a, const MapCoordinate& b)
{
    // The haversine formula. For two points one degree of latitude apart on the same meridian,
    // dLat is about 0.0174533 and the result about 111,195 metres. The coordinates come in degrees
    // and are turned into radians before the sines and cosines.
    constexpr double radius = 6371008.8;
    const double toRadians = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * toRadians;
    const double dLon = (b.longitude - a.longitude) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * toRadians) *
                                                                   std::cos(b.latitude * toRadians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root a little above 1 for points on opposite sides of the globe, and
    // asin would then give NaN, hence the upper limit.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

// The first request for a map gets serial 1 and each later one the next number, so asking for the
// same focus twice still makes two different requests.
qint64 nextSerial(const QHash<QUuid, MapFocusRequest>& focus, const QUuid& map)
{
    const auto found = focus.constFind(map);
    return found == focus.constEnd() ? 1 : found->serial + 1;
}

void focusMap(PreviewRuntime& rt, const QUuid& map, MapFocus focus,
              std::optional<double> metres = std::nullopt, std::optional<MapCoordinate> at = std::nullopt)
{
    auto requests = rt.mapFocus();
    // The serial is read from the copied map before the insert below replaces the map's previous
    // request.
    MapFocusRequest request{focus, nextSerial(requests, map), metres, std::nullopt, std::nullopt};
    // Latitude and longitude are set together or not at all, so a request never carries half a
    // position.
    if (at) {
        request.latitude = at->latitude;
        request.longitude = at->longitude;
    }
    requests.insert(map, request);
    rt.setMapFocus(std::move(requests));
}

// Runs apart from the step that started it, so its arguments are copies and the runtime may be
// gone when it begins. The lock in the block keeps the runtime alive through the lookup; it is let
// go at the end of the block and taken anew before the result is used.
QCoro::Task<> centreOnPlace(std::weak_ptr<PreviewRuntime> weak, QString text, QUuid map)
{
    std::optional<MapCoordinate> found;
    if (const auto rt = weak.lock()) {
        auto looking = rt->coordinateForText(text);
        found = co_await looking;
    } else {
        co_return;
    }
    const auto rt = weak.lock();
    if (!rt) co_return;
    // A failed lookup leaves the map where it is and only says so.
    if (!found) {
        // A contact without an address has no place to name.
        deviceNotice(*rt, (text.trimmed().isEmpty() ? u"The place"_qs : text) + u" could not be found."_qs);
        co_return;
    }
    focusMap(*rt, map, MapFocus::place, std::nullopt, found);
}

QCoro::Task<> pinFromSource(std::weak_ptr<PreviewRuntime> weak, MapPlaceSource source,
                            std::optional<QString> place, std::shared_ptr<KMap> map, QString title)
{
    // This lock lasts for the whole coroutine, so the runtime cannot go away during either lookup.
    const auto rt = weak.lock();
    if (!rt) co_return;
    if (source == MapPlaceSource::myLocation) {
        auto locating = rt->currentLocation();
        const auto here = co_await locating;
        // When no position comes back, the pin goes to the staged one.
        const MapCoordinate at = here.value_or(PreviewRuntime::stagedPosition);
        rt->addPin(*map, title, QString(), QString(), at.latitude, at.longitude);
        deviceNotice(*rt, u"Staged location \u2014 this computer stands on Marienplatz, Munich."_qs);
        co_return;
    }
    // A missing place is looked up as an empty text, and the failure notice below then speaks of
    // "The place" instead of quoting nothing.
    auto looking = rt->coordinateForText(place.value_or(QString()));
    const auto found = co_await looking;
    if (!found) {
        deviceNotice(*rt, (place && !place->trimmed().isEmpty() ? *place : u"The place"_qs) +
                              u" could not be found."_qs);
        co_return;
    }
    // The address is handed on only when the place was given as one; for other sources that
    // argument stays empty.
    rt->addPin(*map, title, QString(),
               source == MapPlaceSource::address ? place.value_or(QString()) : QString(), found->latitude,
               found->longitude);
}

// The date in the locale's own words, month abbreviated and without the weekday ("Mar 3, 2025").
QString mediumDate(const QDate& date)
{
    // With a long format of "dddd, MMMM d, yyyy" the removal leaves "MMMM d, yyyy", and the
    // shorter month makes it "MMM d, yyyy". The order of day, month and year stays the locale's
    // own.
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The first half matches a weekday at the start with the separator after it, the second one at
    // the end with the separator before it. Both stop at the next d, M or y, so the other parts of
    // the date survive.
    static const QRegularExpression weekday(u"^d{4}[^dMy]*|[^dMy]*d{4}$"_qs,
                                            QRegularExpression::UseUnicodePropertiesOption);
    format.remove(weekday);
    format.replace(u"MMMM"_qs, u"MMM"_qs);
    return locale.toString(date, format);
}

// What Add to Calendar would add: the appointment the screen's form gives, its parts taken from the
// columns the calendar draws its entries from (the title from the column it shows as the title when
// it names none the table has), as the exported app makes its event.
QString appointmentNotice(const PreviewRuntime& rt, const KelvasterObject* target, const KScreen& screen,
                          const KelvasterProject& project)
{
    // The general sentence, used when the target is no calendar or its table is not in the schema,
    // since there are then no columns to read from.
    static const QString unchanged = u"Would add this appointment to the phone's calendar."_qs;
    if (!target || target->kind() != ObjectKind::calendar) return unchanged;
    const auto& calendar = static_cast<const KCalendar&>(*target);
    const auto table = project.schema.table(calendar.boundTable);
    if (!table) return unchanged;
    const QStringList columns = table->columnNames();
    // The form is read as a record of this table, so the parts below can be fetched by column
    // name.
    const Record form = PreviewStepPerformer::formRecord(rt, screen, columns,
                                                         PreviewStepPerformer::FormUse::appointment);
    const KCalendar::ColumnPositions at = calendar.columnPositions(&*table);
    // A part whose position is absent or outside the table's columns reads as empty text, which
    // the sentence below then leaves out or words differently.
    const auto part = [&](std::optional<qint64> position) {
        return position && *position >= 0 && *position < columns.size() ? form.value(columns.at(*position))
                                                                         : QString();
    };
    // An entry needs a day. Without a readable one the notice is a different sentence, and title,
    // place and time are not looked at.
    const auto day = dateFromDayKey(part(at.date));
    if (!day) return appointmentWithoutDay();
    const QString title = part(at.title);
    const QString place = part(at.subtitle);
    const auto minutes = minutesFromTime(part(at.time));
    QString when = mediumDate(day->date());
    // Minutes since midnight become a clock time: 870 gives hour 14 and minute 30. The remainder
    // by 24 keeps the hour in the range QTime accepts, so 1440 shows as midnight. A time that
    // cannot be read is left out of the sentence.
    if (minutes)
        when += u", "_qs + QLocale().toString(QTime(*minutes / 60 % 24, *minutes % 60), QLocale::ShortFormat);
    return u"Would add "_qs + (title.isEmpty() ? u"an appointment without a title"_qs : u"“"_qs + title + u"”"_qs) +
           u" on "_qs + when + (place.isEmpty() ? QString() : u" at "_qs + place) + u" to the phone's calendar."_qs;
}

// Written in lower case because shareable lowers a picture's extension before it looks here.
const QStringList photoExtensions{u"png"_qs, u"jpg"_qs,  u"jpeg"_qs, u"heic"_qs,
                                  u"gif"_qs, u"tiff"_qs, u"pdf"_qs};

} // namespace

// Runs one step without suspending and returns true on every path. The target may be null: most
// verbs then do nothing, while scheduling a reminder takes it as "in a minute". addToCalendar
// needs request.screen, and so does pickContact when the step names no screen.
bool PreviewStepPerformer::devices(PreviewRuntime& rt, const StepRequest& request,
                                   const KelvasterObjectPtr& target)
{
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    const auto text = [&] { return rt.stepText(step, project, request.facts); };
    const bool camera = target && target->kind() == ObjectKind::camera;

    switch (step.verb) {
    case ActionVerb::share: {
        const QString shared = text();
        deviceNotice(rt, shared.isEmpty() ? u"Shared."_qs : u"Shared: "_qs + shared);
        return true;
    }
    case ActionVerb::shareImage:
        if (target) deviceNotice(rt, u"Shared a picture of "_qs + target->name + u"."_qs);
        return true;
    case ActionVerb::shareFile: {
        if (!target) return true;
        // For a list box this call already writes the CSV file; only the handing over to another
        // app is staged.
        const Shareable offered = shareable(rt, *target);
        switch (offered.kind) {
        case Shareable::Kind::file:
            // The payload is a full path, and the notice shows just its last part.
            deviceNotice(rt, u"Would share "_qs + QFileInfo(offered.payload).fileName() + u"."_qs);
            break;
        case Shareable::Kind::link:
            deviceNotice(rt, u"Would share "_qs + offered.payload + u"."_qs);
            break;
        case Shareable::Kind::nothing:
            deviceNotice(rt, offered.payload);
            break;
        }
        return true;
    }
    case ActionVerb::startScanning:
        // A camera's id is moved out of one set and into the other, so after either verb it stands
        // in exactly one of them. Stopping is recorded by itself and does not merely undo
        // scanning.
        if (camera) {
            auto stopped = rt.stopped();
            stopped.remove(target->id);
            rt.setStopped(std::move(stopped));
            auto scanning = rt.scanning();
            scanning.insert(target->id);
            rt.setScanning(std::move(scanning));
        }
        return true;
    case ActionVerb::stopScanning:
        if (camera) {
            auto stopped = rt.stopped();
            stopped.insert(target->id);
            rt.setStopped(std::move(stopped));
            auto scanning = rt.scanning();
            scanning.remove(target->id);
            rt.setScanning(std::move(scanning));
        }
        return true;
    case ActionVerb::clearCaptures: {
        if (!camera) return true;
        const auto bound = boundTable(*target);
        // A camera that is bound to no table has no rows to clear, and the step ends here.
        if (!bound) return true;
        auto database = rt.database();
        // Empties the whole table, which other controls may be bound to as well; they are brought
        // up to date by the refresh below.
        database.insert(*bound, {});
        rt.setDatabase(std::move(database));
        auto selected = rt.selectedRows();
        // The selection is a row index, and with the rows gone it would point at nothing.
        selected.remove(target->id);
        rt.setSelectedRows(std::move(selected));
        rt.refreshLists(*bound);
        return true;
    }
    case ActionVerb::scheduleReminder: {
        const QString message = text();
        std::optional<QDateTime> when;
        // Without a target the reminder comes 60 seconds from now. A date picker gives its date
        // directly, and another control has its present text read as a date.
        if (!target)
            when = rt.clock()->now().addSecs(60);
        else if (target->kind() == ObjectKind::datePicker)
            when = rt.dateValue(static_cast<const KDatePicker&>(*target));
        else
            when = dateFromStepText(rt.currentValueText(*target), rt.clock()->now(), rt.clock()->timeZone());
        // The case without a target has filled in a moment above, so target is set whenever this
        // branch runs and its name can be used.
        if (!when) {
            deviceNotice(rt, target->name + u" does not hold a time a reminder could use."_qs);
            return true;
        }
        // The clock's time zone is used for the wording only. The comparison and the stored
        // reminder use the moment as it was read.
        const QDateTime local = when->toTimeZone(rt.clock()->timeZone());
        const QString moment = mediumDate(local.date()) + u", "_qs + QLocale().toString(local.time(), QLocale::ShortFormat);
        // A moment gone by would never come: the phone refuses it, and the step says so.
        if (*when <= rt.clock()->now()) {
            deviceNotice(rt, target->name + u" holds "_qs + moment +
                                 u", which has passed: a reminder needs a time still to come."_qs);
            return true;
        }
        auto reminders = rt.reminders();
        reminders.append(PreviewRuntime::Reminder{message, *when});
        rt.setReminders(std::move(reminders));
        deviceNotice(rt, u"Reminder set for "_qs + moment + u": "_qs + message);
        return true;
    }
    case ActionVerb::cancelReminders:
        // Empties the whole list, whichever step or screen a reminder came from.
        rt.setReminders({});
        deviceNotice(rt, u"Cancelled every reminder."_qs);
        return true;
    case ActionVerb::pickContact: {
        // The step may name the screen whose form is filled; without a match it is the screen the
        // step runs on.
        KScreenPtr screen = step.targetObjectID ? project.screen(step.targetObjectID) : nullptr;
        if (!screen) screen = request.screen;
        if (!screen->scrollForm) return true;
        // Both maps are copied once, changed in the loop and set once afterwards, so the runtime
        // never sees a contact that is half filled in.
        auto texts = rt.textValues();
        auto invalid = rt.invalidFields();
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::textField && field->kind() != ObjectKind::textArea) continue;
            const auto key = contactKey(static_cast<const KTextField&>(*field).caption);
            // A field is recognised by its caption. One whose caption gives no key, or a key the
            // contact has no value for, keeps its text.
            if (!key) continue;
            const QString value = stagedContact().value(*key);
            if (value.isEmpty()) continue;
            texts.insert(field->id, value);
            // The field has just been given a value, so its mark as invalid is taken away.
            invalid.remove(field->id);
        }
        rt.setTextValues(std::move(texts));
        rt.setInvalidFields(std::move(invalid));
        return true;
    }
    case ActionVerb::addToCalendar:
        // The phone's calendar is staged: the step says what it would add, the appointment the
        // exported app adds, in the one-line notice.
        deviceNotice(rt, appointmentNotice(rt, target.get(), *request.screen, project));
        return true;
    case ActionVerb::pickPhoto:
        return true;
    case ActionVerb::loadCalendar: {
        if (!target || target->kind() != ObjectKind::calendar) return true;
        const auto& calendar = static_cast<const KCalendar&>(*target);
        const auto table = project.schema.table(calendar.boundTable);
        if (!calendar.boundTable || !table) return true;
        // Midnight of the clock's today in the clock's zone is the anchor handed to the staged
        // appointments.
        const QDateTime today(rt.clock()->today(), QTime(0, 0), rt.clock()->timeZone());
        // Starts from the rows the table already has, so the appointments are added behind them. A
        // second run of the step adds them a second time.
        QList<Record> rows = rt.database().value(table->name);
        for (const auto& appointment : PreviewRuntime::stagedCalendarEvents(today)) {
            Record row;
            // Each column gets an empty cell first, so the row is complete even where an
            // appointment has nothing to give.
            for (const QString& column : table->columnNames())
                row.insert(column, QString());
            // A calendar with no column set for a part skips it, so no cell is stored under an
            // empty column name.
            const auto set = [&](const QString& column, const QString& key) {
                if (!column.isEmpty()) row.insert(column, appointment.value(key));
            };
            set(calendar.dateColumn, u"date"_qs);
            set(calendar.titleColumn, u"title"_qs);
            set(calendar.timeColumn, u"time"_qs);
            set(calendar.endTimeColumn, u"end"_qs);
            set(calendar.subtitleColumn, u"location"_qs);
            rows.append(std::move(row));
        }
        auto database = rt.database();
        database.insert(table->name, std::move(rows));
        rt.setDatabase(std::move(database));
        // Comes after setDatabase, so the lists are refreshed from a database that already holds
        // the new rows.
        rt.refreshLists(table->name);
        return true;
    }
    default:
        return true;
    }
}

// The first switch holds the verbs that work on targets of several kinds, the second those for
// maps only. The result is true on every path, and without a target nothing happens. The
// parameters are owned by the coroutine's frame, so rt, step and project stay valid across each
// co_await.
QCoro::Task<bool> PreviewStepPerformer::places(Runtime runtime, StepRequest request,
                                               KelvasterObjectPtr target)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    if (!target) co_return true;
    const auto text = [&] { return rt.stepText(step, project, request.facts); };
    // A missing option reads as empty text, and an option the enum does not know falls back to the
    // default given at each use below.
    const QString option = step.option.value_or(QString());
    const bool isMap = target->kind() == ObjectKind::map;
    const auto map = isMap ? std::static_pointer_cast<KMap>(target) : nullptr;

    switch (step.verb) {
    case ActionVerb::takePhoto:
        // Only a camera takes a photo; for another target the step ends without one.
        if (target->kind() == ObjectKind::camera) {
            auto adding =
                rt.addPhoto(std::static_pointer_cast<KCamera>(target), std::nullopt, request.screen);
            co_await adding;
        }
        co_return true;
    case ActionVerb::readTag: {
        auto reading = rt.readTag(option == u"Serial number", target, request.screen, request.run);
        co_await reading;
        co_return true;
    }
    case ActionVerb::useLocation: {
        auto using_ = rt.useLocation(enumFromRaw<LocationPart>(option).value_or(LocationPart::coordinates),
                                     target, request.screen, request.run);
        co_await using_;
        co_return true;
    }
    case ActionVerb::lookUpPlace:
        rt.lookUpPlace(text(), enumFromRaw<LocationPart>(option).value_or(LocationPart::coordinates), target,
                       request.screen, request.run);
        co_return true;
    case ActionVerb::openDirections: {
        const TravelMode mode = enumFromRaw<TravelMode>(option).value_or(TravelMode::driving);
        const auto place = rt.placeOf(*target);
        // Either a coordinate or an address is enough for directions. The notice then names the
        // place by its title, or by its address when it has none.
        if (!place.coordinate && place.address.isEmpty()) {
            deviceNotice(rt,
                   target->name +
                       u" has no place to go to \u2014 no selected row with a coordinate or an address."_qs);
            co_return true;
        }
        const QString label = place.title.isEmpty() ? place.address : place.title;
        deviceNotice(rt, u"Would open Apple Maps with "_qs + rawText(mode).toLower() + u" directions to "_qs +
                       label + u"."_qs);
        co_return true;
    }
    case ActionVerb::distanceTo: {
        if (!step.sourceObjectID) co_return true;
        // The source object says where to measure to, and the target receives the text.
        const auto from = project.object(*step.sourceObjectID);
        if (!from) co_return true;
        const DistanceUnit unit = enumFromRaw<DistanceUnit>(option).value_or(DistanceUnit::asRead);
        const auto place = rt.placeOf(*from);
        // An address alone cannot be measured. The target gets a dash, so it does not go on
        // showing an older distance, and the notice asks for another tap when an address is known.
        if (!place.coordinate) {
            auto delivering = rt.deliverText(u"\u2014"_qs, target, request.screen, request.run);
            co_await delivering;
            if (!place.address.isEmpty())
                deviceNotice(rt, place.address + u" is being looked up \u2014 tap again in a moment."_qs);
            co_return true;
        }
        auto locating = rt.currentLocation();
        const auto here = co_await locating;
        const double metres = metresBetween(here.value_or(PreviewRuntime::stagedPosition), *place.coordinate);
        // distanceText is given kilometres, so 2500 metres go in as 2.5.
        auto delivering =
            rt.deliverText(distanceText(unit, metres / 1000.0), target, request.screen, request.run);
        co_await delivering;
        co_return true;
    }
    default:
        break;
    }

    // The verbs below use map, which is null for other kinds of target.
    if (!isMap) co_return true;
    switch (step.verb) {
    case ActionVerb::centerMap: {
        const MapFocus focus = enumFromRaw<MapFocus>(option).value_or(MapFocus::selection);
        if (focus == MapFocus::place) {
            // The step's own place goes first; its text is used when that is missing or empty.
            const QString where = step.place && !step.place->isEmpty() ? *step.place : text();
            // The task captures copies and a weak pointer, so it does not keep the runtime alive.
            // The step goes on at once, and the map moves when the lookup has finished.
            postTask(runtime.get(), [weak = std::weak_ptr(runtime), where, id = map->id] {
                centreOnPlace(weak, where, id);
            });
        } else {
            focusMap(rt, map->id, focus);
        }
        co_return true;
    }
    case ActionVerb::zoomMap:
        // A zoom is sent as a focus request too, with a width in metres and no coordinate.
        focusMap(rt, map->id, MapFocus::here,
                 zoomMetres(enumFromRaw<MapZoomLevel>(option).value_or(MapZoomLevel::city)));
        co_return true;
    case ActionVerb::addPin: {
        const MapPlaceSource source = enumFromRaw<MapPlaceSource>(option).value_or(MapPlaceSource::tapped);
        const QString title = text();
        // For a tapped place the last tap on this map is tried first, then the map's centre, then
        // the user's location, and the staged position if none is known. This case needs no
        // lookup, so the pin is set before the step ends.
        if (source == MapPlaceSource::tapped) {
            std::optional<MapCoordinate> at;
            if (const auto tap = rt.mapTaps().constFind(map->id); tap != rt.mapTaps().constEnd())
                at = *tap;
            else if (const auto centre = rt.mapCenters().constFind(map->id);
                     centre != rt.mapCenters().constEnd())
                at = *centre;
            else
                at = rt.userLocation();
            const MapCoordinate where = at.value_or(PreviewRuntime::stagedPosition);
            rt.addPin(*map, title, QString(), QString(), where.latitude, where.longitude);
        } else {
            // An address or the user's own position has to be looked up, which pinFromSource does
            // after the step has returned. The map is held by shared pointer, so it outlives the
            // step.
            postTask(runtime.get(), [weak = std::weak_ptr(runtime), source, place = step.place, map, title] {
                pinFromSource(weak, source, place, map, title);
            });
        }
        co_return true;
    }
    case ActionVerb::removePins: {
        // Only this exact option limits the step to one pin; with another one, or none, all the
        // map's pins go.
        const bool selectedOnly = option == u"The selected pin";
        const auto selection = rt.selectedRows().constFind(map->id);
        // The index is copied out before anything is removed.
        const std::optional<qint64> index =
            selection != rt.selectedRows().constEnd() ? std::optional(*selection) : std::nullopt;
        // The pins of a bound map are rows of its table, so removing a pin removes the row. An
        // index outside the table's rows removes nothing.
        if (map->boundTable) {
            auto database = rt.database();
            if (selectedOnly) {
                const auto held = database.find(*map->boundTable);
                if (held != database.end() && index && *index >= 0 && *index < held->size())
                    held->removeAt(*index);
            } else {
                database.insert(*map->boundTable, {});
            }
            rt.setDatabase(std::move(database));
            rt.refreshLists(*map->boundTable);
        } else {
            // Until the runtime holds pins for this map, the designed ones are the starting point.
            // Clearing therefore stores an empty list: with no entry at all, this line would bring
            // the designed pins back.
            QList<QStringList> pins = rt.listRows().value(map->id, map->pins);
            if (!selectedOnly)
                pins.clear();
            else if (index && *index >= 0 && *index < pins.size())
                pins.removeAt(*index);
            auto shown = rt.listRows();
            shown.insert(map->id, std::move(pins));
            rt.setListRows(std::move(shown));
        }
        auto selected = rt.selectedRows();
        // Removing a row shifts the ones behind it, so the old index would select a different pin.
        selected.remove(map->id);
        rt.setSelectedRows(std::move(selected));
        co_return true;
    }
    case ActionVerb::searchPlaces: {
        const double radius = stepNumber(rt, step, project, request.facts, step.numberValue);
        // A radius of zero or less falls back to 2000; 350 would be used as it is.
        rt.searchPlaces(text(), map, enumFromRaw<NearbyCentre>(option).value_or(NearbyCentre::aroundMe),
                        step.place, radius > 0 ? radius : 2000);
        co_return true;
    }
    case ActionVerb::followMe: {
        auto following = rt.following();
        // Only "Off" ends the following, and the map then stays where it is. Another option, or
        // none, starts it and moves the map to the user.
        if (option == u"Off") {
            following.remove(map->id);
            rt.setFollowing(std::move(following));
            co_return true;
        }
        following.insert(map->id);
        rt.setFollowing(std::move(following));
        focusMap(rt, map->id, MapFocus::me);
        deviceNotice(rt, u"Following \u2014 on this computer the phone stands still on Marienplatz."_qs);
        co_return true;
    }
    case ActionVerb::watchRadius: {
        const double radius = stepNumber(rt, step, project, request.facts, step.numberValue);
        // As in the search, a radius has to be above zero to count, but here the fallback is 200
        // and the default centre is the selected pin.
        rt.watchRadius(map, enumFromRaw<NearbyCentre>(option).value_or(NearbyCentre::aroundSelectedPin),
                       step.place, radius > 0 ? radius : 200);
        co_return true;
    }
    default:
        co_return true;
    }
}

// Handles the steps for a 3D model and does nothing for a target of another kind. What it changes
// is kept in the runtime under the model's id, and the model object stays as designed. Showing or
// colouring a part needs request.screen, from which the picked part is read.
bool PreviewStepPerformer::models(PreviewRuntime& rt, const StepRequest& request,
                                  const KelvasterObjectPtr& target)
{
    if (!target || target->kind() != ObjectKind::model) return true;
    const auto& model = static_cast<const KModel&>(*target);
    const ActionRule& step = *request.step;
    const QUuid id = model.id;
    // The setter runs only when a part was really isolated, so a model that shows all its parts
    // causes no change.
    const auto removeIsolation = [&] {
        auto isolated = rt.modelIsolated();
        if (isolated.remove(id)) rt.setModelIsolated(std::move(isolated));
    };
    const auto setExplode = [&](double amount) {
        auto explode = rt.modelExplode();
        explode.insert(id, amount);
        rt.setModelExplode(std::move(explode));
    };

    switch (step.verb) {
    case ActionVerb::setModelView: {
        const ModelView view =
            enumFromRaw<ModelView>(step.option.value_or(QString())).value_or(ModelView::iso);
        auto views = rt.modelViews();
        // Serves the same end as nextSerial for maps: asking for the same view twice gives serials
        // 1 and 2, so the second request is not equal to the first.
        const qint64 serial = views.contains(id) ? views.value(id).serial + 1 : 1;
        views.insert(id, ModelViewRequest{view, serial});
        rt.setModelViews(std::move(views));
        return true;
    }
    case ActionVerb::explodeModel: {
        double amount = stepNumber(rt, step, *request.project, request.facts, step.numberValue);
        // Has to come before the limits below, because NaN passes through min and max unchanged.
        // It also makes an infinite amount 0 where the limits would make it 1.
        if (!std::isfinite(amount)) amount = 0;
        // Holds the amount between 0 and 1: 1.5 becomes 1, -0.2 becomes 0 and 0.4 stays.
        amount = std::max(std::min(amount, 1.0), 0.0);
        setExplode(amount);
        deviceNotice(rt, amount > 0
                       ? model.name + u" pulled apart, "_qs + Formula::numberText(amount) + u" of the way."_qs
                       : model.name + u" is back together."_qs);
        return true;
    }
    case ActionVerb::showOnlyPart: {
        const auto part = rt.selectedRow(model, *request.screen);
        if (!part) {
            deviceNotice(rt, u"No part is picked, so "_qs + model.name + u" still shows all of them."_qs);
            return true;
        }
        auto isolated = rt.modelIsolated();
        // One part is kept for each model, so showing another part replaces the one before.
        isolated.insert(id, *part);
        rt.setModelIsolated(std::move(isolated));
        return true;
    }
    case ActionVerb::showAllParts:
        // Showing everything also means pushing the parts back together, so both changes are
        // undone.
        removeIsolation();
        setExplode(0);
        return true;
    case ActionVerb::colorPart: {
        const auto part = rt.selectedRow(model, *request.screen);
        if (!part) {
            deviceNotice(rt, u"No part is picked, so there is nothing to colour on "_qs + model.name + u"."_qs);
            return true;
        }
        const QString text = rt.stepText(step, *request.project, request.facts);
        // An empty result means the text is no colour. The notice then quotes the text as the step
        // gave it.
        const QString colour = ModelPart::normalizedColor(text);
        if (colour.isEmpty()) {
            deviceNotice(rt, u"\u201C"_qs + text + u"\u201D is not a colour."_qs);
            return true;
        }
        auto colours = rt.modelColors();
        // The first colour for a model creates its entry; later ones join it, so parts coloured
        // earlier keep theirs.
        colours[id].insert(*part, colour);
        rt.setModelColors(std::move(colours));
        return true;
    }
    case ActionVerb::placeInSpace: {
        const QString file = rt.modelFile(model);
        deviceNotice(rt, file.isEmpty() ? model.name + u" has no file to put in the room."_qs
                                  : u"Would put "_qs + file + u" in the room in front of you."_qs);
        return true;
    }
    case ActionVerb::showModel: {
        const QString file = trimSpacesAndTabs(rt.stepText(step, *request.project, request.facts));
        auto files = rt.modelFiles();
        // An empty name takes this model's entry out instead of storing an empty file name.
        if (file.isEmpty())
            files.remove(id);
        else
            files.insert(id, file);
        rt.setModelFiles(std::move(files));
        // The isolated part, the spread and the selection all refer to parts of the model shown
        // until now, so they are dropped when the file changes.
        removeIsolation();
        setExplode(0);
        auto selected = rt.selectedRows();
        if (selected.remove(id)) rt.setSelectedRows(std::move(selected));
        return true;
    }
    default:
        return true;
    }
}

// ---- Sharing ------------------------------------------------------------------------------------

PreviewStepPerformer::Shareable PreviewStepPerformer::shareable(const PreviewRuntime& rt,
                                                                const KelvasterObject& object) const
{
    // The payload's meaning follows the kind: a path for a file, an address for a link, and a
    // whole sentence for the user when there is nothing to share.
    const auto nothing = [](QString sentence) {
        return Shareable{Shareable::Kind::nothing, std::move(sentence)};
    };
    // Gives no value when the project has no folder, when the name is more than one path
    // component, or when the file does not exist. The callers turn each of these into the same
    // sentence.
    const auto asset = [&](const QString& name) -> std::optional<Shareable> {
        const auto folder = rt.projectURL();
        if (!folder) return std::nullopt;
        // A name from the project is one path component inside the assets folder, nothing else.
        if (!PathSafety::isSingleComponent(name)) return std::nullopt;
        const QString path = QDir(*folder).filePath(u"assets/"_qs + name);
        if (!QFileInfo::exists(path)) return std::nullopt;
        return Shareable{Shareable::Kind::file, path};
    };
    switch (object.kind()) {
    case ObjectKind::document: {
        const QString address = rt.documentAddress(static_cast<const KDocument&>(object));
        if (address.isEmpty()) return nothing(object.name + u" is not showing anything to share."_qs);
        if (address.toLower().startsWith(u"http")) return Shareable{Shareable::Kind::link, address};
        return asset(address).value_or(nothing(address + u" is not in this project."_qs));
    }
    case ObjectKind::imageView: {
        const QString picture = rt.imageName(static_cast<const KImageView&>(object));
        if (picture.isEmpty()) return nothing(object.name + u" has no picture to share."_qs);
        // Only a name with a known extension is a file. "photo.JPG" gives "jpg" and is looked up,
        // while "star.fill" gives "fill" and "star" has no dot, so both count as symbols.
        const qsizetype dot = picture.lastIndexOf(u'.');
        if (dot < 0 || !photoExtensions.contains(picture.mid(dot + 1).toLower()))
            return nothing(picture + u" is a symbol, not a file \u2014 there is nothing to send."_qs);
        return asset(picture).value_or(nothing(picture + u" is not in this project."_qs));
    }
    case ObjectKind::model: {
        const QString file = rt.modelFile(static_cast<const KModel&>(object));
        if (file.isEmpty()) return nothing(object.name + u" has no file to share."_qs);
        return asset(file).value_or(nothing(file + u" is not in this project."_qs));
    }
    case ObjectKind::listBox: {
        const auto& list = static_cast<const KListBox&>(object);
        if (!list.boundTable)
            return nothing(object.name + u" is not bound to a table, so there is nothing to write out."_qs);
        // Not a mere lookup: the table's file is written during this call, even though the method
        // is const.
        return exportCSV(rt, list, *list.boundTable);
    }
    default:
        return nothing(object.name + u" has no file."_qs);
    }
}

PreviewStepPerformer::Shareable
PreviewStepPerformer::exportCSV(const PreviewRuntime& rt, const KListBox& list, const QString& table) const
{
    // Made before anything is written, because three later exits return it: no folder, an unusable
    // name, or a failed write.
    const auto failed = Shareable{Shareable::Kind::nothing, u"Could not write "_qs + table + u".csv."_qs};
    // Comma and line break separate cells and rows here, so neither may stay inside a cell. "Bath,
    // tub" followed by a line break and "blue" becomes "Bath; tub blue".
    const auto clean = [](QString text) { return text.replace(u',', u';').replace(u'\n', u' '); };
    QStringList header;
    // Without a project or a matching table the header stays empty, and the file begins with a
    // blank line.
    if (const auto played = rt.project())
        if (const auto found = played->schema.table(table))
            for (const QString& column : found->columnNames())
                header.append(clean(column));
    QByteArray bytes = header.join(u',').toUtf8() + '\n';
    // The rows are the ones the runtime gives for this list, so the same table can come out
    // differently through another control.
    for (const QStringList& row : rt.rowsForBoundControl(list, table)) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(clean(cell));
        bytes += cells.join(u',').toUtf8() + '\n';
    }

    // A private folder of this user, never a fixed name in the shared temporary folder, and the
    // table's name as one safe path component.
    QString folder = m_services.exportFolder.value_or(QString());
    // The folder set in the services goes first. Otherwise the process id becomes part of the
    // name, so two running copies do not write into the same folder.
    if (folder.isEmpty()) {
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                     .filePath(u"kelvaster-"_qs + QString::number(QCoreApplication::applicationPid()) +
                               u"-shared"_qs);
    }
    if (!QDir().mkpath(folder)) return failed;
    // Owner only. The execute right is needed as well, because a folder cannot be entered without
    // it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString base = table;
    // A table called "In/Out" becomes "In-Out.csv". The replacement comes first because a slash
    // would otherwise be read as a folder, and the check below still refuses a name that is no
    // single component.
    base.replace(u'/', u'-').replace(u'\\', u'-').replace(QChar(0), u'-');
    const QString name = base + u".csv"_qs;
    if (!PathSafety::isSingleComponent(name)) return failed;
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    // QSaveFile writes beside the target and puts the new file in place only at commit. The tests
    // run from left to right, so a short write is never committed and an earlier export under this
    // name stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failed;
    return Shareable{Shareable::Kind::file, path};
}

} // namespace kv
