/*
 * Builds the sheet that asks whether the app may have one phone access, and hands the answer to
 * the store. The constructor keeps its own copy of the ask and fills the sheet once: a headline
 * for the kind, a line about the steps that need it, the reason and an editable sentence. Both
 * buttons, and Return in the sentence field, end in ProjectStore::answerPermission with true or
 * false and the text as it stands at that moment. The store is held by reference, so it must
 * outlive the view.
 */
#include "designer/steps/PermissionAskView.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/project/KelvasterProject.h"

#include "core/authoring/VerbTexts.h"
#include "core/models/behaviour/ActionRule.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kv {

QString PermissionAskView::headline(AppCapability::Kind kind)
{
    // The raw name is lowered because it stands in the middle of the sentence, after the article.
    return u"The app needs "_qs + kv::article(kind) + u' ' + staticText(enumRow(kind).raw).toLower();
}

// Null entries are skipped, and so are steps that need nothing or another kind. The order of the
// ask is kept.
QList<ActionRulePtr> PermissionAskView::reachingSteps(const ProjectStore::PermissionAsk& ask)
{
    QList<ActionRulePtr> steps;
    for (const auto& step : ask.rules)
        if (step && neededCapability(*step) == ask.kind) steps << step;
    return steps;
}

// Counts what reachingSteps keeps, not the whole ask: with 5 waiting steps of which 3 need the
// kind, the line says 3. A single step is named by its verb's title instead of being counted.
QString PermissionAskView::stepsLine(const ProjectStore::PermissionAsk& ask)
{
    const auto steps = reachingSteps(ask);
    if (steps.size() == 1)
        return u"The step “"_qs + title(steps.first()->verb) + u"” reaches for the phone."_qs;
    return QString::number(steps.size()) + u" of these steps reach for the phone."_qs;
}

PermissionAskView::PermissionAskView(ProjectStore& store, ProjectStore::PermissionAsk ask, QWidget* parent)
    : QWidget(parent), m_store(store), m_ask(std::move(ask))
{
    setObjectName(u"permissionAsk"_qs);
    setFixedWidth(460);
    // A plain widget paints its palette's Window colour only when it fills its own background, so
    // the panel colour set below depends on this.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    palette.setColor(QPalette::WindowText, Theme::colour(Theme::Colour::ink, this));
    setPalette(palette);
    // Read from m_ask, because the ask parameter was moved from in the initialiser list.
    const auto kind = m_ask.kind;
    const auto& row = enumRow(kind);
    const QString lowered = staticText(row.raw).toLower();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* symbol = new QLabel(Symbol::glyph(staticText(row.symbol)), this);
    QFont big = Theme::font(Theme::Font::body);
    big.setPointSizeF(22);
    symbol->setFont(big);
    symbol->setProperty("systemImage", staticText(row.symbol));
    Theme::setInk(symbol, Theme::accent());
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_headline = Theme::label(headline(kind), Theme::Font::title, Theme::Colour::ink, this);
    m_headline->setObjectName(u"headline"_qs);
    texts->addWidget(m_headline);
    m_steps = sheets::note(stepsLine(m_ask), Theme::Font::body, Theme::Colour::inkSecondary, this);
    m_steps->setObjectName(u"stepsLine"_qs);
    texts->addWidget(m_steps);
    header->addLayout(texts, 1);
    column->addLayout(header);
    column->addWidget(
        sheets::note(staticText(row.explanation), Theme::Font::note, Theme::Colour::inkTertiary, this));

    auto* usageBlock = new QVBoxLayout;
    usageBlock->setSpacing(4);
    usageBlock->addWidget(Theme::label(u"iOS shows the person this sentence:"_qs, Theme::Font::note,
                                       Theme::Colour::inkSecondary, this));
    // The field starts with the kind's default sentence, unless the project already declares the
    // kind: then the first matching declaration's own sentence is offered, even an empty one.
    QString start = staticText(row.defaultUsage);
    for (const auto& capability : m_store.project()->capabilities)
        if (capability.kind == kind) {
            start = capability.usageDescription;
            break;
        }
    m_usage = new QPlainTextEdit(start, this);
    m_usage->setObjectName(u"usageField"_qs);
    m_usage->setPlaceholderText(u"Why the app needs it"_qs);
    m_usage->setFont(Theme::font(Theme::Font::body));
    m_usage->setFrameShape(QFrame::NoFrame);
    m_usage->document()->setDocumentMargin(8);
    m_usage->setStyleSheet(u"QPlainTextEdit { background: "_qs +
                           Theme::colour(Theme::Colour::field, this).name() + u"; border-radius: 8px; }"_qs);
    // The field is 2 to 4 lines high. The 16 is the document margin of 8 above and below the text,
    // so a line spacing of 20 gives 56 to 96 pixels; change the margin and the 16 together.
    const int line = QFontMetrics(m_usage->font()).lineSpacing();
    m_usage->setMinimumHeight(2 * line + 16);
    m_usage->setMaximumHeight(4 * line + 16);
    // Key presses pass through eventFilter before the field sees them, which is how Return can be
    // kept from becoming a new line.
    m_usage->installEventFilter(this);
    usageBlock->addWidget(m_usage);
    column->addLayout(usageBlock);

    auto* answers = new QHBoxLayout;
    answers->addWidget(Theme::label(u"You can change it later under App ▸ Access."_qs, Theme::Font::note,
                                    Theme::Colour::inkTertiary, this));
    answers->addStretch(1);
    // usage() runs inside the callback, on the click, so the store gets the sentence as edited and
    // not as it was when the button was made. Declining passes the sentence on as well.
    m_without = new ChromeButton(
        u"Without "_qs + lowered, u"xmark"_qs, false, [this] { m_store.answerPermission(false, usage()); },
        this);
    answers->addWidget(m_without);
    m_allow = new ChromeButton(
        u"Allow "_qs + lowered, u"checkmark"_qs, true, [this] { m_store.answerPermission(true, usage()); },
        this);
    answers->addWidget(m_allow);
    column->addLayout(answers);
}

QString PermissionAskView::usage() const
{
    return m_usage->toPlainText();
}

bool PermissionAskView::eventFilter(QObject* watched, QEvent* event)
{
    // Return answers with Allow, as the sheet's default button; Shift-Return starts a new line.
    if (watched == m_usage && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the keypad's key. Only Shift is tested, so Return with another modifier
        // still answers.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            // Going through the button's click gives the keyboard the same path as the mouse, so
            // the two can't drift apart.
            m_allow->click();
            // True ends the event here; otherwise the field would also insert a line break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
