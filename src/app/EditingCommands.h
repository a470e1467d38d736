#pragma once

// The Edit menu. Each item first serves a text field being edited, as the field's own command
// would, and otherwise acts on the front project's store: undo and redo, copy, cut and paste of
// controls, duplicating and deleting them.

#include "platform/Prompter.h"
#include "store/ProjectStore.h"

#include <QPointer>

class QWidget;

namespace kv {

class ProjectSessions;

class EditingCommands
{
public:
    enum class Item { undo, redo, cut, copy, paste, selectAll, duplicate, deleteItem };
    // How the item was asked for: chosen in the menu, or by its key alone. A key pressed while the
    // person believes a field has the keyboard must not take a whole screen without a word, so
    // Delete by key asks first, through the project window, before it removes a screen or several
    // controls.
    enum class Via { menu, key };

    explicit EditingCommands(ProjectSessions& sessions);

    // Acts on `store` when given (a side window's own project), else on the front project's.
    void perform(Item item, ProjectStore* store = nullptr, Via via = Via::menu);

    // The question Delete by key puts before removing the selection of `store`; none when what
    // would go is one control or bar item (one click brings it back as easily as it went).
    static std::optional<Prompter::Question> removalQuestion(const ProjectStore& store);

    // Whether a text field has the keyboard in the active window.
    static QWidget* editedText();
    // True without an active window and for every window but the wiring board, the AI design
    // window and the about box (and their " —" titled kin).
    static bool projectWindowIsKey();

private:
    ProjectSessions& m_sessions;
};

} // namespace kv
