// Edits of single objects and whole screens: new controls, names, bar buttons, tab bars, deleted
// screens, phone sizes, column names and the navigator's screen folders.
#include "store/ProjectStore.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/TextRules.h"
#include "store/ProjectReferences.h"

namespace kv {

// Puts the new control right after the selected one when that is a direct field of the current
// screen's form, otherwise at the end. With three fields and the first selected it lands at index
// 1; with the selection elsewhere, at index 3. Because the new control becomes the selection,
// several adds in a row line up in the order they were made.
KelvasterObjectPtr ProjectStore::addObject(ObjectKind kind)
{
    auto screen = currentScreen();
    if (!screen) return nullptr;
    auto object = KelvasterObjectFactory::makeNew(kind, m_project->newObjectName(kind));
    auto& fields = screen->scrollForm->fields;
    qsizetype at = fields.size();
    if (m_selectedObjectID)
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i]->id == *m_selectedObjectID) {
                at = i + 1;
                break;
            }
    fields.insert(std::min(at, fields.size()), object);
    // The kind check is what makes the static cast valid. The binding runs before the control is
    // selected and the change is marked, so both already see a bound calendar.
    if (object->kind() == ObjectKind::calendar) bindNewCalendar(static_cast<KCalendar&>(*object));
    setSelectedObjectID(object->id);
    markChanged();
    return object;
}

// Gives a new calendar a first guess at its table and columns. A column counts when its whole
// name, in lower case, is one of the words: "Due" matches, "Due date" does not. With no tables in
// the project the calendar stays as the factory made it.
void ProjectStore::bindNewCalendar(KCalendar& calendar)
{
    static const QStringList dateWords{u"date"_qs, u"due"_qs, u"day"_qs, u"when"_qs, u"start"_qs};
    static const QStringList timeWords{u"time"_qs, u"start time"_qs, u"at"_qs};
    // A local copy of the list, kept to the end of the method, because the table pointer chosen
    // below points into it.
    const auto tables = m_project->schema.tables;
    if (tables.isEmpty()) return;
    const auto hasWord = [](const DatabaseTable& t, const QStringList& words) {
        return std::any_of(t.columns.begin(), t.columns.end(),
                           [&](const DatabaseColumn& c) { return words.contains(c.name.toLower()); });
    };
    const DatabaseTable* table = nullptr;
    // Three rounds, best match first: a table with both a date and a time column, then one with a
    // date column, then simply the first table. Within a round the project's table order decides.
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

    // The order of the columns decides, not the order of the words: with Start before Date, Start
    // is taken as the date.
    const auto firstWith = [&](const QStringList& words) -> std::optional<QString> {
        for (const auto& c : table->columns)
            if (words.contains(c.name.toLower())) return c.name;
        return std::nullopt;
    };
    // Names are compared exactly here, which works because firstWith returns them as the table
    // spells them.
    const auto firstOther = [&](const QStringList& taken) -> std::optional<QString> {
        for (const auto& c : table->columns)
            if (!taken.contains(c.name)) return c.name;
        return std::nullopt;
    };
    // Each choice below leaves out the ones before it, so the order matters. Columns Title, Date,
    // Time and Place give Date, Time, Title and Place in turn. A table with only Date uses it for
    // the title as well and leaves time and subtitle empty.
    calendar.boundTable = table->name;
    calendar.dateColumn =
        firstWith(dateWords).value_or(table->columns.isEmpty() ? QString() : table->columns.first().name);
    calendar.timeColumn = firstWith(timeWords).value_or(QString());
    calendar.titleColumn =
        firstOther({calendar.dateColumn, calendar.timeColumn}).value_or(calendar.dateColumn);
    calendar.subtitleColumn =
        firstOther({calendar.dateColumn, calendar.timeColumn, calendar.titleColumn}).value_or(QString());
}

void ProjectStore::addDeviceSize(DeviceSize size)
{
    auto& sizes = m_project->supportedDeviceSizes;
    if (sizes.contains(size)) return;
    // The list is rebuilt by walking all sizes in their declared order, so a new size falls into
    // its place there whatever order the sizes were added in.
    QList<DeviceSize> ordered;
    for (DeviceSize s : allCases<DeviceSize>())
        if (s == size || sizes.contains(s)) ordered.append(s);
    sizes = ordered;
    markChanged();
}

// Returns true only when the column was really renamed. A blank or unchanged name, an unknown
// table or an unknown column gives false without a message; only a name clash is explained to the
// person.
bool ProjectStore::renameColumn(const QString& oldName, const QString& newName, const QString& tableName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || name == oldName) return false;
    DatabaseTable* table = m_project->schema.tableNamed(tableName);
    if (!table) return false;
    // Letter case counts in this check, so changing "price" to "Price" is not a clash with itself.
    if (table->columnNames().contains(name)) {
        setStatusMessage(tableName + u" already has a column called "_qs + name + u'.');
        return false;
    }
    auto column = std::find_if(table->columns.begin(), table->columns.end(),
                               [&](const DatabaseColumn& c) { return c.name == oldName; });
    if (column == table->columns.end()) return false;
    column->name = name;
    // Other parts of the project hold the column by name, so they have to follow in the same edit,
    // before the change is marked.
    ProjectReferences::renameColumn(*m_project, tableName, oldName, name);
    markChanged();
    return true;
}

// Only spaces and tabs are trimmed from the ends. A name with nothing left keeps the old one.
void ProjectStore::renameObject(const KelvasterObjectPtr& object, const QString& text)
{
    const QString name = trimSpacesAndTabs(text);
    if (!object || name.isEmpty()) return;
    object->name = name;
    markChanged(*object);
}

// Swaps the selected button with the one offset places away on the same side of the bar; it never
// crosses from left to right. A target outside the list changes nothing: the last of three
// buttons, moved by 1, would go to index 3 and stays put.
void ProjectStore::moveSelectedBarButton(qint64 offset)
{
    auto object = selectedObject();
    auto screen = selectedObjectScreen();
    if (!object || object->kind() != ObjectKind::barButton || !screen) return;
    for (auto* buttons : {&screen->navigationBar->leftButtons, &screen->navigationBar->rightButtons}) {
        const auto at = std::find_if(buttons->begin(), buttons->end(),
                                     [&](const auto& b) { return b->id == object->id; });
        if (at == buttons->end()) continue;
        const qint64 from = at - buttons->begin();
        const qint64 to = from + offset;
        if (to < 0 || to >= buttons->size()) return;
        buttons->swapItemsAt(from, to);
        markChanged();
        return;
    }
}

void ProjectStore::deleteScreen(const KScreenPtr& screen)
{
    if (!screen) return;
    // This also guarantees that a screen remains after the removal, which the calls to first()
    // below depend on.
    if (m_project->screens.size() < 2) {
        setStatusMessage(u"An app needs at least one screen."_qs);
        return;
    }
    const QUuid id = screen->id;
    m_project->screens.removeIf([&](const KScreenPtr& s) { return s->id == id; });
    // Kept from before the removal, so that forgetScreen can still see the variables that belonged
    // to the screen.
    const QList<ProjectVariable> before = m_project->variables;
    m_project->variables.removeIf(
        [&](const ProjectVariable& v) { return v.scope == ProjectVariable::Scope::screen(id); });
    ProjectReferences::forgetScreen(*m_project, id, before);

    // The start screen is settled first because the current screen falls back to it, and the
    // selection in turn falls back to the current screen. In another order one of them could take
    // the id of the deleted screen.
    if (m_project->startScreenID == id) m_project->startScreenID = m_project->screens.first()->id;
    if (m_currentScreenID == id)
        setCurrentScreenID(m_project->startScreenID.value_or(m_project->screens.first()->id));
    // The selection can be a screen's own id as well as a control's. It moves to the current
    // screen when nothing was selected, when the deleted screen was, or when the selected control
    // went away with it.
    if (!m_selectedObjectID || *m_selectedObjectID == id || !m_project->object(*m_selectedObjectID))
        setSelectedObjectID(m_currentScreenID);
    setStatusMessage(u"Removed "_qs + screen->name);
    markChanged();
}

// A screen has at most one tab bar, so a second call does nothing. The bar starts with one item,
// and the bar itself, not the item, becomes the selection shown in the inspector.
void ProjectStore::addTabBar()
{
    auto screen = currentScreen();
    if (!screen || screen->tabBar) return;
    const QString barName = m_project->newObjectName(ObjectKind::tabBar);
    const QString itemName = m_project->newObjectName(ObjectKind::tabItem);
    auto item = std::make_shared<KTabItem>(itemName, u"First"_qs);
    item->icon = u"square"_qs;
    auto bar = std::make_shared<KTabBar>(barName, 0, QList<std::shared_ptr<KTabItem>>{item});
    screen->tabBar = bar;
    screen->showTabBar = true;
    setSelectedObjectID(bar->id);
    setSidebarTab(SidebarTab::inspector);
    markChanged();
}

void ProjectStore::addTabItem()
{
    auto screen = currentScreen();
    if (!screen || !screen->tabBar) return;
    // The title counts the items already there: after the single item addTabBar makes, the next is
    // "Tab 2".
    auto item = std::make_shared<KTabItem>(m_project->newObjectName(ObjectKind::tabItem),
                                           u"Tab %1"_qs.arg(screen->tabBar->items.size() + 1));
    item->icon = u"square"_qs;
    screen->tabBar->items.append(item);
    setSelectedObjectID(item->id);
    markChanged();
}

void ProjectStore::addBarButton(bool right)
{
    auto screen = currentScreen();
    if (!screen) return;
    auto button = std::make_shared<KBarButton>(m_project->newObjectName(ObjectKind::barButton), u"Button"_qs);
    // Cleared so that the button starts out with its title alone.
    button->icon.reset();
    button->style = BarButtonStyle::plain;
    (right ? screen->navigationBar->rightButtons : screen->navigationBar->leftButtons).append(button);
    setSelectedObjectID(button->id);
    setSidebarTab(SidebarTab::inspector);
    markChanged();
}

// --- Screen folders

QString ProjectStore::addScreenFolder(const std::optional<QString>& wanted)
{
    auto& folders = m_project->screenFolders;
    QString name = wanted ? wanted->trimmed() : QString();
    // Without a usable name the first free one of Group, Group2, Group3 and so on is taken.
    if (name.isEmpty()) {
        name = u"Group"_qs;
        for (int n = 2; folders.contains(name); ++n)
            name = u"Group%1"_qs.arg(n);
    }
    // Asking for a folder that exists is no error: its name is returned and the project is not
    // marked as changed.
    if (!folders.contains(name)) {
        folders.append(name);
        markChanged();
    }
    return name;
}

bool ProjectStore::renameScreenFolder(const QString& oldName, const QString& newName)
{
    const QString name = newName.trimmed();
    auto& folders = m_project->screenFolders;
    if (name.isEmpty() || name == oldName || !folders.contains(oldName) || folders.contains(name))
        return false;
    // Replaced in place, so the folder keeps its position. Screens hold their folder by name, so
    // each one in it has to be rewritten too.
    folders[folders.indexOf(oldName)] = name;
    for (const auto& s : m_project->screens)
        if (s->folder == oldName) s->folder = name;
    markChanged();
    return true;
}

void ProjectStore::moveScreenFolder(const QString& name, qint64 offset)
{
    auto& folders = m_project->screenFolders;
    const qsizetype at = folders.indexOf(name);
    const qint64 to = at + offset;
    // An unknown folder has index -1, and with an offset of 1 the target would be 0 and look
    // valid, so the index needs a check of its own.
    if (at < 0 || to < 0 || to >= folders.size()) return;
    folders.swapItemsAt(at, to);
    markChanged();
}

void ProjectStore::removeScreenFolder(const QString& name)
{
    if (!m_project->screenFolders.contains(name)) return;
    m_project->screenFolders.removeAll(name);
    // The screens stay in the project and simply belong to no folder.
    for (const auto& s : m_project->screens)
        if (s->folder == name) s->folder.clear();
    markChanged();
}

void ProjectStore::moveScreenToFolder(const KScreenPtr& screen, const QString& folder)
{
    if (!screen) return;
    QString name = folder.trimmed();
    if (name == screen->folder) return;
    // A folder the project does not list counts as none, so a screen never ends up in a folder
    // that the navigator does not know.
    if (!m_project->screenFolders.contains(name)) name.clear();
    screen->folder = name;
    markChanged();
}

} // namespace kv
