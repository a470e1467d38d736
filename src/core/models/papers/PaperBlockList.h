#pragma once

// Edits of a paper's block lists, nested lists (the blocks repeated for every row) included.

#include "core/models/papers/KelvasterPaper.h"

#include <QList>
#include <QUuid>

namespace kv {

// Puts the block on the paper: at the end without an anchor, inside an anchor that repeats its
// blocks for every row (unless the block repeats too), else right after the anchor.
void insertBlock(const PaperBlockPtr& block, const KelvasterPaperPtr& paper, const PaperBlockPtr& anchor);
// Puts the block right after the anchor, wherever in the lists it lies; false when it is not found.
bool insertBlockAfter(const PaperBlockPtr& block, const QUuid& anchor, QList<PaperBlockPtr>& blocks);
// Moves the block by the offset inside its own list; false when it is not found or would leave it.
bool moveBlock(const QUuid& id, qint64 offset, QList<PaperBlockPtr>& blocks);
void removeBlock(const QUuid& id, QList<PaperBlockPtr>& blocks);
// Gives every block, nested ones included, a new id (a copied paper's blocks are its own).
void freshBlockIDs(const QList<PaperBlockPtr>& blocks);

} // namespace kv
