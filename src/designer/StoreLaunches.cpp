/*
 * Replaces the project in a window's store with a new, designed or example one. Each way in can
 * stop at the question about unsaved changes before anything is built or opened. After that the
 * project goes to adopt, which resets what the store held about the old one, or to the store's own
 * methods for the Address Book and Vidozo.
 */
#include "designer/StoreLaunches.h"

#include "samples/AddressBookExample.h"
#include "samples/SamplesOnDisk.h"
#include "storage/ProjectIO.h"

#include <QDir>

namespace kv::StoreLaunches {

// "My App 2" gives "com.example.myapp2".
QString bundleIdentifier(const QString& name)
{
    QString identifier;
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber()) identifier += c;
    return u"com.example."_qs + identifier;
}

void adopt(ProjectStore& store, KelvasterProjectPtr project, const std::optional<QString>& folder,
           const QString& entry)
{
    store.setProject(std::move(project));
    store.resetHistory();
    store.setDocumentURL(folder);
    // The pointer was moved into the store above, so the project is read back from there; it must
    // not be null.
    const auto& adopted = *store.project();
    // The start screen comes first, then the first screen in the list. A project with neither gets
    // a fresh id that belongs to no screen, so the current screen's id is never a null one.
    QUuid screen;
    if (adopted.startScreenID)
        screen = *adopted.startScreenID;
    else if (!adopted.screens.isEmpty())
        screen = adopted.screens.first()->id;
    else
        screen = QUuid::createUuid();
    store.setCurrentScreenID(screen);
    store.setSelectedObjectID(screen);
    store.setSelectionIDs({});
    // A store may have no runtime; one that exists has to learn the new folder, or none.
    if (store.runtime()) store.runtime()->setProjectURL(folder);
    store.setHasUnsavedChanges(false);
    store.log().add(ActivityLog::Kind::success, entry);
    store.markChanged();
}

void newProject(ProjectStore& store, ProjectStarter starter, const QString& name, bool asks)
{
    // With asks false the question is skipped; a refusal leaves the store as it was.
    if (asks && !store.confirmDiscardingChanges(u"Starting a new project"_qs)) return;
    auto screen = KScreen::make(u"Screen1"_qs, name);
    screen->showNavigationBar = true;
    screen->navigationBar->name = u"NavigationBar1"_qs;
    screen->navigationBar->title = name;
    screen->scrollForm->name = u"ScrollForm1"_qs;
    KelvasterProject::Parts parts;
    parts.screens = {screen};
    // The only screen is also the start screen, so adopt makes it current by its first rule.
    parts.startScreenID = screen->id;
    auto project = KelvasterProject::make(name, bundleIdentifier(name), parts);
    project->app->isVisible = false;
    adopt(store, project, std::nullopt, u"New project: "_qs + name + u" — "_qs + rawText(starter));
    if (starter != ProjectStarter::empty)
        store.log().add(ActivityLog::Kind::info, u"The "_qs + rawText(starter) +
                                                     u" skeleton is not part of this build yet, so the "
                                                     u"project starts with one empty screen."_qs);
}

void useDesign(ProjectStore& store, KelvasterProjectPtr project)
{
    if (!store.confirmDiscardingChanges(u"Using a new design"_qs)) return;
    // Read beforehand, because the call below moves the project away in the same argument list
    // that needs the name.
    const QString name = project->name;
    adopt(store, std::move(project), std::nullopt, u"Started "_qs + name + u" from a design"_qs);
}

void openExample(ProjectStore& store)
{
    // Asked before the samples folder is touched, so a refusal builds nothing on disk.
    if (!store.confirmDiscardingChanges(u"Opening the example"_qs)) return;
    const QString folder = QDir(ProjectIO::samplesFolder()).filePath(u"Contacts.kelvaster"_qs);
    auto opened = SamplesOnDisk().openSaved(folder);
    adopt(store, opened.project, folder, u"Opened the example project"_qs);
}

void openAddressBook(ProjectStore& store, bool asks)
{
    if (asks && !store.confirmDiscardingChanges(u"Opening the Address Book"_qs)) return;
    const QString folder = QDir(ProjectIO::samplesFolder()).filePath(u"AddressBook.kelvaster"_qs);
    auto opened = AddressBookExample::openSaved(folder);
    // The store's own method takes the place of adopt here.
    store.openBuiltProject(opened.project, folder, u"Address Book"_qs);
}

void openVidozo(ProjectStore& store, bool asks)
{
    // The new-project sheet and a window launched for the example ask for the full scale.
    store.openVidozo(false, asks);
}

} // namespace kv::StoreLaunches
