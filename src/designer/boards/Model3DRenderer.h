#pragma once

// Draws a lit 3D scene with OpenGL into an image. The context is an EGL context of our own
// without any window surface (Mesa's software rasteriser where there is no GPU), so a board
// draws the same under a desktop, under Xvfb and on the offscreen platform. Everything runs on
// the main thread.

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <memory>
#include <optional>
#include <vector>

namespace kv {

// Corners with their flat normals, six floats per corner, ready for drawing.
class Model3DMeshResource
{
public:
    explicit Model3DMeshResource(std::vector<float> corners);
    ~Model3DMeshResource();
    Model3DMeshResource(const Model3DMeshResource&) = delete;
    Model3DMeshResource& operator=(const Model3DMeshResource&) = delete;

    const std::vector<float>& corners() const { return m_corners; }
    qsizetype cornerCount() const { return qsizetype(m_corners.size() / 6); }
    QVector3D low() const { return m_low; }
    QVector3D high() const { return m_high; }

    // The corners joined where they meet: each place once (three floats), and three indices
    // into them per triangle. Made on first use and kept.
    // `closed` when the triangles (leaving out those without area) make a closed surface whose
    // every edge is walked once each way by its two triangles, facing outwards counter-clockwise
    // (the indices are turned where the file had them inwards): from outside such a mesh, none of
    // its back faces can be seen.
    struct Joined
    {
        std::vector<float> places;
        std::vector<quint32> indices;
        bool closed = false;
    };
    const Joined& joined() const;
    // Whether the joined corners are made already (a mesh read from a file comes so).
    bool isJoined() const { return m_joined != nullptr; }

private:
    std::vector<float> m_corners;
    QVector3D m_low, m_high;
    mutable std::unique_ptr<Joined> m_joined;
};

struct Model3DDrawItem
{
    std::shared_ptr<const Model3DMeshResource> mesh;
    QMatrix4x4 world;
    QColor colour;
    float emissive = 0;
};

// The parts of a scene joined into one buffer in world space, each corner with its part's colour
// and glow: made again only when the scene changes, and drawn as it stands for every new camera,
// so turning the scene sends nothing to the drawing context but the camera.
class Model3DSceneBuffers
{
public:
    Model3DSceneBuffers() = default;
    ~Model3DSceneBuffers();
    Model3DSceneBuffers(const Model3DSceneBuffers&) = delete;
    Model3DSceneBuffers& operator=(const Model3DSceneBuffers&) = delete;

    // The scene revision the buffers hold; none before they are first made.
    std::optional<quint64> revision;
    unsigned vertexArray = 0, vertices = 0, indices = 0;
    qsizetype indexCount = 0;
    // The indices of closed meshes come first; their boxes in world space tell when the camera
    // is inside one (then every face is drawn).
    qsizetype closedCount = 0;
    std::vector<std::pair<QVector3D, QVector3D>> closedBoxes;
};

struct Model3DLight
{
    QVector3D towards; // the direction the light shines in
    float intensity = 1;
};

class Model3DRenderer
{
public:
    static Model3DRenderer& shared();

    // Whether a drawing context could be made; the reason when not.
    bool isAvailable();
    QString failure() const { return m_failure; }

    // The samples per pixel of a still picture; a moving one is drawn with one.
    static constexpr int stillSamples = 4;

    // The scene seen through the camera, `size` in device pixels. `items` are joined into
    // `buffers` when these hold another revision than `revision`, and read nowhere else.
    // `samples` is 1 (no smoothing of edges, for frames in motion) or `stillSamples`.
    QImage render(const QSize& size, const QColor& background, const QMatrix4x4& view,
                  const QMatrix4x4& projection, const QVector3D& eye, const std::vector<Model3DLight>& lights,
                  const std::vector<Model3DDrawItem>& items, Model3DSceneBuffers& buffers, quint64 revision,
                  int samples = stillSamples);
    // The samples per pixel of the last picture drawn; 0 before the first.
    int lastSamples() const { return m_lastSamples; }

    // Buffers and vertex arrays that are gone, deleted with the next drawing.
    void release(unsigned buffer);
    void releaseVertexArray(unsigned vertexArray);

    ~Model3DRenderer();

private:
    Model3DRenderer() = default;
    bool start();
    bool makeCurrent();
    void doneCurrent();
    void resizeTargets(const QSize& size);

    struct Gl;
    std::unique_ptr<Gl> m_gl;
    bool m_tried = false;
    QString m_failure;
    int m_lastSamples = 0;
    void fill(Model3DSceneBuffers& buffers, const std::vector<Model3DDrawItem>& items);

    std::vector<unsigned> m_released, m_releasedArrays;
};

} // namespace kv
