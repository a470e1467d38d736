#include "designer/sheets/ModuleInputsAndSchedule.h"

#include "core/authoring/ScheduleTimes.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <cmath>

namespace kv {

namespace {

QString scheduleKey(const ModuleSchedule& schedule)
{
    switch (schedule.kind) {
    case ModuleSchedule::Kind::never: return u"never"_qs;
    case ModuleSchedule::Kind::everyMinute: return u"everyMinute"_qs;
    case ModuleSchedule::Kind::everyHour: return u"everyHour"_qs;
    case ModuleSchedule::Kind::daily: break;
    }
    return u"daily"_qs;
}

ModuleSchedule scheduleForKey(const QString& key)
{
    if (key == u"everyMinute"_qs) return ModuleSchedule::everyMinute();
    if (key == u"everyHour"_qs) return ModuleSchedule::everyHour();
    if (key == u"daily"_qs) return ModuleSchedule::daily(3, 0);
    return ModuleSchedule::never();
}

} // namespace

QString ModuleScheduleRow::title(const ModuleSchedule& schedule)
{
    switch (schedule.kind) {
    case ModuleSchedule::Kind::never: return u"Only when it is called"_qs;
    case ModuleSchedule::Kind::everyMinute: return u"Every minute"_qs;
    case ModuleSchedule::Kind::everyHour: return u"Every hour"_qs;
    case ModuleSchedule::Kind::daily: break;
    }
    return QString::asprintf("Once a day, at %02lld:%02lld", static_cast<long long>(schedule.hour),
                             static_cast<long long>(schedule.minute));
}

QString ModuleScheduleRow::symbolName(const ModuleSchedule& schedule)
{
    switch (schedule.kind) {
    case ModuleSchedule::Kind::never: return u"hand.tap"_qs;
    case ModuleSchedule::Kind::everyMinute: return u"timer"_qs;
    case ModuleSchedule::Kind::everyHour: return u"clock"_qs;
    case ModuleSchedule::Kind::daily: break;
    }
    return u"calendar.badge.clock"_qs;
}


ModuleScheduleRow::ModuleScheduleRow(ProjectStore& store, KelvaModulePtr module, QWidget* parent)
    : QWidget(parent), m_store(store), m_module(std::move(module))
{
    setObjectName(u"scheduleRow"_qs);
    // The row is one line high at least; its sentences wrap under a narrow window.
    setMinimumHeight(34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    m_symbol = new QLabel(this);
    row->addWidget(m_symbol);
    m_inputsSentence = Theme::label(
        u"A module with inputs cannot run on a schedule — the clock has nothing to pass in."_qs, Theme::Font::note,
        Theme::Colour::inkTertiary, this);
    m_inputsSentence->setWordWrap(true);
    row->addWidget(m_inputsSentence, 1);
    QList<InspectorMenu::Item> items;
    for (const auto& schedule : {ModuleSchedule::never(), ModuleSchedule::everyMinute(), ModuleSchedule::everyHour(),
                                 ModuleSchedule::daily(3, 0)})
        items << InspectorMenu::Item{scheduleKey(schedule), title(schedule), symbolName(schedule), {}};
    m_menu = new InspectorMenu(items, u"—"_qs, [this](const QString& key) {
        if (!m_module) return;
        m_store.editModule(m_module->id, [&](KelvaModule& module) { module.schedule = scheduleForKey(key); });
    }, this);
    m_menu->setObjectName(u"scheduleMenu"_qs);
    m_menu->setFixedWidth(240);
    row->addWidget(m_menu);
    m_hour = new InspectorNumberField([this](double value) {
        if (!m_module) return;
        m_store.editModule(m_module->id, [value](KelvaModule& module) {
            module.schedule = ScheduleTimes::withHour(module.schedule, value);
        });
    }, this);
    m_hour->setObjectName(u"hourField"_qs);
    m_hour->setFixedWidth(50);
    row->addWidget(m_hour);
    m_colon = Theme::label(u":"_qs, Theme::Font::body, Theme::Colour::inkTertiary, this);
    row->addWidget(m_colon);
    m_minute = new InspectorNumberField([this](double value) {
        if (!m_module) return;
        m_store.editModule(m_module->id, [value](KelvaModule& module) {
            module.schedule = ScheduleTimes::withMinute(module.schedule, value);
        });
    }, this);
    m_minute->setObjectName(u"minuteField"_qs);
    m_minute->setFixedWidth(50);
    row->addWidget(m_minute);
    m_footnote = Theme::label(u"Runs while the app runs, and catches up once on the next start if it was overdue."_qs,
                              Theme::Font::note, Theme::Colour::inkTertiary, this);
    m_footnote->setWordWrap(true);
    row->addWidget(m_footnote, 1);
    row->addStretch(0);
    refresh();
}

void ModuleScheduleRow::setModule(KelvaModulePtr module)
{
    m_module = std::move(module);
    refresh();
}

void ModuleScheduleRow::refresh()
{
    if (!m_module) return;
    const auto& schedule = m_module->schedule;
    const bool never = schedule.kind == ModuleSchedule::Kind::never;
    m_symbol->setText(Symbol::glyph(symbolName(schedule)));
    m_symbol->setProperty("systemImage", symbolName(schedule));
    // The system's accent, not the designer's, marks a module that runs by itself.
    Theme::setInk(m_symbol, never ? Theme::colour(Theme::Colour::inkTertiary, this)
                                  : palette().color(QPalette::Highlight));
    const bool hasInputs = !m_module->parameters.isEmpty();
    const bool daily = schedule.kind == ModuleSchedule::Kind::daily;
    m_inputsSentence->setVisible(hasInputs);
    m_menu->setVisible(!hasInputs);
    m_menu->setSelection(scheduleKey(schedule));
    m_hour->setVisible(!hasInputs && daily);
    m_colon->setVisible(!hasInputs && daily);
    m_minute->setVisible(!hasInputs && daily);
    m_hour->setValue(double(schedule.hour));
    m_minute->setValue(double(schedule.minute));
    m_footnote->setVisible(!hasInputs && !never);
}

ModuleInputsStrip::ModuleInputsStrip(ProjectStore& store, KelvaModulePtr module, QWidget* parent)
    : QWidget(parent), m_store(store), m_module(std::move(module))
{
    setObjectName(u"inputsStrip"_qs);
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty = Theme::label(u"No inputs. Add one to pass a value in from wherever the module is used."_qs,
                           Theme::Font::note, Theme::Colour::inkTertiary, this);
    m_empty->setContentsMargins(12, 8, 12, 8);
    column->addWidget(m_empty);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_strip = new QWidget;
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(12, 8, 12, 8);
    m_stripLayout->setSpacing(8);
    m_scroll->setWidget(m_strip);
    column->addWidget(m_scroll, 1);
    refresh();
}

void ModuleInputsStrip::setModule(KelvaModulePtr module)
{
    m_module = std::move(module);
    m_chipInputs.clear();
    refresh();
}

void ModuleInputsStrip::refresh()
{
    if (!m_module) return;
    const auto& parameters = m_module->parameters;
    QList<const ModuleParameter*> inputs;
    for (const auto& parameter : parameters)
        inputs << parameter.get();
    if (inputs != m_chipInputs) {
        sheets::clearLayout(m_stripLayout);
        m_chips.clear();
        for (const auto& parameter : parameters) {
            Chip chip;
            chip.chip = new QWidget(m_strip);
            chip.chip->setObjectName(u"inputChip"_qs);
            chip.chip->setAttribute(Qt::WA_StyledBackground);
            chip.chip->setStyleSheet(u"#inputChip { background: "_qs +
                                     Theme::colour(Theme::Colour::field, this).name() +
                                     u"; border: 1px solid rgba(0,0,0,20); border-radius: 5px; }"_qs);
            auto* line = new QHBoxLayout(chip.chip);
            line->setContentsMargins(7, 5, 7, 5);
            line->setSpacing(5);
            auto* marker = new QLabel(Symbol::glyph(u"arrow.right.to.line"_qs), chip.chip);
            marker->setFont(Theme::font(Theme::Font::tag));
            Theme::setInk(marker, Theme::accent());
            line->addWidget(marker);
            const std::weak_ptr<ModuleParameter> weak = parameter;
            chip.name = new InspectorTextField(QString(), true, chip.chip);
            chip.name->setFixedWidth(120);
            connect(chip.name, &InspectorTextField::textEdited, this, [this, weak](const QString& text) {
                if (auto input = weak.lock())
                    m_store.editModuleParameter(input, [&](ModuleParameter& held) { held.name = text; });
            });
            line->addWidget(chip.name);
            QList<InspectorMenu::Item> kinds;
            for (const auto kind : allCases<ModuleParameter::Kind>())
                kinds << InspectorMenu::Item{rawText(kind), rawText(kind), {}, {}};
            chip.kind = new InspectorMenu(kinds, u"—"_qs, [this, weak](const QString& key) {
                auto input = weak.lock();
                const auto kind = enumFromRaw<ModuleParameter::Kind>(key);
                if (!input || !kind) return;
                m_store.editModuleParameter(input, [&](ModuleParameter& held) { held.kind = *kind; });
            }, chip.chip);
            chip.kind->setFixedWidth(92);
            line->addWidget(chip.kind);
            chip.remove = new ChromeButton(QString(), u"minus"_qs, false, [this, weak] {
                if (auto input = weak.lock()) m_store.removeModuleParameter(input, m_module);
            }, chip.chip);
            line->addWidget(chip.remove);
            m_stripLayout->addWidget(chip.chip);
            m_chips << chip;
        }
        m_stripLayout->addStretch(1);
        m_chipInputs = inputs;
    }
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        m_chips[i].name->setText(parameters[i]->name);
        m_chips[i].kind->setSelection(rawText(parameters[i]->kind));
    }
    m_empty->setVisible(parameters.isEmpty());
    m_scroll->setVisible(!parameters.isEmpty());
    m_scroll->setFixedHeight(parameters.isEmpty() ? 0 : m_strip->sizeHint().height());
}

} // namespace kv
