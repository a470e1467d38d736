#pragma once

// Copy, paste, duplicate, delete and drops.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreClipboardCommands : public StoreCommandFamily<StoreClipboardCommands>
{
public:
    void copySelection();
    // Copy, then delete, saying "Cut …".
    void cutSelection();
    KelvasterObjectPtr paste();
    KelvasterObjectPtr duplicateSelection();
    void deleteSelection();
    // After a removal: says which app tests name a control that is gone, in the status line.
    void warnOfTests(const QStringList& removed);
    // One clipping pasted on the screen after the anchor; null for bytes that hold no control.
    KelvasterObjectPtr pasteHandlers(const QByteArray& clipping, const KScreenPtr& screen,
                                     const std::optional<QUuid>& anchor);
    // A new control of a kind lands on the current screen at the position and is selected; an
    // object already placed moves to the position among the controls of its own screen (selected
    // when that screen is the current one); steps and modules belong on the wiring board.
    void drop(const DragPayload& payload, qint64 position);
    // A control placed on a screen moved to the position among the controls of its own screen, so
    // that it stands before the one that stood there; the selection stays. False, with nothing
    // marked, for a control on no screen.
    bool moveObject(const QUuid& id, qint64 position);
    // The selected controls each one place up (a negative offset) or down past their neighbour, all
    // one undo step; one already at that end of the form stays. False when none moved.
    bool moveSelection(qint64 offset);

private:
    // The selection after a removal or paste: the new primary and multi-selection.
    void selectPasted(const QList<KelvasterObjectPtr>& pasted);
    // The object and its handlers as the clipboard holds them, with the screen it is copied from.
    static QByteArray clipping(const KelvasterObject& object, const std::optional<QUuid>& screen);
    // The clippings as new controls on the screen after the anchor, with fresh ids, names and
    // steps, one undo step; the status line says `done` ("Pasted") and their names, and what their
    // steps no longer point at.
    QList<KelvasterObjectPtr> pasteClippings(const QList<QByteArray>& clippings, const KScreenPtr& screen,
                                             std::optional<QUuid> anchor, const QString& done);
};

} // namespace kv
