#include "designer/sheets/ModuleInputsAndSchedule.h"

#include "core/authoring/ModuleProperties.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FlowRow.h"
#include "designer/kit/PropertyFields.h"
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

const ModuleProperty& scheduleRow(QStringView key)
{
    return PropertyTable::row(ModuleProperties::scheduleRows(), key);
}

} // namespace

ModuleScheduleRow::ModuleScheduleRow(ProjectStore& store, KelvaModulePtr module, QWidget* parent)
    : QWidget(parent), m_store(store), m_module(std::move(module))
{
    setObjectName(u"scheduleRow"_qs);
    // The row is one line high at least; its sentences wrap under a narrow window.
    setMinimumHeight(34);
    // The controls on one line, the footnote under them: beside them, in a narrow window, it was
    // squeezed to a column of a word or two and cut.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(12, 0, 12, 0);
    lines->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    lines->addLayout(row);
    m_symbol = new QLabel(this);
    row->addWidget(m_symbol);
    m_inputsSentence = Theme::label(
        u"A module with inputs cannot run on a schedule — the clock has nothing to pass in."_qs, Theme::Font::note,
        Theme::Colour::inkTertiary, this);
    m_inputsSentence->setWordWrap(true);
    row->addWidget(m_inputsSentence, 1);
    // The fields are made from the schedule's rows and write through the store; the refresh that
    // follows shows what they wrote.
    m_fields = std::make_shared<PropertyFields>(
        PropertyFields::over<KelvaModule>(
            ModuleProperties::scheduleRows(), [this] { return m_store.project().get(); },
            [this] { return m_module.get(); }),
        [this](const QString& key, const PropertyValue& value) {
            if (m_module) m_store.setScheduleProperty(m_module->id, key, value);
        },
        this);
    m_menu = m_fields->menu(ModuleScheduleKeys::kind.toString());
    m_menu->setObjectName(u"scheduleMenu"_qs);
    m_menu->setFixedWidth(240);
    row->addWidget(m_menu);
    m_hour = m_fields->number(ModuleScheduleKeys::hour.toString());
    m_hour->setObjectName(u"hourField"_qs);
    m_hour->setFixedWidth(50);
    row->addWidget(m_hour);
    m_colon = Theme::label(u":"_qs, Theme::Font::body, Theme::Colour::inkTertiary, this);
    row->addWidget(m_colon);
    m_minute = m_fields->number(ModuleScheduleKeys::minute.toString());
    m_minute->setObjectName(u"minuteField"_qs);
    m_minute->setFixedWidth(50);
    row->addWidget(m_minute);
    m_footnote = Theme::label(u"Runs while the app runs, and catches up once on the next start if it was overdue."_qs,
                              Theme::Font::note, Theme::Colour::inkTertiary, this);
    m_footnote->setWordWrap(true);
    m_footnote->setContentsMargins(0, 0, 0, 6);
    row->addStretch(0);
    lines->addWidget(m_footnote);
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
    const QString symbol = ModuleProperties::scheduleSymbol(schedule);
    m_symbol->setText(Symbol::glyph(symbol));
    m_symbol->setProperty("systemImage", symbol);
    // The system's accent, not the designer's, marks a module that runs by itself.
    Theme::setInk(m_symbol, never ? Theme::colour(Theme::Colour::inkTertiary, this)
                                  : palette().color(QPalette::Highlight));
    const auto& project = *m_store.project();
    const bool hasInputs = !scheduleRow(ModuleScheduleKeys::kind).isOffered(project, *m_module);
    const bool daily = scheduleRow(ModuleScheduleKeys::hour).isOffered(project, *m_module);
    m_inputsSentence->setVisible(hasInputs);
    m_menu->setVisible(!hasInputs);
    m_hour->setVisible(daily);
    m_colon->setVisible(daily);
    m_minute->setVisible(daily);
    m_fields->show();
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
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    // No scroll area: one that cut the row at the window's edge hid the inputs past it without a
    // bar to reach them (the fourth input of a small screen).
    m_strip = new QWidget(this);
    m_stripLayout = new FlowRow(8, m_strip);
    m_stripLayout->setContentsMargins(12, 8, 12, 8);
    m_stripLayout->setCentred(true);
    column->addWidget(m_strip, 1);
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
            const QUuid id = parameter->id;
            // The chip's fields are made from the input's rows, over the input of its id.
            chip.fields = std::make_shared<PropertyFields>(
                PropertyFields::over<ModuleParameter>(
                    ModuleProperties::inputRows(), [this] { return m_store.project().get(); },
                    [weak] { return weak.lock().get(); }),
                [this, id](const QString& key, const PropertyValue& value) {
                    m_store.setModuleInputProperty(id, key, value);
                },
                chip.chip);
            chip.name = chip.fields->text(ModuleInputKeys::name.toString(), true);
            chip.name->setFixedWidth(120);
            line->addWidget(chip.name);
            chip.kind = chip.fields->menu(ModuleInputKeys::kind.toString());
            chip.kind->setFixedWidth(92);
            line->addWidget(chip.kind);
            chip.remove = new ChromeButton(QString(), u"minus"_qs, false, [this, weak] {
                if (auto input = weak.lock()) m_store.removeModuleParameter(input, m_module);
            }, chip.chip);
            line->addWidget(chip.remove);
            m_stripLayout->addWidget(chip.chip);
            // Shown now, not at the next turn of the event loop: a chip still hidden counts for
            // nothing in the strip's height, which shrank to a sliver when an input was added.
            chip.chip->show();
            m_chips << chip;
        }
        m_chipInputs = inputs;
    }
    for (const Chip& chip : m_chips)
        chip.fields->show();
    m_empty->setVisible(parameters.isEmpty());
    m_strip->setVisible(!parameters.isEmpty());
}

} // namespace kv
