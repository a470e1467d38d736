#pragma once

// The board of a 3D model control, the same in design and in preview: the visible parts in a
// lit scene that turns by dragging, zooms with the wheel (a pinch on a trackpad), takes named
// views and reports taps and holds on parts. It is given plain values and actions and keeps only
// view state: the camera angles, the meshes read from part files and what the scene shows.

#include "core/models/rich/ModelMesh.h"
#include "core/models/rich/ModelPart.h"
#include "core/models/rich/ModelView.h"
#include "core/models/rich/ModelViewRequest.h"
#include "designer/boards/BoardSpring.h"
#include "designer/boards/Model3DEntity.h"
#include "import/PartMeshBudget.h"
#include "import/USDZReader.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace kv {

struct ModelBoardInputs
{
    QList<ModelPart> parts;
    std::optional<qint64> selected;
    std::optional<QColor> background;
    bool isTurnable = true;
    bool allowsHolding = false;
    ModelView startView = ModelView::iso;
    std::optional<ModelViewRequest> request;
    // Where a part's file is read from; none when it cannot be read.
    std::function<std::optional<QString>(const QString&)> fileURL;
    std::function<void(qint64)> onTap;
    std::function<void(qint64)> onHold;
    std::function<void()> onMoved;
    // Told a sentence for the log when a part file is not drawn (a USDZ package that is too large,
    // is no package, holds too many triangles or took too long to read); its part keeps its shape.
    std::function<void(const QString&)> onFileProblem;
};

class ModelBoardView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto stageName = "kelvaster-model-stage";
    static constexpr auto cameraName = "kelvaster-model-camera";

    struct CachedMesh
    {
        std::shared_ptr<const Model3DMeshResource> resource;
        Vec3f extent{0, 0, 0};
        qint64 triangles = 0;
    };

    explicit ModelBoardView(QWidget* parent = nullptr);
    ~ModelBoardView() override;

    // The owner's values at every refresh; the first call is the board coming on screen.
    void setInputs(ModelBoardInputs inputs);
    const ModelBoardInputs& inputs() const { return m_in; }

    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }
    float zoom() const { return m_zoom; }

    // The camera as drawn now: a named view is reached by a spring (response 0.5 s, damping
    // fraction 0.85), while the angles above take the view's values at once.
    struct ShownView
    {
        float yaw = 0, pitch = 0, zoom = 1;
    };
    ShownView shownView() const;
    bool isAnimating() const;
    // Whether the scene is moving: a drag or a pinch under way, or a view springing. A moving
    // scene is drawn without smoothing its edges; the picture at rest is smoothed.
    bool isMoving() const;
    // The samples per pixel the scene is drawn with now.
    int sceneSamples() const;
    // The seconds the springs run on; a steady clock unless a test gives its own.
    void setAnimationClock(BoardSpring::Clock clock);

    // The scene's top-level entities: the stage, the camera and the two lights.
    const Model3DEntity& scene() const { return m_scene; }
    Model3DEntity* stage() const;
    Model3DEntity* cameraEntity() const;
    const QMap<QString, CachedMesh>& meshes() const { return m_meshes; }
    // The loaded USDZ models: never placed on the stage themselves, each part gets its own copy.
    const QMap<QString, std::shared_ptr<const Model3DEntity>>& scenes() const { return m_scenes; }
    const QStringList& dropped() const { return m_dropped; }
    // The size notice; empty while nothing was refused.
    QString notice() const;
    // The sentence shown while a part names a USDZ file and OpenUSD, which reads them, is missing.
    QString readerNotice() const;
    // Where OpenUSD is and how long a USDZ file may take to read: as scripts/install-deps.sh
    // installed it unless a test gives its own.
    void setSceneReading(USDZReader::Setup setup) { m_sceneReading = std::move(setup); }
    // Whether no file is being read now.
    bool isIdle() const { return !m_loading; }

    // The key text of the parts and the caches: a new key rebuilds the scene.
    QString partsKey() const;
    // Takes a named view, reached by the spring unless `animated` is false.
    void apply(ModelView view, bool animated = true);
    // The turning and zooming gestures step by step, as the pointer and the wheel make them.
    void turn(QPointF translation);
    void turnEnded();
    void pinch(double magnification);
    void pinchEnded();
    // The part under a point of the board, as a tap finds it.
    std::optional<qint64> partAt(QPointF point) const;
    // Whether a press is waiting for its half second on the spot to become a hold.
    bool isHoldPending() const;

    // The device pixels per point the scene is drawn at; the screen's own ratio unless set.
    void setRenderScale(qreal scale) { m_renderScale = scale > 0 ? std::optional(scale) : std::nullopt; }

    // Draws the board into a painter at a rectangle of the same size as the board.
    void paintBoard(QPainter& painter, const QRectF& rect);
    // The scene as drawn now, at the board's size.
    QImage sceneImage();

    // The entity work of the part entities.
    void rebuild(Model3DEntity& stage);
    void relight(Model3DEntity& stage, qint64 previouslyLit);
    std::unique_ptr<Model3DEntity> partEntity(const ModelPart& part) const;
    std::shared_ptr<const Model3DMeshResource> partMesh(const ModelPart& part) const;
    Model3DMaterial material(const ModelPart& part) const;
    static std::optional<QColor> colour(QStringView text);
    static std::shared_ptr<const Model3DMeshResource> resource(const std::vector<float>& positions);
    // A mesh with its corners already joined, as files read off the window's thread are made.
    static std::shared_ptr<const Model3DMeshResource> preparedResource(const std::vector<float>& positions);
    static void giveAHitBox(Model3DEntity& entity);
    static std::optional<qint64> row(const Model3DEntity* entity);

    // Reading the part files.
    void loadFiles();
    // A file read off the main thread: its mesh, or only its triangle count when it holds more
    // than the board could still admit.
    struct ReadFile
    {
        ModelMesh mesh;
        qint64 triangles = 0;
        // The mesh ready to draw (its corners joined); none when it was not read.
        std::shared_ptr<const Model3DMeshResource> resource;
    };
    static QMap<QString, ReadFile> readMeshes(const QMap<QString, QString>& locations, qint64 allowance);
    // A USDZ file read off the main thread: its pieces made into meshes, each with its colour.
    struct ReadScene
    {
        std::vector<std::pair<std::optional<QColor>, std::shared_ptr<const Model3DMeshResource>>> pieces;
        qint64 triangles = 0;
    };
    static std::expected<ReadScene, USDZReader::Failure> readScene(const QString& location, qint64 allowance,
                                                                   const USDZReader::Setup& setup);

signals:
    // The board changed by itself (a place found, a file read, the flash ended).
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void makeScene();
    void updateScene();
    void place();
    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix(const QSizeF& size) const;
    QVector3D eye() const;
    QVector3D eyeAt(float yaw, float pitch, float zoom) const;
    // Moves the shown camera to the angles, along the spring or at once.
    void showAngles(bool animated);
    // Whether a mesh was added.
    bool admit(const QStringList& names, const QMap<QString, ReadFile>& read);
    void loadScenes(const QStringList& names);
    void admitScene(const QString& name, const QString& location, std::expected<ReadScene, USDZReader::Failure> read);
    void refreshDropped(const QStringList& names);
    void recolour(Model3DEntity& entity, const ModelPart& part) const;
    void held();

    ModelBoardInputs m_in;
    bool m_shown = false;
    float m_yaw = -0.6f, m_pitch = 0.38f, m_zoom = 1;
    BoardSpring m_shownYaw{-0.6}, m_shownPitch{0.38}, m_shownZoom{1};
    BoardSpring::Clock m_clock = BoardSpring::steadyClock();
    QTimer* m_frameTimer = nullptr;
    std::optional<std::pair<float, float>> m_turnAtStart;
    std::optional<float> m_zoomAtStart;
    QMap<QString, CachedMesh> m_meshes;
    QMap<QString, std::shared_ptr<const Model3DEntity>> m_scenes;
    PartMeshBudget m_budget;
    // The files refused for size by the last STL pass, and all refused files.
    QStringList m_droppedMeshes, m_dropped;
    // USDZ files that could not be drawn, with the size and time of the file then: they are read
    // again once the file has changed.
    struct SceneFailure
    {
        USDZReader::Failure failure;
        qint64 size = 0;
        QDateTime modified;
    };
    QMap<QString, SceneFailure> m_sceneFailures;
    USDZReader::Setup m_sceneReading = USDZReader::installed();
    bool m_openUSDMissing = false;
    struct Drawn
    {
        QString key;
        qint64 lit = -2;
    } m_drawn;
    Model3DEntity m_scene;
    quint64 m_sceneRevision = 0;
    Model3DSceneBuffers m_buffers;
    bool m_loading = false;
    bool m_loadAgain = false;

    // The image last drawn and what it showed.
    QImage m_image;
    QString m_imageKey;
    int m_imageSamples = 0;
    std::optional<qreal> m_renderScale;

    // The pointer: where it went down, whether it has turned the scene, the hold timer.
    std::optional<QPointF> m_pressAt;
    bool m_turning = false;
    bool m_heldDone = false;
    QTimer* m_holdTimer = nullptr;
};

} // namespace kv
