#include "analysis/ExportChecks.h"

#include "core/models/papers/KelvasterPaper.h"

namespace kv {

ExportChecks::ExportChecks() = default;
ExportChecks::~ExportChecks() = default;

bool ExportChecks::isReadOnItsScreenAlone(const QString& key)
{
    // The property rows of the controls that say how a control looks, what it shows at first and
    // how it takes input. None of the checks reads them today; were one to, being checked with the
    // control's screen it still sees every change of them.
    static const QSet<QString> keys = {
        u"text"_qs,          u"caption"_qs,      u"placeholder"_qs,   u"style"_qs,         u"type"_qs,
        u"scale"_qs,         u"height"_qs,       u"value"_qs,         u"minimum"_qs,       u"maximum"_qs,
        u"step"_qs,          u"icon"_qs,         u"imageName"_qs,     u"backgroundColor"_qs, u"symbolColor"_qs,
        u"shape"_qs,         u"tintColor"_qs,    u"title"_qs,         u"spacing"_qs,       u"size"_qs,
        u"face"_qs,          u"interval"_qs,     u"isRequired"_qs,    u"isSearch"_qs,      u"showsHeader"_qs,
        u"isEnabled"_qs,     u"isVisible"_qs,    u"selectedIndex"_qs, u"startsOnItsOwn"_qs, u"showsBackButton"_qs,
        u"columnWidths"_qs,
    };
    return keys.contains(key);
}

void ExportChecks::noteAnything()
{
    m_anything = true;
    m_papersTouched = false;
    m_touchedScreens.clear();
}

void ExportChecks::notePapers()
{
    if (!m_anything) m_papersTouched = true;
}

QList<std::pair<QString, QString>> ExportChecks::paperReading(const KelvasterProject& project)
{
    QList<std::pair<QString, QString>> reading;
    reading.reserve(project.papers.size());
    for (const auto& paper : project.papers)
        reading.append({paper->name, paper->tableName});
    return reading;
}

void ExportChecks::noteControl(const QUuid& screen, const QSet<QString>& keys)
{
    if (m_anything) return;
    if (screen.isNull() || keys.isEmpty() ||
        !std::ranges::all_of(keys, [](const QString& key) { return isReadOnItsScreenAlone(key); })) {
        noteAnything();
        return;
    }
    m_touchedScreens.insert(screen);
}

const QList<ExportProblem>& ExportChecks::run(const KelvasterProjectPtr& project)
{
    // Nothing but the checks that read a paper's name or table sees a paper: an edit within papers
    // leaves every problem as it was.
    const bool papersRead = m_papersTouched && project == m_project && paperReading(*project) != m_paperReading;
    if (m_anything || project != m_project || papersRead || !runScreens()) runWhole(project);
    m_anything = false;
    m_papersTouched = false;
    m_touchedScreens.clear();
    return m_problems;
}

void ExportChecks::runWhole(const KelvasterProjectPtr& project)
{
    // The old analysis goes before its project can.
    m_analysis.reset();
    m_project = project;
    m_analysis = std::make_unique<SwiftGenerator>(*project);
    m_before = ExportCheckSections::beforeScreens(*project, *m_analysis);
    m_screenOrder.clear();
    m_ofScreen.clear();
    for (const auto& screen : project->screens) {
        m_screenOrder.append(screen->id);
        m_ofScreen.insert(screen->id, ExportCheckSections::ofScreen(*project, *screen, *m_analysis));
    }
    m_after = ExportCheckSections::afterScreens(*project, *m_analysis);
    m_paperReading = paperReading(*project);
    m_screensChecked = project->screens.size();
    m_lastWhole = true;
    join();
}

bool ExportChecks::runScreens()
{
    // The screens are the ones of the last whole run, in its order: a change of the list of screens
    // is a change of anything, but a project changed without a note must not be trusted either.
    const auto& screens = m_project->screens;
    if (screens.size() != m_screenOrder.size() || m_ofScreen.size() != m_screenOrder.size()) return false;
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i]->id != m_screenOrder[i]) return false;
    for (const QUuid& id : std::as_const(m_touchedScreens))
        if (!m_ofScreen.contains(id)) return false;
    for (const auto& screen : screens)
        if (m_touchedScreens.contains(screen->id))
            m_ofScreen.insert(screen->id, ExportCheckSections::ofScreen(*m_project, *screen, *m_analysis));
    m_screensChecked = m_touchedScreens.size();
    m_lastWhole = false;
    if (!m_touchedScreens.isEmpty()) join();
    return true;
}

void ExportChecks::join()
{
    m_problems = m_before;
    for (const QUuid& id : std::as_const(m_screenOrder))
        m_problems.append(m_ofScreen.value(id));
    m_problems.append(m_after);
}

} // namespace kv
