/*
 * Builds the window where an app is described, designed in rounds and turned into a project: a
 * conversation column on the left and a DesignPane on the right. The design itself lives in the
 * AIDesignSession; the widgets pass what is typed or pressed to it, and its signals come back to
 * the handlers connected in the constructor. The rebuild methods recreate the parts whose number
 * of widgets varies, and refresh() then sets visibility, texts and enabled states, so a rebuild is
 * followed by a refresh. Whether a key is stored is cached in m_hasKey by readKeyAndRefresh().
 */
#include "designer/ai/AIDesignWindow.h"

#include "ai/AIDesignSession.h"
#include "ai/AIPlanBuilder.h"
#include "ai/DesignWindowTexts.h"
#include "designer/ai/DesignLook.h"
#include "designer/ai/DesignPane.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FlowRow.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/sessions/ProjectSessions.h"
#include "storage/DesignerSettings.h"
#include "store/ProjectStore.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// An answer offered to a question: a capsule that is chosen or not.
class OptionChip final : public QAbstractButton
{
public:
    // The chosen state is fixed for the life of the chip. A changed answer is shown by
    // rebuildQuestions() making new chips, not by altering this one. The option's own text serves
    // as the object name too.
    OptionChip(const QString& option, bool chosen, QWidget* parent) : QAbstractButton(parent), m_chosen(chosen)
    {
        setText(option);
        setObjectName(option);
        setFont(DesignLook::font(11));
        setCursor(Qt::PointingHandCursor);
    }
    bool chosen() const { return m_chosen; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Leaves 9 pixels at each side of the text and 4 above and below, as paintEvent centres
        // it. A text 40 wide and 14 high gives a chip of 58 by 22.
        return {metrics.horizontalAdvance(text()) + 18, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel outline on whole pixels and inside the widget;
        // without it the outer half of the line would be cut off at the edge.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor accent = Theme::accent();
        p.setPen(QPen(m_chosen ? DesignLook::withAlpha(accent, 0.5) : DesignLook::stroke(this), 1));
        p.setBrush(m_chosen ? DesignLook::withAlpha(accent, 0.16) : DesignLook::card(this));
        // A radius of half the height makes the ends full half circles: a chip 22 high has bounds
        // 21 high and a radius of 10.5.
        p.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        p.setPen(m_chosen ? accent : DesignLook::caption(this));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_chosen;
};

// The platform's small spinning indicator.
class DesignSpinner final : public QWidget
{
public:
    explicit DesignSpinner(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(12, 12);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 80 ms each make one turn in 960 ms. The remainder
            // keeps the angle between 0 and 330.
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(DesignLook::muted(this), 1.5, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so the
        // negated angle turns the arc clockwise. At m_angle 90 it starts at -1440, which is six
        // o'clock. The span of 270 degrees leaves a quarter open, which makes the turning visible.
        p.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

// A disabled control is drawn at half its opacity.
void dimWhenDisabled(QWidget* widget)
{
    // The widget takes ownership of the effect. This has to run once for a control before
    // setEnabledDimmed() can dim it, since that function looks up the effect installed here and
    // creates none.
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(widget->isEnabled() ? 1.0 : 0.5);
    widget->setGraphicsEffect(effect);
}

// Changes the enabled state and the opacity together, so that they can't drift apart. On a widget
// without an opacity effect it still enables or disables, but the look is left to the widget.
void setEnabledDimmed(QWidget* widget, bool enabled)
{
    widget->setEnabled(enabled);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        effect->setOpacity(enabled ? 1.0 : 0.5);
}

// Makes a label that behaves as a link. The plain text is kept as the object name because the
// label's own text becomes HTML; columnTexts() reads the name for such labels. The action is
// stored in the connection and goes with the label.
QLabel* linkLabel(const QString& text, std::function<void()> action, QWidget* parent)
{
    QLabel* label = DesignLook::line(text, DesignLook::font(11), Theme::accent(), parent);
    label->setObjectName(text);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextFormat(Qt::RichText);
    // The text is escaped because the label reads it as HTML: an "&" or "<" in it would otherwise
    // be taken as markup. The link target is a mere placeholder, as the click is handled by
    // linkActivated.
    label->setText(u"<a href=\"#\" style=\"color:%1;text-decoration:none\">%2</a>"_qs.arg(Theme::accent().name(),
                                                                                         text.toHtmlEscaped()));
    QObject::connect(label, &QLabel::linkActivated, label, [action](const QString&) { action(); });
    return label;
}

} // namespace

// The session, settings and sessions are held by reference and must outlive the window. The
// widgets are made first, then the signals are connected, and the first fill comes last, because
// the handlers and refresh() use the widget members without checking most of them for null.
AIDesignWindow::AIDesignWindow(AIDesignSession& session, DesignerSettings& settings, ProjectSessions& sessions,
                               Actions actions, QWidget* parent)
    : QWidget(parent), m_session(session), m_settings(settings), m_sessions(sessions), m_actions(std::move(actions))
{
    setObjectName(u"ai-design"_qs);
    setWindowTitle(u"Design with AI"_qs);
    // A window beside the project window: Escape closes it where nothing in it takes Escape.
    closeOnEscape(*this);
    setMinimumSize(920, 600);
    resize(defaultSize);
    Theme::paintAsWindow(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new DesignLook::Fill(&DesignLook::card, 0, this);
    left->setObjectName(u"conversation"_qs);
    // The conversation keeps this width at every window size, so the pane takes up all the change.
    // At the minimum width of 920 it has 540 left.
    left->setFixedWidth(380);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->addWidget(makeHeader());
    leftColumn->addWidget(new Hairline(left));

    auto* scroll = new QScrollArea(left);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DesignLook::fill(scroll->viewport(), DesignLook::card(this));
    auto* content = new QWidget;
    DesignLook::fill(content, DesignLook::card(this));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    m_keyHint = makeKeyHint();
    m_descriptionBox = makeDescriptionBox();
    m_rounds = new QWidget(content);
    m_rounds->setObjectName(u"rounds"_qs);
    m_roundsLayout = new QVBoxLayout(m_rounds);
    m_roundsLayout->setContentsMargins(0, 0, 0, 0);
    m_roundsLayout->setSpacing(10);
    m_questions = new QWidget(content);
    m_questions->setObjectName(u"questions"_qs);
    m_questionsLayout = new QVBoxLayout(m_questions);
    m_questionsLayout->setContentsMargins(0, 0, 0, 0);
    m_questionsLayout->setSpacing(8);
    m_changeBlock = makeChangeBlock();
    m_failure = new DesignLook::Fill([](const QWidget*) { return DesignLook::withAlpha(DesignLook::orange(), 0.08); }, 8, content);
    m_failure->setObjectName(u"failure"_qs);
    m_failureLayout = new QVBoxLayout(m_failure);
    m_failureLayout->setContentsMargins(10, 10, 10, 10);
    m_failureLayout->setSpacing(6);
    // The order of this list is the order from top to bottom. All six parts stay in the layout for
    // good, and refresh() shows those that fit the current state; hidden ones take no room.
    for (QWidget* part : {m_keyHint, m_descriptionBox, m_rounds, m_questions, m_changeBlock, m_failure}) {
        part->setParent(content);
        column->addWidget(part);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    leftColumn->addWidget(scroll, 1);
    m_footer = makeFooter();
    m_footer->setParent(left);
    leftColumn->addWidget(m_footer);
    row->addWidget(left);

    m_pane = new DesignPane(m_session, m_settings, this);
    row->addWidget(m_pane, 1);

    // Qt maps Ctrl to the Command key on macOS, which is what the hint beside the button shows.
    // The shortcut works wherever the focus is in the window, so it checks for itself that the
    // description is showing and that a design may start; the button's disabled state doesn't
    // cover it.
    auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+Return"_qs), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_column == Column::description && m_session.canDesign()) m_session.design();
    });

    connect(&m_settings, &DesignerSettings::modelChanged, this,
            [this] { m_modelName->setText(DesignWindowTexts::modelName(m_settings.model())); });
    connect(&m_session, &AIDesignSession::descriptionChanged, this, [this] {
        // Typing reaches the session through textChanged and can come back here as
        // descriptionChanged. The comparison ends that loop: setting the same text again would
        // move the cursor to the start and drop the undo history while the user types.
        if (m_editor->toPlainText() != m_session.description()) m_editor->setPlainText(m_session.description());
        refresh();
    });
    connect(&m_session, &AIDesignSession::requestChanged, this, [this] {
        m_request->setText(m_session.request());
        refresh();
    });
    connect(&m_session, &AIDesignSession::roundsChanged, this, [this] {
        // The questions are rebuilt along with the rounds because their form depends on the number
        // of rounds: they lie open after the first and fold away from the second on.
        rebuildRounds();
        rebuildQuestions();
        refresh();
    });
    connect(&m_session, &AIDesignSession::planChanged, this, [this] {
        // A new plan brings its own questions, so the list starts folded again. This must come
        // before the rebuild, which reads the flag.
        m_questionsOpen = false;
        rebuildQuestions();
        refresh();
    });
    // Both the marks on the chips and the apply button, whose title carries the number of answers,
    // are fixed when they are made, so a change of answers needs a rebuild and not just a refresh.
    connect(&m_session, &AIDesignSession::answersChanged, this, [this] {
        rebuildQuestions();
        refresh();
    });
    connect(&m_session, &AIDesignSession::failureChanged, this, [this] {
        rebuildFailure();
        refresh();
    });
    connect(&m_session, &AIDesignSession::isWorkingChanged, this, &AIDesignWindow::readKeyAndRefresh);
    // These signals change texts and visibility but not the set of widgets, so a refresh is
    // enough. A tick of the elapsed time therefore leaves the chips and bubbles in place.
    for (auto signal : {&AIDesignSession::elapsedChanged, &AIDesignSession::glimpseChanged,
                        &AIDesignSession::problemsChanged, &AIDesignSession::usageChanged})
        connect(&m_session, signal, this, &AIDesignWindow::refresh);

    // The session can already hold a description, rounds or a failure when the window is made, and
    // no signal announces what was there before. The rebuilds come ahead of the last call because
    // it sets the visibility of what they create.
    m_editor->setPlainText(m_session.description());
    m_request->setText(m_session.request());
    rebuildRounds();
    rebuildQuestions();
    rebuildFailure();
    readKeyAndRefresh();
}

QWidget* AIDesignWindow::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(u"header"_qs);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(1);
    // The title line carries the model and Close; the sentence under it has the column's whole
    // width, so it keeps to two lines in the narrow conversation column.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(DesignLook::symbol(u"sparkles"_qs, 12, Theme::accent(), header));
    row->addWidget(DesignLook::line(u"Design with AI"_qs, DesignLook::font(14, QFont::Medium), DesignLook::ink(this), header),
                   1);
    m_modelName = DesignLook::line(DesignWindowTexts::modelName(m_settings.model()), DesignLook::font(11),
                                   DesignLook::muted(this), header);
    m_modelName->setObjectName(u"model"_qs);
    row->addWidget(m_modelName);
    row->addWidget(ChromeButton::windowClose(header));
    column->addLayout(row);
    column->addWidget(DesignLook::wrapping(u"Say what the app is for. What comes back is an ordinary project."_qs,
                                           DesignLook::font(11), DesignLook::muted(this), header));
    return header;
}

// Takes the place of the description and the rounds while no key is stored. Both ways out are
// here: the settings, where the key is entered, and the page where one is obtained.
QWidget* AIDesignWindow::makeKeyHint()
{
    auto* hint = new QWidget(this);
    hint->setObjectName(u"keyHint"_qs);
    auto* column = new QVBoxLayout(hint);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(DesignLook::wrapping(u"Designing with AI needs your own Anthropic key."_qs, DesignLook::font(12),
                                           DesignLook::ink(this), hint));
    column->addWidget(DesignLook::wrapping(u"It goes in the Keychain, and what it costs is billed to you \u2014 which is "
                                           u"why designing and previewing stay free."_qs,
                                           DesignLook::font(11), DesignLook::muted(this), hint));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new ChromeButton(u"Open Settings"_qs, u"gearshape"_qs, true, [this] { openSettings(); }, hint));
    row->addWidget(linkLabel(u"Get a key \u2197"_qs, [this] { openLink(DesignWindowTexts::keysPage()); }, hint));
    row->addStretch(1);
    column->addLayout(row);
    return hint;
}

// The button row holds two sets of controls: the design button with its shortcut hint, and Stop
// with the elapsed seconds. refresh() shows one set or the other, depending on whether the session
// is working.
QWidget* AIDesignWindow::makeDescriptionBox()
{
    auto* box = new QWidget(this);
    box->setObjectName(u"descriptionBox"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(DesignLook::line(u"Describe the app you want."_qs, DesignLook::font(12), DesignLook::ink(this), box));
    m_editor = new QPlainTextEdit(box);
    m_editor->setObjectName(u"description"_qs);
    m_editor->setFont(DesignLook::font(12));
    m_editor->setMinimumHeight(180);
    // The border is the three colour parts from one argument with an alpha of 36:
    // rgba(255,255,255,36) on a dark theme and rgba(0,0,0,36) on a light one. The colours are
    // written into the style sheet as text here, so they are those of the theme at the time the
    // box is made.
    m_editor->setStyleSheet(u"QPlainTextEdit { background: #%1; border: 1px solid rgba(%2,%2,%2,36); border-radius: 6px; "
                            u"padding: 6px; color: #%3; }"_qs
                                .arg(Theme::hexText(DesignLook::ground(this)))
                                .arg(Theme::isDark(this) ? 255 : 0)
                                .arg(Theme::hexText(DesignLook::ink(this))));
    // textChanged also fires for setPlainText(), so text put in by the code passes through the
    // session as well as typed text.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_session.setDescription(m_editor->toPlainText()); });
    column->addWidget(m_editor);
    column->addWidget(DesignLook::wrapping(u"Say what it is for and who uses it. \"A visit log for a care service: clients, "
                                           u"visits with a date and a note, and a list of today's visits.\""_qs,
                                           DesignLook::font(11), DesignLook::muted(this), box));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_design = new ChromeButton(u"Design it"_qs, u"sparkles"_qs, true, [this] { m_session.design(); }, box);
    dimWhenDisabled(m_design);
    m_designHint = DesignLook::line(u"\u2318\u21a9"_qs, DesignLook::mono(10), DesignLook::muted(this), box);
    m_stopFirst = new ChromeButton(u"Stop"_qs, u"stop.fill"_qs, false, [this] { stop(); }, box);
    m_elapsed = DesignLook::line({}, DesignLook::mono(10), DesignLook::muted(this), box);
    m_elapsed->setObjectName(u"elapsed"_qs);
    for (QWidget* w : {static_cast<QWidget*>(m_design), m_designHint, static_cast<QWidget*>(m_stopFirst),
                       static_cast<QWidget*>(m_elapsed)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

// Offers a further round on an existing plan. Return in the field and the Ask button both lead to
// change(), which takes the request from the session; that is why each edit is stored there at
// once.
QWidget* AIDesignWindow::makeChangeBlock()
{
    auto* block = new QWidget(this);
    block->setObjectName(u"changeBlock"_qs);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(DesignLook::line(u"Change something"_qs, DesignLook::font(10, QFont::Medium), DesignLook::caption(this), block));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_request = new InspectorTextField(u"Add a due date to each visit"_qs, false, block);
    connect(m_request, &InspectorTextField::textEdited, this, [this](const QString& text) { m_session.setRequest(text); });
    connect(m_request->edit(), &QLineEdit::returnPressed, this, [this] { m_session.change(); });
    row->addWidget(m_request, 1);
    m_ask = new ChromeButton(u"Ask"_qs, u"arrow.triangle.2.circlepath"_qs, false, [this] { m_session.change(); }, block);
    dimWhenDisabled(m_ask);
    row->addWidget(m_ask);
    column->addLayout(row);
    m_problemHint = DesignLook::wrapping(u"Naming the export problem usually fixes it."_qs, DesignLook::font(11),
                                         DesignLook::muted(this), block);
    column->addWidget(m_problemHint);
    return block;
}

// The footer sits outside the scroll area, so the readiness line and the buttons stay in view
// however long the conversation grows.
QWidget* AIDesignWindow::makeFooter()
{
    auto* footer = new QWidget(this);
    footer->setObjectName(u"footer"_qs);
    auto* outer = new QVBoxLayout(footer);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new Hairline(footer));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(8);
    m_readiness = new QWidget(footer);
    m_readiness->setObjectName(u"readiness"_qs);
    auto* readinessRow = new QHBoxLayout(m_readiness);
    readinessRow->setContentsMargins(0, 0, 0, 0);
    readinessRow->setSpacing(4);
    m_readinessSymbol = DesignLook::symbol(u"checkmark.seal.fill"_qs, 11, Theme::success(), m_readiness);
    m_readinessText = DesignLook::wrapping({}, DesignLook::font(11), Theme::success(), m_readiness);
    readinessRow->addWidget(m_readinessSymbol, 0, Qt::AlignTop);
    readinessRow->addWidget(m_readinessText, 1);
    column->addWidget(m_readiness);
    // The usage line goes below the buttons when the column is too narrow for both.
    auto* buttonRow = new QWidget(footer);
    auto* buttons = new FlowRow(8, buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_use = new ChromeButton(u"Use this design"_qs, u"checkmark"_qs, true, [this] { useDesign(); }, buttonRow);
    dimWhenDisabled(m_use);
    buttons->addWidget(m_use);
    buttons->addWidget(
        new ChromeButton(u"Start over"_qs, u"arrow.uturn.left"_qs, false, [this] { m_session.reset(); }, buttonRow));
    m_usage = DesignLook::line({}, DesignLook::mono(10), DesignLook::muted(this), buttonRow);
    m_usage->setObjectName(u"usage"_qs);
    // The small usage text gets at least the height of the button, so that it fills the same row
    // height when the two stand side by side.
    m_usage->setMinimumHeight(m_use->sizeHint().height());
    buttons->addWidget(m_usage);
    column->addWidget(buttonRow);
    outer->addLayout(column);
    return footer;
}

// Throws away the whole list and makes it anew from the session. The working line is part of the
// same layout and goes with it, so both pointers are cleared first and set again at the end. Its
// phrase is empty and its visibility unset until refresh() runs.
void AIDesignWindow::rebuildRounds()
{
    DesignLook::clearLayout(m_roundsLayout);
    m_workingLine = nullptr;
    m_workingPhrase = nullptr;
    for (const AIDesignSession::Round& round : m_session.rounds()) {
        auto* bubble = new DesignLook::Fill(&DesignLook::ground, 8, m_rounds);
        bubble->setObjectName(u"round"_qs);
        auto* column = new QVBoxLayout(bubble);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(4);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(4);
        const QFont tag = DesignLook::font(10, QFont::Medium);
        QLabel* symbol = DesignLook::symbol(DesignWindowTexts::roundSymbol(round.kind), 10, DesignLook::muted(this), bubble);
        symbol->setFont(tag);
        titleRow->addWidget(symbol);
        titleRow->addWidget(DesignLook::line(DesignWindowTexts::roundTitle(round.kind), tag, DesignLook::muted(this), bubble));
        titleRow->addStretch(1);
        column->addLayout(titleRow);
        column->addWidget(DesignLook::wrapping(DesignWindowTexts::shortAsk(round.ask), DesignLook::font(11),
                                               DesignLook::caption(this), bubble));
        m_roundsLayout->addWidget(bubble);
        // A round without a summary shows just its request. Two rounds of which one has a summary
        // give three entries, followed by the working line.
        if (!round.summary.isEmpty()) {
            auto* summary = new QWidget(m_rounds);
            summary->setObjectName(u"summary"_qs);
            auto* row = new QHBoxLayout(summary);
            row->setContentsMargins(4, 0, 4, 0);
            row->setSpacing(8);
            QLabel* sparkle = DesignLook::symbol(u"sparkles"_qs, 10, Theme::accent(), summary);
            sparkle->setContentsMargins(0, 2, 0, 0);
            row->addWidget(sparkle, 0, Qt::AlignTop);
            row->addWidget(DesignLook::wrapping(DesignWindowTexts::shortSummary(round.summary), DesignLook::font(12),
                                                DesignLook::ink(this), summary),
                           1);
            m_roundsLayout->addWidget(summary);
        }
    }
    // Added after all the rounds, so the spinner and Stop stand below the latest one. It is made
    // even when nothing is running; refresh() hides it then.
    m_workingLine = new QWidget(m_rounds);
    m_workingLine->setObjectName(u"workingLine"_qs);
    auto* row = new QHBoxLayout(m_workingLine);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new DesignSpinner(m_workingLine));
    m_workingPhrase = DesignLook::line({}, DesignLook::font(11), DesignLook::muted(this), m_workingLine);
    row->addWidget(m_workingPhrase);
    row->addStretch(1);
    row->addWidget(new ChromeButton(u"Stop"_qs, u"stop.fill"_qs, false, [this] { stop(); }, m_workingLine));
    m_roundsLayout->addWidget(m_workingLine);
}

// Builds one card for each question of the plan, then places the list in one of two ways: open
// under a heading, or behind a disclosure button. Without a plan or questions the layout is left
// empty.
void AIDesignWindow::rebuildQuestions()
{
    DesignLook::clearLayout(m_questionsLayout);
    const auto& plan = m_session.plan();
    if (!plan || plan->questions.isEmpty()) return;
    auto* list = new QWidget(m_questions);
    list->setObjectName(u"questionList"_qs);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    const auto& answers = m_session.answers();
    for (const auto& question : plan->questions) {
        auto* card = new DesignLook::Fill(&DesignLook::ground, 8, list);
        card->setObjectName(question.question);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(6);
        column->addWidget(DesignLook::wrapping(question.question, DesignLook::font(12), DesignLook::ink(this), card));
        auto* chips = new QWidget(card);
        auto* flow = new FlowRow(6, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& option : question.options) {
            // Answers are stored by the text of the question, with one option each, so at most one
            // of several different options is marked. An unanswered question marks none.
            const auto chosen = answers.find(question.question);
            auto* chip = new OptionChip(option, chosen != answers.end() && *chosen == option, chips);
            connect(chip, &QAbstractButton::clicked, this,
                    [this, q = question.question, option] { toggleAnswer(q, option); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
        listColumn->addWidget(card);
    }
    // Apply and Clear appear with the first answer and vanish with the last, so an empty set of
    // answers can't be sent from here.
    if (!answers.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new ChromeButton(DesignWindowTexts::applyTitle(answers.size()), u"arrow.triangle.2.circlepath"_qs,
                                        true, [this] { m_session.answer(); }, list));
        row->addWidget(new ChromeButton(u"Clear"_qs, u"xmark"_qs, false, [this] { clearAnswers(); }, list));
        row->addStretch(1);
        listColumn->addLayout(row);
    }

    // With fewer than two rounds the questions are shown outright with their explanation. From the
    // second round on they shrink to a single line that can be opened.
    if (m_session.rounds().size() < 2) {
        auto* header = new QHBoxLayout;
        header->setSpacing(4);
        const QFont tag = DesignLook::font(10, QFont::Medium);
        QLabel* symbol = DesignLook::symbol(u"questionmark.circle"_qs, 10, Theme::accent(), m_questions);
        symbol->setFont(tag);
        header->addWidget(symbol);
        header->addWidget(DesignLook::line(u"It had to guess \u2014 put it right, or don't"_qs, tag, Theme::accent(), m_questions));
        header->addStretch(1);
        m_questionsLayout->addLayout(header);
        m_questionsLayout->addWidget(DesignLook::wrapping(
            u"Optional. Its best guess is already built in; answer only what matters to you, then take the design."_qs,
            DesignLook::font(11), DesignLook::muted(this), m_questions));
        m_questionsLayout->addWidget(list);
        return;
    }
    auto* disclosure = new QToolButton(m_questions);
    disclosure->setObjectName(u"wonders"_qs);
    disclosure->setAutoRaise(true);
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure->setArrowType(m_questionsOpen ? Qt::DownArrow : Qt::RightArrow);
    disclosure->setText(DesignWindowTexts::wondersLabel(plan->questions.size()));
    disclosure->setFont(DesignLook::font(11));
    Theme::setInk(disclosure, DesignLook::caption(this));
    m_questionsLayout->addWidget(disclosure);
    list->setContentsMargins(0, 6, 0, 0);
    // The open state is a member and not kept in the button, so it survives the rebuild that
    // follows each answer; otherwise the list would fold up after every click on a chip.
    list->setVisible(m_questionsOpen);
    m_questionsLayout->addWidget(list);
    connect(disclosure, &QToolButton::clicked, this, [this, disclosure, list] {
        m_questionsOpen = !m_questionsOpen;
        disclosure->setArrowType(m_questionsOpen ? Qt::DownArrow : Qt::RightArrow);
        list->setVisible(m_questionsOpen);
    });
}

void AIDesignWindow::rebuildFailure()
{
    DesignLook::clearLayout(m_failureLayout);
    const auto& failure = m_session.failure();
    if (!failure) return;
    m_failureLayout->addWidget(DesignLook::wrapping(*failure, DesignLook::font(11), DesignLook::orange(), m_failure));
    // The wording of the message decides what is offered, and case counts. One that contains
    // "Settings" gets the button, and if it also contains "workspace" it gets the link as well.
    // With "workspace" alone it gets neither, so rewording a message can change the controls.
    if (!failure->contains(u"Settings"_qs)) return;
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new ChromeButton(u"Open Settings"_qs, u"gearshape"_qs, true, [this] { openSettings(); }, m_failure));
    if (failure->contains(u"workspace"_qs))
        row->addWidget(linkLabel(u"Find your Workspace ID \u2197"_qs,
                                 [this] { openLink(DesignWindowTexts::workspacesPage()); }, m_failure));
    row->addStretch(1);
    m_failureLayout->addLayout(row);
}

// Brings the existing widgets into line with the session and creates none, so it can run on every
// tick. It uses the cached key state and leaves the keychain alone.
void AIDesignWindow::refresh()
{
    const bool hasKey = m_hasKey;
    const bool working = m_session.isWorking();
    const bool hasPlan = m_session.plan().has_value();
    // A missing key comes first, even when there is a plan: the key hint then replaces the rounds.
    // The footer follows the plan alone and stays, so a finished design can still be used without
    // a key.
    m_column = !hasKey ? Column::keyHint : hasPlan ? Column::rounds : Column::description;

    m_keyHint->setVisible(m_column == Column::keyHint);
    m_descriptionBox->setVisible(m_column == Column::description);
    m_rounds->setVisible(m_column == Column::rounds);
    const bool hasQuestions = hasPlan && !m_session.plan()->questions.isEmpty();
    // Questions and the change request are hidden during a round, since both would start another
    // one. They come back when the work ends.
    m_questions->setVisible(m_column == Column::rounds && hasQuestions && !working);
    m_changeBlock->setVisible(m_column == Column::rounds && !working);
    m_failure->setVisible(m_session.failure().has_value());

    // Description box.
    m_editor->setReadOnly(working);
    m_editor->setEnabled(!working);
    m_design->setVisible(!working);
    m_designHint->setVisible(!working);
    setEnabledDimmed(m_design, m_session.canDesign());
    m_stopFirst->setVisible(working);
    m_elapsed->setVisible(working);
    m_elapsed->setText(QString::number(m_session.elapsed()) + u" s"_qs);

    // Rounds.
    if (m_workingLine) m_workingLine->setVisible(working);
    if (m_workingPhrase) m_workingPhrase->setText(m_session.progressPhrase());

    // Change request.
    setEnabledDimmed(m_ask, m_session.canChange());
    m_problemHint->setVisible(!m_session.problems().isEmpty());

    // Footer.
    m_footer->setVisible(hasPlan);
    const bool problems = !m_session.problems().isEmpty();
    m_readiness->setVisible(!working);
    const QColor readinessColour = problems ? DesignLook::orange() : Theme::success();
    m_readinessSymbol->setText(Symbol::glyph(DesignWindowTexts::readinessSymbol(problems)));
    // The property names the symbol that the glyph stands for and has to change with it. It also
    // marks the label as a picture, which makes columnTexts() pass over it.
    m_readinessSymbol->setProperty("systemImage", DesignWindowTexts::readinessSymbol(problems));
    Theme::setInk(m_readinessSymbol, readinessColour);
    m_readinessText->setText(DesignWindowTexts::readinessText(problems));
    Theme::setInk(m_readinessText, readinessColour);
    // Export problems change the readiness line but don't disable this button; just a running
    // round does.
    setEnabledDimmed(m_use, !working);
    m_usage->setText(DesignWindowTexts::usageLine(m_session.usage()));

    m_pane->setHasKey(hasKey);
    m_pane->refresh();
}

void AIDesignWindow::readKeyAndRefresh()
{
    // The keychain is asked again whenever the window is shown or comes to the front and whenever a
    // round starts or ends (a refused key, a key put in meanwhile), not on every tick of a round.
    m_hasKey = m_settings.hasAPIKey();
    refresh();
}

void AIDesignWindow::stop()
{
    m_session.stop();
}

// Turns the plan into a project and hands it over. The order matters: the project is built while
// the session still has its plan, and it is queued before the window is opened, because the queue
// returns the id that the window is opened with. The session is reset last, ready for the next
// design.
void AIDesignWindow::useDesign()
{
    if (!m_session.plan()) return;
    auto built = AIPlanBuilder::build(*m_session.plan());
    const QUuid id = m_sessions.enqueue({ProjectSessions::Launch::Project{std::move(built.project)}});
    if (m_actions.openProjectWindow) m_actions.openProjectWindow(id);
    m_session.reset();
    close();
}

// Settings are a sheet of a project window, so the front one is used if there is any. Otherwise a
// launch that shows the settings is queued and a window is opened for it.
void AIDesignWindow::openSettings()
{
    if (ProjectStore* store = m_sessions.front()) {
        store->setActiveSheet(ProjectStore::ActiveSheet::settings);
        return;
    }
    const QUuid id = m_sessions.enqueue({ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::settings}});
    if (m_actions.openProjectWindow) m_actions.openProjectWindow(id);
}

// Works on a copy and hands the whole set back, so the session sees one change. With "Weekly"
// stored, a click on "Daily" replaces it, and a second click on "Daily" removes the answer,
// leaving the question open.
void AIDesignWindow::toggleAnswer(const QString& question, const QString& option)
{
    auto answers = m_session.answers();
    const auto found = answers.find(question);
    if (found != answers.end() && *found == option)
        answers.erase(found);
    else
        answers.insert(question, option);
    m_session.setAnswers(answers);
}

void AIDesignWindow::clearAnswers()
{
    m_session.setAnswers({});
}

// The callback, when given, takes the place of the desktop's browser, so the caller can decide
// what happens to a link.
void AIDesignWindow::openLink(const QString& address)
{
    const QUrl url(address);
    if (m_actions.openLink)
        m_actions.openLink(url);
    else
        QDesktopServices::openUrl(url);
}

// Collects the texts the conversation column currently shows, from labels and buttons alike. They
// come in the order of the object tree, which need not be the order on screen. The column is found
// by the object name set in the constructor, so that name must stay the same.
QStringList AIDesignWindow::columnTexts() const
{
    QStringList texts;
    const auto* conversation = findChild<QWidget*>(u"conversation"_qs);
    for (const QWidget* widget : conversation->findChildren<QWidget*>()) {
        // Visibility is judged relative to the column, so the result is right even while the
        // window itself isn't on screen. A plain isVisible() would then leave out everything.
        if (!widget->isVisibleTo(conversation)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->property("systemImage").isValid()) continue;
            // The text of a link label is HTML, so its object name, which holds the plain words,
            // is used in its place.
            texts << (label->textFormat() == Qt::RichText ? label->objectName() : label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (!button->text().isEmpty()) texts << button->text();
        }
    }
    return texts;
}

void AIDesignWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    readKeyAndRefresh();
}

// Qt sends ActivationChange both when the window gains and when it loses the front, so the check
// for the active window leaves out the second case and spares a keychain read.
void AIDesignWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Whether a key is stored is read again whenever the window comes to the front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) readKeyAndRefresh();
}

} // namespace kv
