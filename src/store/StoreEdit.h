#pragma once

// What one revision of the project changed, told to the views together with it
// (ProjectStore::edited), so that a view whose content the change leaves alone skips its refresh,
// and a view that shows the one property written refreshes that in place. A command that says no
// more changed anything: the project's structure, a whole project read in, an undo or a redo.
//
// And the kind of a status message, which the store hands out with the message so that no view
// has to guess it from the words.

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

namespace kv {

struct StoreEdit
{
    // One object's edit: the screen it lies on (none for the app's object) and the properties
    // written; none named: any part of the object, its handlers or the objects it holds.
    struct Object
    {
        QUuid screen;
        QSet<QString> keys;
        bool operator==(const Object&) const = default;
    };

    // Anything may have changed; the fields below say nothing then.
    bool anything = true;
    // The project's own parts beside its screens, papers and modules: its name and settings, its
    // tables, variables, areas, preferences and tests, the list of its screens.
    bool projectParts = false;
    QSet<QUuid> papers;  // papers edited, each in any part
    QSet<QUuid> modules; // modules edited, each in any part
    QSet<QUuid> screens; // screens whose content changed in any way
    QHash<QUuid, Object> objects;

    static StoreEdit everything() { return {}; }
    static StoreEdit ofProjectParts(QSet<QUuid> screens = {})
    {
        StoreEdit edit = nothing();
        edit.projectParts = true;
        edit.screens = std::move(screens);
        return edit;
    }
    static StoreEdit ofScreen(const QUuid& screen)
    {
        StoreEdit edit = nothing();
        edit.screens.insert(screen);
        return edit;
    }
    static StoreEdit ofObject(const QUuid& object, const QUuid& screen, const QString& key = {})
    {
        StoreEdit edit = nothing();
        edit.objects.insert(object, {screen, key.isEmpty() ? QSet<QString>() : QSet<QString>{key}});
        return edit;
    }
    static StoreEdit ofPaper(const QUuid& paper)
    {
        StoreEdit edit = nothing();
        edit.papers.insert(paper);
        return edit;
    }
    static StoreEdit ofModule(const QUuid& module)
    {
        StoreEdit edit = nothing();
        edit.modules.insert(module);
        return edit;
    }

    // A change of both: an object's keys add up, an object edited in any part stays so, and
    // anything stays anything.
    StoreEdit& operator+=(const StoreEdit& other)
    {
        if (anything || other.anything) return *this = everything();
        projectParts = projectParts || other.projectParts;
        papers.unite(other.papers);
        modules.unite(other.modules);
        screens.unite(other.screens);
        for (auto it = other.objects.cbegin(); it != other.objects.cend(); ++it) {
            const auto mine = objects.find(it.key());
            if (mine == objects.end())
                objects.insert(it.key(), it.value());
            else if (mine->keys.isEmpty() || it->keys.isEmpty())
                mine->keys.clear();
            else
                mine->keys.unite(it->keys);
        }
        return *this;
    }
    bool operator==(const StoreEdit&) const = default;

    // Whether what the screen shows may have changed: anything, the project's own parts (its
    // settings, tables, variables…), the screen or an object on it.
    bool touchesScreen(const QUuid& screen) const
    {
        if (anything || projectParts || screens.contains(screen)) return true;
        for (const auto& object : objects)
            if (object.screen == screen) return true;
        return false;
    }
    // Whether only the properties named of the objects edited changed, none of them one of the
    // keys given: nothing else of the project, and no object in any part.
    bool onlyPropertiesBut(const QSet<QString>& keys) const
    {
        if (anything || projectParts || !papers.isEmpty() || !modules.isEmpty() || !screens.isEmpty()) return false;
        for (const auto& object : objects)
            if (object.keys.isEmpty() || object.keys.intersects(keys)) return false;
        return true;
    }
    // Whether only papers changed, or only modules.
    bool onlyPapers() const { return only() && !papers.isEmpty() && modules.isEmpty(); }
    bool onlyModules() const { return only() && !modules.isEmpty() && papers.isEmpty(); }

private:
    static StoreEdit nothing()
    {
        StoreEdit edit;
        edit.anything = false;
        return edit;
    }
    bool only() const { return !anything && !projectParts && screens.isEmpty() && objects.isEmpty(); }
};

// What a status message tells, each kind with its own symbol: a thing done, a refusal or failure
// that asks the person to look, work under way, a step undone or redone.
enum class StoreStatusKind { success, warning, progress, undo, redo };

} // namespace kv
