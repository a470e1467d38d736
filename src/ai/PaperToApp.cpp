/*
 * Takes the recognised lines of a form to a finished project and words the failures on the way.
 * makeApp() reads the lines by rules, lets the model add to the paper if asked, has the paper
 * written as a plan and built, and then gives the list screens their loading handlers. That last
 * step works on the built project, so it must follow the builder. Lines that found no place end up
 * in a note behind the builder's own.
 */
#include "ai/PaperToApp.h"

#include "core/models/objects/KListBox.h"

namespace kv::PaperToApp {

namespace {

// Every list screen loads its records when it opens: its first list box bound to a table does,
// unless the screen already has a handler for opening.
void loadListsOnOpening(const KelvasterProject& project)
{
    for (const KScreenPtr& screen : project.screens) {
        if (!screen->scrollForm) continue;
        for (const KelvasterObjectPtr& object : screen->scrollForm->fields) {
            const auto list = std::dynamic_pointer_cast<KListBox>(object);
            // The handler set below makes this test skip the later lists of the same screen, so at
            // most one list per screen loads on opening.
            if (!list || screen->handler(ActionTrigger::opening) || !list->boundTable) continue;
            auto load = ActionRule::make(ActionVerb::loadRecords);
            load->targetObjectID = list->id;
            load->targetTable = list->boundTable;
            screen->setHandler(EventHandler::make(ActionTrigger::opening, {load}));
        }
    }
}

} // namespace

QString Failure::description() const
{
    // There is no default case, so the compiler can warn when a new kind has no sentence; the
    // return after the switch covers values outside the enum.
    switch (kind) {
    case Kind::unreadable:
        return sentence;
    case Kind::nothingFound:
        return u"No text was found on the picture \u2014 try a sharper, straighter photo."_qs;
    }
    return sentence;
}

QString description(const PictureFailure& failure)
{
    if (const auto* own = std::get_if<Failure>(&failure)) return own->description();
    return std::get<TextRecognizer::Failure>(failure).description;
}

QString description(const AppFailure& failure)
{
    if (const auto* own = std::get_if<Failure>(&failure)) return own->description();
    const auto& error = std::get<AIDesigner::DecodingError>(failure);
    return u"The plan made from the paper could not be read"_qs +
           (error.codingPath.isEmpty() ? QString() : u" at "_qs + error.codingPath) + u": "_qs +
           error.explanation;
}

// The parameters are taken by value because the coroutine may be suspended while the model
// answers; references to the caller's objects could dangle by then.
QCoro::Task<std::expected<Outcome, AppFailure>> makeApp(QStringList lines, bool useModel,
                                                        std::shared_ptr<OnDeviceModel> model)
{
    Paper paper = readByRules(lines);
    if (useModel) {
        auto reading = readWithModel(lines, paper, model);
        paper = co_await reading;
    }
    // Tested only after the model has had its turn, since it may find what the rules missed. A
    // title alone is not enough for an app.
    if (paper.fields.isEmpty() && paper.tableColumns.isEmpty())
        co_return std::unexpected(Failure::nothingFound());

    const auto planned = plan(paper);
    if (!planned) co_return std::unexpected(planned.error());
    AIPlanBuilder::Result result = AIPlanBuilder::build(*planned);
    loadListsOnOpening(*result.project);

    if (!paper.unplaced.isEmpty()) {
        QStringList quoted;
        // Each line is copied because replace() changes it in place, and the paper handed back
        // keeps its tabs.
        for (QString line : paper.unplaced)
            quoted.append(u"\u201C"_qs + line.replace(u'\t', u' ') + u"\u201D"_qs);
        result.notes.append(u"Lines on the paper that became nothing: "_qs + quoted.join(u", "_qs));
    }
    co_return Outcome{std::move(paper), std::move(lines), std::move(result)};
}

} // namespace kv::PaperToApp
