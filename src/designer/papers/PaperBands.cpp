#include "designer/papers/PaperBands.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/FieldKit.h"
#include "designer/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kv {

PaperBand::PaperBand(ProjectStore& store, Kind kind, QSet<QString>& openBands, QWidget* parent)
    : QWidget(parent), m_store(store), m_kind(kind), m_openBands(openBands)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    row->addWidget(Theme::label(title(), Theme::Font::strong, Theme::Colour::ink, m_header));
    m_summary = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, m_header);
    row->addWidget(m_summary, 1);
    m_header->installEventFilter(this);
    stack->addWidget(m_header);

    m_fields = new QWidget(this);
    auto* fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(22, 0, 0, 0);
    fields->setSpacing(4);
    m_on = new InspectorToggle(u"Printed on every page"_qs, [this](bool on) {
        if (!m_paper) return;
        (m_kind == Kind::head ? m_paper->head.isOn : m_paper->foot.isOn) = on;
        m_store.markChanged();
    });
    fields->addWidget(m_on);
    if (m_kind == Kind::head) {
        m_name = new InspectorTextField(u"Company"_qs, false);
        connect(m_name, &InspectorTextField::textEdited, this, [this](const QString& text) {
            if (!m_paper) return;
            m_paper->head.name = text;
            m_store.markChanged();
        });
        m_line = new InspectorTextField(u"What you do"_qs, false);
        connect(m_line, &InspectorTextField::textEdited, this, [this](const QString& text) {
            if (!m_paper) return;
            m_paper->head.line = text;
            m_store.markChanged();
        });
        fields->addWidget(new InspectorRow(u"Name"_qs, m_name));
        fields->addWidget(new InspectorRow(u"Line"_qs, m_line));
    } else {
        m_pageNumber = new InspectorToggle(u"Page numbers"_qs, [this](bool on) {
            if (!m_paper) return;
            m_paper->foot.showsPageNumber = on;
            m_store.markChanged();
        });
        fields->addWidget(m_pageNumber);
    }
    stack->addWidget(m_fields);
    m_fields->setVisible(false);
}

QString PaperBand::title() const
{
    return m_kind == Kind::head ? u"Head band"_qs : u"Foot band"_qs;
}

bool PaperBand::isOpen() const
{
    return m_openBands.contains(title());
}

void PaperBand::toggle()
{
    if (isOpen())
        m_openBands.remove(title());
    else
        m_openBands.insert(title());
    m_fields->setVisible(isOpen());
}

void PaperBand::setPaper(KelvasterPaperPtr paper)
{
    m_paper = std::move(paper);
    if (!m_paper) return;
    const bool on = m_kind == Kind::head ? m_paper->head.isOn : m_paper->foot.isOn;
    m_on->setOn(on);
    if (m_kind == Kind::head) {
        m_name->setText(m_paper->head.name);
        m_line->setText(m_paper->head.line);
        m_summary->setText(on ? m_paper->head.name : u"off"_qs);
    } else {
        m_pageNumber->setOn(m_paper->foot.showsPageNumber);
        m_summary->setText(on ? QString() : u"off"_qs);
    }
    m_fields->setVisible(isOpen());
}

bool PaperBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
