#pragma once

// New projects from a starter, designs taken in whole, and the built-in examples.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <QPointer>

namespace kv {

class StoreStarterCommands : public StoreCommandFamily<StoreStarterCommands>
{
public:
    // "com.example." and the name's letters and digits (any script), lower-cased.
    static QString starterBundleIdentifier(const QString& name);
    static KelvasterProjectPtr starterProject(Starter starter, const QString& name);
    // False, with the reason on the status line, for a name a project file cannot keep, and when the
    // person keeps the changes of the project now open.
    bool newProject(Starter starter, const QString& name, bool asks);
    // Takes a whole project in: history afresh, the start screen current, one success entry, and
    // the change mark last, so the adopted project counts as unsaved with one undo step.
    void adopt(KelvasterProjectPtr project, const std::optional<QString>& folder, const QString& entry,
               bool selectsScreen = true);
    QString samplesFolder() const;
    void useDesign(KelvasterProjectPtr project);
    void openExample();
    void openAddressBook(bool asks);
    // Opens the trading-business example, building it in the background when its saved copy will
    // not do; `completion` hears false when the person declined, true once the build has ended.
    // Ignored while a build runs.
    void openVidozo(bool small, bool asks, std::function<void(bool)> completion = {});
    // Shows a build's progress; callable from any thread, applied on the main thread.
    static void vidozoProgressReport(QPointer<ProjectStore> store, const QString& text, double fraction);
    void openVidozoSucceeded(KelvasterProjectPtr project);
    void openVidozoFailed(const QString& error);
};

} // namespace kv
