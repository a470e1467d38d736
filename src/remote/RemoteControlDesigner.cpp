/*
 * Carries out the commands that reach the designer's own surface: pressing dialog buttons, opening
 * sample and starter projects, raising windows, switching sheets and tabs, and listing areas and
 * modules. Most handlers set a request or a state in the project store and answer from the store
 * or from the command. Buttons are found by walking the widget tree of the modal window, and alert
 * falls back to the alert of the running preview when no modal window is up.
 */
#include "core/models/objects/KModel.h"
#include "preview/PreviewRuntime.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>

namespace kv {

namespace {

QString sheetName(const ProjectStore& store)
{
    const auto sheet = store.activeSheet();
    return sheet ? rawText(*sheet) : u"none"_qs;
}

// A button's title as the person reads it: without the marks of its keyboard shortcut.
QString buttonTitle(const QAbstractButton& button)
{
    // Removes an ampersand unless another follows it: "&Save" becomes "Save", and "Save && Close"
    // becomes "Save & Close", because the second of the pair is the one removed.
    static const QRegularExpression mark(u"&(?!&)"_qs);
    return QString(button.text()).remove(mark);
}

} // namespace

// Walks the tree depth first, a widget before its children, and appends to the caller's list. This
// order decides which button alertCommand takes when titles repeat or no title is given. Buttons
// without a title, such as those showing only an icon, are left out, so an empty word can never
// match one.
void remote::collectButtons(QWidget* view, QList<QAbstractButton*>& buttons)
{
    if (!view) return;
    if (auto* button = qobject_cast<QAbstractButton*>(view); button && !buttonTitle(*button).isEmpty())
        buttons.append(button);
    // children() also returns objects that are not widgets, such as layouts; the cast passes over
    // them.
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) collectButtons(widget, buttons);
}

QStringList remote::buttonTitles(const QList<QAbstractButton*>& buttons)
{
    QStringList titles;
    for (const QAbstractButton* button : buttons)
        titles.append(buttonTitle(*button));
    return titles;
}

QJsonObject remote::alertCommand(const QJsonObject& command)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return okAnswer(u"no alert is up"_qs);
    // Both sides are compared in lower case, so "cancel" finds a button titled "&Cancel".
    const QString word = text(command, u"button"_qs).value_or(QString()).toLower();
    QList<QAbstractButton*> buttons;
    collectButtons(modal, buttons);
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : buttons)
        if (buttonTitle(*button).toLower() == word) {
            pressed = button;
            break;
        }
    // Without a button name the first titled button found is pressed; a name that matches nothing
    // is never replaced by a default.
    if (!pressed && word.isEmpty() && !buttons.isEmpty()) pressed = buttons.first();
    if (!pressed)
        return errorAnswer(u"No button "_qs + word + u" — the alert offers: "_qs +
                           buttonTitles(buttons).join(u", "_qs));
    // The press takes effect through the dialog's own event handling, after the answer.
    QMetaObject::invokeMethod(pressed, &QAbstractButton::click, Qt::QueuedConnection);
    return okAnswer(QJsonObject{{u"pressed"_qs, buttonTitle(*pressed)}});
}

// --- Examples, starters and the windows of the desktop

QJsonObject RemoteControl::Commands::vidozo(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // Only "small", in any letter case, selects the small scale; a missing or different word means
    // full.
    const bool small = text(command, u"scale"_qs).value_or(QString()).toLower() == u"small"_qs;
    store.openVidozo(small, false);
    return okAnswer(QJsonObject{{u"building"_qs, true}, {u"scale"_qs, small ? u"small"_qs : u"full"_qs}});
}

QJsonObject RemoteControl::Commands::addressBook(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    store.openAddressBook(false);
    // Counted after the opening call, from whatever project the store holds then.
    return okAnswer(QJsonObject{{u"screens"_qs, qint64(store.project()->screens.size())}});
}

QJsonObject RemoteControl::Commands::starter(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // Spaces and letter case are dropped here and from each candidate below, so "Two Words" and
    // "twowords" would name the same starter.
    const QString wanted = text(command, u"value"_qs).value_or(QString()).toLower().remove(u' ');
    std::optional<ProjectStore::Starter> starter;
    for (const auto candidate : allCases<ProjectStore::Starter>())
        if (rawText(candidate).toLower().remove(u' ') == wanted) {
            starter = candidate;
            break;
        }
    if (!starter) return errorAnswer(u"Unknown starter"_qs);
    // Cleared first, so that a message read after a failure is not left over from an earlier
    // action.
    store.setStatusMessage(std::nullopt);
    if (!store.newProject(*starter, text(command, u"name"_qs).value_or(u"My App"_qs), false))
        return errorAnswer(store.statusMessage().value_or(u"No new project was made"_qs));
    return okAnswer(
        QJsonObject{{u"project"_qs, store.project()->name}, {u"screens"_qs, nameList(*store.project())}});
}

QJsonObject RemoteControl::Commands::activate(RemoteControl&, const QJsonObject&, ProjectStore&)
{
    // Null when none of the program's windows has the focus, for instance while another program is
    // in front; the first visible top-level window is then used.
    QWidget* front = QApplication::activeWindow();
    if (!front)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                front = window;
                break;
            }
    // With no visible window nothing is raised, yet the answer is still true.
    if (front) {
        front->raise();
        front->activateWindow();
    }
    return okAnswer(true);
}

QJsonObject RemoteControl::Commands::alert(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // A dialog of the designer comes first; else the alert the played phone shows, whose one button
    // is OK.
    if (QApplication::activeModalWidget()) return alertCommand(command);
    const auto runtime = store.isPreviewing() ? store.playRuntime() : nullptr;
    // With no modal window up either, alertCommand answers that no alert is up.
    if (!runtime || !runtime->alertMessage()) return alertCommand(command);
    const QString word = text(command, u"button"_qs).value_or(QString()).toLower();
    // An empty word counts as OK, as the played alert has no other button.
    if (!word.isEmpty() && word != u"ok"_qs)
        return errorAnswer(u"No button "_qs + word + u" — the alert offers: OK"_qs);
    // Copied before the dismissal, so the answer does not depend on what the runtime keeps
    // afterwards.
    const QString shown = *runtime->alertMessage();
    runtime->dismissAlert();
    return okAnswer(QJsonObject{{u"pressed"_qs, u"OK"_qs}, {u"alert"_qs, shown}});
}

// --- The designer's windows and state

QJsonObject RemoteControl::Commands::ping(RemoteControl& remote, const QJsonObject&, ProjectStore&)
{
    // The host may leave modalTitle unset; that reads the same as no modal window.
    const auto modal = remote.m_host.modalTitle ? remote.m_host.modalTitle() : std::nullopt;
    // "modal" tells three cases apart: empty when no modal window is up, "an alert" when one is up
    // without a title, and otherwise its title.
    return okAnswer(
        QJsonObject{{u"app"_qs, u"Kelvaster Zoruri"_qs},
                    {u"commands"_qs, remote.m_commandCount},
                    {u"modal"_qs, modal ? (modal->isEmpty() ? u"an alert"_qs : *modal) : QString()}});
}

QJsonObject RemoteControl::Commands::tab(RemoteControl&, const QJsonObject&, ProjectStore&)
{
    return okAnswer(u"Console"_qs);
}

QJsonObject RemoteControl::Commands::sheet(RemoteControl& remote, const QJsonObject& command,
                                           ProjectStore& store)
{
    // A missing value becomes an empty word, which is treated below like "none" and dismisses the
    // sheet.
    const QString sheet = text(command, u"value"_qs).value_or(QString()).toLower();
    if (sheet == u"app"_qs) {
        store.setShowsAppSheet(true);
        // The tab is optional; without it the app sheet's tab is not set here.
        if (const auto tab = text(command, u"tab"_qs)) store.setAppSheetTab(*tab);
    } else if (sheet == u"data"_qs) {
        store.setWantsDataWindow(true);
    } else if (sheet == u"variable"_qs) {
        store.setWantsVariableWindow(true);
    } else if (sheet == u"modules"_qs) {
        store.setWantsModuleWindow(true);
    } else if (sheet == u"sheets"_qs || sheet == u"papers"_qs) {
        store.setWantsPaperWindow(true);
    } else if (sheet == u"new"_qs || sheet == u"newproject"_qs) {
        store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    } else if (sheet == u"settings"_qs) {
        store.setActiveSheet(ProjectStore::ActiveSheet::settings);
    } else if (sheet == u"classes"_qs) {
        store.setActiveSheet(ProjectStore::ActiveSheet::classes);
    } else if (sheet == u"ai"_qs || sheet == u"design"_qs) {
        // Checked before the store is touched, so a designer without this window keeps its current
        // sheet.
        if (!remote.m_host.openDesignWindow) return notAvailable(u"sheet ai"_qs);
        store.setActiveSheet(std::nullopt);
        remote.m_host.openDesignWindow();
        // Answers directly, because the active sheet was just cleared and reading it back would
        // not name this window.
        return okAnswer(u"ai"_qs);
    } else if (sheet == u"none"_qs || sheet.isEmpty()) {
        // The start window without a project goes away when its sheet is dismissed, and with the last
        // window the program: a script would end the designer it drives.
        if (store.isPlaceholder() && !store.hasUnsavedChanges())
            return errorAnswer(u"The start window has no project yet, and dismissing its sheet would close it: "
                               u"choose a starter (\"starter\") or open a project first."_qs);
        store.setActiveSheet(std::nullopt);
    } else {
        return errorAnswer(u"No sheet called that"_qs);
    }
    // Read back from the store's active sheet rather than echoed: after "newproject" the answer is
    // the raw name of the sheet now active, or "none".
    return okAnswer(sheetName(store));
}

QJsonObject RemoteControl::Commands::sidebar(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // A missing value is looked up as an empty word, and a word that names no tab is refused with
    // the choices.
    const auto tab = sidebarTabNamed(text(command, u"value"_qs).value_or(QString()).toLower());
    if (!tab) return errorAnswer(u"value is Inspector or Palette"_qs);
    store.setSidebarTab(*tab);
    return okAnswer(rawText(*tab));
}

QJsonObject RemoteControl::Commands::navigator(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    return okAnswer(folderList(store.project()->screenGroups()));
}

QJsonObject RemoteControl::Commands::areas(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // Stays an empty list, not an error, when the project has no areas.
    QJsonArray areas;
    for (const auto& area : store.project()->areas)
        areas.append(areaEntry(*area, store));
    return okAnswer(areas);
}

QJsonObject RemoteControl::Commands::modules(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    QJsonArray modules;
    for (const auto& module : store.project()->modules)
        modules.append(moduleEntry(*module, store));
    return okAnswer(modules);
}

QJsonObject RemoteControl::Commands::openModules(RemoteControl&, const QJsonObject& command,
                                                 ProjectStore& store)
{
    // The window takes the request as it opens and clears it: the answer is what was asked.
    const bool wanted = flag(command, u"value"_qs).value_or(true);
    store.setWantsModuleWindow(wanted);
    // Without a name the module being edited is left alone. A name that no module has clears it,
    // and the answer does not report the miss.
    if (const auto name = text(command, u"name"_qs)) {
        const auto module = store.project()->moduleNamed(*name);
        store.setEditingModuleID(module ? std::optional<QUuid>(module->id) : std::nullopt);
    }
    return okAnswer(wanted);
}

QJsonObject RemoteControl::Commands::dataSheet(RemoteControl&, const QJsonObject& command,
                                               ProjectStore& store)
{
    // A command without a value asks for the window to open; only an explicit false withdraws the
    // request.
    const bool wanted = flag(command, u"value"_qs).value_or(true);
    store.setWantsDataWindow(wanted);
    return okAnswer(wanted);
}

QJsonObject RemoteControl::Commands::reloadSample(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    store.reloadSample(false);
    // The names are read after the reload, so they describe the project as it then stands.
    return okAnswer(nameList(*store.project()));
}

QJsonObject RemoteControl::Commands::importParts(RemoteControl&, const QJsonObject& command,
                                                 ProjectStore& store)
{
    const auto name = text(command, u"name"_qs);
    const auto object = objectNamed(command.value(u"name"_qs), store);
    // This test must stay ahead of the cast below: static_pointer_cast checks nothing at run time,
    // so the kind is the only proof that the object is a KModel.
    if (!object || object->kind() != ObjectKind::model)
        return errorAnswer(u"No model called "_qs + name.value_or(u"—"_qs));
    const auto folder = text(command, u"folder"_qs);
    if (!folder) return errorAnswer(u"No folder given"_qs);
    const auto model = std::static_pointer_cast<KModel>(object);
    const auto files = store.importParts(model, *folder);
    // No count means the import failed, and the store's status line gives the reason if there is
    // one.
    if (!files) return errorAnswer(store.statusMessage().value_or(u"No parts were read"_qs));
    // The table is read from the model after the import; an empty text means that none is bound.
    return okAnswer(QJsonObject{{u"files"_qs, *files}, {u"table"_qs, model->boundTable.value_or(QString())}});
}

} // namespace kv
