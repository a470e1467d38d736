// Papers: which one the editor shows, copying, naming and removing them with the steps that print
// them, placing, moving and removing blocks, and printing to a PDF file that opens at once.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"

#include "core/authoring/PaperProperties.h"
#include "core/models/papers/PaperBlockList.h"
#include "core/models/project/ProjectWalk.h"
#include "core/values/TextRules.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"

#include "ai/PaperFactory.h"
#include "preview/PreviewStepPerformer.h"
#include "preview/papers/PaperPainter.h"
#include "storage/PaperSampleRows.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>

namespace kv {

// Each command edits the paper objects the project holds and then reports the change through the
// core: adding and copying as a change beside the screens, renaming and removing together with the
// screens that mention the name, and block edits as an edit of that one paper. Papers are found by
// id, but the steps that print them refer to them by name, so renaming and removing go through
// allSteps to keep those names in line. Printing leaves the project alone: it checks the tables,
// gathers sample rows, paints them, writes the file and hands it to the desktop.
KelvasterPaperPtr StorePaperCommands::currentPaper() const
{
    const auto& papers = self().project()->papers;
    for (const auto& paper : papers)
        if (self().currentPaperID() && paper->id == *self().currentPaperID()) return paper;
    // With no current id, or one that matches no paper, the first paper stands in, so null means
    // the project has no papers.
    return papers.isEmpty() ? nullptr : papers.first();
}

// Counts up from 2 until a name is free: with "Letter" and "Letter 2" taken, the answer is "Letter
// 3". The loop ends because the list of papers is finite.
QString StorePaperCommands::freePaperName(const QString& word) const
{
    const auto taken = [&](const QString& name) {
        return std::any_of(self().project()->papers.begin(), self().project()->papers.end(),
                           [&](const KelvasterPaperPtr& p) { return sameText(p->name, name); });
    };
    if (!taken(word)) return word;
    for (qint64 number = 2;; ++number)
        if (const QString name = word + u' ' + QString::number(number); !taken(name)) return name;
}

// A new paper follows the last one in the list, which need not be the current one.
PaperLook StorePaperCommands::lookForNewPaper() const
{
    return self().project()->papers.isEmpty() ? PaperLook::modern : self().project()->papers.last()->look;
}

KelvasterPaperPtr StorePaperCommands::addPaper(PaperFactory::Purpose kind,
                                         const std::optional<DatabaseTable>& table)
{
    using PaperFactory::Purpose;
    const QString word = kind == Purpose::report ? u"Report"_qs
                         : kind == Purpose::form ? u"Form"_qs
                                                 : u"Letter"_qs;
    // Name and look are worked out before the append; afterwards the new paper would itself count
    // as a taken name and as the last look.
    auto paper =
        PaperFactory::newPaper(kind, self().freePaperName(word), table, self().project()->schema.tables, self().lookForNewPaper());
    self().project()->papers.append(paper);
    self().setCurrentPaperID(paper->id);
    self().setStatusMessage(u"Added "_qs + paper->name, ProjectStore::StatusKind::success);
    core().markChangedBesideScreens();
    return paper;
}

void StorePaperCommands::selectPaper(const KelvasterPaperPtr& paper)
{
    if (!paper) return;
    self().setCurrentPaperID(paper->id);
    // Selecting is no edit, so only the revision goes up and no change is marked.
    core().setRevision(self().revision() + 1);
}

void StorePaperCommands::duplicatePaper(const KelvasterPaperPtr& paper)
{
    if (!paper) return;
    // The copy goes through the saved form because blocks are held by pointer: copying the paper's
    // fields would leave both papers sharing the same blocks.
    const QByteArray bytes = QJsonDocument(paper->encode()).toJson(QJsonDocument::Compact);
    auto decoded = JsonReader::decodeBytes(bytes, &KelvasterPaper::decode);
    // Nothing has been added yet, so a copy that fails to decode leaves the project as it was.
    if (!decoded || !*decoded) return;
    const KelvasterPaperPtr copy = *decoded;
    // removePaper takes out every paper with the given id, so a copy that kept the id would be
    // removed along with its original.
    copy->id = QUuid::createUuid();
    // Block edits are marked with the block's id, which original and copy would otherwise share.
    freshBlockIDs(copy->blocks);
    // The whole old name is the word to extend, so copying "Letter 2" gives "Letter 2 2". Steps go
    // by name and therefore keep printing the original.
    copy->name = self().freePaperName(paper->name);
    self().project()->papers.append(copy);
    self().setCurrentPaperID(copy->id);
    core().markChangedBesideScreens();
}

// The list is new but its steps are the project's own, held by shared pointer: removePaper and
// renamePaper change the project by writing to them.
QList<ActionRulePtr> StorePaperCommands::allSteps() const
{
    QList<ActionRulePtr> all;
    const auto gather = [&](const QList<ActionRulePtr>& steps) {
        for (const auto& step : ProjectStore::flattenSteps(steps))
            if (step->verb == ActionVerb::makeDocument) all.append(step);
    };
    walkStepLists(*self().project(), gather);
    return all;
}

void StorePaperCommands::removePaper(const KelvasterPaperPtr& paper)
{
    if (!paper) return;
    // Id and name are copied first, because the argument may refer to the very list entry that is
    // about to be removed.
    const QUuid id = paper->id;
    const QString name = paper->name;
    // The steps that printed it lie on the screens that mention its name, or in modules.
    const StoreChange unlinked = self().screensMentioning(name);
    self().project()->papers.removeIf([&](const KelvasterPaperPtr& p) { return p->id == id; });
    qint64 count = 0;
    for (const auto& step : self().allSteps()) {
        if (step->paperName != name) continue;
        // The affected screens had to be collected before this loop, while the steps still carried
        // the name that the search goes by.
        step->paperName.reset();
        ++count;
    }
    // The selection moves only when the removed paper was the current one: to the first paper
    // left, or to none.
    if (self().currentPaperID() == id)
        self().setCurrentPaperID(self().project()->papers.isEmpty() ? std::nullopt
                                                      : std::optional<QUuid>(self().project()->papers.first()->id));
    if (count > 0)
        self().setStatusMessage(u"Removed "_qs + name + u" — "_qs + QString::number(count) +
                         (count == 1 ? u" step"_qs : u" steps"_qs) + u" no longer print anything."_qs,
                                ProjectStore::StatusKind::success);
    else
        self().setStatusMessage(u"Removed "_qs + name, ProjectStore::StatusKind::success);
    core().markChange(unlinked);
}

bool StorePaperCommands::setPaperProperty(const KelvasterPaperPtr& paper, QStringView key, const PropertyValue& value)
{
    return paper && PropertyWrites::write(
                        self(), PaperProperties::rows(), *paper, key, value,
                        StoreEdit::ofPaper(paper->id).writing(PropertyTarget::paper, paper->id, key.toString()),
                        {.missing = u"A sheet has no property “%1”."_qs, .offeredOnly = true});
}

bool StorePaperCommands::setPaperBandProperty(const KelvasterPaperPtr& paper, PaperBandKind band, QStringView key,
                                              const PropertyValue& value)
{
    if (!paper) return false;
    const QString what = band == PaperBandKind::head ? u"The head band"_qs : u"The foot band"_qs;
    // The band's values are written on the paper itself. The key in the edit is built from band
    // and key together, since the paper's id alone does not say which band was changed.
    return PropertyWrites::write(self(), PaperBandProperties::rows(band), *paper, key, value,
                                 StoreEdit::ofPaper(paper->id)
                                     .writing(PropertyTarget::paperBand, paper->id,
                                              PaperBandProperties::writtenKey(band, key.toString())),
                                 {.missing = what + u" has no property “%1”."_qs, .offeredOnly = true});
}

bool StorePaperCommands::setPaperBlockProperty(const KelvasterPaperPtr& paper, const QUuid& blockID, QStringView key,
                                               const PropertyValue& value)
{
    if (!paper) return false;
    PaperBlockPtr block;
    // The search covers the flattened list, so a block nested inside another is found as well.
    for (const auto& each : flattenBlocks(paper->blocks))
        if (each->id == blockID) {
            block = each;
            break;
        }
    if (!block) return false;
    const QString missing = u"“"_qs + titleOf(block->kind) + u"” has no property “%1”."_qs;
    return PropertyWrites::write(
        self(), PaperBlockProperties::rows(), *block, key, value,
        StoreEdit::ofPaper(paper->id).writing(PropertyTarget::paperBlock, block->id, key.toString()),
        {.missing = missing, .offeredOnly = true});
}

bool StorePaperCommands::movePaperBlock(const KelvasterPaperPtr& paper, const QUuid& blockID, qint64 offset)
{
    // moveBlock both tries the move and tells whether it happened; a move that did not happen
    // marks no edit.
    if (!paper || !moveBlock(blockID, offset, paper->blocks)) return false;
    core().markEdited(StoreEdit::ofPaper(paper->id));
    return true;
}

void StorePaperCommands::removePaperBlock(const KelvasterPaperPtr& paper, const QUuid& blockID)
{
    if (!paper) return;
    removeBlock(blockID, paper->blocks);
    core().markEdited(StoreEdit::ofPaper(paper->id));
}

bool StorePaperCommands::renamePaper(const KelvasterPaperPtr& paper, const QString& name)
{
    if (!paper) return false;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == paper->name) return false;
    if (auto refusal = PathSafety::storedNameRefusal(trimmed, u".paper.json")) {
        self().setStatusMessage(*refusal);
        return false;
    }
    for (const auto& other : self().project()->papers) {
        // The paper is left out of the comparison by id, so its own present name never stands in
        // the way of the new one.
        if (other->id != paper->id && oneName(other->name, trimmed)) {
            self().setStatusMessage(u"There is already a sheet called "_qs + other->name + u"."_qs);
            return false;
        }
    }
    // The old name is kept because the screens and steps are looked up by it after the paper
    // already has the new one.
    const QString old = paper->name;
    // The steps that print it follow the name: they lie on the screens that mention it, or in modules.
    const StoreChange renamed = self().screensMentioning(old);
    paper->name = trimmed;
    for (const auto& step : self().allSteps())
        if (step->paperName == old) step->paperName = trimmed;
    core().markChange(renamed);
    return true;
}

std::optional<QString> StorePaperCommands::dataFolder() const
{
    // A project without a document location has no data folder, and printing then passes none on
    // to the sample rows.
    if (!self().documentURL()) return std::nullopt;
    return QDir(*self().documentURL()).filePath(u"data"_qs);
}

std::optional<QString> StorePaperCommands::printPaper(const KelvasterPaperPtr& paper, bool overEveryRow)
{
    if (!paper) return std::nullopt;
    const auto schema = self().project()->schema;
    // A paper whose table was deleted or renamed away would print its empty frame as though it
    // were the paper.
    QStringList missing;
    // Blocks without a table are passed over, and a table that several blocks read is named once
    // in the message.
    const auto need = [&](const QString& table) {
        if (!table.isEmpty() && !schema.table(table) && !missing.contains(table)) missing.append(table);
    };
    need(paper->tableName);
    for (const auto& block : flattenBlocks(paper->blocks))
        need(block->table);
    if (!missing.isEmpty()) {
        self().setStatusMessage(paper->name + u" reads the table "_qs + missing.join(u", "_qs) +
                                (missing.size() == 1 ? u", which no longer exists"_qs : u", which no longer exist"_qs) +
                                u": nothing was printed. Choose another table for it in Papers."_qs);
        return std::nullopt;
    }
    // The row source is shared into the callback, so it lives as long as the callback that reads
    // from it.
    auto sampleRows = std::make_shared<PaperSampleRows>(schema, self().dataFolder());
    PaperSource source;
    source.rows = [sampleRows](const QString& table, const QString& key, const QString& value) {
        return sampleRows->rows(table, key, value);
    };
    source.lookup = [](const QString&) { return std::optional<QString>(); };
    source.type = [schema](const QString& table, const QString& column) {
        return PaperSampleRows::columnType(table, column, schema.tables);
    };
    source.currency = self().project()->appSettings.currency;
    source.assets = self().assetsFolder();

    QList<PaperSource::Row> rows = PaperSampleRows(schema, self().dataFolder()).rows(paper->tableName, {}, {});
    // With no rows, one empty row stands in, so the painter still gets a row to paint the sheet
    // for.
    if (rows.isEmpty()) rows = {PaperSource::Row()};
    // A paper that lists its rows shows them all at once; a copy per row is the serial letter.
    const bool list = PaperPainter::listsItsRows(*paper);
    // With 12 rows, an ordinary paper prints one copy, or 12 when every row is asked for; a paper
    // that lists its rows gets all 12 either way.
    if (!overEveryRow && !list) rows = rows.mid(0, 1);
    const auto pdf = PaperPainter::pdf(*paper, rows, source);
    if (!pdf) {
        self().setStatusMessage(u"That sheet could not be made."_qs);
        return std::nullopt;
    }

    // A try is not part of the project: it goes into the designer's private temporary folder,
    // never into the project's assets, which are what the app is exported with.
    const auto tried = AppDataFolders::triedPapersFolder();
    const std::optional<QString> folder = tried ? std::optional<QString>(*tried) : std::nullopt;
    std::optional<QString> written;
    if (folder) {
        const QString path = QDir(*folder).filePath(PreviewStepPerformer::paperFileName(paper->name));
        QSaveFile file(path);
        // The path counts as written only after opening, writing every byte and committing have
        // all succeeded. QSaveFile puts the file in place at the commit, so a failure before it
        // leaves no half-written PDF there.
        if (file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size() && file.commit())
            written = path;
    }
    if (!written) {
        self().setStatusMessage(u"That sheet could not be written."_qs);
        return std::nullopt;
    }
    // Several copies are reported by their number; a single sheet or a list is reported by its
    // pages.
    QString status = overEveryRow && !list && rows.size() > 1
                         ? paper->name + u" — "_qs + QString::number(rows.size()) + u" of them in one document."_qs
                         : paper->name + u" — "_qs + QString::number(PaperPainter::pageCount(*paper, rows, source)) +
                               u" page(s)."_qs;
    // Without a PDF program that answers, the person would see nothing happen.
    const QString unopened = status + u" No PDF viewer opened it; it is at "_qs + *written + u"."_qs;
    const auto desktop = core().services().desktop;
    // Without a desktop service the print counts as opened. Otherwise the same sentence serves
    // both the handler given to open and an immediate refusal.
    const bool opened = !desktop || desktop->open(*written, self().sayUnanswered(unopened));
    if (!opened) status = unopened;
    self().setStatusMessage(status, opened ? ProjectStore::StatusKind::success : ProjectStore::StatusKind::warning);
    // The path is returned even when no viewer opened the file, because it was written all the
    // same.
    return written;
}

// --- Blocks

PaperBlockPtr StorePaperCommands::addBlock(PaperBlockKind kind, const KelvasterPaperPtr& paper,
                                     const PaperBlockPtr& after)
{
    if (!paper) return nullptr;
    auto block = std::make_shared<PaperBlock>(kind, QUuid::createUuid());
    // These kinds start on the paper's own table; the other kinds get no table here.
    if (kind == PaperBlockKind::repeatRows || kind == PaperBlockKind::tableRow ||
        kind == PaperBlockKind::sum || kind == PaperBlockKind::tax)
        block->table = paper->tableName;
    if (kind == PaperBlockKind::tableRow) {
        for (const auto& table : self().project()->schema.tables) {
            if (table.name != block->table) continue;
            // At most the first five columns are taken; a table with fewer gives what it has, and
            // a table name not in the schema leaves the block without columns.
            for (const auto& column : table.columns.mid(0, 5)) {
                const bool number = column.type == ColumnType::integer ||
                                    column.type == ColumnType::decimal || column.type == ColumnType::amount;
                // The column's name serves for both texts. A text column gets 0.3 and false, an
                // amount column 0.16 and true.
                block->columns.append(PaperColumn{column.name, column.name, number ? 0.16 : 0.3, number});
            }
            break;
        }
    }
    insertBlock(block, paper, after);
    core().markEdited(StoreEdit::ofPaper(paper->id));
    return block;
}

} // namespace kv
