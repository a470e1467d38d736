#pragma once

// Edits of a paper's block lists, nested lists (the blocks repeated for every row) included.

#include "core/models/papers/KelvasterPaper.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kv {

// Puts the block on the paper: at the end without an anchor, inside an anchor that repeats its
// blocks for every row (unless the block repeats too), else right after the anchor.
void insertBlock(const PaperBlockPtr& block, const KelvasterPaperPtr& paper, const PaperBlockPtr& anchor);
// Puts the block right after the anchor, wherever in the lists it lies; false when it is not found.
bool insertBlockAfter(const PaperBlockPtr& block, const QUuid& anchor, QList<PaperBlockPtr>& blocks);
// Moves the block by the offset inside its own list; past the first or last block of a repetition
// it leaves the repetition, to stand just before or after it. False when it is not found or would
// leave the paper's own list.
bool moveBlock(const QUuid& id, qint64 offset, QList<PaperBlockPtr>& blocks);
void removeBlock(const QUuid& id, QList<PaperBlockPtr>& blocks);
// Why the block prints nothing where it stands, for its card to say; none when it prints. A table
// row prints only as a repetition's one block (the repetition then draws a table); beside other
// blocks in it, or outside a repetition, it prints nothing, as stored papers were printed.
std::optional<QString> whyNothingPrints(const PaperBlock& block, const QList<PaperBlockPtr>& blocks);
// Gives every block, nested ones included, a new id (a copied paper's blocks are its own).
void freshBlockIDs(const QList<PaperBlockPtr>& blocks);

} // namespace kv
