/*
 * Paints the canvas, Gantt and document controls into the phone by rendering real widgets. Each
 * paint function reads the control's values through the canvas context, draws a placeholder where
 * there is nothing to show, and otherwise fills the board's inputs, sizes the board, hands them
 * over, renders it and registers the box as a live hit. A kept board outlives the drawing, so its
 * callbacks hold the control and the context by value. Operations that may take time or change the
 * runtime's data are posted through tableBoardTask(), while a tap selects its row directly.
 */
#include "designer/canvas/TableBoardControls.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "designer/boards/DocumentBoardView.h"
#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/RichBoardControls.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QFileInfo>
#include <QPainterPath>
#include <QPointer>

namespace kv {

namespace {

// Runs a runtime operation after the board that asked for it has returned.
template <class Work> void tableBoardTask(const CanvasContext& context, Work work)
{
    auto runtime = context.sharedRuntime();
    if (!runtime) return;
    // The lambda holds the runtime by shared pointer, so it is still there when the posted work
    // runs. For the same reason `work` must own what it uses: references into the board's callback
    // would be gone by then.
    postTask(runtime.get(), [runtime, work] {
        // A QCoro task starts at once and runs on after its handle is dropped, so nothing here
        // waits for the operation to end.
        QCoro::Task<> task = work(*runtime);
        Q_UNUSED(task);
    });
}

// A long press is offered only when the first handler of the hold trigger has steps.
bool tableBoardOffersHolding(const KelvasterObject& object, ActionTrigger trigger)
{
    for (const auto& handler : object.handlers)
        if (handler && handler->trigger == trigger) return !handler->steps.isEmpty();
    return false;
}

// The tap on a board row in preview: the row is selected at once, its trigger fires after. While
// designing the stage selects the control when the click ends, so the board adds nothing.
void tableBoardTapRow(const KelvasterObjectPtr& control, qint64 index, const CanvasContext& context)
{
    if (!context.isPreview()) return;
    // Selected before the trigger is fired, so that steps which read the selected row find the
    // tapped one.
    if (auto* runtime = context.runtime()) runtime->selectRow(*control, index);
    fireInRunMode(ActionTrigger::rowSelected, control, index, context);
}

// The key that decides whether a kept board may be used again. The same screen gives a different
// text in preview than in design, so a board does not carry its state from one mode into the
// other. Without a screen the prefix stands alone.
QString tableBoardContent(const CanvasContext& context)
{
    return (context.isPreview() ? QStringLiteral("Preview-") : QStringLiteral("Design-")) +
           (context.screen ? context.screen->id.toString() : QString());
}

// Sets `board` in either case, and returns an owner only for a board made for this one drawing.
// The caller has to keep the returned pointer until the board is rendered; null means that the
// canvas's view state owns the board.
template <class Board> std::unique_ptr<Board> tableBoardOf(PhonePainter& p, const QUuid& id, Board*& board)
{
    const CanvasViewState* state = p.viewState();
    if (state && state->boards) {
        board = state->boards->template board<Board>(id, tableBoardContent(p.context()));
        return nullptr;
    }
    // Drawn outside the canvas (a fit check, a picture): a board of its own for this drawing.
    auto own = std::make_unique<Board>();
    board = own.get();
    return own;
}

// Paints the board's own widget, children and all, into the phone at the box, clipped to the box's
// rounded corners.
void tableBoardRender(QPainter& painter, QWidget& board, const QRectF& box)
{
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    // Intersecting keeps whatever clip the painter already has, so the board cannot spill over it.
    // The path is in the phone's coordinates and therefore has to be set before the origin moves
    // to the box.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.translate(box.topLeft());
    // With DrawChildren alone the widget's window background is left out, and what was painted
    // under the board before stays visible where the board paints nothing.
    board.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

void tableBoardPlaceholder(PhonePainter& p, const QRectF& box, const QString& text, const QColor& ground)
{
    p.roundedRect(box, 12, ground);
    p.wrappedText(box.adjusted(12, 0, -12, 0), text, PhonePainter::font(13), phone::grey(), Qt::AlignCenter);
}

// Rounds to whole pixels and keeps each side at 1 or more, so that a flat box still gives a valid
// widget size: 320.6 by 0.3 becomes 321 by 1.
QSize tableBoardSize(const QRectF& box)
{
    return box.size().toSize().expandedTo(QSize(1, 1));
}

} // namespace

// Draws the rows as shapes. The placeholder tells a control without a table from one whose table
// has no rows, and it returns before a board is fetched or a hit registered.
void TableBoardControls::paintShapes(PhonePainter& p, const std::shared_ptr<KCanvas>& canvas, const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    const auto shapes = ControlValues::canvasShapes(*canvas, context);
    // Six hex digits give that colour, empty or "none" the phone fill, anything else grey.
    const QColor grey(0x8E, 0x8E, 0x93);
    const QColor ground = CanvasShape::colorFromText(canvas->background, grey).value_or(phone::fill());
    if (shapes.isEmpty())
        return tableBoardPlaceholder(p, box,
                                     canvas->boundTable ? QStringLiteral("No rows yet — each row is a shape")
                                                        : QStringLiteral("Bind a table whose rows are shapes"),
                                     ground);
    CanvasBoardView::Inputs in;
    in.shapes = shapes;
    in.keepsAspect = canvas->keepsAspect;
    in.background = ground;
    if (const auto selected = ControlValues::selectedRow(*canvas, context)) in.selected = *selected;
    // Tied to preview, as is allowsMoving below, because onMove and onStroke do not test the mode
    // themselves.
    in.isDrawable = canvas->isDrawable && preview;
    in.penColor = canvas->penColor;
    in.penWidth = canvas->penWidth;
    in.allowsHolding = tableBoardOffersHolding(*canvas, ActionTrigger::rowHeld);
    in.allowsMoving = preview;
    in.image = [context](const QString& name) { return ControlValues::assetPicture(name, context); };
    // Taken now, because the posted operations run later, when the phone may already show another
    // screen.
    const auto screen = context.screen;
    in.onTap = [canvas, context](qsizetype i) { tableBoardTapRow(canvas, i, context); };
    in.onMove = [canvas, screen, context](qint64 i, double dx, double dy) {
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.moveCanvasShape(canvas, i, screen, dx, dy); });
    };
    in.onHold = [canvas, context](qsizetype i) {
        if (!context.isPreview()) return;
        // As with a tap, the row is selected first and the trigger fired after it.
        if (auto* r = context.runtime()) r->selectRow(*canvas, i);
        fireInRunMode(ActionTrigger::rowHeld, canvas, i, context);
    };
    in.onStroke = [canvas, screen, context](const QList<QPointF>& points) {
        // The points arrive by reference; the inner lambda copies the list, so the stroke is still
        // whole when the posted work reads it.
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.addCanvasStroke(canvas, points, screen); });
    };
    in.onTick = [] {};
    CanvasBoardView* board = nullptr;
    // `own` looks unused but keeps a board made for this drawing alive until the end of the
    // function, past the rendering.
    const auto own = tableBoardOf(p, canvas->id, board);
    // Sized before it gets its inputs, so that anything laid out from them already fits the box it
    // is rendered into.
    board->resize(tableBoardSize(box));
    board->setInputs(std::move(in));
    tableBoardRender(p.painter(), *board, box);
    p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = canvas});
}

// Follows the same path as paintShapes(), with tasks that have a start and an end instead of
// shapes.
void TableBoardControls::paintGantt(PhonePainter& p, const std::shared_ptr<KGantt>& gantt, const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    const auto tasks = ControlValues::ganttTasks(*gantt, context);
    if (tasks.isEmpty())
        return tableBoardPlaceholder(p, box,
                                     gantt->boundTable ? QStringLiteral("No rows yet — each row is a bar")
                                                       : QStringLiteral("Bind a table with a title, a start and an end"),
                                     phone::fill());
    // The ground is painted here because the board is rendered without its window background.
    p.roundedRect(box, 12, phone::fill());
    GanttBoardView::Inputs in;
    in.tasks = tasks;
    in.scale = gantt->scale;
    in.showsToday = gantt->showsToday;
    in.isDraggable = gantt->isDraggable && preview;
    in.fillsHeight = gantt->fillsHeight;
    in.ground = phone::fill();
    in.selected = ControlValues::selectedRow(*gantt, context);
    // The store's clock decides what today is, and the computer's clock serves when the context
    // has no store. While designing, the inputs keep their own default.
    if (preview) {
        const ProjectStore* store = context.store;
        in.today = store ? store->clock()->now().toLocalTime() : QDateTime::currentDateTime();
    }
    const auto screen = context.screen;
    in.onTap = [gantt, context](qint64 i) { tableBoardTapRow(gantt, i, context); };
    in.onMove = [gantt, screen, context](qint64 i, QDateTime start, QDateTime end) {
        if (!context.isPreview()) return;
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.moveGanttTask(gantt, i, start, end, screen); });
    };
    in.allowsHolding = tableBoardOffersHolding(*gantt, ActionTrigger::rowHeld);
    in.onHold = [gantt, screen, context](qint64 i) {
        if (!context.isPreview()) return;
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.holdGanttTask(gantt, i, screen); });
    };
    // Left unset while designing, unlike the callbacks above, which are always set and test the
    // mode when they are called.
    if (preview)
        in.onAdd = [gantt, screen, context](QDateTime day, QString group) {
            tableBoardTask(context, [=](PreviewRuntime& r) { return r.addGanttTask(gantt, day, group, screen); });
        };
    in.onTick = [] {};
    GanttBoardView* board = nullptr;
    const auto own = tableBoardOf(p, gantt->id, board);
    board->resize(tableBoardSize(box));
    board->setInputs(std::move(in));
    tableBoardRender(p.painter(), *board, box);
    p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = gantt});
}

// The scheme is looked at first, so a web address is never searched for among the assets. A plain
// name such as "manual.pdf" has no scheme and goes on to the asset lookup, as does text with some
// other scheme. Blank text gives none, and without a store a plain name does too.
std::optional<QUrl> TableBoardControls::documentUrl(const QString& address, const ProjectStore* store)
{
    const QString text = address.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http"_qs || scheme == u"https"_qs) return url;
    if (scheme == u"file"_qs) return url.isLocalFile() ? std::optional(url) : std::nullopt;
    // Otherwise a name among the project's assets; a name that is no file there leads nowhere.
    if (!store) return std::nullopt;
    const auto path = store->assetURL(text);
    if (!path || !QFileInfo::exists(*path)) return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

// Resolves the address first, since what is drawn depends on whether it leads anywhere.
void TableBoardControls::paintDocument(PhonePainter& p, const std::shared_ptr<KDocument>& document,
                                       const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    PreviewRuntime* runtime = context.runtime();
    QString address;
    if (preview) {
        // In preview the runtime works out the address for each source; without a runtime it stays
        // empty. While designing, a document that reads from a column has no row to take an
        // address from, which is why it gets the placeholder below.
        if (runtime) address = runtime->documentAddress(*document);
    } else {
        address = document->source == KDocument::Source::web    ? document->address
                  : document->source == KDocument::Source::file ? document->file
                                                                : QString();
    }
    const auto url = documentUrl(address, context.store);
    // The other sources go on to the board even without a URL, so the board has to cope with an
    // empty one.
    if (!url && !preview && document->source == KDocument::Source::column) {
        p.roundedRect(box, 12, phone::fill());
        const QString column = document->column.isEmpty() ? u"chosen column"_qs : document->column;
        // Symbol and text sit around the middle of the box: in a box from 0 to 200 the symbol
        // takes 60 to 96 and the text 102 to 142.
        p.symbol(QRectF(box.left(), box.center().y() - 40, box.width(), 36), u"doc.richtext"_qs, 28, phone::grey());
        p.wrappedText(QRectF(box.left() + 12, box.center().y() + 2, box.width() - 24, 40),
                      u"Shows the "_qs + column + u" of the selected row"_qs, PhonePainter::font(13), phone::grey(),
                      Qt::AlignHCenter | Qt::AlignTop);
        return;
    }
    DocumentBoardView::Inputs in;
    in.url = url;
    // Taken from the address as written and not from the URL, so a name that leads nowhere still
    // has its kind worked out.
    in.kind = KDocument::kindForAddress(address);
    // Page and search text live in the runtime, keyed by the document's id, so they do not depend
    // on the board being kept. A document without an entry starts at page 1 with no search text.
    in.page = preview && runtime ? runtime->documentPages().value(document->id, 1) : 1;
    in.query = preview && runtime ? runtime->documentQueries().value(document->id) : QString();
    in.showsThumbnails = document->showsThumbnails;
    in.showsSearch = document->showsSearch;
    in.showsPageNumber = document->showsPageNumber;
    in.links = document->links;
    in.isLive = preview;
    in.reads = document->fillsHeight;
    const auto screen = context.screen;
    in.onOpened = [document, context](qint64 n) {
        fireInRunMode(ActionTrigger::documentOpened, document, n, context);
    };
    in.onPageChanged = [document, screen, context](qint64 n) {
        if (!context.isPreview()) return;
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.turnDocumentPage(document, n, screen); });
    };
    in.onLink = [document, screen, context](QString link) {
        if (!context.isPreview()) return;
        tableBoardTask(context, [=](PreviewRuntime& r) { return r.tapDocumentLink(document, link, screen); });
    };
    in.onFind = [](QString) {};
    p.roundedRect(box, 12, phone::fill());
    DocumentBoardView* board = nullptr;
    const auto own = tableBoardOf(p, document->id, board);
    board->resize(tableBoardSize(box));
    if (ProjectStore* store = context.store)
        board->setBrowserOpener([store = QPointer<ProjectStore>(store)](const QUrl& link) {
            if (store) store->openOnDesktop(link.toString());
        });
    board->setInputs(std::move(in));
    tableBoardRender(p.painter(), *board, box);
    p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = document});
}

} // namespace kv
