// Edits of single objects and whole screens: new controls, names, bar buttons, tab bars, deleted
// screens, phone sizes, column names and the navigator's screen folders.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"

#include "core/authoring/MapPinEdits.h"
#include "core/authoring/MembershipChoices.h"
#include "core/values/JsonTextBounds.h"
#include "platform/PathSafety.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/TextRules.h"
#include "store/ProjectReferences.h"

namespace kv {

// The new control goes right after the selected one, or at the end of the current screen's fields.
// Without a current screen nothing is made and the result is null.
KelvasterObjectPtr StoreObjectCommands::addObject(ObjectKind kind)
{
    auto screen = self().currentScreen();
    if (!screen) return nullptr;
    auto object = KelvasterObjectFactory::makeNew(kind, self().project()->newObjectName(kind));
    auto& fields = screen->scrollForm->fields;
    // The end is the default and stays when nothing is selected or the selection is not in this
    // list, such as a bar button. With four fields and the second selected, i is 1 and the new
    // control goes in at 2, becoming the third.
    qsizetype at = fields.size();
    if (self().selectedObjectID())
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i]->id == *self().selectedObjectID()) {
                at = i + 1;
                break;
            }
    fields.insert(std::min(at, fields.size()), object);
    // A calendar's appointments table comes with it, in the same step.
    const ProjectStore::ChangeBatch batch(self());
    // The kind has just been tested, which is what makes the cast to KCalendar valid.
    if (object->kind() == ObjectKind::calendar) self().bindNewCalendar(static_cast<KCalendar&>(*object));
    self().select(object);
    core().markChanged(*object);
    return object;
}

// Gives a new calendar a table and columns by matching column names against two word lists. The
// table is sought in three rounds: one with both a date and a time column, then one with a date
// column, then simply the first.
void StoreObjectCommands::bindNewCalendar(KCalendar& calendar)
{
    // A word must equal the whole column name, letter case aside: Due matches, but Due date does
    // not.
    static const QStringList dateWords{u"date"_qs, u"due"_qs, u"day"_qs, u"when"_qs, u"start"_qs};
    static const QStringList timeWords{u"time"_qs, u"start time"_qs, u"at"_qs};
    // This local copy of the list keeps the table pointer chosen below valid until the method
    // returns.
    const auto tables = self().project()->schema.tables;
    // Without tables the calendar stays unbound. The later fallback to the first table relies on
    // this test.
    if (tables.isEmpty()) return;
    const auto hasWord = [](const DatabaseTable& t, const QStringList& words) {
        return std::any_of(t.columns.begin(), t.columns.end(),
                           [&](const DatabaseColumn& c) { return words.contains(c.name.toLower()); });
    };
    const DatabaseTable* table = nullptr;
    // A full match in a later table beats a half match in an earlier one. Given Tasks with title
    // and due, then Visits with date and time, Visits is chosen; without Visits, the next round
    // takes Tasks.
    for (const auto& t : tables)
        if (hasWord(t, dateWords) && hasWord(t, timeWords)) {
            table = &t;
            break;
        }
    if (!table)
        for (const auto& t : tables)
            if (hasWord(t, dateWords)) {
                table = &t;
                break;
            }
    if (!table) table = &tables.first();

    // The order of the columns decides, not the order of the words: in a table with start before
    // date, start is taken. The name comes back in the column's own spelling.
    const auto firstWith = [&](const QStringList& words) -> std::optional<QString> {
        for (const auto& c : table->columns)
            if (words.contains(c.name.toLower())) return c.name;
        return std::nullopt;
    };
    // An exact comparison is enough, because the taken names were read from this same table.
    const auto firstOther = [&](const QStringList& taken) -> std::optional<QString> {
        for (const auto& c : table->columns)
            if (!taken.contains(c.name)) return c.name;
        return std::nullopt;
    };
    calendar.boundTable = table->name;
    // With no date word among the columns the first column serves as the date, and a table without
    // columns leaves the name empty.
    calendar.dateColumn =
        firstWith(dateWords).value_or(table->columns.isEmpty() ? QString() : table->columns.first().name);
    calendar.timeColumn = firstWith(timeWords).value_or(QString());
    // The title must be chosen after the date and time, and the subtitle after the title, since
    // each skips those before it. Columns Title, Date, Time, Place give Title as title and Place
    // as subtitle. A table with only Date uses Date as the title too and has no subtitle.
    calendar.titleColumn =
        firstOther({calendar.dateColumn, calendar.timeColumn}).value_or(calendar.dateColumn);
    calendar.subtitleColumn =
        firstOther({calendar.dateColumn, calendar.timeColumn, calendar.titleColumn}).value_or(QString());
}

// Adds a size once; a size already supported changes and marks nothing.
void StoreObjectCommands::addDeviceSize(DeviceSize size)
{
    auto& sizes = self().project()->supportedDeviceSizes;
    if (sizes.contains(size)) return;
    QList<DeviceSize> ordered;
    // The list is rebuilt in the order of the enumeration, so it does not depend on the order in
    // which sizes were added. If the enumeration runs A, B, C and the project has A and C, adding
    // B gives A, B, C.
    for (DeviceSize s : allCases<DeviceSize>())
        if (s == size || sizes.contains(s)) ordered.append(s);
    sizes = ordered;
    core().markChanged();
}

// Renames a column and everything that refers to it. All the tests come before the first write, so
// a false result means that nothing was changed or marked.
bool StoreObjectCommands::renameColumn(const QString& oldName, const QString& newName, const QString& tableName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || name == oldName) return false;
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return false;
    // The old name must match exactly, unlike the clash test below, which ignores letter case.
    auto column = std::find_if(table->columns.begin(), table->columns.end(),
                               [&](const DatabaseColumn& c) { return c.name == oldName; });
    if (column == table->columns.end()) return false;
    if (core().refusesName(name)) return false;
    // Letter case and the form of an accent do not tell two columns apart; a column may still
    // change the case of its own name.
    for (const auto& other : table->columns)
        if (&other != &*column && oneName(other.name, name)) {
            self().setStatusMessage(tableName + u" already has a column called "_qs + other.name + u'.');
            return false;
        }
    // The schema takes the name first, then the references follow and report how many were renamed
    // on each screen.
    column->name = name;
    // Only the screens on which a field took the new name changed; each takes it in the places
    // of its undo text where the old name stands, when it stands there just as often.
    QHash<QUuid, int> renamedOn = ProjectReferences::renameColumn(*self().project(), tableName, oldName, name);
    // The set of screens is built from the map's keys before the map itself is moved into the
    // change two lines on; the other way round, the set would be built from a moved-from map.
    StoreChange renamed = StoreChange::of(QSet<QUuid>(renamedOn.keyBegin(), renamedOn.keyEnd()));
    renamed.renamed = StoreRename{oldName, name};
    renamed.renamedFields = std::move(renamedOn);
    core().markChange(renamed);
    return true;
}

bool StoreObjectCommands::renameObject(const KelvasterObjectPtr& object, const QString& text)
{
    if (!object) return false;
    const QString name = trimSpacesAndTabs(text);
    // A blank name counts as handled: the old name stays, nothing is marked and the caller sees no
    // failure.
    if (name.isEmpty()) return true;
    // A screen's name is judged without an ending, any other object's together with .action.json.
    if (auto refusal = PathSafety::storedNameRefusal(
            name, object->kind() == ObjectKind::screen ? QStringView() : QStringView(u".action.json"))) {
        self().setStatusMessage(*refusal);
        return false;
    }
    // Tests refer to the object by name, so the old name must be kept before it is overwritten.
    const QString before = object->name;
    // One undo step: the control's new name and the tests that follow it.
    const ProjectStore::ChangeBatch batch(self());
    object->name = name;
    core().markChanged(*object, u"name"_qs);
    // The tests are marked only when one of them did mention the old name.
    if (self().renameInTests(before, name, object->kind() == ObjectKind::screen)) core().markEdited(StoreEdit::ofTests());
    return true;
}

// Moves the selected button within its own side of the bar; it never crosses from left to right.
void StoreObjectCommands::moveSelectedBarButton(qint64 offset)
{
    auto object = self().selectedObject();
    auto screen = self().selectedObjectScreen();
    if (!object || object->kind() != ObjectKind::barButton || !screen) return;
    for (auto* buttons : {&screen->navigationBar->leftButtons, &screen->navigationBar->rightButtons}) {
        const auto at = std::find_if(buttons->begin(), buttons->end(),
                                     [&](const auto& b) { return b->id == object->id; });
        // A button not found on the left is looked for on the right.
        if (at == buttons->end()) continue;
        const qint64 from = at - buttons->begin();
        // The two buttons trade places and those between them stay. From index 0, an offset of 2
        // swaps the first and third. In a row of three, index 1 with offset 2 gives 3, which is
        // out of range, so nothing moves.
        const qint64 to = from + offset;
        if (to < 0 || to >= buttons->size()) return;
        buttons->swapItemsAt(from, to);
        core().markChanged(*screen);
        return;
    }
}

// Removes the screen with its variables and the references to it, then repairs the start screen,
// the current screen and the selection in that order, since each repair relies on the one before.
void StoreObjectCommands::deleteScreen(const KScreenPtr& screen)
{
    if (!screen) return;
    // The repairs below take the first remaining screen, so one must be left.
    if (self().project()->screens.size() < 2) {
        self().setStatusMessage(u"An app needs at least one screen."_qs);
        return;
    }
    const QUuid id = screen->id;
    self().project()->screens.removeIf([&](const KScreenPtr& s) { return s->id == id; });
    // The list is copied before the screen's variables are removed, because forgetScreen is also
    // given those that are about to go.
    const QList<ProjectVariable> before = self().project()->variables;
    self().project()->variables.removeIf(
        [&](const ProjectVariable& v) { return v.scope == ProjectVariable::Scope::screen(id); });
    ProjectReferences::forgetScreen(*self().project(), id, before);

    // The start screen is settled first because the current screen falls back to it. Deleting A
    // from A, B, C while A is both makes B the start and then the current screen.
    if (self().project()->startScreenID == id) self().project()->startScreenID = self().project()->screens.first()->id;
    if (self().currentScreenID() == id)
        self().setCurrentScreenID(self().project()->startScreenID.value_or(self().project()->screens.first()->id));
    // The selection moves to the current screen when there is none, when it was the deleted
    // screen, or when its object can no longer be found, as with a control that went with the
    // screen.
    if (!self().selectedObjectID() || *self().selectedObjectID() == id || !self().project()->object(*self().selectedObjectID()))
        self().setSelectedObjectID(self().currentScreenID());
    self().setStatusMessage(u"Removed "_qs + screen->name, ProjectStore::StatusKind::success);
    core().markChanged();
}

// Gives the current screen a tab bar with one item, and does nothing when it already has one.
// setObjectProperty also calls this when a property asks for a tab bar.
void StoreObjectCommands::addTabBar()
{
    auto screen = self().currentScreen();
    if (!screen || screen->tabBar) return;
    const QString barName = self().project()->newObjectName(ObjectKind::tabBar);
    const QString itemName = self().project()->newObjectName(ObjectKind::tabItem);
    auto item = std::make_shared<KTabItem>(itemName, u"First"_qs);
    item->icon = u"square"_qs;
    auto bar = std::make_shared<KTabBar>(barName, 0, QList<std::shared_ptr<KTabItem>>{item});
    screen->tabBar = bar;
    // Having a bar and showing it are separate settings, so both are set.
    screen->showTabBar = true;
    self().select(bar);
    self().setSidebarTab(SidebarTab::inspector);
    core().markChanged(*screen);
}

// Only adds to an existing bar; it does not create one.
void StoreObjectCommands::addTabItem()
{
    auto screen = self().currentScreen();
    if (!screen || !screen->tabBar) return;
    // The label counts the items while the object name comes from the project: a bar with one item
    // gets Tab 2 next.
    auto item = std::make_shared<KTabItem>(self().project()->newObjectName(ObjectKind::tabItem),
                                           u"Tab %1"_qs.arg(screen->tabBar->items.size() + 1));
    item->icon = u"square"_qs;
    screen->tabBar->items.append(item);
    self().select(item);
    core().markChanged(*screen);
}

void StoreObjectCommands::addBarButton(bool right)
{
    auto screen = self().currentScreen();
    if (!screen) return;
    auto button = std::make_shared<KBarButton>(self().project()->newObjectName(ObjectKind::barButton), u"Button"_qs);
    // The button starts without an icon, showing its title.
    button->icon.reset();
    button->style = BarButtonStyle::plain;
    (right ? screen->navigationBar->rightButtons : screen->navigationBar->leftButtons).append(button);
    self().select(button);
    self().setSidebarTab(SidebarTab::inspector);
    core().markChanged(*screen);
}

// --- Screen folders

QString StoreObjectCommands::addScreenFolder(const std::optional<QString>& wanted)
{
    auto& folders = self().project()->screenFolders;
    QString name = wanted ? wanted->trimmed() : QString();
    if (name.isEmpty()) {
        name = u"Group"_qs;
        // The first free name wins, counting from 2: with Group and Group2 present the result is
        // Group3.
        for (int n = 2; folders.contains(name); ++n)
            name = u"Group%1"_qs.arg(n);
    }
    if (core().refusesName(name)) return QString();
    // Asking for a folder that exists is no failure: its name is returned and nothing is marked.
    // Only a refused name gives an empty result.
    if (!folders.contains(name)) {
        folders.append(name);
        core().markChanged();
    }
    return name;
}

// Refuses an unknown folder and a name that another folder already has, since screens know their
// folder by name alone and two equal names could not be told apart.
bool StoreObjectCommands::renameScreenFolder(const QString& oldName, const QString& newName)
{
    const QString name = newName.trimmed();
    auto& folders = self().project()->screenFolders;
    if (name.isEmpty() || name == oldName || !folders.contains(oldName) || folders.contains(name))
        return false;
    if (core().refusesName(name)) return false;
    // Replacing the name in place keeps the folder's position in the navigator.
    folders[folders.indexOf(oldName)] = name;
    // Without this the screens would keep a folder name that no longer exists.
    for (const auto& s : self().project()->screens)
        if (s->folder == oldName) s->folder = name;
    core().markChanged();
    return true;
}

void StoreObjectCommands::moveScreenFolder(const QString& name, qint64 offset)
{
    auto& folders = self().project()->screenFolders;
    const qsizetype at = folders.indexOf(name);
    const qint64 to = at + offset;
    // The position needs its own test: an unknown name gives -1, which with an offset of 1 would
    // lead to the valid target 0.
    if (at < 0 || to < 0 || to >= folders.size()) return;
    folders.swapItemsAt(at, to);
    core().markChanged();
}

// The screens in the folder are kept and end up in no folder.
void StoreObjectCommands::removeScreenFolder(const QString& name)
{
    if (!self().project()->screenFolders.contains(name)) return;
    self().project()->screenFolders.removeAll(name);
    for (const auto& s : self().project()->screens)
        if (s->folder == name) s->folder.clear();
    core().markChanged();
}

void StoreObjectCommands::moveScreenToFolder(const KScreenPtr& screen, const QString& folder)
{
    if (!screen) return;
    QString name = folder.trimmed();
    if (name == screen->folder) return;
    // A name that is not among the folders counts as no folder, so a screen cannot be put into one
    // that does not exist.
    if (!self().project()->screenFolders.contains(name)) name.clear();
    screen->folder = name;
    core().markChanged();
}

// --- Editing one object

bool StoreObjectCommands::setObjectProperty(KelvasterObject& object, const ObjectProperty& property,
                                            const PropertyValue& value)
{
    return setObjectProperty(object, property, value, PropertyWriteMode::field);
}

bool StoreObjectCommands::setObjectProperty(KelvasterObject& object, const ObjectProperty& property,
                                            const PropertyValue& value, PropertyWriteMode mode)
{
    // The follow-up stays none unless the write reaches the callback below, which fills it in.
    PropertyFollowUp followUp = PropertyFollowUp::none;
    const bool written = PropertyWrites::writeRow(
        self(), &property, object, property.key, value,
        [&] {
            followUp = property.followUpOf(object);
            // If a tab bar is added, it and the property's own mark form one undo step.
            const ProjectStore::ChangeBatch batch(self());
            if (followUp == PropertyFollowUp::addTabBar) self().addTabBar();
            core().markChanged(object, property.key);
        },
        {.mode = mode, .goneChoicesRefused = true});
    // A refused value stops here, so it cannot lead to a question about permission.
    if (!written) return false;
    // Showing where the phone is asks whether the app may use the location, unless it is declared.
    if (followUp == PropertyFollowUp::askLocation && !self().project()->hasCapability(AppCapability::Kind::location)) {
        ProjectStore::PermissionAsk ask;
        ask.kind = AppCapability::Kind::location;
        // The question is tied to the object's appears handler, at the top level of its steps.
        ask.owner = StepOwner::handler(object.id, ActionTrigger::appears);
        ask.chain = ProjectStore::StepChain::top();
        self().setPermissionAsk(std::move(ask));
    }
    return true;
}

bool StoreObjectCommands::setObjectProperty(const KelvasterObjectPtr& object, QStringView key,
                                            const PropertyValue& value)
{
    // A null object yields no property, so the object is used only when both are there.
    const ObjectProperty* property = object ? ObjectProperties::find(*object, key) : nullptr;
    return property && setObjectProperty(*object, *property, value);
}

// --- A list box's design rows

namespace {

// The kind decides the cast; null and other kinds both give null, which the list box methods
// answer with false.
KListBox* listBoxOf(const KelvasterObjectPtr& object)
{
    return object && object->kind() == ObjectKind::listBox ? static_cast<KListBox*>(object.get()) : nullptr;
}

// A cell of the design rows that a project file cannot keep; none when every one fits.
const QString* overlongCell(const QList<QStringList>& rows)
{
    // The pointer refers to a cell in the caller's rows and is valid only as long as they are.
    for (const auto& row : rows)
        for (const QString& cell : row)
            if (JsonTextBounds::textRefusal(cell)) return &cell;
    return nullptr;
}

} // namespace

// One cell that is too long refuses the whole set, and the old rows stay.
bool StoreObjectCommands::setListBoxRows(const KelvasterObjectPtr& listBox, const QList<QStringList>& rows)
{
    KListBox* list = listBoxOf(listBox);
    if (!list) return false;
    if (const QString* cell = overlongCell(rows); cell && core().refusesText(*cell)) return false;
    QList<QStringList> padded;
    // Each row is fitted to this list box before storing, so callers may pass short rows.
    for (const auto& row : rows)
        padded.append(ObjectProperties::paddedListBoxRow(row, *list));
    list->rows = padded;
    core().markChanged(*list, u"rows"_qs);
    return true;
}

bool StoreObjectCommands::appendListBoxRow(const KelvasterObjectPtr& listBox, const QStringList& row)
{
    KListBox* list = listBoxOf(listBox);
    if (!list) return false;
    // The temporary list shares its data with the caller's row, so the pointer still refers to an
    // existing cell after the list is gone.
    if (const QString* cell = overlongCell({row}); cell && core().refusesText(*cell)) return false;
    list->rows.append(ObjectProperties::paddedListBoxRow(row, *list));
    core().markChanged(*list, u"rows"_qs);
    return true;
}

bool StoreObjectCommands::addListBoxRow(const KelvasterObjectPtr& listBox)
{
    KListBox* list = listBoxOf(listBox);
    if (!list) return false;
    ObjectProperties::addListBoxRow(*list);
    core().markChanged(*list, u"rows"_qs);
    return true;
}

bool StoreObjectCommands::removeListBoxRow(const KelvasterObjectPtr& listBox)
{
    KListBox* list = listBoxOf(listBox);
    // An empty list gives false and marks nothing, so no undo step appears for a removal that did
    // not happen.
    if (!list || list->rows.isEmpty()) return false;
    ObjectProperties::removeListBoxRow(*list);
    core().markChanged(*list, u"rows"_qs);
    return true;
}

// Width changes are marked under columnWidths, apart from the rows key that the row methods use.
bool StoreObjectCommands::setListBoxWidthPercent(const KelvasterObjectPtr& listBox, qsizetype column, double percent)
{
    KListBox* list = listBoxOf(listBox);
    if (!list) return false;
    ObjectProperties::setListBoxWidthPercent(*list, column, percent);
    core().markChanged(*list, u"columnWidths"_qs);
    return true;
}

bool StoreObjectCommands::equalListBoxWidths(const KelvasterObjectPtr& listBox)
{
    KListBox* list = listBoxOf(listBox);
    if (!list) return false;
    ObjectProperties::equalListBoxWidths(*list);
    core().markChanged(*list, u"columnWidths"_qs);
    return true;
}

bool StoreObjectCommands::setShownItem(const KelvasterObjectPtr& object, const QString& key, bool on)
{
    // When setShown turns the choice down, nothing is marked.
    if (!object || !MembershipChoices::setShown(*self().project(), *object, key, on)) return false;
    core().markChanged(*object, u"shown"_qs);
    return true;
}

// --- A map's pins

bool StoreObjectCommands::setMapPinTitle(const KelvasterObjectPtr& map, qsizetype index, const QString& title)
{
    // The text is tested first, so a title too long for a project file never reaches the pin.
    if (core().refusesText(title)) return false;
    // The kind is tested before the edit because the lambda casts to KMap without asking again.
    // Its answer tells whether the pin took the title, so an edit that fails can be reported as
    // false.
    return map && map->kind() == ObjectKind::map && core().editObjectIf(map, [&](KelvasterObject& held) {
        return MapPinEdits::setTitle(static_cast<KMap&>(held), index, title);
    });
}

bool StoreObjectCommands::setMapPinPlace(const KelvasterObjectPtr& map, qsizetype index, const QString& place)
{
    if (core().refusesText(place)) return false;
    return map && map->kind() == ObjectKind::map && core().editObjectIf(map, [&](KelvasterObject& held) {
        return MapPinEdits::setPlace(static_cast<KMap&>(held), index, place);
    });
}

bool StoreObjectCommands::removeMapPin(const KelvasterObjectPtr& map, qsizetype index)
{
    // No text is involved, so only the kind is tested; whether the index names a pin is left to
    // MapPinEdits.
    return map && map->kind() == ObjectKind::map && core().editObjectIf(map, [&](KelvasterObject& held) {
        return MapPinEdits::remove(static_cast<KMap&>(held), index);
    });
}

void StoreObjectCommands::addMapPin(const KelvasterObjectPtr& map)
{
    if (!map || map->kind() != ObjectKind::map) return;
    // Adding takes no index that could miss, so this uses the unconditional edit and reports
    // nothing back.
    core().editObject(map, [](KelvasterObject& held) { MapPinEdits::add(static_cast<KMap&>(held)); });
}

} // namespace kv
