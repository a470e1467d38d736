#pragma once

// The scene of a 3D model board as a tree of named entities: where each stands, how large and
// how turned it is, the mesh and materials it is drawn with, and the hit box a tap can find.

#include "designer/boards/Model3DRenderer.h"

#include <QColor>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <memory>
#include <optional>
#include <vector>

namespace kv {

struct Model3DMaterial
{
    QColor colour;
    float roughness = 0.45f;
    float metallic = 0.05f;
    bool drawsBothSides = true;
    std::optional<QColor> emissiveColour;
    float emissiveIntensity = 0;
    bool operator==(const Model3DMaterial&) const = default;
};

struct Model3DBox
{
    QVector3D centre;
    QVector3D size;
};

class Model3DEntity
{
public:
    QString name;
    QVector3D position;
    float scale = 1;
    QQuaternion orientation;
    // The model component: a mesh and its materials; none for an empty entity.
    std::shared_ptr<const Model3DMeshResource> mesh;
    std::vector<Model3DMaterial> materials;
    std::optional<Model3DBox> collision;
    bool isInputTarget = false;
    // Which entity this is in the order entities were made; a re-created entity has a new one.
    quint64 made = 0;

    Model3DEntity();

    Model3DEntity* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Model3DEntity>>& children() const { return m_children; }
    Model3DEntity* addChild(std::unique_ptr<Model3DEntity> child);
    std::unique_ptr<Model3DEntity> removeChild(Model3DEntity* child);
    void removeAllChildren();
    // A copy of the entity and all its descendants (sharing their meshes), without a parent.
    std::unique_ptr<Model3DEntity> clone() const;
    // The first descendant (depth first) with the name.
    Model3DEntity* findDescendant(const QString& name) const;

    QMatrix4x4 localTransform() const;
    QMatrix4x4 worldTransform() const;
    // The box around the meshes of the entity and its descendants, in the entity's own space.
    std::optional<Model3DBox> visualBounds() const;

private:
    Model3DEntity* m_parent = nullptr;
    std::vector<std::unique_ptr<Model3DEntity>> m_children;
};

} // namespace kv
