#pragma once

// The menu bar's items and their keys, in menu order: the one table the application's menus are
// built from, the keys it lends to the windows beside a project window are taken from, and the
// windows' own "Close" reads its key from.

#include <QKeySequence>
#include <QList>
#include <QString>

class QObject;

namespace kv {

class MenuKeys
{
public:
    enum class Item {
        newProject,
        newEmptyWindow,
        designWithAI,
        newScreen,
        duplicateScreen,
        newModule,
        appTests,
        exportProject,
        close,
        save,
        saveAs,
        open,
        revealProject,
        rebuildSample,
        revealRemoteFolder,
        settings,
        quit,
        undo,
        redo,
        cut,
        copy,
        paste,
        selectAll,
        duplicate,
        deleteItem,
        whatCanWhat,
        about,
    };
    enum class Menu { file, edit, help };
    // Which windows a key reaches besides the project window whose menu bar holds it.
    enum class Reach {
        // Every window of the program: the item acts on the window's own project, or needs none.
        everyWindow,
        // Every window closes by its own "Close", which carries the item's key; a sheet, which has
        // none, is lent it.
        ownClose,
        // The project window alone: the item acts on the controls selected there, and in a window
        // beside it the key stays with what has the keyboard (a text field, the wiring board's
        // Delete and Duplicate).
        projectWindow,
    };

    struct Entry
    {
        Item item;
        Menu menu;
        QString title;            // with the "&" before its underlined letter
        QString keys;             // empty: none
        bool startsGroup = false; // a separator goes before it
        Reach reach = Reach::everyWindow;
        // A second key that does the same, as the desktop's habits have it (Delete beside
        // Backspace); empty: none.
        QString otherKeys = {};

        // The item's keys, the first one the menu shows.
        QList<QKeySequence> shortcuts() const;
    };

    static const QList<Entry>& entries();
    static const Entry& entry(Item item);
    static QKeySequence key(Item item) { return QKeySequence(entry(item).keys); }

    // Marks a shortcut or action as the one serving `item` in its window; tests find it by this.
    static void mark(QObject& shortcut, Item item);
    static constexpr const char* markName = "menuItem";
};

} // namespace kv
