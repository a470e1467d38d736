#pragma once

// Draws a lit 3D scene with OpenGL into an image. The context is an EGL context of our own
// without any window surface (Mesa's software rasteriser where there is no GPU), so a board
// draws the same under a desktop, under Xvfb and on the offscreen platform. The drawing runs on a
// thread of its own (`Model3DFrameThread`): a picture of a large part takes the software
// rasteriser hundreds of milliseconds, which the window's thread never waits for.

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QObject;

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
    // Safe from any thread: the drawing thread joins the meshes it is sent.
    const Joined& joined() const;
    // Whether the joined corners are made already (a mesh read from a file comes so).
    bool isJoined() const { return m_joined != nullptr; }

private:
    void join(Joined& joined) const;

    std::vector<float> m_corners;
    QVector3D m_low, m_high;
    mutable std::once_flag m_joinedOnce;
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
// so turning the scene sends nothing to the drawing context but the camera. A board's buffers are
// read and written on the drawing thread alone; they may be let go of on any thread.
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
    // The parts of the scene revision last sent, kept until they are filled in.
    std::vector<Model3DDrawItem> items;
    quint64 itemsRevision = 0;
};

struct Model3DLight
{
    QVector3D towards; // the direction the light shines in
    float intensity = 1;
};

// The one drawing context, used on the drawing thread only (`Model3DFrameThread`); its failure
// and its last samples may be read anywhere.
class Model3DRenderer
{
public:
    static Model3DRenderer& shared();

    // Whether a drawing context could be made; the reason when not.
    bool isAvailable();
    QString failure() const;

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
    int lastSamples() const { return m_lastSamples.load(); }

    // Buffers and vertex arrays that are gone, deleted with the next drawing.
    void release(unsigned buffer);
    void releaseVertexArray(unsigned vertexArray);

    ~Model3DRenderer();

private:
    Model3DRenderer() = default;
    bool start();
    bool startContext(QString& failure);
    bool makeCurrent();
    void doneCurrent();
    void resizeTargets(const QSize& size);

    struct Gl;
    std::unique_ptr<Gl> m_gl;
    bool m_tried = false;
    mutable std::mutex m_failureLock;
    QString m_failure;
    std::atomic<int> m_lastSamples = 0;
    void fill(Model3DSceneBuffers& buffers, const std::vector<Model3DDrawItem>& items);

    // Buffers let go of on any thread, deleted on the drawing thread with its next picture.
    std::mutex m_releasedLock;
    std::vector<unsigned> m_released, m_releasedArrays;
};

// What a board asks the drawing thread for: the camera, the size in device pixels and the scene.
// `items` come only with a scene revision the board has not sent before; the buffers are the
// board's own.
struct Model3DFrameRequest
{
    QSize size;
    QColor background;
    QMatrix4x4 view, projection;
    QVector3D eye;
    std::vector<Model3DLight> lights;
    std::optional<std::vector<Model3DDrawItem>> items;
    std::shared_ptr<Model3DSceneBuffers> buffers;
    quint64 revision = 0;
    int samples = Model3DRenderer::stillSamples;
    // The device pixels per point the picture is for.
    qreal devicePixelRatio = 1;
    // The board's count of its requests, so that a later picture is never replaced by an earlier
    // one, and its name for what it asked for, which the picture carries back.
    quint64 serial = 0;
    QString key;
};

struct Model3DFrame
{
    QImage image; // null when nothing could be drawn
    int samples = 0;
    quint64 serial = 0;
    QString key;
    // Why nothing could be drawn, when this system cannot draw 3D scenes.
    QString failure;
};

// Where a board's finished pictures go: its `take`, called on the board's thread. The board closes
// it as it goes; a picture finished after that is dropped.
class Model3DFrameSink final : public std::enable_shared_from_this<Model3DFrameSink>
{
public:
    Model3DFrameSink(QObject* receiver, std::function<void(Model3DFrame)> take);
    void close();
    // From the drawing thread: hands the picture over to the receiver's thread.
    void deliver(Model3DFrame frame);

private:
    std::mutex m_lock;
    QObject* m_receiver = nullptr;
    std::function<void(Model3DFrame)> m_take;
};

// The thread that draws every board's pictures, one at a time. A board's request still waiting
// when the same board asks again is replaced by the new one, so a board turned faster than its
// pictures can be drawn gets the newest camera next rather than a queue of old ones.
class Model3DFrameThread
{
public:
    static Model3DFrameThread& shared();
    ~Model3DFrameThread();
    Model3DFrameThread(const Model3DFrameThread&) = delete;
    Model3DFrameThread& operator=(const Model3DFrameThread&) = delete;

    // Asks for a picture, delivered through the sink.
    void request(const std::shared_ptr<Model3DFrameSink>& sink, Model3DFrameRequest request);
    // Asks for a picture and waits for it (it is delivered through the sink as well). For tests and
    // benchmarks that need a picture at once; a board's own painting never waits.
    Model3DFrame drawNow(const std::shared_ptr<Model3DFrameSink>& sink, Model3DFrameRequest request);
    // Whether nothing is being drawn or waits to be.
    bool isIdle() const;
    // Ends the drawing: the picture being drawn is finished, those waiting are not drawn, and
    // later requests get no picture.
    void stop();

private:
    Model3DFrameThread();
    struct Pending
    {
        std::shared_ptr<Model3DFrameSink> sink;
        Model3DFrameRequest request;
        bool delivers = false;
        std::vector<std::promise<Model3DFrame>> waiting;
    };
    void post(Pending pending);
    void run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Pending> m_pending;
    bool m_drawing = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace kv
