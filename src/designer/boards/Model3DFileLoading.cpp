/*
 * Reads the part files on worker threads and takes the results into the view's caches under one
 * triangle budget. A run reads the missing STL files together, and only when none was added does
 * it go on to USDZ files, one at a time. The reading functions are static and get their values as
 * arguments; the members change in the finished handlers, on the view's thread. While a read is
 * under way, another request to load only sets a flag, which is honoured when the read ends.
 * Anything newly admitted starts a fresh run.
 */
#include "designer/boards/Model3DBoardView.h"
#include "import/STLReader.h"
#include "platform/LongWork.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {
bool model3DIsSTL(const QString& name)
{
    return name.toLower().endsWith(u".stl");
}

bool model3DIsUSDZ(const QString& name)
{
    return name.toLower().endsWith(u".usdz");
}
} // namespace

// Each file is read against the same allowance; whether they fit together is decided later in
// admit. A file that fails for a reason not handled below is left out of the result, so admit
// passes over it.
QMap<QString, ModelBoardView::ReadFile> ModelBoardView::readMeshes(const QMap<QString, QString>& locations,
                                                                   qint64 allowance)
{
    QMap<QString, ReadFile> read;
    for (auto it = locations.constBegin(); it != locations.constEnd(); ++it) {
        auto mesh = STLReader::readFile(it.value(), allowance);
        if (mesh) {
            // Nine floats make a triangle, so 27 floats count as 3. The count and the drawable
            // mesh are both taken before the positions are moved into the result.
            const qint64 triangles = qint64(mesh->positions.size() / 9);
            auto prepared = preparedResource(mesh->positions);
            read.insert(it.key(), ReadFile{std::move(*mesh), triangles, std::move(prepared)});
        } else if (mesh.error().reason == STLReader::Failure::Reason::overBudget) {
            // More than the board has room for: the count alone is enough to refuse it.
            read.insert(it.key(), ReadFile{{}, mesh.error().triangles});
        } else if (mesh.error().reason == STLReader::Failure::Reason::tooLarge) {
            // This branch takes no count from the error, so one more than the whole limit is
            // entered in its place.
            read.insert(it.key(), ReadFile{{}, PartMeshBudget::limit + 1});
        } else if (mesh.error().reason == STLReader::Failure::Reason::noTriangles) {
            // Entered with a count of zero and no resource; if the budget holds it, admit makes
            // the small box that resource gives for too few positions.
            read.insert(it.key(), ReadFile{});
        }
    }
    return read;
}

std::shared_ptr<const Model3DMeshResource> ModelBoardView::preparedResource(const std::vector<float>& positions)
{
    // Joining the corners of a big mesh takes seconds: done here, off the window's thread, it is
    // never done at the first drawing.
    auto made = resource(positions);
    made->joined();
    return made;
}

std::expected<ModelBoardView::ReadScene, USDZReader::Failure>
ModelBoardView::readScene(const QString& location, qint64 allowance, const USDZReader::Setup& setup)
{
    // The allowance goes to the reader, and a failure is handed on unchanged for admitScene to
    // sort out.
    auto scene = USDZReader::readFile(location, allowance, setup);
    if (!scene) return std::unexpected(scene.error());
    ReadScene read{{}, scene->triangles};
    for (const USDZReader::Piece& piece : scene->pieces)
        read.pieces.emplace_back(piece.colour, preparedResource(piece.positions));
    return read;
}

void ModelBoardView::loadFiles()
{
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    QStringList names;
    // Hidden parts are listed too, and a file used by several parts appears several times.
    for (const ModelPart& part : m_in.parts) names.append(part.file);
    QMap<QString, QString> locations;
    bool anyMissing = false;
    for (const QString& name : names) {
        // Checking the locations as well means that a file shared by several parts is looked up
        // and read once.
        if (!model3DIsSTL(name) || m_meshes.contains(name) || locations.contains(name)) continue;
        // Set even when no location is found. The pass then runs with an empty or shorter list,
        // and loadScenes still follows from its handler.
        anyMissing = true;
        if (m_in.fileURL)
            if (const auto where = m_in.fileURL(name)) locations.insert(name, *where);
    }
    if (!anyMissing) return loadScenes(names);
    m_loading = true;
    auto* watcher = new QFutureWatcher<QMap<QString, ReadFile>>(this);
    // With the view as context the handler runs on the view's thread, and not at all once the view
    // is gone. It is connected before setFuture so that a quick read cannot finish unnoticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, names] {
        watcher->deleteLater();
        m_loading = false;
        // The flag is cleared before a new run can start. Below, admit stands left of the ||, so
        // the results are taken in even when another run is due anyway.
        const bool again = std::exchange(m_loadAgain, false);
        // A new mesh changed the key, as new inputs may have: a new run loads what is still missing.
        if (admit(names, watcher->result()) || again)
            loadFiles();
        else
            loadScenes(names);
    });
    watcher->setFuture(
        QtConcurrent::run(longWork(), &ModelBoardView::readMeshes, locations, m_budget.allowance()));
}

bool ModelBoardView::admit(const QStringList& names, const QMap<QString, ReadFile>& read)
{
    QMap<QString, qint64> counts;
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) counts.insert(it.key(), it->triangles);
    const QStringList refused = m_budget.admit(names, counts);
    bool added = false;
    for (const QString& name : names) {
        // A repeated name is skipped the second time because its mesh is in the cache by then.
        if (m_meshes.contains(name) || !m_budget.holds(name) || !read.contains(name)) continue;
        const ReadFile& file = read[name];
        m_meshes.insert(name, CachedMesh{file.resource ? file.resource : preparedResource(file.mesh.positions),
                                         file.mesh.extent, counts.value(name)});
        added = true;
    }
    // Must be set before refreshDropped, which starts from this list.
    m_droppedMeshes = refused;
    refreshDropped(names);
    if (added) updateScene();
    update();
    emit changed();
    return added;
}

void ModelBoardView::loadScenes(const QStringList& names)
{
    refreshDropped(names);
    // Without OpenUSD nothing is read: the board says so while a part names a USDZ file.
    if (m_openUSDMissing || !m_sceneReading.python) {
        m_openUSDMissing = true;
        return;
    }
    for (const QString& name : names) {
        if (!model3DIsUSDZ(name) || m_scenes.contains(name) || !m_in.fileURL) continue;
        const auto location = m_in.fileURL(name);
        if (!location) continue;
        // A failed file is left alone while its size and time are the same. Without this, the
        // loadScenes call that ends admitScene would read the same bad file over and over.
        if (const auto failed = m_sceneFailures.constFind(name); failed != m_sceneFailures.constEnd()) {
            const QFileInfo file(*location);
            if (file.size() == failed->size && file.lastModified() == failed->modified) continue;
            m_sceneFailures.erase(failed);
        }
        // One file at a time: the next is read once this one is in (a new run) or has failed.
        m_loading = true;
        auto* watcher = new QFutureWatcher<std::expected<ReadScene, USDZReader::Failure>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, name, location = *location] {
            watcher->deleteLater();
            m_loading = false;
            admitScene(name, location, watcher->result());
        });
        // The allowance is asked for anew with each file, after the one before has been through
        // the budget.
        watcher->setFuture(QtConcurrent::run(longWork(), &ModelBoardView::readScene, *location,
                                             m_budget.allowance(), m_sceneReading));
        // Leaves the loop after starting one read; the handler brings the next.
        return;
    }
}

void ModelBoardView::admitScene(const QString& name, const QString& location,
                                std::expected<ReadScene, USDZReader::Failure> read)
{
    // The budget is asked only about a file that was read; an empty list means that nothing was
    // refused.
    if (read && m_budget.admit({name}, {{name, read->triangles}}).isEmpty()) {
        auto scene = std::make_shared<Model3DEntity>();
        for (auto& [colour, mesh] : read->pieces) {
            auto piece = std::make_unique<Model3DEntity>();
            piece->mesh = std::move(mesh);
            piece->materials = {Model3DMaterial{colour.value_or(QColor::fromRgbF(0.58f, 0.6f, 0.64f))}};
            scene->addChild(std::move(piece));
        }
        m_scenes.insert(name, std::move(scene));
        // The loadFiles call below is already the run that was asked for.
        m_loadAgain = false;
        updateScene();
        update();
        emit changed();
        // The key changed: a new run loads what is still missing.
        return loadFiles();
    }
    // The part keeps its shape; the file is read again once it has changed.
    USDZReader::Failure failure = read ? USDZReader::Failure{USDZReader::Failure::Reason::overBudget, name,
                                                             read->triangles, m_budget.allowance()}
                                       : read.error();
    // Whatever name the reader gave, the failure carries the name the part uses.
    failure.fileName = name;
    // A missing reader is no fault of the file, so nothing is recorded against it; the flag makes
    // loadScenes stop early instead.
    if (failure.reason == USDZReader::Failure::Reason::notInstalled) {
        m_openUSDMissing = true;
    } else {
        const QFileInfo file(location);
        m_sceneFailures.insert(name, SceneFailure{failure, file.size(), file.lastModified()});
        if (m_in.onFileProblem) m_in.onFileProblem(failure.description());
    }
    update();
    emit changed();
    // New inputs may have brought STL files, so a waiting request goes through loadFiles, not
    // straight on to the next USDZ file.
    if (m_loadAgain) {
        m_loadAgain = false;
        return loadFiles();
    }
    QStringList names;
    for (const ModelPart& part : m_in.parts) names.append(part.file);
    loadScenes(names);
}

void ModelBoardView::refreshDropped(const QStringList& names)
{
    // Built afresh each time: the STL files refused last, then the USDZ files over budget. Other
    // USDZ failures are not listed here.
    m_dropped = m_droppedMeshes;
    for (const QString& name : names) {
        const auto failed = m_sceneFailures.constFind(name);
        if (failed != m_sceneFailures.constEnd() && failed->failure.reason == USDZReader::Failure::Reason::overBudget)
            m_dropped.append(name);
    }
}

} // namespace kv
