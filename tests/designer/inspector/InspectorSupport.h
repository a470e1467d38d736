#pragma once

// A store on a small project shown in the inspector beside the phone canvas, with a fixed clock,
// so that each edit after `settle` is one undo step.

#include "designer/canvas/PhoneCanvasView.h"
#include "designer/inspector/InspectorView.h"
#include "core/models/project/KelvasterProject.h"
#include "platform/FilePicker.h"
#include "store/ProjectStore.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace kv::test {

// Answers the store's file questions with the files a test lines up; none when it has none left.
class InspectorPicker final : public FilePicker
{
public:
    QList<QString> answers;
    std::optional<QString> choose(const Request&) override
    {
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
};

struct InspectorFixture
{
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<InspectorPicker> picker = std::make_shared<InspectorPicker>();
    QTemporaryDir folder; // the store's settings (the folders pickers last opened), not the user's
    KelvasterProjectPtr project;
    KScreenPtr screen;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<QWidget> window;
    InspectorView* inspector = nullptr;
    PhoneCanvasView* canvas = nullptr;

    // One screen "Orders" with the controls (kind, name) on its form; more screens by name.
    InspectorFixture(const QList<std::pair<ObjectKind, QString>>& controls,
                     const QStringList& moreScreens = {});
    ~InspectorFixture();

    KelvasterObjectPtr named(const QString& name) const;
    // Selects the object as a click on the canvas does and starts a fresh undo history.
    void select(const KelvasterObjectPtr& object);
    // The phone as the canvas draws it now.
    QImage picture() const;
    // Types into the line edit of the row as a person does; Return when asked.
    void type(const QString& key, const QString& text, bool pressReturn = false);
};

} // namespace kv::test
