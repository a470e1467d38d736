#pragma once

// Papers (printable sheets) and their blocks.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StorePaperCommands : public StoreCommandFamily<StorePaperCommands>
{
public:
    KelvasterPaperPtr currentPaper() const;
    QString freePaperName(const QString& word) const;
    PaperLook lookForNewPaper() const;
    // A new paper of the kind, filled with starter blocks for the table (a letter without one),
    // appended and made current.
    KelvasterPaperPtr addPaper(PaperFactory::Purpose kind, const std::optional<DatabaseTable>& table);
    void selectPaper(const KelvasterPaperPtr& paper);
    void duplicatePaper(const KelvasterPaperPtr& paper);
    void removePaper(const KelvasterPaperPtr& paper);
    bool renamePaper(const KelvasterPaperPtr& paper, const QString& name);
    // Applies the edit to the paper (its table, look, bands, blocks) and marks the change once;
    // false, with nothing marked, for no paper.
    bool editPaper(const KelvasterPaperPtr& paper, const std::function<void(KelvasterPaper&)>& edit);
    // Moves one of the paper's blocks by the offset, or takes it out; one undo step when it did.
    bool movePaperBlock(const KelvasterPaperPtr& paper, const QUuid& blockID, qint64 offset);
    void removePaperBlock(const KelvasterPaperPtr& paper, const QUuid& blockID);
    // Paints the paper over its table's rows into a new PDF file and opens it; the file, or none.
    std::optional<QString> printPaper(const KelvasterPaperPtr& paper, bool overEveryRow);
    PaperBlockPtr addBlock(PaperBlockKind kind, const KelvasterPaperPtr& paper, const PaperBlockPtr& after);
    // Every make-a-PDF step: the screens' handlers, then the modules, then the app's handlers.
    QList<ActionRulePtr> allSteps() const;
    std::optional<QString> dataFolder() const;
};

} // namespace kv
