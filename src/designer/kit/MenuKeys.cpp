/*
 * Holds the menu items in one constant table and answers questions about them from it. entry()
 * searches the table by item, shortcuts() turns a row's key texts into key sequences, and mark()
 * writes an item's number onto a QObject so that the object can be recognised later.
 */
#include "designer/kit/MenuKeys.h"

#include <QObject>
#include <QVariant>

#include <algorithm>

namespace kv {

const QList<MenuKeys::Entry>& MenuKeys::entries()
{
    using enum Item;
    using enum Menu;
    // Built on the first call and never changed afterwards, so references to the table and its
    // rows stay valid while the program runs. Fields left off the end of a row take the defaults
    // in Entry: no separator, every window, no second key.
    static const QList<Entry> table = {
        {newProject, file, u"&New Project…"_qs, u"Ctrl+N"_qs},
        {newEmptyWindow, file, u"New &Empty Window"_qs, u"Alt+Ctrl+N"_qs},
        {designWithAI, file, u"&Design with AI…"_qs, u"Shift+Ctrl+I"_qs},
        {newScreen, file, u"New Sc&reen"_qs, u"Shift+Ctrl+N"_qs, true},
        {duplicateScreen, file, u"D&uplicate Screen"_qs, u"Shift+Ctrl+D"_qs},
        {newModule, file, u"New &Module"_qs, u"Shift+Ctrl+M"_qs},
        {appTests, file, u"A&pp Tests"_qs, {}},
        {exportProject, file, u"E&xport…"_qs, u"Shift+Ctrl+E"_qs},
        {close, file, u"&Close"_qs, u"Ctrl+W"_qs, true, Reach::ownClose},
        {save, file, u"&Save"_qs, u"Ctrl+S"_qs, true},
        {saveAs, file, u"Save &As…"_qs, u"Shift+Ctrl+S"_qs},
        {open, file, u"&Open…"_qs, u"Ctrl+O"_qs},
        {revealProject, file, u"Show Project in &File Manager"_qs, {}, true},
        {rebuildSample, file, u"Re&build Sample Project"_qs, {}, true},
        {revealRemoteFolder, file, u"Reveal Remote Con&trol Folder"_qs, {}},
        {settings, file, u"Sett&ings…"_qs, u"Ctrl+,"_qs, true},
        {quit, file, u"&Quit"_qs, u"Ctrl+Q"_qs},
        {undo, edit, u"&Undo"_qs, u"Ctrl+Z"_qs},
        {redo, edit, u"&Redo"_qs, u"Shift+Ctrl+Z"_qs},
        {cut, edit, u"Cu&t"_qs, u"Ctrl+X"_qs, false, Reach::projectWindow},
        {copy, edit, u"&Copy"_qs, u"Ctrl+C"_qs, false, Reach::projectWindow},
        {paste, edit, u"&Paste"_qs, u"Ctrl+V"_qs, false, Reach::projectWindow},
        {selectAll, edit, u"Select &All"_qs, u"Ctrl+A"_qs, false, Reach::projectWindow},
        {duplicate, edit, u"&Duplicate"_qs, u"Ctrl+D"_qs, true, Reach::projectWindow},
        // Either key deletes on Linux, where keyboards have both and people press either.
        {deleteItem, edit, u"De&lete"_qs, u"Backspace"_qs, false, Reach::projectWindow, u"Del"_qs},
        {whatCanWhat, help, u"&What can what"_qs, u"Ctrl+/"_qs},
        {about, help, u"&About Kelvaster Zoruri"_qs, {}},
    };
    return table;
}

// The search goes by item and not by position, so rows need not follow the order of the enum. Its
// result is dereferenced without a check for the end, so a new Item must get a row in the table.
const MenuKeys::Entry& MenuKeys::entry(Item item)
{
    const auto& table = entries();
    return *std::find_if(table.begin(), table.end(),
                         [item](const Entry& entry) { return entry.item == item; });
}

QList<QKeySequence> MenuKeys::Entry::shortcuts() const
{
    QList<QKeySequence> sequences;
    // Empty texts are skipped, so the list never holds a blank sequence. deleteItem gives
    // Backspace and then Del, while appTests gives an empty list.
    if (!keys.isEmpty()) sequences.append(QKeySequence(keys));
    if (!otherKeys.isEmpty()) sequences.append(QKeySequence(otherKeys));
    return sequences;
}

void MenuKeys::mark(QObject& shortcut, Item item)
{
    // The item is stored as a plain int in a property, so a reader must compare it with int(item).
    // The number follows the item's place in the enum and shifts when items are inserted before
    // it.
    shortcut.setProperty(markName, int(item));
}

} // namespace kv
