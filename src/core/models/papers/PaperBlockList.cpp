#include "core/models/papers/PaperBlockList.h"

namespace kv {

void insertBlock(const PaperBlockPtr& block, const KelvasterPaperPtr& paper, const PaperBlockPtr& anchor)
{
    if (!anchor) {
        paper->blocks.append(block);
    } else if (anchor->kind == PaperBlockKind::repeatRows && block->kind != PaperBlockKind::repeatRows) {
        anchor->children.append(block);
    } else if (!insertBlockAfter(block, anchor->id, paper->blocks)) {
        paper->blocks.append(block);
    }
}

bool insertBlockAfter(const PaperBlockPtr& block, const QUuid& anchor, QList<PaperBlockPtr>& blocks)
{
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->id != anchor) continue;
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
        blocks.swapItemsAt(i, target);
        return true;
    }
    for (const auto& candidate : blocks)
        if (candidate->kind == PaperBlockKind::repeatRows && moveBlock(id, offset, candidate->children)) return true;
    return false;
}

void removeBlock(const QUuid& id, QList<PaperBlockPtr>& blocks)
{
    blocks.removeIf([&](const PaperBlockPtr& b) { return b->id == id; });
    for (const auto& block : blocks)
        if (block->kind == PaperBlockKind::repeatRows) removeBlock(id, block->children);
}

void freshBlockIDs(const QList<PaperBlockPtr>& blocks)
{
    for (const auto& block : blocks) {
        block->id = QUuid::createUuid();
        freshBlockIDs(block->children);
    }
}

} // namespace kv
