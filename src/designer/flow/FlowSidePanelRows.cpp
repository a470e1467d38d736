// The four small rows the inspector's panels are made of: a fact, a note, a branch's two ways out and
// the outcome of a tried step.
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowSidePanelParts.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/HandlerNote.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

// The label keeps a fixed width of 110 and the value takes the rest through its stretch of 1, so
// the values of several rows stacked in a panel line up. Both are aligned to the top, which keeps
// the label beside the first line of a value that wraps.
QWidget* WireInspectorView::factRow(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* name = FlowLook::wrapping(label, FlowLook::monoFont(10), Theme::colour(Theme::Colour::inkTertiary, parent), row);
    name->setFixedWidth(110);
    name->setObjectName(u"factLabel"_qs);
    auto* shown = FlowLook::wrapping(value, FlowLook::systemFont(11), Theme::colour(Theme::Colour::ink, parent), row);
    shown->setObjectName(u"factValue"_qs);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

QWidget* WireInspectorView::noteRow(const HandlerNote& note, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(u"noteCard"_qs);
    // Has the style paint the widget's background, so that the colour and the rounded corners set
    // below show.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedWidth(sectionWidth);
    // The selector names the card by its object name, which keeps the background off the labels
    // inside it; a bare rule would pass down to them. HexArgb keeps the colour's alpha, which the
    // default form of name() leaves out.
    card->setStyleSheet(u"QWidget#noteCard { background: %1; border-radius: 6px; }"_qs.arg(
        Theme::colour(Theme::Colour::panel, parent).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* icon = FlowLook::symbol(note.spoken ? u"mic.fill"_qs : u"text.cursor"_qs, 9, Theme::accent(), card);
    icon->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(FlowLook::wrapping(u"\u201C"_qs + note.text + u"\u201D"_qs, FlowLook::systemFont(12),
                                         Theme::colour(Theme::Colour::ink, parent), card));
    QString line = note.dateLine();
    // A result of "3 nodes" makes the line end in " — 3 nodes"; an empty result leaves the date
    // line as it is.
    if (!note.result.isEmpty()) line += u" \u2014 "_qs + note.result;
    column->addWidget(
        FlowLook::wrapping(line, FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkTertiary, parent), card));
    layout->addLayout(column, 1);
    return card;
}

// Lists the way's own steps by the short titles of their verbs, as in "A · B" for two steps. Steps
// nested inside them are not listed.
QString WireInspectorView::branchWayText(const QList<ActionRulePtr>& steps)
{
    if (steps.isEmpty()) return u"nothing yet \u2014 pull the cable to a node"_qs;
    QStringList titles;
    for (const auto& step : steps)
        titles << shortTitle(step->verb);
    return titles.join(u" \u00B7 "_qs);
}

QWidget* WireInspectorView::branchOutputs(const ActionRule& branch, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"branchOutputs"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The row layout is made without a parent because addLayout hands it to the column, while the
    // pill and the text get the box as parent. An empty way is written in a paler ink than one
    // with steps.
    const auto addWay = [&](const QString& word, const QColor& colour, const QList<ActionRulePtr>& steps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new FlowPill(word, colour, box), 0, Qt::AlignTop);
        const QColor ink = Theme::colour(steps.isEmpty() ? Theme::Colour::inkTertiary : Theme::Colour::inkSecondary, parent);
        row->addWidget(FlowLook::wrapping(branchWayText(steps), FlowLook::systemFont(11), ink, box), 1, Qt::AlignTop);
        column->addLayout(row);
    };
    addWay(u"yes"_qs, Theme::success(), branch.thenSteps);
    addWay(u"no"_qs, FlowLook::orange(), branch.elseSteps);
    return box;
}

// The switch has no default, so a compiler that checks enums can point at an outcome added later.
// The words and the colour below have their own switches and need the same new case. A value
// outside the enum gives an empty name.
QString WireInspectorView::outcomeSymbol(StepTrace::Outcome outcome)
{
    switch (outcome) {
    case StepTrace::Outcome::ran: return u"checkmark"_qs;
    case StepTrace::Outcome::skipped: return u"arrow.turn.down.right"_qs;
    case StepTrace::Outcome::refused: return u"exclamationmark.octagon"_qs;
    }
    return {};
}

QString WireInspectorView::outcomeWords(StepTrace::Outcome outcome)
{
    switch (outcome) {
    case StepTrace::Outcome::ran: return u"ran"_qs;
    case StepTrace::Outcome::skipped: return u"skipped \u2014 its condition was false"_qs;
    case StepTrace::Outcome::refused: return u"refused \u2014 the rest of the flow was dropped"_qs;
    }
    return {};
}

// The widget is used just for the skipped colour; the other two need none. An outcome that matches
// no case gives an invalid QColor.
QColor WireInspectorView::outcomeColour(StepTrace::Outcome outcome, const QWidget* widget)
{
    switch (outcome) {
    case StepTrace::Outcome::ran: return Theme::success();
    case StepTrace::Outcome::skipped: return Theme::colour(Theme::Colour::inkTertiary, widget);
    case StepTrace::Outcome::refused: return FlowLook::orange();
    }
    return {};
}

// Joins the three lookups above into one row. The colour is looked up once and given to both the
// symbol and the words, so the two match.
QWidget* WireInspectorView::outcomeLine(StepTrace::Outcome outcome, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"outcomeLine"_qs);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    const QColor colour = outcomeColour(outcome, parent);
    layout->addWidget(FlowLook::symbol(outcomeSymbol(outcome), 10, colour, row, true), 0, Qt::AlignVCenter);
    auto* words = FlowLook::wrapping(outcomeWords(outcome), FlowLook::systemFont(11), colour, row);
    words->setObjectName(u"outcomeWords"_qs);
    layout->addWidget(words, 1, Qt::AlignVCenter);
    return row;
}

} // namespace kv
