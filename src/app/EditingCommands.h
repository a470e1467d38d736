#pragma once

// The Edit menu. Each item first serves a text field being edited, as the field's own command
// would, and otherwise acts on the front project's store: undo and redo, copy, cut and paste of
// controls, duplicating and deleting them.

#include "store/ProjectStore.h"

#include <QPointer>

class QWidget;

namespace kv {

class ProjectSessions;

class EditingCommands
{
public:
    enum class Item { undo, redo, cut, copy, paste, selectAll, duplicate, deleteItem };

    explicit EditingCommands(ProjectSessions& sessions);

    // Acts on `store` when given (a side window's own project), else on the front project's.
    void perform(Item item, ProjectStore* store = nullptr);

    // Whether a text field has the keyboard in the active window.
    static QWidget* editedText();
    // True without an active window and for every window but the wiring board, the AI design
    // window and the about box (and their " —" titled kin).
    static bool projectWindowIsKey();

private:
    ProjectSessions& m_sessions;
};

} // namespace kv
