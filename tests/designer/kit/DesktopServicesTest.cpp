#include "designer/kit/DesktopServices.h"

#include <QFileDialog>

#include <gtest/gtest.h>

using namespace kv;

// The file dialog is titled by what it is for, never by the toolkit's "Find Directory".
TEST(DesktopServicesTest, TheFileDialogIsTitledByItsPurpose)
{
    using Mode = FilePicker::Request::Mode;
    struct Case
    {
        Mode mode;
        QString prompt, message, title;
    };
    const Case cases[] = {{Mode::openFolder, u"Open"_qs, {}, u"Open"_qs},
                          {Mode::openFileOrFolder, u"Import"_qs, {}, u"Import"_qs},
                          {Mode::openFile, u"Choose"_qs, u"Pick a photo for the contact"_qs,
                           u"Pick a photo for the contact"_qs},
                          {Mode::openFolder, {}, {}, u"Open"_qs},
                          {Mode::save, {}, {}, u"Save"_qs}};
    for (const auto& c : cases) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FilePicker::Request request;
        request.mode = c.mode;
        request.prompt = c.prompt;
        request.message = c.message;
        DialogFilePicker::prepare(dialog, request);
        EXPECT_EQ(dialog.windowTitle(), c.title) << c.title.toStdString();
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(dialog.labelText(QFileDialog::Accept), c.prompt);
        }
    }
}
