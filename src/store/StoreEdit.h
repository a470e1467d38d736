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

#include <algorithm>
#include <initializer_list>

namespace kv {

// The kinds of edited things beside the design objects whose properties a property table writes.
enum class PropertyTarget : quint8 {
    settings,    // the project's own settings (no id)
    preference,  // one of the app's preferences
    paper,       // a paper
    paperBand,   // a band of a paper (the paper's id; the key names the band and the property)
    paperBlock,  // a block of a paper
    module,      // a module
    moduleInput, // an input of a module
    schedule,    // a module's schedule (the module's id)
    area,        // an area of the app
    areaTab,     // a tab of an area
    step,        // a step of a handler or module
    table,       // a table: its source and where its changes go
    column,      // a column of a table (the column's id)
};

// One property written through a property table: which kind of thing, its id (none for the
// project's settings) and the property's key.
struct WrittenProperty
{
    PropertyTarget target = PropertyTarget::settings;
    QUuid id;
    QString key;
    bool operator==(const WrittenProperty&) const = default;
};
inline size_t qHash(const WrittenProperty& written, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(written.target), written.id, written.key);
}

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
    // tables, variables, areas and preferences, the list of its screens.
    bool projectParts = false;
    // The project's app tests: one added or removed. Nothing else of the project shows them but
    // the Tests tab, the export's read-me and the files.
    bool tests = false;
    QSet<QUuid> papers;  // papers edited, each in any part
    QSet<QUuid> modules; // modules edited, each in any part
    QSet<QUuid> screens; // screens whose content changed in any way
    QHash<QUuid, Object> objects;
    // The properties written through a property table, beside what the fields above say was edited.
    QSet<WrittenProperty> written;

    static StoreEdit everything() { return {}; }
    static StoreEdit ofProjectParts(QSet<QUuid> screens = {})
    {
        StoreEdit edit = nothing();
        edit.projectParts = true;
        edit.screens = std::move(screens);
        return edit;
    }
    static StoreEdit ofTests()
    {
        StoreEdit edit = nothing();
        edit.tests = true;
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

    // The same edit, telling also the property written.
    StoreEdit& writing(PropertyTarget target, const QUuid& id, const QString& key)
    {
        if (!anything) written.insert({target, id, key});
        return *this;
    }
    // Whether the edit wrote the property through a table (any key when none is given); anything
    // tells yes.
    bool wrote(PropertyTarget target, const QUuid& id = {}, QStringView key = {}) const
    {
        if (anything) return true;
        for (const auto& property : written)
            if (property.target == target && (id.isNull() || property.id == id) && (key.isEmpty() || property.key == key))
                return true;
        return false;
    }

    // Whether the edit did no more than write properties through tables, each of a kind given:
    // what shows other properties of those kinds may refresh them in place.
    bool onlyWrote(std::initializer_list<PropertyTarget> targets) const
    {
        if (anything || tests || written.isEmpty() || !screens.isEmpty() || !objects.isEmpty()) return false;
        for (const auto& property : written)
            if (std::find(targets.begin(), targets.end(), property.target) == targets.end()) return false;
        return true;
    }

    // A change of both: an object's keys add up, an object edited in any part stays so, and
    // anything stays anything.
    StoreEdit& operator+=(const StoreEdit& other)
    {
        if (anything || other.anything) return *this = everything();
        projectParts = projectParts || other.projectParts;
        tests = tests || other.tests;
        papers.unite(other.papers);
        modules.unite(other.modules);
        screens.unite(other.screens);
        written.unite(other.written);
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
        if (anything || projectParts || tests || !papers.isEmpty() || !modules.isEmpty() || !screens.isEmpty())
            return false;
        for (const auto& object : objects)
            if (object.keys.isEmpty() || object.keys.intersects(keys)) return false;
        return true;
    }
    // Whether only the app tests changed: nothing a screen, a sheet or a module shows.
    bool onlyTests() const
    {
        return !anything && tests && !projectParts && papers.isEmpty() && modules.isEmpty() && screens.isEmpty() &&
               objects.isEmpty() && written.isEmpty();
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
    bool only() const { return !anything && !projectParts && !tests && screens.isEmpty() && objects.isEmpty(); }
};

// What a status message tells, each kind with its own symbol: a thing done, a refusal or failure
// that asks the person to look, work under way, a step undone or redone.
enum class StoreStatusKind { success, warning, progress, undo, redo };

} // namespace kv
