#include "designer/sheets/AccessTab.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

QString AccessTab::shownUsage(const KelvasterProject& project, AppCapability::Kind kind)
{
    for (const auto& capability : project.capabilities)
        if (capability.kind == kind)
            return capability.usageDescription.isEmpty() ? staticText(enumRow(kind).defaultUsage)
                                                         : capability.usageDescription;
    return staticText(enumRow(kind).defaultUsage);
}

AccessTab::AccessTab(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store), m_fields(store, this)
{
    setObjectName(u"accessTab"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* access = sheets::addSection(column, u"System Access"_qs, this);
    access->addWidget(sheets::footnote(u"Switch on only what the app truly uses. Each one iOS asks the person to "
                                       u"allow, showing the sentence you write here. An unswitched access hides the "
                                       u"steps that would need it."_qs,
                                       this));
    for (const auto kind : allCases<AppCapability::Kind>()) {
        const auto& row = enumRow(kind);
        Block block{kind};
        auto* widget = new QWidget(this);
        widget->setObjectName(u"capability."_qs + staticText(row.raw));
        auto* stack = new QVBoxLayout(widget);
        stack->setContentsMargins(0, 4, 0, 4);
        stack->setSpacing(8);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        block.symbol = new QLabel(Symbol::glyph(staticText(row.symbol)), widget);
        QFont symbolFont = Theme::font(Theme::Font::body);
        symbolFont.setPointSizeF(13);
        block.symbol->setFont(symbolFont);
        block.symbol->setFixedWidth(20);
        block.symbol->setProperty("systemImage", staticText(row.symbol));
        line->addWidget(block.symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(Theme::label(staticText(row.raw), Theme::Font::body, Theme::Colour::ink, widget));
        texts->addWidget(sheets::note(staticText(row.explanation), Theme::Font::note, Theme::Colour::inkTertiary, widget));
        line->addLayout(texts, 1);
        block.toggle = new InspectorToggle(QString(), [this, kind](bool on) { m_store.setCapability(kind, on); }, widget);
        line->addWidget(block.toggle);
        stack->addLayout(line);
        block.usage = new InspectorTextField(QString(), false, widget);
        block.usage->setContentsMargins(28, 0, 0, 0);
        connect(block.usage, &InspectorTextField::textEdited, this,
                [this, kind](const QString& text) { m_store.setUsageDescription(kind, text); });
        stack->addWidget(block.usage);
        if (kind == AppCapability::Kind::photos) {
            block.photosNote = Theme::label(u"Choosing a photo needs no permission — this line is not shown."_qs,
                                            Theme::Font::note, Theme::Colour::inkTertiary, widget);
            block.photosNote->setContentsMargins(28, 0, 0, 0);
            stack->addWidget(block.photosNote);
        }
        access->addWidget(widget);
        m_blocks << block;
    }

    auto* lock = sheets::addSection(column, u"Lock"_qs, this);
    lock->addWidget(sheets::footnote(u"Face ID, Touch ID or the passcode before the app shows anything — when it "
                                     u"opens, and again after it has been in the background. The canvas never "
                                     u"locks; the player and the exported app do."_qs,
                                     this));
    m_unlock = m_fields.toggle(u"requiresUnlock"_qs);
    lock->addWidget(m_fields.labelled(u"requiresUnlock"_qs, m_unlock));

    auto* intelligence = sheets::addSection(column, u"Intelligence"_qs, this);
    intelligence->addWidget(sheets::footnote(
        u"Translate uses Apple's Translation framework — offline, the system's own languages — and asks the "
        u"language model only for a pair it does not have. Summarize, Extract and the other intelligence steps "
        u"run on the phone's own model. A phone without Apple Intelligence — or with it turned off — cannot; what "
        u"happens then is decided here, once, not per step."_qs,
        this));
    m_fallback = m_fields.menu(u"intelligenceFallback"_qs);
    intelligence->addWidget(m_fields.labelled(u"intelligenceFallback"_qs, m_fallback));
    intelligence->addWidget(sheets::footnote(
        u"Skip the step: the flow goes on with what it had. Stop and say so: the step refuses like a required "
        u"field. Use the simple way: phone numbers, e-mail addresses, dates, language and sentiment still come "
        u"from the phone's text tools; a summary is the first sentence; the rest is skipped — and the step says "
        u"so."_qs,
        this));
    column->addStretch(1);

    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (SettingsFields::touches(edit)) refresh();
    });
    connect(&m_store, &ProjectStore::projectChanged, this, &AccessTab::refresh);
    refresh();
}

void AccessTab::refresh()
{
    const auto& project = *m_store.project();
    for (const auto& block : m_blocks) {
        const bool on = project.hasCapability(block.kind);
        block.toggle->setOn(on);
        Theme::setInk(block.symbol, on ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this));
        block.usage->setVisible(on);
        block.usage->setText(shownUsage(project, block.kind));
        if (block.photosNote) block.photosNote->setVisible(on);
    }
    m_fields.show();
}

} // namespace kv
