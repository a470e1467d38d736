#include "designer/apptests/TestsView.h"

#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/MicButton.h"
#include "designer/kit/TabOrder.h"
#include "designer/kit/SheetHeader.h"
#include "designer/kit/SheetKit.h"
#include "designer/kit/Theme.h"
#include "designer/kit/WrappedLabel.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

namespace kv {

namespace {

const QColor orange{0xFF, 0x95, 0x00};

// A wrapping line that answers a click; the failure line of a card.
class ClickableLine final : public WrappedLabel
{
public:
    ClickableLine(const QString& text, std::function<void()> clicked, QWidget* parent)
        : WrappedLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_clicked) m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// A line of a card, whose text can be selected with the mouse. It keeps its heights for the widths
// asked, since the page lays every card out again whenever a card comes or goes; and its text
// becomes selectable only while the pointer is over it (or part of it is selected), since a label
// of selectable text lays the whole text out as a document again for every height asked and every
// time it is drawn, which made each card cost a frame's time.
class CardLine final : public WrappedLabel
{
public:
    CardLine(const QString& text, QWidget* parent) : WrappedLabel(text, parent) {}

protected:
    void enterEvent(QEnterEvent* event) override
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        WrappedLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        WrappedLabel::leaveEvent(event);
        if (!hasSelectedText()) setTextInteractionFlags(Qt::NoTextInteraction);
    }
};

// The column of the cards. Each card keeps its full height: while the list is still shorter than
// its cards need (a card just added or grown, before the list has grown with it), the last cards
// stand past its bottom instead of every card being squeezed a little, moved and drawn again, and
// then moved back once the list has grown.
class CardColumn final : public QVBoxLayout
{
public:
    explicit CardColumn(QWidget* list) : QVBoxLayout(list) {}

    void setGeometry(const QRect& rect) override
    {
        QRect room = rect;
        if (hasHeightForWidth()) room.setHeight(std::max(rect.height(), heightForWidth(rect.width())));
        QVBoxLayout::setGeometry(room);
    }
};

QLabel* cardLine(const QString& text, const QString& role, Theme::Font font, const QColor& colour, QWidget* parent)
{
    auto* line = new CardLine(text, parent);
    line->setFont(Theme::font(font));
    Theme::setInk(line, colour);
    line->setObjectName(role);
    return line;
}

std::optional<TestResult> resultOf(const QHash<QUuid, TestResult>& results, const QUuid& id)
{
    const auto found = results.constFind(id);
    if (found == results.constEnd()) return std::nullopt;
    return *found;
}

} // namespace

QString TestsView::verdictText(const std::optional<TestResult>& result)
{
    if (!result) return u"not run yet"_qs;
    switch (result->verdict) {
    case TestResult::Verdict::passed:
        return u"green"_qs;
    case TestResult::Verdict::failed:
        return u"red"_qs;
    case TestResult::Verdict::unproven:
        return u"proving nothing"_qs;
    }
    return QString();
}

QString TestsView::unclearText(const QString& part)
{
    return u"Not understood: \u201C"_qs + part + u"\u201D \u2014 say it differently."_qs;
}

QString TestsView::staleText()
{
    return u"From a run before the last change \u2014 run it again to see the app as it stands."_qs;
}

QString TestsView::tallyText() const
{
    qsizetype green = 0, red = 0, nothing = 0, notRun = 0, stale = 0;
    for (const AppTest& test : m_store.project()->tests) {
        const auto result = resultOf(m_store.testResults(), test.id);
        if (!result) {
            ++notRun;
            continue;
        }
        if (!m_store.testResultIsCurrent(test.id)) {
            ++stale;
            continue;
        }
        if (result->verdict == TestResult::Verdict::passed) ++green;
        if (result->verdict == TestResult::Verdict::failed) ++red;
        if (result->verdict == TestResult::Verdict::unproven) ++nothing;
    }
    const QLocale locale;
    QStringList parts{locale.toString(green) + u" green"_qs, locale.toString(red) + u" red"_qs};
    if (nothing > 0) parts.append(locale.toString(nothing) + u" proving nothing"_qs);
    if (notRun > 0) parts.append(locale.toString(notRun) + u" not run yet"_qs);
    QString text = parts.join(u", "_qs);
    if (stale > 0)
        text += u"; "_qs + locale.toString(stale) + (stale == 1 ? u" verdict is"_qs : u" verdicts are"_qs) +
                u" from before the last change"_qs;
    return text;
}

QString TestsView::failureText(const AppTest& test, const TestResult& result)
{
    if (result.failedStepID)
        for (const auto& step : test.steps)
            if (step.id == *result.failedStepID) return step.sentence() + u": "_qs + result.reason;
    return result.reason;
}

TestsView::TestsView(ProjectStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_dictation(MicButton::designerDictation())
{
    setObjectName(u"tests"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(8);

    m_runAll = new ChromeButton(u"Run All"_qs, u"play.fill"_qs, true, [this] { runAll(); });
    column->addWidget(new SheetHeader(u"checkmark.seal"_qs, u"Tests"_qs,
                                      u"Say what the app must do."_qs, m_runAll,
                                      this));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_mic = new MicButton(this);
    m_mic->setObjectName(u"microphone"_qs);
    m_mic->setToolTip(u"Say a test \u2014 English or German"_qs);
    connect(m_mic, &QAbstractButton::clicked, this, &TestsView::dictate);
    row->addWidget(m_mic);
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"sentenceField"_qs);
    m_field->setFont(Theme::font(Theme::Font::body));
    m_field->setPlaceholderText(u"Say a test \u2014 \u201Ctap Save and the list shows Anna\u201D"_qs);
    // A paste is taken whole (the field's own bound would cut it), so that a sentence too long to be a
    // test is refused with its real length.
    m_field->setMaxLength(std::numeric_limits<int>::max());
    connect(m_field, &QLineEdit::returnPressed, this, &TestsView::addTest);
    connect(m_field, &QLineEdit::textChanged, this, &TestsView::refreshStates);
    row->addWidget(m_field, 1);
    m_add = new ChromeButton(u"Add Test"_qs, u"plus"_qs, false, [this] { addTest(); }, this);
    row->addWidget(m_add);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progress"_qs);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(16, 16);
    row->addWidget(m_progress);
    column->addLayout(row);
    // The sentence comes first by keyboard, before the microphone beside it: what is typed as the
    // window opens goes into the field, and a Space typed there never starts dictation.
    TabOrder::chain({m_runAll, m_field, m_mic, m_add});

    m_problemLabel = sheets::note(QString(), Theme::Font::note, Theme::Colour::ink, this);
    Theme::setInk(m_problemLabel, orange);
    m_problemLabel->setObjectName(u"problem"_qs);
    column->addWidget(m_problemLabel);
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(8);
    m_lastRun = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, this);
    m_lastRun->setObjectName(u"lastRun"_qs);
    runRow->addWidget(m_lastRun, 1);
    m_stop = new ChromeButton(
        u"Stop"_qs, u"stop.fill"_qs, false, [this] { stopRun(); }, this);
    runRow->addWidget(m_stop);
    column->addLayout(runRow);
    m_tally = sheets::note(QString(), Theme::Font::note, Theme::Colour::inkSecondary, this);
    m_tally->setObjectName(u"tally"_qs);
    column->addWidget(m_tally);

    m_empty = sheets::note(u"No tests yet. Say one above, as you would tell a tester what to try and what to see."_qs,
                           Theme::Font::body, Theme::Colour::inkTertiary, this);
    m_empty->setObjectName(u"empty"_qs);
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_empty);
    m_pager = new QWidget(this);
    auto* pager = new QHBoxLayout(m_pager);
    pager->setContentsMargins(0, 0, 0, 0);
    pager->setSpacing(8);
    m_previousPage = new ChromeButton(
        u"Previous"_qs, u"chevron.left"_qs, false, [this] { showPage(m_first - pageSize); }, m_pager);
    pager->addWidget(m_previousPage);
    m_pageLabel = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, m_pager);
    m_pageLabel->setObjectName(u"page"_qs);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    pager->addWidget(m_pageLabel, 1);
    m_nextPage = new ChromeButton(
        u"Next"_qs, u"chevron.right"_qs, false, [this] { showPage(m_first + pageSize); }, m_pager);
    pager->addWidget(m_nextPage);
    column->addWidget(m_pager);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards' buttons take the keyboard; the list they lie on is no stop of Tab's.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The bar stands from the start: a bar that came in once the cards outgrew the tab narrowed
    // every card, so each was wrapped, laid out and drawn again within one turn.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget(m_scroll);
    list->setObjectName(u"testList"_qs);
    // The cards stand from the top: a list that grows by a card draws only what was added.
    list->setAttribute(Qt::WA_StaticContents);
    m_cards = new CardColumn(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    // The cards go above this stretch, which keeps them at the top of the list.
    m_cards->addStretch(1);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);

    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged,
                        &ProjectStore::testResultsChanged, &ProjectStore::lastTestRunChanged})
        connect(&m_store, signal, this, &TestsView::refreshList);
    connect(&m_store, &ProjectStore::testRunProgressChanged, this, &TestsView::refreshStates);
    refreshList();
    refreshStates();
}

void TestsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens with the keyboard in the sentence field.
    if (!std::exchange(m_shownOnce, true)) m_field->setFocus(Qt::OtherFocusReason);
}

void TestsView::refreshStates()
{
    m_mic->setListening(m_listening);
    m_add->setVisible(!m_reading);
    m_add->setEnabled(!m_field->text().trimmed().isEmpty());
    const auto& run = m_store.testRunProgress();
    m_runAll->setEnabled(m_running == 0 && !run);
    m_stop->setVisible(run.has_value());
    m_progress->setVisible(m_reading || m_running > 0 || run);
    m_problemLabel->setVisible(m_problem.has_value());
    m_problemLabel->setText(m_problem.value_or(QString()));
    QString lastRun;
    if (run)
        lastRun = u"Running "_qs + QLocale().toString(run->done) + u" of "_qs +
                  QLocale().toString(run->total) + u" tests\u2026"_qs;
    else if (m_running > 0)
        lastRun = u"Running\u2026"_qs;
    else if (m_store.lastTestRun())
        lastRun = u"Last run of all tests: "_qs + QLocale().toString(m_store.lastTestRun()->toLocalTime(), QLocale::ShortFormat);
    m_lastRun->setText(lastRun);
    m_lastRun->setVisible(!lastRun.isEmpty());
    const bool anyTests = !m_store.project()->tests.isEmpty();
    m_tally->setVisible(anyTests);
    m_tally->setText(anyTests ? tallyText() : QString());
}

void TestsView::refreshList()
{
    refreshStates();
    const QList<AppTest>& tests = m_store.project()->tests;
    m_first = std::clamp<qsizetype>(m_first - m_first % pageSize, 0,
                                    std::max<qsizetype>(0, (tests.size() - 1) / pageSize * pageSize));
    const QList<AppTest> page = tests.mid(m_first, pageSize);
    QList<CardState> results;
    results.reserve(page.size());
    for (const auto& test : page)
        results.append(stateOf(test));
    refreshPager();
    m_empty->setVisible(tests.isEmpty());
    // The cards of the tests the page still shows in the same places stay; of those only a card
    // whose test or verdict changed is made again, in place. The rest of the page is made anew: a
    // test added at its end costs one card, a run one card for each verdict in sight.
    qsizetype kept = 0;
    while (kept < page.size() && kept < m_shownTests.size() && page[kept].id == m_shownTests[kept].id)
        ++kept;
    for (qsizetype i = 0; i < kept; ++i) {
        if (page[i] == m_shownTests[i] && results[i] == m_shownStates[i]) continue;
        QWidget* shown = m_cards->itemAt(int(i))->widget();
        if (page[i] == m_shownTests[i]) {
            // Only the verdict changed: the card shows it in place.
            showVerdict(shown, page[i], results[i]);
            continue;
        }
        QWidget* card = makeCard(page[i], results[i]);
        delete m_cards->replaceWidget(shown, card);
        dropCard(shown);
    }
    for (qsizetype i = m_shownTests.size() - 1; i >= kept; --i) {
        QLayoutItem* item = m_cards->takeAt(int(i));
        dropCard(item->widget());
        delete item;
    }
    for (qsizetype i = kept; i < page.size(); ++i)
        m_cards->insertWidget(int(i), makeCard(page[i], results[i]));
    m_shownTests = page;
    m_shownStates = results;
}

void TestsView::dropCard(QWidget* card)
{
    // The old card goes later; until then it is no longer found by name.
    card->setObjectName(QString());
    card->hide();
    card->deleteLater();
}

void TestsView::refreshPager()
{
    const qsizetype total = m_store.project()->tests.size();
    m_pager->setVisible(total > pageSize);
    if (total <= pageSize) return;
    const QLocale locale;
    m_pageLabel->setText(u"Tests "_qs + locale.toString(m_first + 1) + u"\u2013"_qs +
                         locale.toString(std::min(total, m_first + pageSize)) + u" of "_qs +
                         locale.toString(total));
    m_previousPage->setEnabled(m_first > 0);
    m_nextPage->setEnabled(m_first + pageSize < total);
}

void TestsView::showPage(qsizetype first)
{
    if (first < 0 || first >= m_store.project()->tests.size()) return;
    m_first = first;
    refreshList();
    m_scroll->ensureVisible(0, 0);
}

TestsView::CardState TestsView::stateOf(const AppTest& test) const
{
    return CardState{resultOf(m_store.testResults(), test.id), m_store.testResultIsCurrent(test.id),
                     AppTestRunner::outdated(test, *m_store.project())};
}

QWidget* TestsView::makeCard(const AppTest& test, const CardState& state)
{
    auto* card = new QFrame;
    card->setObjectName(u"test"_qs);
    card->setProperty("testID", test.id);
    card->setAutoFillBackground(true);
    QPalette look = card->palette();
    look.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    card->setPalette(look);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 8, 12, 8);
    lines->setSpacing(3);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* verdict = Theme::label(QString(), Theme::font(Theme::Font::tag), QColor(), card);
    verdict->setObjectName(u"verdict"_qs);
    head->addWidget(verdict, 0, Qt::AlignTop);
    head->addWidget(cardLine(test.sentence, u"sentence"_qs, Theme::Font::strong,
                             Theme::colour(Theme::Colour::ink, this), card),
                    1);
    const QUuid id = test.id;
    head->addWidget(new ChromeButton(u"Run"_qs, u"play.fill"_qs, false, [this, id] { runTest(id); }, card), 0,
                    Qt::AlignTop);
    head->addWidget(new ChromeButton(u"Remove"_qs, u"trash"_qs, false, [this, id] { removeTest(id); }, card), 0,
                    Qt::AlignTop);
    lines->addLayout(head);
    lines->addWidget(cardLine((test.spoken ? u"Said "_qs : u"Typed "_qs) +
                                  QLocale().toString(test.date.toLocalTime(), QLocale::ShortFormat),
                              u"date"_qs, Theme::Font::note, Theme::colour(Theme::Colour::inkTertiary, this), card));
    for (const auto& step : test.steps)
        lines->addWidget(cardLine(step.sentence(), u"step"_qs, Theme::Font::note,
                                  Theme::colour(Theme::Colour::inkSecondary, this), card));
    for (const auto& part : test.unclear)
        lines->addWidget(cardLine(unclearText(part), u"unclear"_qs, Theme::Font::note, orange, card));
    showVerdict(card, test, state);
    return card;
}

void TestsView::showVerdict(QWidget* card, const AppTest& test, const CardState& state)
{
    const std::optional<TestResult>& result = state.result;
    QColor verdictColour = Theme::colour(Theme::Colour::inkTertiary, this);
    if (result && result->verdict == TestResult::Verdict::passed) verdictColour = Theme::success();
    if (result && result->verdict == TestResult::Verdict::failed) verdictColour = Theme::failure();
    if (result && result->verdict == TestResult::Verdict::unproven) verdictColour = orange;
    if (auto* verdict = card->findChild<QLabel*>(u"verdict"_qs)) {
        verdict->setText(verdictText(result));
        Theme::setInk(verdict, verdictColour);
    }
    for (const QString& role : {u"failure"_qs, u"stale"_qs, u"outdated"_qs})
        for (QLabel* old : labels(card, role))
            delete old;
    for (auto* row : card->findChildren<QWidget*>(u"readAgain"_qs, Qt::FindDirectChildrenOnly))
        delete row;
    for (const QString& outdated : state.outdated) {
        auto* line = cardLine(outdated + u" Read Again takes the sentence as the app stands."_qs, u"outdated"_qs,
                              Theme::Font::note, orange, card);
        card->layout()->addWidget(line);
    }
    if (result && result->verdict != TestResult::Verdict::passed && !result->reason.isEmpty()) {
        const QUuid id = test.id;
        auto* failure = new ClickableLine(failureText(test, *result), [this, id] { m_store.showTestFailure(id); }, card);
        failure->setObjectName(u"failure"_qs);
        failure->setFont(Theme::font(Theme::Font::note));
        Theme::setInk(failure, result->verdict == TestResult::Verdict::failed ? Theme::failure() : orange);
        failure->setToolTip(u"Show what the failure names"_qs);
        card->layout()->addWidget(failure);
    }
    if (result && !state.current)
        card->layout()->addWidget(
            cardLine(staleText(), u"stale"_qs, Theme::Font::note, Theme::colour(Theme::Colour::inkSecondary, this), card));
    // A test that reads differently now, names what is gone, or went red can be read again: the
    // button stands under what says so.
    if (!test.unclear.isEmpty() || !state.outdated.isEmpty() || (result && result->verdict == TestResult::Verdict::failed)) {
        auto* row = new QWidget(card);
        row->setObjectName(u"readAgain"_qs);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 0);
        const QUuid id = test.id;
        auto* again = new ChromeButton(u"Read Again"_qs, u"arrow.clockwise"_qs, false, [this, id] { readAgain(id); }, row);
        again->setToolTip(u"Read the sentence again as the app stands now"_qs);
        line->addWidget(again);
        line->addStretch(1);
        card->layout()->addWidget(row);
    }
}

QWidget* TestsView::card(const QUuid& id) const
{
    for (auto* each : findChildren<QFrame*>(u"test"_qs))
        if (each->property("testID").toUuid() == id) return each;
    return nullptr;
}

QList<QLabel*> TestsView::labels(const QWidget* card, const QString& role)
{
    return card ? card->findChildren<QLabel*>(role) : QList<QLabel*>();
}

ChromeButton* TestsView::cardButton(const QWidget* card, const QString& title)
{
    if (!card) return nullptr;
    for (auto* button : card->findChildren<ChromeButton*>())
        if (button->title() == title) return button;
    return nullptr;
}

void TestsView::addTest()
{
    const QString sentence = m_field->text().trimmed();
    if (sentence.isEmpty() || m_reading) return;
    m_reading = true;
    m_problem.reset();
    refreshStates();
    QCoro::Task<> reading = read(sentence, m_listening);
    Q_UNUSED(reading);
}

QCoro::Task<> TestsView::read(QString sentence, bool spoken)
{
    QPointer<TestsView> self(this);
    QPointer<ProjectStore> store(&m_store);
    // The reading is a task of its own: the hand-over returns before it runs.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || !store) co_return;
    const auto added = co_await store->addTest(sentence, spoken);
    if (!self) co_return;
    m_reading = false;
    if (added) {
        m_field->clear();
        // The page that holds the new test is shown, so the person sees it and its verdict.
        const auto& tests = store ? store->project()->tests : QList<AppTest>();
        for (qsizetype i = tests.size() - 1; i >= 0; --i)
            if (tests[i].id == added->id) {
                if (i < m_first || i >= m_first + pageSize) showPage(i - i % pageSize);
                break;
            }
    } else
        m_problem = added.error();
    refreshStates();
}

void TestsView::dictate()
{
    if (m_listening) return;
    m_listening = true;
    m_problem.reset();
    refreshStates();
    MicButton::listen(m_dictation, this, [this](bool heard, QString text) { takeDictation(heard, text); });
}

void TestsView::takeDictation(bool heard, const QString& text)
{
    if (heard) {
        m_field->setText(text);
        addTest();
    } else {
        m_problem = text;
    }
    m_listening = false;
    refreshStates();
}

void TestsView::runTest(const QUuid& id)
{
    for (const auto& test : m_store.project()->tests)
        if (test.id == id) {
            ++m_running;
            refreshStates();
            QCoro::Task<> playing = playOne(test);
            Q_UNUSED(playing);
            return;
        }
}

QCoro::Task<> TestsView::playOne(AppTest test)
{
    QPointer<TestsView> self(this);
    const TestResult result = co_await m_store.runTest(std::move(test));
    Q_UNUSED(result);
    if (!self) co_return;
    --m_running;
    refreshStates();
}

void TestsView::runAll()
{
    if (m_running > 0) return;
    ++m_running;
    refreshStates();
    QCoro::Task<> playing = playAll();
    Q_UNUSED(playing);
}

QCoro::Task<> TestsView::playAll()
{
    QPointer<TestsView> self(this);
    const QList<AppTest> failed = co_await m_store.runAllTests();
    Q_UNUSED(failed);
    if (!self) co_return;
    --m_running;
    refreshStates();
}

void TestsView::stopRun()
{
    m_store.stopTestRuns();
}

void TestsView::removeTest(const QUuid& id)
{
    m_store.removeTest(id);
}

void TestsView::readAgain(const QUuid& id)
{
    if (m_reading) return;
    m_reading = true;
    m_problem.reset();
    refreshStates();
    QCoro::Task<> reading = readOnceMore(id);
    Q_UNUSED(reading);
}

QCoro::Task<> TestsView::readOnceMore(QUuid id)
{
    QPointer<TestsView> self(this);
    QPointer<ProjectStore> store(&m_store);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || !store) co_return;
    const auto read = co_await store->readTestAgain(id);
    if (!self) co_return;
    m_reading = false;
    if (!read) m_problem = read.error();
    refreshStates();
}

} // namespace kv
