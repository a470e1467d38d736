#pragma once

// The live boards of the map, 3D model and camera controls on the canvas. The canvas keeps one
// board per control while the same screen stays shown in the same mode (`LiveBoards`), hands it
// the control's values at every drawing, paints it into the phone and, where the board takes
// touches, passes the pointer on to it. The boards' actions lead to the preview runtime.

#include "designer/canvas/PhonePainter.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;
class QWidget;

namespace kv {

class KCamera;
class KMap;
class KModel;

class LiveBoards final : public QObject
{
    Q_OBJECT
public:
    LiveBoards();
    ~LiveBoards() override;

    // The board of a control, made on first use; all boards go when the shown content changes.
    template <class Board> Board* board(const QUuid& control, const QString& content);
    QWidget* find(const QUuid& control) const;
    qsizetype count() const { return m_boards.size(); }

    // The pointer on a board, at a point in the board's own coordinates.
    void press(const QUuid& control, QPointF at);
    // Whether the board kept the move; a board leaves a drag it does not use to what lies behind.
    bool move(const QUuid& control, QPointF at);
    void release(const QUuid& control, QPointF at);
    // Whether the board used the turn.
    bool wheel(const QUuid& control, QPointF at, QPoint angleDelta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A trackpad gesture (a pinch) over the board.
    bool gesture(const QUuid& control, QPointF at, const QNativeGestureEvent& event);
    // The second press of a double click.
    void doubleClick(const QUuid& control, QPointF at);
    // A key typed while a board's field (a document's find field) holds the last press; whether
    // the field took it.
    bool key(const QKeyEvent& event);
    // Whether a board's field holds the last press and so waits for keys.
    bool typing() const { return !m_typing.isNull(); }
    // A press outside every board: keys are the phone's own again.
    void stopTyping() { m_typing = nullptr; }

signals:
    // A board changed by itself (a file read, a flash ended, a place found): draw again.
    void changed();

private:
    QWidget* adopt(const QUuid& control, const QString& content, std::unique_ptr<QWidget> board);
    QWidget* lookup(const QUuid& control, const QString& content);
    // Hands a pointer event to the board, or to the part of it under the point (a document's page
    // area or find field); the part a press lands on keeps the pointer until the release.
    bool send(const QUuid& control, QEvent::Type type, QPointF at, Qt::MouseButtons buttons);

    QString m_content;
    QHash<QUuid, QWidget*> m_boards;
    std::vector<std::unique_ptr<QWidget>> m_owned;
    QPointer<QWidget> m_grab;
    QPointer<QWidget> m_typing;
};

namespace RichBoardControls {
void paintMap(PhonePainter& p, const std::shared_ptr<KMap>& map, const QRectF& box);
void paintModel(PhonePainter& p, const std::shared_ptr<KModel>& model, const QRectF& box);
void paintCamera(PhonePainter& p, const std::shared_ptr<KCamera>& camera, const QRectF& box);
// Whether the board of a control takes the pointer in the current mode.
bool takesPointer(const KelvasterObject& object, bool preview);
} // namespace RichBoardControls

template <class Board> Board* LiveBoards::board(const QUuid& control, const QString& content)
{
    if (auto* found = qobject_cast<Board*>(lookup(control, content))) return found;
    return static_cast<Board*>(adopt(control, content, std::make_unique<Board>()));
}

} // namespace kv
