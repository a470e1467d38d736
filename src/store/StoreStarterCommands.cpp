// How a window's project starts: the four starters, a finished design, the built-in examples,
// and adopting a whole project in one fixed order.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "ai/ScreenFactory.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "samples/AddressBookExample.h"
#include "samples/SamplesOnDisk.h"
#include "samples/VidozoExampleBuilder.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace kv {

namespace {

// Builds whole projects and puts them in the window in place of the open one. A starter is
// assembled in memory by the helpers below and handed to adopt, as a finished design and the
// contacts example are, while the Address Book goes through openBuiltProject. The Vidozo example
// is opened or built on a worker thread and comes back through a coroutine to the success or
// failure method. The store's progress text doubles as the sign that such a build is running, so
// it is set before the work starts and cleared first when it ends.
DatabaseTable starterTable(const QString& name, const QList<std::pair<QString, ColumnType>>& columns,
                           const QStringList& row)
{
    DatabaseTable table;
    table.id = QUuid::createUuid();
    table.name = name;
    for (const auto& [column, type] : columns) {
        DatabaseColumn made;
        made.id = QUuid::createUuid();
        made.name = column;
        made.type = type;
        table.columns.append(made);
    }
    // The cells are matched to the columns by position, so a row must list its values in the order
    // of the columns given.
    table.sampleRows = {row};
    return table;
}

// Renames the navigation bar and scroll form that a new screen already carries, and states both
// bar flags outright, so starters do not depend on the defaults of KScreen.
KScreenPtr screenNamed(const QString& name, const QString& title, const QString& barName,
                       const QString& formName)
{
    auto screen = KScreen::make(name, title);
    screen->showNavigationBar = true;
    screen->showTabBar = false;
    screen->navigationBar->name = barName;
    screen->scrollForm->name = formName;
    return screen;
}

// Adds the table before the screen that writes to it; the fields repeat the column names Name,
// Note and Date.
void addFormStarter(KelvasterProject& project)
{
    project.schema.tables.append(starterTable(
        u"Entries"_qs,
        {{u"Name"_qs, ColumnType::text}, {u"Note"_qs, ColumnType::text}, {u"Date"_qs, ColumnType::date}},
        {u"First entry"_qs, u"Something about it"_qs, u"2026-01-01"_qs}));
    auto screen =
        screenNamed(u"ScreenForm"_qs, u"New Entry"_qs, u"NavigationBarForm"_qs, u"ScrollFormForm"_qs);
    auto name = std::make_shared<KTextField>(u"TextFieldName"_qs, u"Name"_qs, u"Name"_qs);
    name->isRequired = true;
    auto note = std::make_shared<KTextArea>(u"TextAreaNote"_qs, u"Note"_qs, u"Note"_qs);
    auto date = std::make_shared<KDatePicker>(u"DatePickerDate"_qs, u"Date"_qs);
    auto spacer = std::make_shared<KSpacer>(u"SpacerForm"_qs);
    auto save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs, ButtonStyle::filled);
    auto saveRecord = ActionRule::make(ActionVerb::saveRecord);
    // The step refers to its table by name, so this text must stay equal to the name of the table
    // appended above.
    saveRecord->targetTable = u"Entries"_qs;
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = u"Saved."_qs;
    // The order of the steps matters: the record is saved before the form is cleared, since
    // clearing first would leave nothing to save.
    save->setHandler(EventHandler::make(ActionTrigger::tapped,
                                        {saveRecord, alert, ActionRule::make(ActionVerb::clearForm)}));
    screen->scrollForm->fields = {name, note, date, spacer, save};
    project.screens.append(screen);
    project.startScreenID = screen->id;
}

// Generates the screens of both tables first and links the tabs afterwards, because a tab item
// needs the id of an existing list screen.
void addTabStarter(KelvasterProject& project)
{
    const auto tasks = starterTable(
        u"Tasks"_qs,
        {{u"Title"_qs, ColumnType::text}, {u"Done"_qs, ColumnType::boolean}, {u"Due"_qs, ColumnType::date}},
        {u"Write the brief"_qs, u"no"_qs, u"2026-01-05"_qs});
    const auto notes =
        starterTable(u"Notes"_qs, {{u"Title"_qs, ColumnType::text}, {u"Body"_qs, ColumnType::text}},
                     {u"First note"_qs, u"Something worth remembering"_qs});
    project.schema.tables = {tasks, notes};
    const auto taskScreens = ScreenFactory::make(tasks);
    const auto noteScreens = ScreenFactory::make(notes);
    project.screens.append(taskScreens.screens);
    project.screens.append(noteScreens.screens);
    project.startScreenID = taskScreens.list->id;

    struct Tab
    {
        KScreenPtr screen;
        QString icon;
        QString caption;
    };
    const QList<Tab> tabs = {{taskScreens.list, u"checklist"_qs, u"Tasks"_qs},
                             {noteScreens.list, u"note.text"_qs, u"Notes"_qs}};
    // Each list screen gets a tab bar and tab items of its own rather than sharing one set. The
    // position passed to the bar is the index of the screen's own tab: 0 for Tasks, 1 for Notes.
    for (qsizetype position = 0; position < tabs.size(); ++position) {
        QList<std::shared_ptr<KTabItem>> items;
        for (const auto& tab : tabs) {
            // The bar's position is part of the item name to keep the names distinct across the
            // two bars: TabItemTasks0 and TabItemNotes0 on the first, TabItemTasks1 and
            // TabItemNotes1 on the second.
            auto item = std::make_shared<KTabItem>(u"TabItem"_qs + tab.caption + QString::number(position),
                                                   tab.caption);
            item->icon = tab.icon;
            item->linkedScreenID = tab.screen->id;
            items.append(item);
        }
        tabs[position].screen->tabBar =
            std::make_shared<KTabBar>(u"TabBar"_qs + tabs[position].caption, position, std::move(items));
    }
}

} // namespace

// Drops whatever is neither a letter nor a number, so "My App 2" becomes com.example.myapp2.
// Different names can therefore give the same identifier, as "My App" and "MyApp" do.
QString StoreStarterCommands::starterBundleIdentifier(const QString& name)
{
    QString identifier;
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber()) identifier += c;
    return u"com.example."_qs + identifier;
}

// Builds the project without touching any store, which is why it can be static. Each case must
// fill in the screens and set startScreenID to one of them.
KelvasterProjectPtr StoreStarterCommands::starterProject(Starter starter, const QString& name)
{
    auto project = KelvasterProject::make(name, ProjectStore::starterBundleIdentifier(name));
    project->app->isVisible = false;
    switch (starter) {
    case Starter::empty: {
        auto screen = screenNamed(u"Screen1"_qs, name, u"NavigationBar1"_qs, u"ScrollForm1"_qs);
        project->screens = {screen};
        project->startScreenID = screen->id;
        break;
    }
    case Starter::form:
        addFormStarter(*project);
        break;
    case Starter::listAndDetail: {
        const auto items = starterTable(u"Items"_qs,
                                        {{u"Name"_qs, ColumnType::text},
                                         {u"Detail"_qs, ColumnType::text},
                                         {u"Date"_qs, ColumnType::date}},
                                        {u"First item"_qs, u"Something about it"_qs, u"2026-01-01"_qs});
        project->schema.tables = {items};
        // The list and detail screens are derived from the table's columns, so a change to the
        // columns above changes the screens too.
        const auto made = ScreenFactory::make(items);
        project->screens = made.screens;
        project->startScreenID = made.list->id;
        break;
    }
    case Starter::tabApp:
        addTabStarter(*project);
        break;
    }
    return project;
}

bool StoreStarterCommands::newProject(Starter starter, const QString& name, bool asks)
{
    // The name is checked before the question about unsaved changes, so nobody is asked to give up
    // work for a project that cannot be made.
    if (core().refusesName(name)) return false;
    if (asks && !self().confirmDiscardingChanges(u"Starting a new project"_qs)) return false;
    self().adopt(ProjectStore::starterProject(starter, name), std::nullopt,
          u"New project: "_qs + name + u" — "_qs + rawText(starter));
    return true;
}

// Replaces the open project without asking; callers that need the person's consent must get it
// first.
void StoreStarterCommands::adopt(KelvasterProjectPtr project, const std::optional<QString>& folder,
                         const QString& entry, bool selectsScreen)
{
    core().takeIn(std::move(project), folder, selectsScreen);
    self().log().add(ActivityLog::Kind::success, entry);
    // The project taken in is where the window starts: nothing to undo yet (an undo step back to
    // the same project only took the selection away). One in a folder, as an example is, is what
    // the folder holds; one that has none is not on disk yet.
    core().countRevision();
    // A starter passes no folder and so counts as unsaved; the contacts example passes its folder
    // and does not.
    core().setHasUnsavedChanges(!folder.has_value());
}

// --- Designs and built-in examples

QString StoreStarterCommands::samplesFolder() const
{
    // A folder set in the services takes precedence over the standard one.
    return core().services().samplesFolder.isEmpty() ? ProjectIO::samplesFolder() : core().services().samplesFolder;
}

void StoreStarterCommands::useDesign(KelvasterProjectPtr project)
{
    // A null design returns before the question is asked.
    if (!project || !self().confirmDiscardingChanges(u"Using a new design"_qs)) return;
    // The text is built now because the move in the next call empties the pointer that the name is
    // read from.
    const QString entry = u"Started "_qs + project->name + u" from a design"_qs;
    // A design arrives with nothing chosen in it yet.
    self().adopt(std::move(project), std::nullopt, entry, false);
}

// Asks before reading the folder, so a refusal costs no disk work and leaves the open project as
// it is.
void StoreStarterCommands::openExample()
{
    if (!self().confirmDiscardingChanges(u"Opening the example"_qs)) return;
    const QString folder = QDir(self().samplesFolder()).filePath(u"Contacts.kelvaster"_qs);
    self().adopt(SamplesOnDisk().openSaved(folder).project, folder, u"Opened the example project"_qs);
}

void StoreStarterCommands::openAddressBook(bool asks)
{
    if (asks && !self().confirmDiscardingChanges(u"Opening the Address Book"_qs)) return;
    const QString folder = QDir(self().samplesFolder()).filePath(u"AddressBook.kelvaster"_qs);
    self().openBuiltProject(AddressBookExample::openSaved(folder).project, folder, u"Address Book"_qs);
}

// Opening the trading-business example: one build at a time off the main thread, its progress
// shown as it comes, and the project taken in whole when it is ready.

namespace {

using Opened = std::expected<KelvasterProjectPtr, QString>;

// The parameters are taken by value because the coroutine outlives the call that started it. The
// store is held through a QPointer, which turns null if the window's store is destroyed during the
// build.
QCoro::Task<> vidozoTask(QPointer<ProjectStore> store, QString samplesFolder, bool small,
                         std::function<void(bool)> completion)
{
    // This callback is called from the worker thread, so it only passes the pointer on and leaves
    // the use of the store to the report method.
    const VidozoExample::Progress progress = [store](const QString& text, double fraction) {
        ProjectStore::vidozoProgressReport(store, text, fraction);
    };
    // The lambda captures copies of the folder and the flag, so the worker shares no variables
    // with the suspended coroutine.
    QFuture<Opened> running = QtConcurrent::run(longWork(), [samplesFolder, small, progress] {
        return VidozoExample::openOrBuildIn(samplesFolder, small, progress, SamplesOnDisk::programDate());
    });
    // Opened in a later turn also when the example was already built: whoever asked hears first
    // that it is being built, and the project changes only after that.
    const Opened opened = co_await resultInALaterTurn(std::move(running));
    // The store may have gone while the work ran; the result is then dropped, but the completion
    // below is still called.
    if (store) {
        if (opened)
            store->openVidozoSucceeded(*opened);
        else
            store->openVidozoFailed(opened.error());
    }
    // True means that the build has ended, not that it succeeded; a failure reaches the person
    // through openVidozoFailed.
    if (completion) completion(true);
}

} // namespace

void StoreStarterCommands::openVidozo(bool small, bool asks, std::function<void(bool)> completion)
{
    if (asks && !self().confirmDiscardingChanges(u"Opening Vidozo"_qs)) {
        if (completion) completion(false);
        return;
    }
    // Progress text is present exactly from the start of a build until its success or failure
    // method clears it, so it serves as the lock against a second build.
    if (self().vidozoProgress()) return;
    // Set before the task starts, because a progress report is applied only while some progress
    // text is already there.
    self().setVidozoProgress(u"Building Vidozo…"_qs);
    self().log().add(ActivityLog::Kind::info,
               u"Building Vidozo — this writes a few hundred megabytes the first time"_qs);
    // QCoro runs a task eagerly and lets it go on after the Task object is destroyed, so leaving
    // this scope does not cancel the build.
    QCoro::Task<> task =
        vidozoTask(QPointer<ProjectStore>(&self()), self().samplesFolder(), small, std::move(completion));
    Q_UNUSED(task);
}

void StoreStarterCommands::vidozoProgressReport(QPointer<ProjectStore> store, const QString& text, double fraction)
{
    // The percentage is cut, not rounded: 0.256 shows as 25 % and 0.999 as 99 %, so 100 % appears
    // only when the fraction reaches 1.
    const QString shown = text + u" — "_qs + QString::number(qint64(std::trunc(fraction * 100))) + u" %"_qs;
    // Queued on the application object, so the lambda runs in the main thread's event loop and the
    // store is tested and changed only there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [store, shown] {
            // A report that arrives after the build has ended changes nothing.
            if (store && store->vidozoProgress()) store->setVidozoProgress(shown);
        },
        Qt::QueuedConnection);
}

// Clearing the progress first makes reports still waiting in the event queue fall away. The
// project then goes straight to takeIn instead of through adopt, with no screen selected, and is
// marked as saved because its folder already holds it.
void StoreStarterCommands::openVidozoSucceeded(KelvasterProjectPtr project)
{
    self().setVidozoProgress(std::nullopt);
    // Composed before the move below, while the project can still be read.
    const QString entry = core().openedEntry(u"Vidozo"_qs, *project);
    core().takeIn(std::move(project), QDir(self().samplesFolder()).filePath(u"Vidozo.kelvaster"_qs), false);
    core().setHasUnsavedChanges(false);
    self().log().add(ActivityLog::Kind::success, entry);
}

// Leaves the open project untouched; clearing the progress also allows a new attempt.
void StoreStarterCommands::openVidozoFailed(const QString& error)
{
    self().setVidozoProgress(std::nullopt);
    self().setStatusMessage(u"Could not build Vidozo: "_qs + error);
    self().log().add(ActivityLog::Kind::failure, u"Vidozo: "_qs + error);
}

} // namespace kv
