/*
 * Edits a text made of words and placeholders as a flow of small widgets, one for each run, with a
 * bar for adding more at the end. A change made here goes one way: the widget's callback calls
 * edit, which hands a changed copy of the runs to the owner's change function. The field's own
 * list is replaced in setRuns alone, so the owner has to pass the new runs back for the widgets to
 * follow. setRuns reuses the widgets already standing at their positions, which keeps focus and
 * cursor while somebody types. The chips given to setChips fill the menu and decide which
 * placeholders are marked as missing.
 */
#include "designer/papers/PaperRunsField.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/Theme.h"
#include "designer/papers/RunFlow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kv {

namespace {

QFont runFieldFont(double size, bool medium)
{
    QFont font = Theme::font(Theme::Font::body);
    font.setPointSizeF(size);
    if (medium) font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// textChanged fires for typing and for setText alike, so showText reports through the same
// callback; the callback made in makeView filters out such echoes. The size hint follows the text,
// hence updateGeometry on each change.
RunTextField::RunTextField(std::function<void(const QString&)> change, std::function<void()> remove,
                           QWidget* parent)
    : QLineEdit(parent), m_change(std::move(change)), m_remove(std::move(remove))
{
    setFrame(false);
    setFont(runFieldFont(12, false));
    setTextMargins(4, 2, 4, 2);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& typed) {
        updateGeometry();
        if (m_change) m_change(typed);
    });
}

// setText puts the cursor at the end and clears the undo history, so an unchanged text must not be
// set again: the owner's echo of a keystroke would otherwise throw the cursor out of the middle of
// a word.
void RunTextField::showText(const QString& text)
{
    if (this->text() != text) setText(text);
}

QSize RunTextField::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QString shown = text().isEmpty() ? placeholderText() : text();
    // The 8 is the left and right text margins of 4 each, and 4 more is spare room. A text 50 wide
    // asks for 62; one 10 wide would ask for 22 and gets the least width of 26, which leaves an
    // empty field something to click on.
    const int width = metrics.horizontalAdvance(shown) + 8 + 4;
    return {std::max(width, 26), metrics.height() + 4};
}

// Leaving an empty field asks for its run to be removed, so blank runs don't pile up. The callback
// decides whether there is a run to remove.
void RunTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (text().isEmpty() && m_remove) m_remove();
}

void RunTextField::paintEvent(QPaintEvent* event)
{
    // The ground is painted before the base class draws the text over it. The block ends this
    // painter first, because a widget can't have two painters active at once.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::colour(Theme::Colour::field, this));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    QLineEdit::paintEvent(event);
}

RunChip::RunChip(std::function<void()> remove, QWidget* parent) : QWidget(parent)
{
    m_remove = new QToolButton(this);
    m_remove->setText(u"×"_qs);
    m_remove->setAutoRaise(true);
    // Neither a click on the × nor Tab moves the focus to it, so a words field being edited keeps
    // its focus, and an empty one isn't removed by the way.
    m_remove->setFocusPolicy(Qt::NoFocus);
    m_remove->setFixedSize(12, 12);
    QFont mark = runFieldFont(9, true);
    m_remove->setFont(mark);
    QPalette palette = m_remove->palette();
    QColor accent = Theme::accent();
    accent.setAlphaF(0.7f);
    palette.setColor(QPalette::ButtonText, accent);
    m_remove->setPalette(palette);
    // The callback is called without a test, unlike those of RunTextField, so it must be set.
    connect(m_remove, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
}

void RunChip::showName(const QString& name)
{
    if (m_name == name) return;
    m_name = name;
    updateGeometry();
    update();
}

void RunChip::setMissing(bool missing)
{
    if (m_missing == missing) return;
    m_missing = missing;
    setToolTip(missing ? u"Nothing of this name is in the project any more: it prints empty."_qs : QString());
    update();
}

QSize RunChip::sizeHint() const
{
    const QFontMetrics metrics(runFieldFont(11, true));
    // From left to right: 6 of padding, the name, a gap of 3, the × of 12 and 6 of padding. A name
    // 40 wide makes a chip of 67; resizeEvent then puts the × at 49 and paintEvent gives the name
    // 67 - 27 = 40. The three places must change together.
    return {6 + metrics.horizontalAdvance(m_name) + 3 + 12 + 6, std::max(metrics.height(), 12) + 4};
}

void RunChip::resizeEvent(QResizeEvent*)
{
    m_remove->move(width() - 6 - 12, (height() - 12) / 2);
}

void RunChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_missing ? Theme::colour(Theme::Colour::inkTertiary, this) : Theme::accent();
    QColor tint = ink;
    tint.setAlphaF(0.13f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(ink);
    QFont font = runFieldFont(11, true);
    font.setStrikeOut(m_missing);
    painter.setFont(font);
    painter.drawText(QRectF(6, 0, width() - 6 - 3 - 12 - 6, height()), Qt::AlignVCenter | Qt::AlignLeft, m_name);
}

PaperRunsField::PaperRunsField(QString placeholder, std::function<void(const QList<PaperRun>&)> change,
                               QWidget* parent)
    : QWidget(parent), m_placeholder(std::move(placeholder)), m_change(std::move(change))
{
    m_flow = new RunFlow(this, 4, 4);
    m_addBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_addBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    m_placeholderButton = new QToolButton(m_addBar);
    m_placeholderButton->setText(u"⊕"_qs);
    m_placeholderButton->setToolTip(u"Put a placeholder in"_qs);
    m_placeholderButton->setAutoRaise(true);
    m_placeholderButton->setPopupMode(QToolButton::InstantPopup);
    m_placeholderButton->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_qs);
    m_menu = new QMenu(m_placeholderButton);
    m_placeholderButton->setMenu(m_menu);
    m_wordsButton = new QToolButton(m_addBar);
    m_wordsButton->setText(u"Aa"_qs);
    m_wordsButton->setToolTip(u"Put words in"_qs);
    m_wordsButton->setAutoRaise(true);
    connect(m_wordsButton, &QToolButton::clicked, this, [this] {
        m_focusWords = true;
        // An empty field is already there to be typed into; otherwise a new one comes at the end.
        if (m_runs.isEmpty()) return setRuns(m_runs);
        // The new run is empty and gets its widget when the owner passes the runs back;
        // m_focusWords stays set until then.
        edit([](QList<PaperRun>& runs) { runs.append(PaperRun{false, QString()}); });
    });
    bar->addWidget(m_placeholderButton);
    bar->addWidget(m_wordsButton);
    m_flow->addWidget(m_addBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Works on a copy and leaves m_runs alone. The owner may call setRuns from within the change
// function, and the list handed to it stays whole because it is local here.
void PaperRunsField::edit(const std::function<void(QList<PaperRun>&)>& change)
{
    QList<PaperRun> runs = m_runs;
    change(runs);
    if (m_change) m_change(runs);
}

// A view belongs to a position, not to a run: its callbacks hold the index and look the run up
// when they are called. With three runs of one kind, removing the middle one makes the second view
// show the former third run, and the last view goes.
QWidget* PaperRunsField::makeView(qsizetype index, bool chip)
{
    if (chip)
        return new RunChip(
            [this, index] {
                edit([index](QList<PaperRun>& runs) {
                    if (index < runs.size()) runs.removeAt(index);
                });
            },
            this);
    return new RunTextField(
        [this, index](const QString& typed) {
            // The empty field of a field without runs: what is typed there is the first run.
            if (index == 0 && m_runs.isEmpty()) {
                if (!typed.isEmpty()) edit([typed](QList<PaperRun>& runs) { runs.append(PaperRun{false, typed}); });
                return;
            }
            // A field whose position the list no longer has reports into nothing.
            if (index >= m_runs.size() || m_runs[index].isChip) return;
            // Equal text is the echo of showText in setRuns; reporting it would send the owner a
            // change nobody made.
            if (m_runs[index].text == typed) return;
            edit([index, typed](QList<PaperRun>& runs) { runs[index] = PaperRun{false, typed}; });
        },
        [this, index] {
            // The stored run must be empty too, not just the field. The single field of a text
            // without runs has no run behind it, so the first test leaves it standing.
            if (index >= m_runs.size() || m_runs[index].isChip || !m_runs[index].text.isEmpty()) return;
            edit([index](QList<PaperRun>& runs) { runs.removeAt(index); });
        },
        this);
}

void PaperRunsField::setRuns(const QList<PaperRun>& stored)
{
    // The list must be in place before any view is touched, since showText below reports back and
    // the callbacks compare with m_runs. Some callers pass m_runs itself, which is a harmless
    // self-assignment.
    m_runs = stored;
    // Without runs, one empty words field to type into.
    const QList<PaperRun> runs = stored.isEmpty() ? QList<PaperRun>{PaperRun{false, QString()}} : stored;
    m_flow->removeWidget(m_addBar);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const bool chip = runs[i].isChip;
        // A view is replaced when its kind no longer fits. Going from words, chip to words, words
        // keeps the first view and makes the second anew.
        if (i < m_views.size() && (qobject_cast<RunChip*>(m_views[i]) != nullptr) != chip) {
            m_flow->removeWidget(m_views[i]);
            // This call can come from the view's own signal, such as a click on its ×, so the view
            // must outlive the handler; until it is deleted it is hidden.
            m_views[i]->deleteLater();
            m_views[i]->hide();
            m_views[i] = makeView(i, chip);
        } else if (i >= m_views.size()) {
            m_views.append(makeView(i, chip));
        }
    }
    while (m_views.size() > runs.size()) {
        QWidget* view = m_views.takeLast();
        m_flow->removeWidget(view);
        view->hide();
        view->deleteLater();
    }
    // Each view is taken out and added again, so that the flow's order follows the runs even where
    // a view was just replaced; the add bar goes in last.
    for (qsizetype i = 0; i < runs.size(); ++i) {
        m_flow->removeWidget(m_views[i]);
        if (auto* chip = qobject_cast<RunChip*>(m_views[i])) {
            chip->showName(runs[i].text);
            // As long as no chips are known, nothing is marked as missing. After that the full
            // name must be in a group, so "Items.Amount" is not found by "Amount".
            chip->setMissing(!m_chips.isEmpty() && std::none_of(m_chips.begin(), m_chips.end(),
                                                                [&](const PaperChipGroup& group) {
                                                                    return group.names.contains(runs[i].text);
                                                                }));
        } else if (auto* field = qobject_cast<RunTextField*>(m_views[i])) {
            field->setPlaceholderText(i == 0 ? m_placeholder : QString());
            field->showText(runs[i].text);
        }
        m_flow->addWidget(m_views[i]);
        m_views[i]->show();
    }
    m_flow->addWidget(m_addBar);
    m_flow->invalidate();
    updateGeometry();
    // The request holds for one call. The search runs from the end, so after "Aa" it finds the
    // words field just appended.
    if (std::exchange(m_focusWords, false))
        for (qsizetype i = m_views.size() - 1; i >= 0; --i)
            if (auto* field = qobject_cast<RunTextField*>(m_views[i])) {
                field->setFocus();
                break;
            }
}

void PaperRunsField::setChips(const QList<PaperChipGroup>& chips)
{
    // Equal chips leave the menu as it is, so a refresh after a keystroke doesn't rebuild it. An
    // empty menu is built regardless, which covers the first call.
    if (chips == m_chips && !m_menu->isEmpty()) return;
    m_chips = chips;
    rebuildMenu();
    // The runs haven't changed, but which of them are missing depends on the chips.
    setRuns(m_runs);
}

void PaperRunsField::rebuildMenu()
{
    m_menu->clear();
    for (const PaperChipGroup& group : m_chips) {
        if (group.names.isEmpty()) {
            QAction* line = m_menu->addAction(group.title);
            line->setEnabled(false);
            continue;
        }
        QMenu* sub = m_menu->addMenu(group.title);
        for (const QString& name : group.names)
            connect(sub->addAction(name), &QAction::triggered, this, [this, name] {
                // A chosen placeholder goes to the end of the runs, not to the cursor, and is
                // stored under the name just as the menu shows it.
                edit([name](QList<PaperRun>& runs) { runs.append(PaperRun{true, name}); });
            });
    }
}

QWidget* PaperRunsField::runView(qsizetype index) const
{
    // Out of range gives null. A text without runs still has a view at 0, its empty words field.
    return index >= 0 && index < m_views.size() ? m_views[index] : nullptr;
}

} // namespace kv
