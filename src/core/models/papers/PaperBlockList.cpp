/*
 * Edits a paper's tree of blocks in place and works out whether a table row prints where it
 * stands. Inserting, moving and removing look through the list they are given first and then
 * recurse into the children of repeatRows blocks; children of other kinds are not searched. Blocks
 * are shared pointers, so a change to a block's children or id shows to everyone holding that
 * block. Edits find a block by id, while whyNothingPrints looks for the very object it is given.
 */
#include "core/models/papers/PaperBlockList.h"

namespace kv {

void insertBlock(const PaperBlockPtr& block, const KelvasterPaperPtr& paper, const PaperBlockPtr& anchor)
{
    if (!anchor) {
        paper->blocks.append(block);
    } else if (anchor->kind == PaperBlockKind::repeatRows && block->kind != PaperBlockKind::repeatRows) {
        // A repetition inserted at a repetition skips this case and goes after the anchor, so this
        // path nests none.
        anchor->children.append(block);
    } else if (!insertBlockAfter(block, anchor->id, paper->blocks)) {
        // The anchor is not in the paper's lists, for instance because it was removed; appending
        // keeps the block from being lost.
        paper->blocks.append(block);
    }
}

bool insertBlockAfter(const PaperBlockPtr& block, const QUuid& anchor, QList<PaperBlockPtr>& blocks)
{
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->id != anchor) continue;
        // The loop must end here, as the insertion has changed the list it walks.
        blocks.insert(i + 1, block);
        return true;
    }
    for (const auto& candidate : blocks)
        if (candidate->kind == PaperBlockKind::repeatRows && insertBlockAfter(block, anchor, candidate->children))
            return true;
    return false;
}

bool moveBlock(const QUuid& id, qint64 offset, QList<PaperBlockPtr>& blocks)
{
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->id != id) continue;
        const qint64 target = i + offset;
        if (target < 0 || target >= blocks.size()) return false;
        // The two blocks trade places: in A, B, C, moving A by 1 gives B, A, C.
        blocks.swapItemsAt(i, target);
        return true;
    }
    for (qsizetype at = 0; at < blocks.size(); ++at) {
        const PaperBlockPtr& candidate = blocks[at];
        if (candidate->kind != PaperBlockKind::repeatRows) continue;
        QList<PaperBlockPtr>& children = candidate->children;
        const auto inside = std::ranges::find_if(children, [&](const PaperBlockPtr& b) { return b->id == id; });
        if (inside == children.end()) {
            // Reached only when the block is not directly in children, so the nested call just
            // searches deeper repetitions. A block leaving an inner repetition therefore lands in
            // the outer one's list.
            if (moveBlock(id, offset, children)) return true;
            continue;
        }
        const qsizetype index = inside - children.begin();
        const qint64 target = index + offset;
        if (target >= 0 && target < children.size()) {
            children.swapItemsAt(index, target);
            return true;
        }
        // Past the first or the last of the repetition's blocks, the block leaves it: it goes just
        // before or just after the repetition, printed once rather than for every row.
        const PaperBlockPtr leaving = *inside;
        // The pointer was copied out first because removeAt invalidates the iterator, and the copy
        // keeps the block alive until it is inserted again.
        children.removeAt(index);
        // With the repetition at index 2, a target below 0 inserts at 2 and pushes the repetition
        // to 3; a target past the end inserts at 3. However large the offset, the block lands
        // directly beside the repetition.
        blocks.insert(target < 0 ? at : at + 1, leaving);
        return true;
    }
    return false;
}

void removeBlock(const QUuid& id, QList<PaperBlockPtr>& blocks)
{
    // Removing a repetition drops its children from the paper along with it.
    blocks.removeIf([&](const PaperBlockPtr& b) { return b->id == id; });
    for (const auto& block : blocks)
        if (block->kind == PaperBlockKind::repeatRows) removeBlock(id, block->children);
}

namespace {

// The repetition whose blocks hold the block, or null when it stands in the paper's own list; none
// when the block is in neither.
std::optional<const PaperBlock*> holderOf(const PaperBlock& block, const QList<PaperBlockPtr>& blocks,
                                          const PaperBlock* holder)
{
    for (const auto& each : blocks) {
        if (each.get() == &block) return holder;
        if (each->kind == PaperBlockKind::repeatRows)
            if (const auto found = holderOf(block, each->children, each.get())) return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> whyNothingPrints(const PaperBlock& block, const QList<PaperBlockPtr>& blocks)
{
    if (block.kind != PaperBlockKind::tableRow) return std::nullopt;
    const auto holder = holderOf(block, blocks, nullptr);
    if (!holder) return std::nullopt;
    // The outer optional is set but the pointer inside is null: the block stands in the paper's
    // own list.
    if (!*holder)
        return u"Prints nothing: a table row prints inside a repetition, as its one block. Add a "
               u"repetition and put the row in it."_qs;
    if ((*holder)->drawsAsTable()) return std::nullopt;
    return u"Prints nothing: a table row prints only as its repetition's one block, and this "
           u"repetition holds others too. Move them out with \u2303 and \u2304, past its first or last block."_qs;
}

void freshBlockIDs(const QList<PaperBlockPtr>& blocks)
{
    for (const auto& block : blocks) {
        block->id = QUuid::createUuid();
        // Unlike the edits above, this descends into children of every kind. Ids are written
        // through the shared pointers, so the list must hold its own copies of the blocks.
        freshBlockIDs(block->children);
    }
}

} // namespace kv
