#include "designer/boards/Model3DBoardView.h"
#include "import/STLReader.h"
#include "platform/LongWork.h"

#include <QFile>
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
} // namespace

QMap<QString, ModelBoardView::ReadFile> ModelBoardView::readMeshes(const QMap<QString, QString>& locations,
                                                                   qint64 allowance)
{
    QMap<QString, ReadFile> read;
    for (auto it = locations.constBegin(); it != locations.constEnd(); ++it) {
        auto mesh = STLReader::readFile(it.value(), allowance);
        if (mesh) {
            const qint64 triangles = qint64(mesh->positions.size() / 9);
            read.insert(it.key(), ReadFile{std::move(*mesh), triangles});
        } else if (mesh.error().reason == STLReader::Failure::Reason::overBudget) {
            // More than the board has room for: the count alone is enough to refuse it.
            read.insert(it.key(), ReadFile{{}, mesh.error().triangles});
        } else if (mesh.error().reason == STLReader::Failure::Reason::tooLarge) {
            read.insert(it.key(), ReadFile{{}, PartMeshBudget::limit + 1});
        } else if (mesh.error().reason == STLReader::Failure::Reason::noTriangles) {
            read.insert(it.key(), ReadFile{});
        }
    }
    return read;
}

void ModelBoardView::loadFiles()
{
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    QStringList names;
    for (const ModelPart& part : m_in.parts) names.append(part.file);
    QMap<QString, QString> locations;
    bool anyMissing = false;
    for (const QString& name : names) {
        if (!model3DIsSTL(name) || m_meshes.contains(name) || locations.contains(name)) continue;
        anyMissing = true;
        if (m_in.fileURL)
            if (const auto where = m_in.fileURL(name)) locations.insert(name, *where);
    }
    // Scene files (".usdz") are not read here: no library of this system decodes them, so their
    // parts keep their shapes.
    if (!anyMissing) return;
    m_loading = true;
    auto* watcher = new QFutureWatcher<QMap<QString, ReadFile>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, names] {
        watcher->deleteLater();
        m_loading = false;
        admit(names, watcher->result());
        if (m_loadAgain) {
            m_loadAgain = false;
            loadFiles();
        }
    });
    watcher->setFuture(
        QtConcurrent::run(longWork(), &ModelBoardView::readMeshes, locations, m_budget.allowance()));
}

void ModelBoardView::admit(const QStringList& names, const QMap<QString, ReadFile>& read)
{
    QMap<QString, qint64> counts;
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) counts.insert(it.key(), it->triangles);
    const QStringList refused = m_budget.admit(names, counts);
    bool added = false;
    for (const QString& name : names) {
        if (m_meshes.contains(name) || !m_budget.holds(name) || !read.contains(name)) continue;
        const ModelMesh& mesh = read[name].mesh;
        m_meshes.insert(name, CachedMesh{resource(mesh.positions), mesh.extent, counts.value(name)});
        added = true;
    }
    m_dropped = refused;
    if (added) updateScene();
    update();
    emit changed();
    if (added) loadFiles();
}

} // namespace kv
