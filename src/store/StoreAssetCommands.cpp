// Files that controls show travel with the project in its "assets" folder: pictures, 3D models,
// documents, recognition models and whole folders of printed parts.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/DocumentLinks.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KModel.h"
#include "import/STLReader.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "platform/RegularFile.h"
#include "store/ImportedFile.h"

#include <QCollator>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// These endings only narrow what the picker offers. What a picture file really holds is looked at
// by holdsPicture, after the copy.
const QStringList pictureTypes{u"png"_qs, u"jpg"_qs, u"jpeg"_qs, u"heic"_qs,
                               u"gif"_qs, u"tif"_qs, u"tiff"_qs, u"pdf"_qs};
const QStringList documentTypes{u"pdf"_qs,  u"html"_qs, u"htm"_qs,   u"md"_qs,      u"markdown"_qs, u"txt"_qs,
                                u"rtf"_qs,  u"csv"_qs,  u"docx"_qs,  u"doc"_qs,     u"xlsx"_qs,     u"xls"_qs,
                                u"pptx"_qs, u"ppt"_qs,  u"pages"_qs, u"numbers"_qs, u"key"_qs,      u"png"_qs,
                                u"jpg"_qs,  u"jpeg"_qs, u"heic"_qs,  u"gif"_qs};

FilePicker::Request importRequest(FilePicker::Request::Mode mode, QStringList extensions, QString kind)
{
    FilePicker::Request request;
    request.mode = mode;
    request.kind = std::move(kind);
    request.prompt = u"Import"_qs;
    request.extensions = std::move(extensions);
    return request;
}

// The arguments are taken by value because the coroutine outlives the call that starts it, and
// references would dangle once it suspends. The shared pointer keeps the model alive meanwhile,
// and the QPointer turns null if the store is destroyed.
QCoro::Task<> partsTask(QPointer<ProjectStore> store, QStringList files, std::shared_ptr<KModel> model,
                        QString assets, QStringList leftOut)
{
    // readParts works from the paths alone and touches no project state, which is what lets it run
    // on a worker. Everything that changes the project waits for applyImportedParts.
    QFuture<QList<ModelImport::Piece>> reading =
        QtConcurrent::run(longWork(), &ProjectStore::readParts, files);
    // Taken in from the event loop, after the status that says the parts are being read.
    QList<ModelImport::Piece> pieces = co_await resultInALaterTurn(std::move(reading));
    if (store) store->applyImportedParts(std::move(pieces), files, model, assets, leftOut);
}

// Why a part's file cannot be copied into the project; none when it can.
std::optional<QString> partCopyRefusal(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (auto component = PathSafety::component(name, u"The file “%1”"_qs.arg(name)); !component)
        return component.error().description();
    // The file is opened only as a trial, and QFile closes it on return. The real copy comes later
    // and can still fail, which applyImportedParts handles by itself.
    QFile file(path);
    if (auto opened = RegularFile::open(file); !opened)
        return u"The file “%1” cannot be read: %2."_qs.arg(name, opened.error());
    return std::nullopt;
}

// Whether the file holds a picture: one Qt can read, or a PDF or HEIC picture the phone draws itself
// (told by the first bytes, as this computer may have no reader for them).
bool holdsPicture(const QString& path)
{
    QFile file(path);
    if (!RegularFile::open(file)) return false;
    // peek leaves the read position at the start, so the image reader below still sees the whole
    // file. A HEIC file has a four-byte length first and "ftyp" in bytes 4 to 7; a file shorter
    // than that simply fails both comparisons.
    const QByteArray head = file.peek(12);
    if (head.startsWith("%PDF-") || head.mid(4, 4) == "ftyp") return true;
    QImageReader reader(&file);
    return reader.canRead();
}

} // namespace

// None until the project has been saved somewhere. This only builds the path, and does not look
// whether the folder exists.
std::optional<QString> StoreAssetCommands::assetsFolder() const
{
    if (!self().documentURL()) return std::nullopt;
    return QDir(*self().documentURL()).filePath(u"assets"_qs);
}

std::expected<QString, QString> StoreAssetCommands::copyIntoAssets(const QString& source)
{
    const auto assets = assetsFolder();
    if (!assets) return std::unexpected(u"The project has no folder yet."_qs);
    return ImportedFile::copyInto(source, *assets);
}

// Copies a picked picture into the assets and gives its stored name, but changes no object and
// marks nothing; that is left to the caller. A cancelled picker gives none without a message.
std::optional<QString> StoreAssetCommands::importImage()
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then images have somewhere to live."_qs);
        return std::nullopt;
    }
    const auto picked =
        self().choose(importRequest(FilePicker::Request::Mode::openFile, pictureTypes, u"photo"_qs));
    if (!picked) return std::nullopt;
    auto stored = self().copyIntoAssets(*picked);
    if (!stored) {
        self().setStatusMessage(u"Could not import: "_qs + stored.error());
        return std::nullopt;
    }
    self().setStatusMessage(u"Imported "_qs + *stored, ProjectStore::StatusKind::success);
    return *stored;
}

std::optional<QString> StoreAssetCommands::importPictureInto(const KelvasterObjectPtr& imageView)
{
    if (!imageView || imageView->kind() != ObjectKind::imageView) return std::nullopt;
    // What the folder held before, so that only a copy this import made is taken back.
    const auto folder = assetsFolder();
    // Hidden files are listed too. Otherwise a dot file that was there before would look like a
    // copy made by this import, and could be removed below.
    const QStringList before = folder ? QDir(*folder).entryList(QDir::Files | QDir::Hidden) : QStringList();
    const auto name = importImage();
    if (!name) return std::nullopt;
    // importImage gives a name only after a copy into the assets has succeeded, so the folder is
    // known to exist here and the optional holds a value.
    const QString copy = QDir(*assetsFolder()).filePath(*name);
    if (!holdsPicture(copy)) {
        // If photo.png was in the folder before and the import gave that same name, the file
        // stays, as other objects may show it. Only a name that is new since the listing is
        // removed.
        if (!before.contains(*name)) QFile::remove(copy);
        self().setStatusMessage(*name + u" is not a picture this computer can open."_qs);
        return std::nullopt;
    }
    // The view may have gone while the picker was open; the picture stays in the folder then.
    if (!self().project()->object(imageView->id)) return name;
    // The kind test at the top is what makes this cast valid.
    static_cast<KImageView&>(*imageView).imageName = *name;
    core().markChanged(*imageView, u"imageName"_qs);
    return name;
}

void StoreAssetCommands::importModelFile(KModel& model)
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then a model has somewhere to live."_qs);
        return;
    }
    const auto picked = self().choose(
        importRequest(FilePicker::Request::Mode::openFile, {u"stl"_qs, u"usdz"_qs}, u"model"_qs));
    if (!picked) return;
    auto stored = self().copyIntoAssets(*picked);
    if (!stored) {
        self().setStatusMessage(u"Could not import %1: %2"_qs.arg(QFileInfo(*picked).fileName(), stored.error()));
        return;
    }
    // Assigned only once the copy is in place, so a cancelled picker or a failed copy leaves the
    // model with the file it had.
    model.file = *stored;
    core().markChanged(model);
}

namespace {

// A document copied into the assets with the files its page links to, on a worker.
struct ImportedDocument
{
    std::expected<QString, QString> stored; // the document's name among the assets
    QStringList beside;                     // the files it links to, as they are stored
    QStringList tooLarge;                   // linked, but too large to bring
    QStringList renamed;                    // stored under a name an app can carry
};

// Runs on a worker, so it takes its paths by value and reports only through the returned struct:
// no store, project or status line is touched here.
ImportedDocument copyDocument(QString picked, QString assets)
{
    ImportedDocument copied;
    copied.stored = ImportedFile::copyInto(picked, assets);
    // When the copy failed or the document is not a page, the lists stay empty and only `stored`
    // tells the outcome.
    if (!copied.stored || !DocumentLinks::isPage(picked)) return copied;
    // The pages a page links to, and theirs, as far as they lie in its own folder: links between
    // the pages of a small site keep working once the site is among the project's files. A file of
    // a name already among them stays as it is.
    const QString folder = QFileInfo(picked).absolutePath();
    const DocumentLinks::Found found =
        DocumentLinks::filesBeside(folder, QFileInfo(picked).fileName(), [&](const QString& name) {
            return QFileInfo::exists(QDir(assets).filePath(name));
        });
    copied.tooLarge = found.tooLarge;
    for (const QString& name : found.names) {
        const auto stored = ImportedFile::copyInto(QDir(folder).filePath(name), assets);
        // A linked file that cannot be copied does not fail the import; it is left out of the
        // count of files brought along.
        if (!stored) continue;
        copied.beside.append(*stored);
        if (*stored != name) copied.renamed.append(*stored);
    }
    // Put first, so the sentence names the document before the files it links to. Only pages get
    // this far; another document's stored name shows just in the "Imported" part.
    if (*copied.stored != QFileInfo(picked).fileName()) copied.renamed.prepend(*copied.stored);
    return copied;
}

// Needs `stored` to hold a name, as it is read without a test; documentTask calls this only then.
QString importedDocumentSentence(const ImportedDocument& copied)
{
    const qsizetype beside = copied.beside.size();
    QString sentence = u"Imported "_qs + *copied.stored;
    if (beside > 0)
        sentence += u" with "_qs + QString::number(beside) + (beside == 1 ? u" file"_qs : u" files"_qs) +
                    u" it links to"_qs;
    // Shifting right by 20 divides by 1048576 and so turns bytes into whole megabytes: a limit of
    // 5242880 bytes would read as 5.
    if (!copied.tooLarge.isEmpty())
        sentence += u". Left out, as a linked file may have at most %1 MB: "_qs.arg(DocumentLinks::largestFile >> 20) +
                    copied.tooLarge.join(u", "_qs);
    if (!copied.renamed.isEmpty())
        sentence += u". Kept under names an exported app can carry: "_qs + copied.renamed.join(u", "_qs);
    return sentence;
}

// Works as partsTask does: values are held across the wait, the copying is done on a worker, and
// the project is changed back on the event loop, if the store is still there.
QCoro::Task<> documentTask(QPointer<ProjectStore> store, QString picked, std::shared_ptr<KDocument> document,
                           QString assets)
{
    QFuture<ImportedDocument> copying = QtConcurrent::run(longWork(), copyDocument, picked, assets);
    const ImportedDocument copied = co_await resultInALaterTurn(std::move(copying));
    if (store) store->finishDocumentImport(document, copied.stored, copied.stored ? importedDocumentSentence(copied)
                                                                                  : QString());
}

} // namespace

void StoreAssetCommands::importDocument(const std::shared_ptr<KDocument>& document)
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then a document has somewhere to live."_qs);
        return;
    }
    const auto picked =
        self().choose(importRequest(FilePicker::Request::Mode::openFile, documentTypes, u"document"_qs));
    // The null test matters beyond this method, since finishDocumentImport reads the document's id
    // without one.
    if (!picked || !document) return;
    // A document and the files it links to may be large: they are copied off the window's thread.
    self().setStatusMessage(u"Copying %1…"_qs.arg(QFileInfo(*picked).fileName()), ProjectStore::StatusKind::progress);
    // A QCoro task starts at once and runs on after its Task object is gone, so dropping it here
    // does not cancel the copying. The folder is known because the project's place was checked at
    // the top.
    QCoro::Task<> task = documentTask(QPointer<ProjectStore>(&self()), *picked, document, *assetsFolder());
    Q_UNUSED(task);
}

// The last step of importDocument, called from documentTask once the worker is done. On a failed
// copy the document keeps its file and source, and nothing is marked.
void StoreAssetCommands::finishDocumentImport(const std::shared_ptr<KDocument>& document,
                                              const std::expected<QString, QString>& stored,
                                              const QString& sentence)
{
    if (!stored) {
        self().setStatusMessage(u"Could not import: "_qs + stored.error());
        return;
    }
    // The document may have gone while its files were copied; they stay among the assets then.
    if (self().project()->object(document->id)) {
        document->file = *stored;
        // The source is switched together with the file, so a document that showed something else
        // before now shows the imported file.
        document->source = KDocument::Source::file;
        core().markChanged(*document);
    }
    self().setStatusMessage(sentence, ProjectStore::StatusKind::success);
}

void StoreAssetCommands::importMLModel(KCamera& camera)
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then a model has somewhere to live."_qs);
        return;
    }
    // An .mlpackage is a folder on disk while an .mlmodel is a single file, so the picker has to
    // allow both.
    const auto picked = self().choose(importRequest(FilePicker::Request::Mode::openFileOrFolder,
                                                    {u"mlmodel"_qs, u"mlpackage"_qs}, u"mlmodel"_qs));
    if (!picked) return;
    auto stored = self().copyIntoAssets(*picked);
    if (!stored) {
        self().setStatusMessage(u"Could not import the model: "_qs + stored.error());
        return;
    }
    camera.modelFile = *stored;
    // Tested first so that importing a second model does not list the objects detector twice.
    if (!camera.looksFor.contains(KCamera::Detector::objects))
        camera.looksFor.append(KCamera::Detector::objects);
    core().markChanged(camera);
    self().setStatusMessage(u"Imported "_qs + *stored + u" — the camera looks for what it knows now"_qs, ProjectStore::StatusKind::success);
}

void StoreAssetCommands::choosePartsFolder(const std::shared_ptr<KModel>& model)
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then the parts have somewhere to live."_qs);
        return;
    }
    FilePicker::Request request;
    request.kind = u"model"_qs;
    request.mode = FilePicker::Request::Mode::openFolder;
    request.prompt = u"Import parts"_qs;
    request.message = u"Pick the folder your printed parts are in."_qs;
    // A cancelled picker ends here quietly. importParts checks for the assets folder again, so it
    // can also be called with a folder straight away.
    if (auto folder = self().choose(request)) self().importParts(model, *folder);
}

// --- Printed parts

QStringList StoreAssetCommands::partFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Lower case makes "Arm.STL" count as a part as well.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"stl" || suffix == u"usdz") files.append(path);
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "part2" before "part10", which plain text order would not. The stable sort
    // keeps files of equal names from different subfolders in the order the walk met them.
    std::stable_sort(files.begin(), files.end(), [&](const QString& a, const QString& b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return files;
}

// Gives exactly one piece for each file, in the same order, even for a file that cannot be read.
// applyImportedParts pairs pieces with files by index and relies on this.
QList<ModelImport::Piece> StoreAssetCommands::readParts(const QStringList& files)
{
    QList<ModelImport::Piece> pieces;
    for (const QString& path : files) {
        const QFileInfo info(path);
        ModelImport::Piece piece;
        const QString fileName = info.fileName();
        const qsizetype dot = fileName.lastIndexOf(u'.');
        // The test is for more than 0 so that a file named just ".stl" keeps that as its name
        // instead of an empty one. "left_arm.v2.stl" loses only its last ending and becomes "left
        // arm.v2".
        QString stem = dot > 0 ? fileName.left(dot) : fileName;
        piece.name = stem.replace(u'_', u' ').trimmed();
        piece.file = fileName;
        // Only STL files are measured here; a .usdz piece keeps the centre and extent it was made
        // with. An STL that will not open is read as empty bytes.
        if (info.suffix().toLower() == u"stl") {
            QFile file(path);
            const QByteArray bytes = RegularFile::open(file) ? file.readAll() : QByteArray();
            const ModelMesh mesh = STLReader::read(bytes);
            piece.centre = mesh.origin;
            piece.extent = mesh.extent;
        }
        pieces.append(piece);
    }
    return pieces;
}

// Gives the number of parts it set out to read, before any is read or copied, or none when nothing
// was started. With 12 files found and 2 refused, it gives 10.
std::optional<qint64> StoreAssetCommands::importParts(const std::shared_ptr<KModel>& model, const QString& folder)
{
    const auto assets = self().assetsFolder();
    if (!assets) {
        self().setStatusMessage(u"Save the project first, then the parts have somewhere to live."_qs);
        return std::nullopt;
    }
    QStringList files = ProjectStore::partFiles(folder);
    if (files.isEmpty()) {
        self().setStatusMessage(u"No .stl or .usdz files under %1."_qs.arg(QFileInfo(folder).fileName()));
        return std::nullopt;
    }
    // Only files that can be copied are counted and read: the others are left out, and said so.
    QStringList leftOut;
    // The predicate also gathers the reasons while it filters, so the later messages can list
    // them.
    files.removeIf([&](const QString& path) {
        const auto refused = partCopyRefusal(path);
        if (refused) leftOut.append(*refused);
        return refused.has_value();
    });
    if (files.isEmpty()) {
        self().setStatusMessage(u"None of the .stl or .usdz files under %1 can be copied. "_qs.arg(
                                    QFileInfo(folder).fileName()) +
                                leftOut.join(u' '));
        return std::nullopt;
    }
    self().setStatusMessage(u"Reading %1 parts…"_qs.arg(files.size()), ProjectStore::StatusKind::progress);
    QCoro::Task<> task = partsTask(QPointer<ProjectStore>(&self()), files, model, *assets, leftOut);
    Q_UNUSED(task);
    return files.size();
}

// Takes in what readParts found: copies the files, then fills the model's table. All copying comes
// first, so a failed copy returns before the table, its rows or the model's binding are touched;
// files copied until then stay in the assets.
void StoreAssetCommands::applyImportedParts(QList<ModelImport::Piece> pieces, const QStringList& files,
                                            const std::shared_ptr<KModel>& model, const QString& assets,
                                            const QStringList& leftOut)
{
    // The columns and the rows of the parts are one change.
    const ProjectStore::ChangeBatch batch(self());
    // Each part keeps its file's name unless a different file of that name is there already; the
    // rows name the file as it is stored.
    for (qsizetype i = 0; i < files.size() && i < pieces.size(); ++i) {
        auto stored = ImportedFile::copyInto(files[i], assets);
        if (!stored) {
            self().setStatusMessage(u"Could not copy the parts: "_qs + stored.error());
            return;
        }
        // Must happen before ModelImport::rows builds the rows below, since the piece still
        // carries the name the file had in its old folder.
        pieces[i].file = *stored;
    }
    QString tableName;
    // A model already bound gets the parts added to its table after the rows it has. Otherwise a
    // new table is made with only a Name column, and ensureModelColumns sees to the others.
    if (model->boundTable) {
        tableName = *model->boundTable;
    } else {
        DatabaseTable table;
        table.name = self().uniqueTableName(u"Parts"_qs);
        DatabaseColumn column;
        column.name = u"Name"_qs;
        table.columns = {column};
        self().project()->schema.tables.append(table);
        model->boundTable = table.name;
        tableName = table.name;
    }
    self().ensureModelColumns(tableName);
    // Looked up only after ensureModelColumns, and by name, because appending tables or changing
    // columns may move what an earlier pointer pointed at.
    DatabaseTable* table = self().project()->schema.tableNamed(tableName);
    if (!table) return;
    for (const auto& row : ModelImport::rows(pieces)) {
        QStringList cells;
        // Cells follow the table's own column order, matched by name without regard to case, so a
        // key "x" fills a column "X". A column no key matches gets an empty cell, which keeps the
        // row as long as the column list.
        for (const auto& column : table->columns) {
            QString cell;
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key().compare(column.name, Qt::CaseInsensitive) == 0) {
                    cell = it.value();
                    break;
                }
            cells.append(cell);
        }
        table->sampleRows.append(cells);
    }
    const bool grid = ModelImport::isLaidOutForPrinting(pieces);
    // Parts laid out for printing are spread over a flat grid, so the model starts out seen from
    // above.
    if (grid) model->startView = ModelView::top;
    const auto unmeasured =
        std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return !p.isMeasured(); });
    // The count goes in before the table name, so a table name that itself holds "%1" is not taken
    // for a place to fill.
    QString message = u"%1 parts imported into %2"_qs.arg(pieces.size()).arg(tableName);
    message += grid ? u" — they were laid out for printing, so they are placed in a grid. Move one by "
                      "editing X, Y and Z."_qs
                    : u", in the places the files give them."_qs;
    if (unmeasured > 0) message += u" %1 could not be measured and sit in the middle."_qs.arg(unmeasured);
    if (!leftOut.isEmpty()) message += u" Left out: "_qs + leftOut.join(u' ');
    self().setStatusMessage(message, leftOut.isEmpty() ? ProjectStore::StatusKind::success
                                                       : ProjectStore::StatusKind::warning);
    // Comes after the table, its rows and the model have all been changed, and while the batch
    // declared at the top is still open, as it closes on return.
    core().markChanged();
}

} // namespace kv
