#pragma once

// The contacts demo in a store with a fixed clock, an editor shown in a window of its own, and the
// person's hands: typing into a field, pressing Return, clicking a widget.

#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"
#include "store/ProjectStore.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace kv::test {

struct SheetsFixture
{
    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<QWidget> window;

    // The contacts demo, unless a project is given.
    explicit SheetsFixture(KelvasterProjectPtr project = nullptr);
    ~SheetsFixture();

    KelvasterProject& project() const { return *store->project(); }
    // Shows the editor alone in the window, active, with a fresh undo history.
    template <class Editor> Editor* show(Editor* editor)
    {
        place(editor);
        return editor;
    }
    void place(QWidget* editor);
    // Moves the clock on, so that the next edit is an undo step of its own.
    void settle() { clock->advance(2000); }
    QImage picture() const;
};

// Clicks the widget in its middle.
void click(QWidget* widget);
// Types the text at the end of the field's text, as keystrokes; Return when asked.
void typeInto(QLineEdit* edit, const QString& text, bool pressReturn = false);
// Replaces the field's whole text by typing, as a person who selects all and types does.
void retype(QLineEdit* edit, const QString& text, bool pressReturn = false);
// The texts of every visible label under the widget, joined by line breaks.
QString shownTexts(const QWidget* widget);

} // namespace kv::test
