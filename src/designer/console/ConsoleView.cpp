#include "designer/console/ConsoleView.h"

#include "core/authoring/ExampleSentences.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/ClickableRow.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "preview/DeviceIntelligence.h"
#include "preview/RunningAppAnswers.h"

#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// A free function, so that what the answer needs lives in the coroutine's own frame.
QCoro::Task<> answerQuestion(QString question, RunningApp app, std::function<void(QString)> answered)
{
    const AppAnswer answer =
        co_await answerAboutRunningApp(question, app, true, DeviceIntelligence::shared());
    answered(answer.text);
}

// A spot of colour: the kind of a log entry.
class Dot final : public QWidget
{
public:
    Dot(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) { setFixedSize(5, 5); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// The rounded box around the question field. The field draws no frame of its own inside it, so the
// box wears the keyboard's ring while the field has the keys.
class QuestionBox final : public QWidget
{
public:
    using QWidget::QWidget;

    void ringWhileFocused(QLineEdit& field)
    {
        m_field = &field;
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QColor fill = Theme::colour(Theme::Colour::field, this);
        fill.setAlphaF(0.7f);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(Theme::colour(Theme::Colour::hairline, this), 1));
        painter.drawPath(shape);
        if (m_field && m_field->hasFocus()) FocusRing::paint(painter, QRectF(rect()), 8);
    }

private:
    QPointer<QLineEdit> m_field;
};

// What an empty log says. The console gives way to the canvas above it, and a large text size
// leaves it little height: the note then says only its first words, or nothing, rather than
// showing a line cut through.
class EmptyNote final : public QLabel
{
public:
    static constexpr auto whole = u"Nothing yet. Runs, exports and fetches show up here.";
    static constexpr auto brief = u"Nothing yet.";

    explicit EmptyNote(QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
    }

    // The note takes what height the log's place has left, and asks for none of its own: its words
    // follow the room, never the room the words.
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const QRect room = contentsRect();
        const QFontMetrics metrics(font());
        const auto fits = [&](const QString& sentence) {
            return metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, sentence).height() <=
                       room.height() &&
                   metrics.horizontalAdvance(sentence.section(u' ', 0, 0)) <= room.width();
        };
        QString shown;
        for (const QString& sentence : {QString::fromUtf16(whole), QString::fromUtf16(brief)})
            if (fits(sentence)) {
                shown = sentence;
                break;
            }
        if (shown != text()) setText(shown);
    }
};

// Hours, minutes and seconds in the person's locale and hour style, without the time zone.
QString timeOfDay(const QDateTime& time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(u't').replace(u"  "_qs, u" "_qs);
    return QLocale().toString(time.toLocalTime().time(), format.trimmed());
}

const QString dictationOnThePhone = u"Dictate listens on the phone — this computer stages nothing here."_qs;

} // namespace

QString ConsoleView::prompt(DesignerMode mode)
{
    if (mode == DesignerMode::preview)
        return ExampleSentences::askTheRunningApp();
    return u"Ask the app — switch to Preview and it answers from what it just did"_qs;
}

ConsoleView::ConsoleView(ProjectStore& store, Answerer answerer, Opener opener, QWidget* parent)
    : QWidget(parent), m_store(store), m_answerer(answerer ? std::move(answerer) : runningAppAnswerer(store)),
      m_opener(std::move(opener))
{
    setObjectName(u"console"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 7, 12, 7);
    headerRow->setSpacing(8);
    headerRow->addStretch(1);
    m_clear = new ChromeButton(
        u"Clear"_qs, u"trash"_qs, false, [this] { clearLog(); }, header);
    headerRow->addWidget(m_clear);
    column->addWidget(header);
    column->addWidget(new Hairline(this));

    auto* boxHolder = new QWidget(this);
    auto* holder = new QHBoxLayout(boxHolder);
    holder->setContentsMargins(12, 8, 12, 8);
    auto* box = new QuestionBox(boxHolder);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 6, 10, 6);
    boxRow->setSpacing(8);
    auto* mic = new QPushButton(Symbol::glyph(u"mic.fill"_qs), box);
    mic->setObjectName(u"microphone"_qs);
    mic->setFlat(true);
    mic->setFixedSize(24, 24);
    // A flat button shows no focus of its own: the keyboard's ring is drawn round it.
    mic->setStyleSheet(u"QPushButton { border: none; background: transparent; }"
                       u" QPushButton:focus { border: 2px solid %1; border-radius: 5px; }"_qs.arg(Theme::accent().name()));
    mic->setToolTip(u"Ask the running app — English or German"_qs);
    connect(mic, &QPushButton::clicked, this, &ConsoleView::dictate);
    boxRow->addWidget(mic);
    m_question = new QLineEdit(box);
    m_question->setObjectName(u"question"_qs);
    m_question->setFrame(false);
    m_question->setFont(Theme::font(Theme::Font::body));
    connect(m_question, &QLineEdit::returnPressed, this, &ConsoleView::ask);
    connect(m_question, &QLineEdit::textChanged, this, &ConsoleView::refreshBox);
    box->ringWhileFocused(*m_question);
    boxRow->addWidget(m_question, 1);
    m_ask = new ChromeButton(
        u"Ask"_qs, u"questionmark.bubble"_qs, false, [this] { ask(); }, box);
    boxRow->addWidget(m_ask);
    holder->addWidget(box);
    // The question's row keeps its height however low the console is dragged: the log gives way.
    boxHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(boxHolder);

    m_problemLine = Theme::label(QString(), Theme::font(Theme::Font::note), QColor(0xFF, 0x95, 0x00), this);
    m_problemLine->setObjectName(u"problem"_qs);
    m_problemLine->setContentsMargins(14, 0, 14, 6);
    column->addWidget(m_problemLine);

    m_empty = new EmptyNote(this);
    m_empty->setText(QString::fromUtf16(EmptyNote::whole));
    m_empty->setFont(Theme::font(Theme::Font::body));
    Theme::setInk(m_empty, Theme::colour(Theme::Colour::inkTertiary, this));
    m_empty->setObjectName(u"empty"_qs);
    m_empty->setMinimumHeight(0);
    m_empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(m_empty, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The log is read by keys too: Tab stops on it, ringed, and the arrows scroll it.
    FocusRing::ringWhileFocused(*scroll);
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(u"rows"_qs);
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    m_rows->layout()->setSpacing(0);
    scroll->setWidget(m_rows);
    scroll->setMinimumHeight(0);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_scroll = scroll;
    column->addWidget(scroll, 1);

    connect(&m_store.log(), &ActivityLog::entriesChanged, this, &ConsoleView::refreshLog);
    connect(&m_store, &ProjectStore::modeChanged, this, &ConsoleView::refreshBox);
    refreshLog();
    refreshBox();
}

void ConsoleView::refreshBox()
{
    m_question->setPlaceholderText(prompt(m_store.mode()));
    m_ask->setVisible(!m_thinking);
    m_ask->setEnabled(!trimBlanks(m_question->text()).isEmpty());
    m_problemLine->setVisible(m_problem.has_value());
    m_problemLine->setText(m_problem.value_or(QString()));
}

void ConsoleView::refreshLog()
{
    const auto& entries = m_store.log().entries();
    m_clear->setVisible(!entries.isEmpty());
    m_empty->setVisible(entries.isEmpty());
    m_scroll->setVisible(!entries.isEmpty());
    auto* list = static_cast<QVBoxLayout*>(m_rows->layout());
    const auto letGo = [](QLayoutItem* item) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString()); // no longer found by name while it waits to go
            widget->deleteLater();
        }
        delete item;
    };
    // A log grows at its top and loses its oldest entries: the rows of the entries still there stay
    // (a row is laid out again only when its entry is new), the others go. Anything else is made
    // anew.
    QHash<QUuid, qsizetype> wanted;
    for (qsizetype i = 0; i < entries.size(); ++i)
        wanted.insert(entries[i].id, i);
    qsizetype last = -1;
    bool inOrder = list->count() == m_shown.size() + 1;
    for (qsizetype i = m_shown.size() - 1; inOrder && i >= 0; --i) {
        const auto at = wanted.constFind(m_shown[i].id);
        if (at != wanted.constEnd() && entries[*at] == m_shown[i]) continue;
        letGo(list->takeAt(int(i)));
        m_shown.removeAt(i);
    }
    for (const auto& entry : std::as_const(m_shown)) {
        const qsizetype at = wanted.value(entry.id);
        inOrder = inOrder && at > last;
        last = at;
    }
    if (!inOrder) {
        while (QLayoutItem* item = list->takeAt(0))
            letGo(item);
        m_shown.clear();
        list->addStretch(1);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i < m_shown.size() && m_shown[i].id == entries[i].id) continue;
        list->insertWidget(int(i), row(entries[i]));
        m_shown.insert(i, entries[i]);
    }
}

QWidget* ConsoleView::row(const ActivityLog::Entry& entry)
{
    auto* result = new ClickableRow(m_rows);
    result->setObjectName(u"entry"_qs);
    result->clicked = [this, entry] { QTimer::singleShot(0, this, [this, entry] { followJump(entry); }); };
    auto* line = new QHBoxLayout(result);
    line->setContentsMargins(12, 5, 12, 5);
    line->setSpacing(8);
    QColor dot = Theme::colour(Theme::Colour::inkTertiary, this);
    if (entry.kind == ActivityLog::Kind::success) dot = Theme::success();
    if (entry.kind == ActivityLog::Kind::failure) dot = Theme::failure();
    line->addWidget(new Dot(dot, result), 0, Qt::AlignVCenter);
    line->addWidget(Theme::label(timeOfDay(entry.time), Theme::font(Theme::Font::smallCode),
                                 Theme::colour(Theme::Colour::inkTertiary, this), result));
    auto* message = Theme::label(
        entry.message, Theme::font(Theme::Font::body),
        entry.kind == ActivityLog::Kind::failure ? Theme::failure() : Theme::colour(Theme::Colour::ink, this),
        result);
    message->setObjectName(u"message"_qs);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setContentsMargins(int(entry.indent) * 14, 0, 0, 0);
    line->addWidget(message, 1);
    line->addSpacing(8);
    if (entry.attachment) {
        const QString path = *entry.attachment;
        const bool picture = QFileInfo(path).suffix() == u"png"_qs;
        line->addWidget(new ChromeButton(
            picture ? u"Picture"_qs : u"Open"_qs, picture ? u"photo"_qs : u"arrow.up.forward.app"_qs, false,
            [this, path] {
                if (m_opener) m_opener(path);
            },
            result));
    }
    if (entry.jump || entry.message == ProjectStore::noTestsLine()) {
        auto* marker =
            Theme::label(Symbol::glyph(u"arrow.turn.down.right"_qs), Theme::font(Theme::Font::smallCode),
                         Theme::colour(Theme::Colour::inkTertiary, this), result);
        marker->setObjectName(u"jump"_qs);
        line->addWidget(marker);
    }
    if (const auto duration = entry.durationText()) {
        auto* badge = Theme::label(*duration, Theme::font(Theme::Font::smallCode),
                                   Theme::colour(Theme::Colour::inkSecondary, this), result);
        badge->setObjectName(u"duration"_qs);
        badge->setContentsMargins(6, 2, 6, 2);
        line->addWidget(badge);
    }
    return result;
}

ConsoleView::Answerer ConsoleView::runningAppAnswerer(ProjectStore& store)
{
    QPointer<ProjectStore> guarded(&store);
    return [guarded](const QString& question, std::function<void(QString)> answered) {
        if (!guarded || !guarded->project()) {
            answered(QString::fromUtf16(dontKnowAnswer));
            return;
        }
        RunningApp app = guarded->runningApp();
        QCoro::Task<> asking = answerQuestion(question, std::move(app), std::move(answered));
        Q_UNUSED(asking);
    };
}

void ConsoleView::ask()
{
    const QString question = m_question->text().trimmed();
    if (question.isEmpty() || m_thinking) return;
    m_thinking = true;
    m_problem.reset();
    refreshBox();
    // The log belongs to the store, so the answer still arrives there when the console has gone.
    QPointer<ConsoleView> console(this);
    QPointer<ActivityLog> log(&m_store.log());
    auto answered = [console, log, question](QString answer) {
        if (log) log->addAnswer(question, answer);
        if (console) {
            console->m_question->clear();
            console->m_thinking = false;
            console->refreshBox();
        }
    };
    m_answerer(question, answered);
}

void ConsoleView::dictate()
{
    // The designer's own device never listens: dictation is staged on the phone only.
    m_problem = dictationOnThePhone;
    refreshBox();
}

void ConsoleView::followJump(const ActivityLog::Entry& entry)
{
    if (entry.jump) m_store.followJump(entry.jump->screen, entry.jump->object);
    // The summary of a run without tests leads to where tests are said.
    if (!entry.jump && entry.message == ProjectStore::noTestsLine()) m_store.setWantsTestWindow(true);
}

void ConsoleView::clearLog()
{
    m_store.log().clear();
}

} // namespace kv
