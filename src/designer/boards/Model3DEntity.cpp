/*
 * Keeps a tree in which a parent owns its children and each child points back to it. Adding and
 * removing set that back pointer, and worldTransform follows it up to the root, while cloning,
 * searching and measuring recurse downwards.
 */
#include "designer/boards/Model3DEntity.h"

#include <algorithm>

namespace kv {

namespace {
// Counted up without a lock, so entities belong on one thread; the file loading makes only meshes
// on its worker.
quint64 model3DNextEntity = 0;

void model3DGrow(std::optional<std::pair<QVector3D, QVector3D>>& box, const QVector3D& p)
{
    if (!box) {
        box = std::pair{p, p};
        return;
    }
    box->first = QVector3D(std::min(box->first.x(), p.x()), std::min(box->first.y(), p.y()),
                           std::min(box->first.z(), p.z()));
    box->second = QVector3D(std::max(box->second.x(), p.x()), std::max(box->second.y(), p.y()),
                            std::max(box->second.z(), p.z()));
}

void model3DCollect(const Model3DEntity& entity, const QMatrix4x4& toRoot,
                    std::optional<std::pair<QVector3D, QVector3D>>& box)
{
    if (entity.mesh && entity.mesh->cornerCount() > 0) {
        const QVector3D l = entity.mesh->low(), h = entity.mesh->high();
        // The bits of i choose the corner: 5 is binary 101, so high x, low y, high z. Turned
        // corners can give a looser box than the mesh itself needs.
        for (int i = 0; i < 8; ++i)
            model3DGrow(box, toRoot.map(QVector3D(i & 1 ? h.x() : l.x(), i & 2 ? h.y() : l.y(),
                                                  i & 4 ? h.z() : l.z())));
    }
    for (const auto& child : entity.children()) model3DCollect(*child, toRoot * child->localTransform(), box);
}
} // namespace

Model3DEntity::Model3DEntity() : made(++model3DNextEntity) {}

Model3DEntity* Model3DEntity::addChild(std::unique_ptr<Model3DEntity> child)
{
    child->m_parent = this;
    // Growing the vector moves only the owning pointers, so the address returned here stays good
    // until the child is removed.
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::unique_ptr<Model3DEntity> Model3DEntity::removeChild(Model3DEntity* child)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    // Taken out before the erase, which would otherwise destroy the entity. A caller that ignores
    // the result destroys it then.
    auto owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

void Model3DEntity::removeAllChildren()
{
    m_children.clear();
}

std::unique_ptr<Model3DEntity> Model3DEntity::clone() const
{
    // The copy gets its own `made` number from the constructor.
    auto copy = std::make_unique<Model3DEntity>();
    copy->name = name;
    copy->position = position;
    copy->scale = scale;
    copy->orientation = orientation;
    copy->mesh = mesh;
    copy->materials = materials;
    copy->collision = collision;
    copy->isInputTarget = isInputTarget;
    for (const auto& child : m_children) copy->addChild(child->clone());
    return copy;
}

Model3DEntity* Model3DEntity::findDescendant(const QString& wanted) const
{
    for (const auto& child : m_children) {
        if (child->name == wanted) return child.get();
        if (Model3DEntity* deeper = child->findDescendant(wanted)) return deeper;
    }
    return nullptr;
}

QMatrix4x4 Model3DEntity::localTransform() const
{
    // Each call multiplies on the right, so a point is scaled, then turned, then moved: with scale
    // 2, position (1,0,0) and no turn, (1,0,0) becomes (3,0,0).
    QMatrix4x4 m;
    m.translate(position);
    m.rotate(orientation);
    m.scale(scale);
    return m;
}

QMatrix4x4 Model3DEntity::worldTransform() const
{
    return m_parent ? m_parent->worldTransform() * localTransform() : localTransform();
}

std::optional<Model3DBox> Model3DEntity::visualBounds() const
{
    std::optional<std::pair<QVector3D, QVector3D>> box;
    // Starts from the identity, so the entity's own position, turn and scale do not count, only
    // those of its descendants.
    model3DCollect(*this, QMatrix4x4(), box);
    if (!box) return std::nullopt;
    return Model3DBox{(box->first + box->second) / 2, box->second - box->first};
}

} // namespace kv
