/*
 * Turns the parts into entities on the stage: a mesh, a material, a place and a hit box for each
 * visible one. A rebuild replaces them all, while relighting remakes only the parts whose
 * selection changed and keeps where they stand. Both go through partEntity and raise the scene
 * revision. The entity name made from the part's index ties the steps together: relighting finds
 * entities by it, and a hit is traced back to its part through it.
 */
#include "core/models/rich/ModelGeometry.h"
#include "core/models/rich/ModelShapes.h"
#include "designer/boards/Model3DBoardView.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {
QVector3D model3DVector(const Vec3f& v)
{
    return {v[0], v[1], v[2]};
}

void model3DPlace(Model3DEntity& entity, const ModelPart& part, float scale)
{
    entity.scale = scale;
    // relight and row both rely on this exact form, so the three must change together.
    entity.name = QStringLiteral("part-") + QString::number(part.index);
    entity.position = model3DVector(ModelGeometry::place(part));
    // A quaternion holds half the angle, here about the y axis: 90 degrees gives w and y of about
    // 0.707 each.
    const double theta = part.rotation * std::numbers::pi / 180.0;
    entity.orientation = QQuaternion(float(std::cos(theta / 2)), 0, float(std::sin(theta / 2)), 0);
}
} // namespace

void ModelBoardView::rebuild(Model3DEntity& stage)
{
    // Destroys the old entities, so pointers to them must not be kept across a rebuild.
    stage.removeAllChildren();
    stage.position = -model3DVector(ModelGeometry::frame(m_in.parts).middle);
    for (const ModelPart& part : m_in.parts) {
        if (!part.visible) continue;
        auto entity = partEntity(part);
        const auto cached = m_meshes.constFind(part.file);
        // A cached STL mesh is scaled from its extent; anything else takes the part's size, where
        // 0 or less becomes 0.01 so that the entity cannot vanish or flip.
        const float scale = cached != m_meshes.constEnd() ? ModelGeometry::scale(part, true, cached->extent)
                                                          : float(std::max(part.size, 0.01));
        model3DPlace(*entity, part, scale);
        giveAHitBox(*entity);
        entity->isInputTarget = true;
        stage.addChild(std::move(entity));
    }
    ++m_sceneRevision;
}

void ModelBoardView::relight(Model3DEntity& stage, qint64 previouslyLit)
{
    // -1 stands for no selection. When it moves from part 3 to part 5, only 3 and 5 are remade.
    const qint64 now = m_in.selected.value_or(-1);
    for (const ModelPart& part : m_in.parts) {
        if (!part.visible || (part.index != previouslyLit && part.index != now)) continue;
        Model3DEntity* old = stage.findDescendant(QStringLiteral("part-") + QString::number(part.index));
        if (!old) continue;
        auto entity = partEntity(part);
        entity->name = old->name;
        entity->scale = old->scale;
        entity->position = old->position;
        entity->orientation = old->orientation;
        giveAHitBox(*entity);
        entity->isInputTarget = true;
        // Dropping the returned pointer destroys the old entity, so its name and placement have to
        // be copied first.
        if (Model3DEntity* holder = old->parent()) holder->removeChild(old);
        stage.addChild(std::move(entity));
    }
    ++m_sceneRevision;
}

std::unique_ptr<Model3DEntity> ModelBoardView::partEntity(const ModelPart& part) const
{
    if (const auto scene = m_scenes.constFind(part.file); scene != m_scenes.constEnd()) {
        // A loaded model: a copy of its own, fitted into the part's box without distortion and
        // centred on the holder, which the stage places, turns and scales like any part.
        auto copy = (*scene)->clone();
        auto holder = std::make_unique<Model3DEntity>();
        // A model that is flat along an axis would divide by zero, so it keeps its own scale and
        // position.
        if (const auto bounds = copy->visualBounds();
            bounds && bounds->size.x() > 0 && bounds->size.y() > 0 && bounds->size.z() > 0) {
            // A side of 1000 units is one board length. One factor serves all three axes, the
            // smallest ratio: 2, 1 and 0.5 give 0.5.
            const auto side = [](double units) { return float(units / 1000.0 * ModelGeometry::board); };
            const float fit = std::min({side(part.w) / bounds->size.x(), side(part.h) / bounds->size.y(),
                                        side(part.d) / bounds->size.z()}) *
                              float(std::max(part.size, 0.01));
            copy->scale = fit;
            // Scaling comes before moving, so the centre has to be scaled as well to land on the
            // holder's origin.
            copy->position = -bounds->centre * fit;
        }
        // Otherwise the pieces keep the colours from the file. The materials belong to the copy,
        // so the loaded model is not changed.
        if (!part.color.isEmpty() || (m_in.selected && *m_in.selected == part.index)) recolour(*copy, part);
        holder->addChild(std::move(copy));
        return holder;
    }
    auto entity = std::make_unique<Model3DEntity>();
    entity->mesh = partMesh(part);
    entity->materials = {material(part)};
    return entity;
}

void ModelBoardView::recolour(Model3DEntity& entity, const ModelPart& part) const
{
    if (entity.mesh)
        for (Model3DMaterial& m : entity.materials) m = material(part);
    for (const auto& child : entity.children()) recolour(*child, part);
}

std::shared_ptr<const Model3DMeshResource> ModelBoardView::partMesh(const ModelPart& part) const
{
    const auto cached = m_meshes.constFind(part.file);
    // The cached mesh is shared; a built-in shape is made anew at each call.
    if (cached != m_meshes.constEnd()) return cached->resource;
    return resource(ModelShapes::mesh(part).positions);
}

Model3DMaterial ModelBoardView::material(const ModelPart& part) const
{
    Model3DMaterial m;
    if (const auto c = colour(part.color))
        m.colour = *c;
    else if (part.isUnreadable())
        m.colour = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    else
        m.colour = QColor::fromRgbF(0.58f, 0.6f, 0.64f);
    // A selected part glows in its own colour, so relighting has to make the material again.
    if (m_in.selected && *m_in.selected == part.index) {
        m.emissiveColour = m.colour;
        m.emissiveIntensity = 0.35f;
    }
    return m;
}

std::optional<QColor> ModelBoardView::colour(QStringView text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t')) ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t')) --to;
    // Removes every #, not just a leading one. " #ff8000 " becomes FF8000 and then red 255, green
    // 128, blue 0.
    QString hex = text.mid(from, to - from).toString().remove(u'#').toUpper();
    if (hex.size() != 6) return std::nullopt;
    for (QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return std::nullopt;
    const uint value = hex.toUInt(nullptr, 16);
    return QColor::fromRgbF(float((value >> 16) & 0xFF) / 255.f, float((value >> 8) & 0xFF) / 255.f,
                            float(value & 0xFF) / 255.f, 1.f);
}

std::shared_ptr<const Model3DMeshResource> ModelBoardView::resource(const std::vector<float>& positions)
{
    // Less than one triangle gives a small box, so there is something to draw and to hit.
    if (positions.size() < 9) return resource(ModelShapes::box(0.05f, 0.05f, 0.05f).positions);
    // Left-over floats are ignored: 20 make 2 triangles. Each triangle becomes 18 floats, a
    // position and a normal for each of three corners.
    const std::size_t triangles = positions.size() / 9;
    std::vector<float> corners;
    corners.reserve(triangles * 18);
    for (std::size_t t = 0; t < triangles; ++t) {
        const float* p = positions.data() + t * 9;
        const QVector3D a(p[0], p[1], p[2]), b(p[3], p[4], p[5]), c(p[6], p[7], p[8]);
        // The order of the corners decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A
        // triangle without area has no direction and gets straight up, which avoids dividing by
        // zero.
        QVector3D n = QVector3D::crossProduct(b - a, c - a);
        n = n.lengthSquared() > 0 ? n / n.length() : QVector3D(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            corners.insert(corners.end(), {p[k * 3], p[k * 3 + 1], p[k * 3 + 2], n.x(), n.y(), n.z()});
        }
    }
    return std::make_shared<const Model3DMeshResource>(std::move(corners));
}

void ModelBoardView::giveAHitBox(Model3DEntity& entity)
{
    const auto bounds = entity.visualBounds().value_or(Model3DBox{});
    // Keeps a flat mesh hittable. An entity without a mesh gets a box of 0.001 at its origin.
    const QVector3D size(std::max(bounds.size.x(), 0.001f), std::max(bounds.size.y(), 0.001f),
                         std::max(bounds.size.z(), 0.001f));
    entity.collision = Model3DBox{bounds.centre, size};
}

std::optional<qint64> ModelBoardView::row(const Model3DEntity* entity)
{
    // The pieces of a loaded model have no part name, so a hit on one climbs to its holder:
    // "part-12" gives 12.
    for (; entity; entity = entity->parent()) {
        if (!entity->name.startsWith(u"part-")) continue;
        bool ok = false;
        const qint64 index = QStringView(entity->name).mid(5).toLongLong(&ok);
        if (ok) return index;
    }
    return std::nullopt;
}

} // namespace kv
