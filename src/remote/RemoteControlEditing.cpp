/*
 * Carries out the remote commands that change or read an open project, from undo and save to
 * folders of screens. A handler gets the JSON command and the store, turns the names in the
 * command into objects or screens, lets the store do the work and wraps the outcome as an ok or
 * error answer. The longer ones pass straight on to static functions at the end, such as
 * addCommand and setCommand. Much of the work goes through the store's selection, so a command can
 * leave another object selected than before. Refusals the store explains come back through its
 * status message.
 */
#include "core/authoring/ObjectProperties.h"
#include "core/values/TextRules.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"
#include "storage/ProjectIO.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

QJsonObject unknownObject()
{
    return RemoteControl::errorAnswer(u"Unknown object"_qs);
}

// Lists the names in the form's own order, so the answer to a move shows where the object ended
// up.
QJsonArray fieldNames(const KScrollForm& form)
{
    QJsonArray names;
    for (const auto& field : form.fields)
        names.append(field->name);
    return names;
}

// Saving replaces the "screens", "modules" and "papers" of the folder it writes into: only a new
// folder, an empty one or one that holds a project may take a project.
bool takesAProject(const QString& folder)
{
    const QFileInfo info(folder);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // as well. Without it such a link would pass for a new folder.
    if (!info.exists() && !info.isSymLink()) return true;
    // isDir() is also true for a link to a folder, hence the second test: a project goes into a
    // real folder, not through a link. A plain file is refused here too.
    if (!info.isDir() || info.isSymLink()) return false;
    const QDir dir(folder);
    // Hidden and system entries count as content, so a folder holding nothing but a dot file is
    // not empty. NoDotAndDotDot is needed because "." and ".." would otherwise make an empty
    // folder look filled.
    return dir.exists(u"project.json"_qs) ||
           dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// Selects the object a "duplicate" or "copy" names, keeping the selection otherwise.
void selectNamed(const QJsonObject& command, ProjectStore& store)
{
    if (auto object = objectNamed(command.value(u"name"_qs), store)) store.select(object);
}

} // namespace

// --- History and files

QJsonObject RemoteControl::Commands::undo(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    store.undo();
    // The answer is ok whether or not there was a step to take back. The two counts, read after
    // the call, tell the caller how far it can still go either way.
    return okAnswer(QJsonObject{{u"undo"_qs, store.undoCount()}, {u"redo"_qs, store.redoCount()}});
}

QJsonObject RemoteControl::Commands::redo(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    store.redo();
    return okAnswer(QJsonObject{{u"undo"_qs, store.undoCount()}, {u"redo"_qs, store.redoCount()}});
}

QJsonObject RemoteControl::Commands::dirty(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    return okAnswer(store.hasUnsavedChanges());
}

QJsonObject RemoteControl::Commands::save(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return saveCommand(command, store);
}

QJsonObject RemoteControl::Commands::reload(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    return reloadCommand(store);
}

// --- Reading

QJsonObject RemoteControl::Commands::state(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    return okAnswer(stateView(store));
}

QJsonObject RemoteControl::Commands::screens(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    QJsonArray views;
    for (const auto& screen : store.project()->screens)
        views.append(screenView(*screen, store));
    return okAnswer(views);
}

QJsonObject RemoteControl::Commands::objects(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto screen = screenNamed(text(command, u"screen"_qs), store);
    if (!screen) return errorAnswer(u"Unknown screen"_qs);
    QJsonArray views;
    for (const auto& object : screen->allObjects())
        views.append(objectView(*object, store));
    return okAnswer(views);
}

QJsonObject RemoteControl::Commands::inspect(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return unknownObject();
    return okAnswer(objectView(*object, store));
}

// --- Selection

QJsonObject RemoteControl::Commands::select(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return unknownObject();
    // An object that sits in no screen is still selected, and the current screen then stays as it
    // is.
    if (const auto screen = store.project()->screenContaining(object->id))
        store.setCurrentScreenID(screen->id);
    store.select(object);
    return okAnswer(objectView(*object, store));
}

QJsonObject RemoteControl::Commands::screen(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto screen = screenNamed(text(command, u"name"_qs), store);
    if (!screen) return errorAnswer(u"Unknown screen"_qs);
    store.showScreen(screen);
    return okAnswer(screenView(*screen, store));
}

// --- Objects

QJsonObject RemoteControl::Commands::add(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return addCommand(command, store);
}

QJsonObject RemoteControl::Commands::deleteObject(RemoteControl&, const QJsonObject& command,
                                                  ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return unknownObject();
    // deleteSelection() takes no object, so the one named must be selected first. Without this
    // line the command would delete whatever happened to be selected.
    store.select(object);
    store.deleteSelection();
    return okAnswer(true);
}

QJsonObject RemoteControl::Commands::move(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return unknownObject();
    // The screen is needed for the answer, since its form gives the list of names. An object in no
    // screen has no such list and is turned away before anything moves.
    const auto screen = store.project()->screenContaining(object->id);
    if (!screen) return unknownObject();
    const auto index = integer(command, u"index"_qs);
    if (!index) return errorAnswer(u"Missing index"_qs);
    // The payload carries only the object's id, as a drag in the designer would, and the index
    // goes to the store unchanged. The names are read after the drop, so they show the new order.
    store.drop(ProjectStore::DragPayload{ProjectStore::DragPayload::Object{object->id}}, *index);
    return okAnswer(fieldNames(*screen->scrollForm));
}

QJsonObject RemoteControl::Commands::rename(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    const auto to = text(command, u"to"_qs);
    if (!object || !to) return unknownObject();
    // A name the store refuses is answered with its sentence, never as done.
    if (!store.renameObject(object, *to)) return errorAnswer(store.statusMessage().value_or(QString()));
    // Reads the name back from the object instead of echoing "to", so the caller learns the name
    // it now has.
    return okAnswer(object->name);
}

QJsonObject RemoteControl::Commands::set(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return setCommand(command, store);
}

QJsonObject RemoteControl::Commands::duplicate(RemoteControl&, const QJsonObject& command,
                                               ProjectStore& store)
{
    selectNamed(command, store);
    if (const auto copy = store.duplicateSelection()) return okAnswer(objectView(*copy, store));
    return errorAnswer(store.statusMessage().value_or(u"Nothing to duplicate"_qs));
}

QJsonObject RemoteControl::Commands::copy(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    selectNamed(command, store);
    store.copySelection();
    // Answers whether the store can paste now, not with a view of the object as duplicate and
    // paste do.
    return okAnswer(store.canPaste());
}

QJsonObject RemoteControl::Commands::paste(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    if (const auto pasted = store.paste()) return okAnswer(objectView(*pasted, store));
    return errorAnswer(u"Clipboard is empty"_qs);
}

// --- Screens and folders

QJsonObject RemoteControl::Commands::removeScreen(RemoteControl&, const QJsonObject& command,
                                                  ProjectStore& store)
{
    const auto name = text(command, u"name"_qs);
    // Deleting looks the screen up with screenExactlyNamed, where the other screen commands use
    // screenNamed. A command without a name gets a null screen and deletes nothing.
    const auto screen = name ? screenExactlyNamed(store.project()->screens, *name) : nullptr;
    if (!screen) return errorAnswer(u"Unknown screen"_qs);
    store.deleteScreen(screen);
    return okAnswer(nameList(*store.project()));
}

QJsonObject RemoteControl::Commands::duplicateScreen(RemoteControl&, const QJsonObject& command,
                                                     ProjectStore& store)
{
    const auto screen = screenNamed(text(command, u"name"_qs), store);
    // An unknown screen and a copy the store declines both end as null here and share one answer.
    const auto copy = screen ? store.duplicateScreen(screen) : nullptr;
    if (!copy) return errorAnswer(u"Could not duplicate that screen"_qs);
    return okAnswer(copy->name);
}

QJsonObject RemoteControl::Commands::folder(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return folderCommand(command, store);
}

// Without "to" the store saves to the folder it already has. With "to" the project is written to
// the folder named, which becomes its folder from then on.
QJsonObject RemoteControl::saveCommand(const QJsonObject& command, ProjectStore& store)
{
    const auto to = text(command, u"to"_qs);
    if (!to) {
        // The store says why a save failed in its status line; that sentence is the answer, so a
        // refused save never reads as done.
        store.setStatusMessage(std::nullopt);
        if (!store.save())
            return errorAnswer(store.statusMessage().value_or(
                u"Could not save: the project has no folder yet. Name one under “to”."_qs));
        return okAnswer(store.documentURL().value_or(QString()));
    }
    // A relative path is resolved against the working directory now, so the folder kept as the
    // document's place does not depend on that directory later.
    const QString folder = QFileInfo(*to).absoluteFilePath();
    if (!takesAProject(folder)) return errorAnswer(u"Could not save: that folder is not a project folder"_qs);
    if (auto saved =
            ProjectIO::saveProject(*store.project(), folder, store.documentURL(), store.currentTestResults());
        !saved)
        return errorAnswer(u"Could not save: "_qs + saved.error().sentence());
    // Reached only after the write succeeded. A failed one returns above, so the store keeps its
    // old folder and its unsaved mark.
    store.setDocumentURL(folder);
    store.markSaved();
    return okAnswer(folder);
}

QJsonObject RemoteControl::reloadCommand(ProjectStore& store)
{
    if (!store.documentURL()) return errorAnswer(u"Project was never saved"_qs);
    // Filled by reloadDocument when it fails, to complete the sentence of the answer.
    QString why;
    if (!store.reloadDocument(&why)) return errorAnswer(u"Could not open: "_qs + why);
    return okAnswer(true);
}

// Adds an object of the kind named and answers with its view. A new screen is answered from its
// own case, the other kinds through the selection at the end.
QJsonObject RemoteControl::addCommand(const QJsonObject& command, ProjectStore& store)
{
    const auto word = text(command, u"kind"_qs);
    const auto kind = word ? enumFromRaw<ObjectKind>(*word) : std::nullopt;
    if (!kind) return errorAnswer(u"Unknown kind"_qs);
    // The add calls below take no screen, so the one the command names has to be shown before
    // them.
    if (const auto name = text(command, u"screen"_qs))
        if (const auto screen = screenNamed(*name, store)) store.showScreen(screen);
    switch (*kind) {
    case ObjectKind::screen: {
        const auto screen = store.addScreen();
        return okAnswer(screenView(*screen, store));
    }
    case ObjectKind::barButton:
        // A missing "side" means right. The argument is true for "right" and false for another
        // word, such as "left".
        store.addBarButton(text(command, u"side"_qs).value_or(u"right"_qs) == u"right"_qs);
        break;
    case ObjectKind::tabBar:
        store.addTabBar();
        break;
    case ObjectKind::tabItem:
        store.addTabItem();
        break;
    default: {
        // The new object and its place in the form are one undo step.
        const ProjectStore::ChangeBatch batch(store);
        // The batch lasts until the end of this block, so it covers both the add and the move and
        // is closed before the selection is read. Without an "index" the object stays where
        // addObject put it.
        const auto object = store.addObject(*kind);
        if (!object) return errorAnswer(u"No screen"_qs);
        if (const auto index = integer(command, u"index"_qs)) store.moveObject(object->id, *index);
    }
    }
    // The calls for bar buttons, tab bars and tab items hand nothing back here, so the new object
    // is found as the selected one. This counts on the store selecting what it adds.
    const auto selected = store.selectedObject();
    if (!selected) return errorAnswer(u"Nothing was added"_qs);
    return okAnswer(objectView(*selected, store));
}

QJsonObject RemoteControl::setCommand(const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    const auto property = text(command, u"property"_qs);
    if (!object || !property) return unknownObject();
    // Keeps a command without "value" apart from one whose value is null: the first gives nullopt,
    // the second a JSON null that setProperty receives as a value.
    const std::optional<QJsonValue> value =
        command.contains(u"value"_qs) ? std::optional<QJsonValue>(command.value(u"value"_qs)) : std::nullopt;
    // A text is held to the length the inspector allows.
    if (value && value->isString())
        if (const auto refused = ObjectProperties::textRefusal(PropertyValue(value->toString())))
            return errorAnswer(*refused);
    QString refusal;
    // Cleared so that a refusal below reports its own reason and not a sentence left by an earlier
    // command.
    store.setStatusMessage(std::nullopt);
    // setProperty tells the outcomes apart, and each gets its own answer. Only an unreadable value
    // uses the text in refusal; a refused one takes the store's status message. The switch has no
    // default, so a compiler can warn when a new outcome has no case.
    switch (remote::setProperty(*property, value, *object, store, &refusal)) {
    case Setting::set:
        return okAnswer(objectView(*object, store));
    case Setting::unreadable:
        return errorAnswer(refusal);
    case Setting::notFinite:
        return errorAnswer(u"'"_qs + *property + u"' takes a finite number"_qs);
    case Setting::refused:
        return errorAnswer(store.statusMessage().value_or(u"'"_qs + *property + u"' was refused"_qs));
    case Setting::unknownProperty:
        break;
    }
    return errorAnswer(u"Unknown property '"_qs + *property + u"' for "_qs + object->kindName());
}

// One command with four actions, add being the default. The action is compared in lower case, so
// "Rename" works like "rename".
QJsonObject RemoteControl::folderCommand(const QJsonObject& command, ProjectStore& store)
{
    const QString name = trimSpacesAndTabs(text(command, u"name"_qs).value_or(QString()));
    const QString action = text(command, u"action"_qs).value_or(u"add"_qs).toLower();
    store.setStatusMessage(std::nullopt);
    if (action == u"add"_qs) {
        // An empty name, or one made of spaces and tabs, is passed as no name at all. The answer
        // is the name the store returns, and an empty return means nothing was added.
        const QString added = store.addScreenFolder(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        if (added.isEmpty()) return errorAnswer(store.statusMessage().value_or(u"Could not add "_qs + name));
        return okAnswer(added);
    }
    if (action == u"rename"_qs) {
        const auto to = text(command, u"to"_qs);
        // A missing "to" skips the store call and ends in the same error answer as a refused
        // rename.
        if (to && store.renameScreenFolder(name, *to)) return okAnswer(*to);
        return errorAnswer(store.statusMessage().value_or(u"Could not rename "_qs + name));
    }
    if (action == u"remove"_qs) {
        store.removeScreenFolder(name);
        // The folders left after the call are the answer, whether or not one had that name.
        return okAnswer(QJsonArray::fromStringList(store.project()->screenFolders));
    }
    if (action == u"move"_qs) {
        const auto screenName = text(command, u"screen"_qs);
        const auto screen = screenName ? screenNamed(*screenName, store) : nullptr;
        if (!screen) {
            // Shows the caller what it sent as the screen. A command without "screen" gives "?",
            // and a string is shown as it is.
            QString shown = u"?"_qs;
            if (command.contains(u"screen"_qs)) {
                const QJsonValue value = command.value(u"screen"_qs);
                // A JSON document holds only an array or an object at its top, so another value is
                // wrapped in an array and the two brackets are cut off again: 42 becomes [42] and
                // then 42.
                shown =
                    value.isString()
                        ? value.toString()
                        : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1);
            }
            return errorAnswer(u"No screen called "_qs + shown);
        }
        store.moveScreenToFolder(screen, name);
        // The folder is read back from the screen after the move. For a screen called Home with an
        // empty folder the answer is "Home → (loose)".
        return okAnswer(screen->name + u" → "_qs +
                        (screen->folder.isEmpty() ? u"(loose)"_qs : screen->folder));
    }
    return errorAnswer(u"action is one of: add, rename, remove, move"_qs);
}

} // namespace kv
