#include "app/EditingCommands.h"

#include "core/models/objects/KelvasterObject.h"
#include "designer/kit/FieldKit.h"
#include "designer/sessions/ProjectSessions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace kv {

namespace {

bool titled(const QString& title, const QString& name)
{
    return title == name || title.startsWith(name + u" —"_qs);
}

// Hands the item to the text widget; true when it took it.
bool sendToText(QWidget* widget, EditingCommands::Item item)
{
    using Item = EditingCommands::Item;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // A field with nothing of its own to take back (or do again) leaves the key to the project.
        switch (item) {
        case Item::undo:
            if (!line->isUndoAvailable()) return false;
            line->undo();
            return true;
        case Item::redo:
            if (!line->isRedoAvailable()) return false;
            line->redo();
            return true;
        case Item::cut:
            line->cut();
            return true;
        case Item::copy:
            // A field with nothing chosen in it has nothing to copy: the key copies what is
            // selected in the project (or says why it cannot). Cut stays the field's, so that it
            // never takes a control away while a field has the keyboard.
            if (!line->hasSelectedText()) return false;
            line->copy();
            return true;
        case Item::paste:
            line->paste();
            return true;
        case Item::selectAll:
            line->selectAll();
            return true;
        case Item::deleteItem:
            line->del();
            return true;
        case Item::duplicate:
            return false;
        }
    }
    auto apply = [item](auto* text) {
        switch (item) {
        case Item::undo:
            if (!text->document()->isUndoAvailable()) return false;
            text->undo();
            return true;
        case Item::redo:
            if (!text->document()->isRedoAvailable()) return false;
            text->redo();
            return true;
        case Item::cut:
            text->cut();
            return true;
        case Item::copy:
            if (!text->textCursor().hasSelection()) return false;
            text->copy();
            return true;
        case Item::paste:
            text->paste();
            return true;
        case Item::selectAll:
            text->selectAll();
            return true;
        case Item::deleteItem:
            text->textCursor().removeSelectedText();
            return true;
        case Item::duplicate:
            return false;
        }
        return false;
    };
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return apply(text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return apply(plain);
    return false;
}

} // namespace

EditingCommands::EditingCommands(ProjectSessions& sessions) : m_sessions(sessions) {}

std::optional<Prompter::Question> EditingCommands::removalQuestion(const ProjectStore& store)
{
    const auto selected = store.selectedObjects();
    if (selected.size() >= 2) {
        return Prompter::Question{u"Remove %1 controls?"_qs.arg(selected.size()),
                                  u"Their steps go with them. Undo brings them back."_qs,
                                  {u"Cancel"_qs, u"Remove"_qs}};
    }
    const auto object = store.selectedObject();
    if (!object || object->kind() != ObjectKind::screen) return std::nullopt;
    return Prompter::Question{u"Remove the screen "_qs + object->name + u'?',
                              u"Its controls, bars and steps go with it. Undo brings it back."_qs,
                              {u"Cancel"_qs, u"Remove"_qs}};
}

QWidget* EditingCommands::editedText()
{
    auto* focus = QApplication::focusWidget();
    if (!focus || !QApplication::activeWindow()) return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool EditingCommands::projectWindowIsKey()
{
    auto* key = QApplication::activeWindow();
    if (!key) return true;
    const QString title = key->windowTitle();
    return !(titled(title, u"Wire"_qs) || titled(title, u"Design with AI"_qs) ||
             titled(title, u"About Kelvaster"_qs));
}

void EditingCommands::perform(Item item, ProjectStore* store, Via via)
{
    auto* text = editedText();
    // The menu is rebuilt with the front store; it is looked up as the item runs.
    if (!store) store = m_sessions.front();
    switch (item) {
    case Item::undo:
    case Item::redo:
    case Item::cut:
    case Item::copy:
    case Item::paste:
        // A field whose every key is an edit of the project undoes the project.
        if (text && (item == Item::undo || item == Item::redo) &&
            text->property(InspectorTextField::undoesTheProject).toBool())
            text = nullptr;
        if (text && sendToText(text, item)) return;
        if (!store) return;
        if (item == Item::undo) store->undo();
        if (item == Item::redo) store->redo();
        if (item == Item::cut) store->cutSelection();
        if (item == Item::copy) store->copySelection();
        if (item == Item::paste) store->paste();
        return;
    case Item::selectAll:
        if (text) sendToText(text, item);
        return;
    case Item::duplicate:
        if (text || !projectWindowIsKey()) return;
        if (store) store->duplicateSelection();
        return;
    case Item::deleteItem:
        if (text) {
            sendToText(text, item);
            return;
        }
        if (projectWindowIsKey()) {
            if (!store) return;
            // While the app plays, Delete and Backspace are keys pressed on the phone: they remove
            // nothing of the design (the menu item still does).
            if (via == Via::key && store->mode() == DesignerMode::preview) return;
            // Cancel comes first, so Return answers it; a window that cannot ask removes nothing.
            if (via == Via::key)
                if (const auto question = removalQuestion(*store))
                    if (store->ask(*question) != 1) return;
            store->deleteSelection();
            return;
        }
        // A wiring-board window deletes its own cables and steps; the AI window and the about box
        // keep the project untouched.
        return;
    }
}

} // namespace kv
