#pragma once

// The painted canvas inside the wiring board's scroll area: the dot grid, the cables, the node
// cards, the port dots and the start and next-step cards, drawn at the board's zoom; and the
// pointer on them: clicks, double clicks, card drags, cable pulls and the ports' hover texts.
// Only what lies in the exposed rectangle is drawn, so a long flow pans as fast as a short one.

#include "core/authoring/WireLayout.h"
#include "core/authoring/suggestions/StepOffer.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

namespace kv {

class WireBoardView;
struct WireLook;

class WireCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit WireCanvas(WireBoardView& board);
    ~WireCanvas() override;

    // Forgets what was worked out for the cards (summaries, gaps, connected ports, the next-step
    // suggestion) after the board was laid out again, and redraws.
    void refreshCards();

    // Hit areas in board coordinates, for the pointer and for tests.
    static QRectF removeButtonRect(const WireNode& node);
    // The room for a step card's title (less a run mark's when one is shown), and the font the title
    // is written in there: its own size, or a little smaller where that lets the whole title fit.
    static double stepTitleRoom(const WireNode& node, bool runMark);
    static QFont stepTitleFont(const QString& title, double room);
    static QRectF eventRowRect(const WireNode& node, qsizetype row);
    static QRectF startCardRect(QPointF centre);
    // The next-step card's two buttons: the offer, and "…" for the whole catalogue.
    static QRectF offerButtonRect(QPointF centre);
    static QRectF moreButtonRect(QPointF centre);
    bool portConnected(const WirePort& port) const;
    // The lines a step card's summary is drawn in: wrapped at words to the width, at most
    // `maxLines`; a text that runs longer ends its last line with "…".
    static QStringList summaryLines(const QString& text, const QFont& font, double width, int maxLines);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Press;

    void paintGrid(QPainter& painter, const QRectF& clip, const WireLook& look) const;
    void paintCables(QPainter& painter, const QRectF& clip, const WireLook& look) const;
    void paintCard(QPainter& painter, const WireNode& node, const WireLook& look);
    void paintObjectCard(QPainter& painter, const WireNode& node, const WireLook& look) const;
    void paintModuleCard(QPainter& painter, const WireNode& node, const WireLook& look) const;
    void paintStepCard(QPainter& painter, const WireNode& node, const WireLook& look);
    void paintPorts(QPainter& painter, const QRectF& clip, const WireLook& look) const;
    void paintAddCards(QPainter& painter, const WireLook& look);

    std::optional<WirePort> portAt(QPointF point) const;
    std::optional<QString> valueCableAt(QPointF point) const;
    const std::optional<StepOffer>& offer();
    void workOutConnected();

    WireBoardView& m_board;
    std::unique_ptr<Press> m_press;
    QHash<QUuid, QString> m_summaries;
    QHash<QUuid, std::optional<QString>> m_gaps;
    QSet<WirePort> m_connected;
    bool m_connectedKnown = false;
    std::optional<std::optional<StepOffer>> m_offer;
};

} // namespace kv
