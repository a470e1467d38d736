#pragma once

// Papers (printable sheets) and their blocks.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <QStringList>

#include <variant>

class QDate;

namespace kv {

// The value of a property written through a property table (core/authoring/PropertyTable.h
// declares it the same way; the store's headers name it without taking in the tables).
using PropertyValue = std::variant<bool, double, QString, QStringList, QDate>;
enum class PaperBandKind : quint8;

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
    // Write one property of the paper, of one of its bands or of one of its blocks through its
    // table (core/authoring/PaperProperties.h) with the rule that goes with it, as one undo step
    // whose edit names the property. False, with the refusal in the status line and nothing
    // marked, for no paper or block, a key the table lacks or a block whose kind does not have it,
    // or a value the row refuses.
    bool setPaperProperty(const KelvasterPaperPtr& paper, QStringView key, const PropertyValue& value);
    bool setPaperBandProperty(const KelvasterPaperPtr& paper, PaperBandKind band, QStringView key,
                              const PropertyValue& value);
    bool setPaperBlockProperty(const KelvasterPaperPtr& paper, const QUuid& blockID, QStringView key,
                               const PropertyValue& value);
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
