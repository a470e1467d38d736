// The end of a session and the start of the next: the quit that asks before unsaved changes go,
// the quit a termination request makes (every change kept, unasked), and the windows remembered
// for the next start and opened again then.
#include "app/KelvasterZoruriApp.h"

#include "designer/kit/DesktopServices.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"
#include "platform/WindowPlacement.h"
#include "storage/ProjectIO.h"
#include "store/RemoteCommand.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QSettings>

#include <functional>

namespace kv {

namespace {

// Calls `pressed` once, at the first key or mouse button pressed anywhere in the program, and goes.
class FirstPress final : public QObject
{
public:
    FirstPress(QObject* parent, std::function<void()> pressed) : QObject(parent), m_pressed(std::move(pressed))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) &&
            m_pressed) {
            std::exchange(m_pressed, nullptr)();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

QString KelvasterZoruriApp::refusedWhileRemoteRuns()
{
    return u"A remote-control command is running. Quit again once it has finished, so that no unsaved "
           u"change is lost."_qs;
}

bool KelvasterZoruriApp::confirmQuit()
{
    if (RemoteCommand::isRunning()) {
        // A dialog cannot be answered over the remote, and quitting now would drop unsaved work.
        if (m_services.prompter)
            m_services.prompter->ask({u"Kelvaster cannot quit yet"_qs, refusedWhileRemoteRuns(), {u"OK"_qs}});
        else
            QMessageBox::information(nullptr, u"Kelvaster Zoruri"_qs, refusedWhileRemoteRuns());
        return false;
    }
    for (auto* store : m_sessions.storesInWindowOrder())
        if (store->hasUnsavedChanges() && !store->confirmDiscardingChanges(u"Quitting"_qs)) return false;
    return true;
}

void KelvasterZoruriApp::rememberOpenWindows()
{
    if (!m_services.windowState) return;
    QSettings& state = *m_services.windowState;
    state.remove(windowStateGroup.toString());
    state.beginGroup(windowStateGroup.toString());
    QList<QUuid> remembered;
    state.beginWriteArray(u"projects"_qs);
    for (auto* window : projectWindows()) {
        const auto& folder = window->store().documentURL();
        if (!folder || window->showsStartSheet()) continue;
        state.setArrayIndex(int(remembered.size()));
        state.setValue(u"folder"_qs, *folder);
        state.setValue(u"geometry"_qs, window->geometry());
        remembered << window->sessionID();
    }
    state.endArray();
    int variables = 0;
    state.beginWriteArray(u"variables"_qs);
    for (const auto& [key, window] : m_side.asKeyValueRange()) {
        if (key.first != int(SideWindow::variables) || !window || !window->isVisible()) continue;
        const qsizetype project = remembered.indexOf(key.second);
        if (project < 0) continue;
        state.setArrayIndex(variables++);
        state.setValue(u"project"_qs, int(project));
        state.setValue(u"geometry"_qs, window->geometry());
    }
    state.endArray();
    state.endGroup();
    state.sync();
}

namespace {

// The indexes of the entries an array of the settings holds, in order. Its stored count is only a
// hint: a settings file may say 2,147,483,647 and hold none.
QList<int> storedArrayIndexes(QSettings& state, const QString& array)
{
    const int count = state.beginReadArray(array);
    state.endArray();
    state.beginGroup(array);
    QList<int> indexes;
    for (const QString& group : state.childGroups()) {
        bool number = false;
        const int position = group.toInt(&number); // counted from 1
        if (number && position >= 1 && position <= count) indexes.append(position - 1);
    }
    state.endGroup();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace

bool KelvasterZoruriApp::restoreWindows()
{
    if (!m_services.windowState) return false;
    QSettings& state = *m_services.windowState;
    state.beginGroup(windowStateGroup.toString());
    if (state.value(restoringKey.toString()).toBool()) {
        // The last start ended while it opened these windows, before anything was done in them.
        const Prompter::Question question{
            u"Open the windows of the last session again?"_qs,
            u"Kelvaster Zoruri ended while it was opening them, before anything was done in them. "
            u"Opening them again may end it again."_qs,
            {u"Start Without Them"_qs, u"Open Them Again"_qs}};
        const auto answer = m_services.prompter ? m_services.prompter->ask(question)
                                                : DialogPrompter(nullptr).ask(question);
        if (answer != 1) {
            state.endGroup();
            state.remove(windowStateGroup.toString());
            state.sync();
            qInfo().noquote() << u"Windows at relaunch: the windows of the last session were not opened "
                                 u"again: the program had ended while opening them."_qs;
            return false;
        }
    }
    state.setValue(restoringKey.toString(), true);
    state.sync();
    QHash<int, QUuid> sessions; // the restored project windows' sessions, by remembered position
    QSet<QString> folders;      // one window per project folder
    qsizetype repeated = 0, beyond = 0;
    const QList<int> projects = storedArrayIndexes(state, u"projects"_qs);
    state.beginReadArray(u"projects"_qs);
    for (const int i : projects) {
        state.setArrayIndex(i);
        const QString folder = state.value(u"folder"_qs).toString();
        const QRect geometry = state.value(u"geometry"_qs).toRect();
        const QFileInfo place(folder);
        if (folder.isEmpty() || !place.isDir()) continue;
        const QString canonical = place.canonicalFilePath();
        if (folders.contains(canonical) || folders.size() >= restoredWindowLimit) {
            // A settings file may list a folder twice, or more windows than a person keeps open.
            (folders.contains(canonical) ? repeated : beyond) += 1;
            continue;
        }
        folders.insert(canonical);
        openProjectWindow(m_sessions.enqueue({ProjectSessions::Launch::Folder{folder}}));
        ProjectWindow* window = m_lastOpened;
        if (geometry.isValid()) window->restorePlacement(geometry);
        sessions.insert(i, window->sessionID());
    }
    state.endArray();
    if (repeated + beyond > 0)
        qInfo().noquote() << u"Windows at relaunch: %1 remembered project windows were not opened again "
                             u"(%2 for a folder already open, %3 beyond the %4 brought back)."_qs
                                 .arg(repeated + beyond)
                                 .arg(repeated)
                                 .arg(beyond)
                                 .arg(restoredWindowLimit);
    const QList<int> variables = storedArrayIndexes(state, u"variables"_qs);
    state.beginReadArray(u"variables"_qs);
    for (const int i : variables) {
        state.setArrayIndex(i);
        const int project = state.value(u"project"_qs, -1).toInt();
        if (!sessions.contains(project)) continue;
        ProjectWindow* owner = projectWindow(sessions.value(project));
        if (!owner || owner->showsStartSheet()) continue; // its folder could not be read
        if (!openSideWindow(SideWindow::variables, sessions.value(project))) continue;
        const QRect geometry = state.value(u"geometry"_qs).toRect();
        auto* window = sideWindow(SideWindow::variables, sessions.value(project));
        if (!window || !geometry.isValid()) continue;
        // As far as this screen holds the remembered place (the screens may have changed since).
        // The window with its frame stays inside, so its title bar is in reach.
        const QScreen* screen = window->screen();
        const QRect wanted(geometry.topLeft(), geometry.size().expandedTo(window->minimumSize()));
        window->setGeometry(
            screen ? WindowPlacement::placedInside(
                         wanted, WindowPlacement::frameMargins(window->frameGeometry(), window->geometry()),
                         screen->availableGeometry())
                   : wanted);
    }
    state.endArray();
    state.endGroup();
    delete m_restoreWatch;
    if (projectWindows().isEmpty()) {
        state.remove(windowStateGroup.toString() + u'/' + restoringKey.toString());
        state.sync();
        return false;
    }
    m_restoreWatch = new FirstPress(this, [this] {
        QSettings& state = *m_services.windowState;
        state.remove(windowStateGroup.toString() + u'/' + restoringKey.toString());
        state.sync();
    });
    return true;
}

bool KelvasterZoruriApp::quit()
{
    if (!confirmQuit()) return false;
    closeAllAndQuit();
    return true;
}

bool KelvasterZoruriApp::quitOnRequest()
{
    bool kept = true;
    for (auto* store : m_sessions.storesInWindowOrder())
        if (store->hasUnsavedChanges() && !keepChangesUnasked(*store)) kept = false;
    if (!kept) return false;
    // A dialog open meanwhile (a question, a file panel) is cancelled: a window that will not close
    // would keep the program from ending.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
    closeAllAndQuit();
    return true;
}

bool KelvasterZoruriApp::keepChangesUnasked(ProjectStore& store)
{
    const QString name = store.project()->name;
    QStringList failures;
    if (const auto folder = store.documentURL()) {
        store.setStatusMessage(std::nullopt);
        if (store.save()) return true;
        failures << u"%1 (%2)"_qs.arg(*folder, store.statusMessage().value_or(u"it could not be written"_qs));
    }
    // Never saved, or its folder cannot take it: a copy in a new folder where one can be written.
    QStringList places;
    if (const auto unsaved = AppDataFolders::ensure(AppDataFolders::Folder::unsaved))
        places << *unsaved;
    else
        failures << unsaved.error().description();
    if (const auto temporary = AppDataFolders::privateTemporaryFolder())
        places << QDir(*temporary).filePath(u"Unsaved"_qs);
    else
        failures << temporary.error().description();
    for (const QString& place : std::as_const(places)) {
        const auto kept = keepCopyIn(store, place);
        if (!kept) {
            failures << kept.error();
            continue;
        }
        if (!failures.isEmpty())
            qWarning().noquote() << u"The changes of “%1” could not be kept where they belong: %2. They were kept "
                                    u"in %3, which opens with its window at the next start."_qs
                                        .arg(name, failures.join(u"; "_qs), *kept);
        return true;
    }
    const QString said = u"The changes of “%1” could be kept nowhere: %2."_qs.arg(name, failures.join(u"; "_qs));
    qWarning().noquote() << said;
    store.setStatusMessage(said);
    return false;
}

std::expected<QString, QString> KelvasterZoruriApp::keepCopyIn(ProjectStore& store, const QString& parent)
{
    if (!AppDataFolders::makePrivate(parent)) return std::unexpected(parent + u" could not be made"_qs);
    const QString stamp = store.clock()->now().toUTC().toString(u"yyyy-MM-dd HH.mm.ss"_qs);
    const auto named = PathSafety::component(store.project()->name, u"The project"_qs);
    // Room for the time, a count and ".kelvaster" within one file name (255 bytes).
    QString name = named ? *named : u"Untitled"_qs;
    while (name.toUtf8().size() > 180)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    name = name.trimmed() + u' ' + stamp;
    QString folder = QDir(parent).filePath(name + u".kelvaster"_qs);
    for (int count = 2; QFileInfo::exists(folder); ++count)
        folder = QDir(parent).filePath(name + u' ' + QString::number(count) + u".kelvaster"_qs);
    if (auto saved = ProjectIO::save(*store.project(), folder, store.currentTestResults()); !saved)
        return std::unexpected(u"%1 (%2)"_qs.arg(folder, saved.error().sentence()));
    store.setDocumentURL(folder);
    store.markSaved();
    return folder;
}

void KelvasterZoruriApp::closeAllAndQuit()
{
    rememberOpenWindows();
    m_remembered = true;
    for (auto* window : projectWindows())
        window->closeWithoutAsking();
    for (const auto& window : m_single)
        if (window) window->close();
    QApplication::quit();
}

} // namespace kv
