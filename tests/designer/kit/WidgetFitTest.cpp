// The fit check itself, on a window of one widget each: it finds a label cut by its room and a
// segmented picker whose last titles are cut (it reads the titles the picker draws itself), and it
// lets a label pass that shortens itself with the whole text in its tooltip.

#include "support/WidgetFit.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString sentence = u"A sentence far too long for the room it was given"_qs;

struct Case
{
    const char* name;
    std::function<QWidget*(QWidget& window)> make;
    int width;
    // What one of the faults says, in part; empty: the window passes.
    QString fault;
};

TEST(WidgetFit, FindsCutTextsAndPassesTextsShortenedOnPurpose)
{
    const QList<Case> cases{
        {"a label too narrow", [](QWidget& w) { return new QLabel(sentence, &w); }, 60,
         u"QLabel at 0,0 60x30 cuts \"A sentence far too long for the room it was given\": needs"_qs},
        {"a picker too narrow",
         [](QWidget& w) {
             return new SegmentedPicker(
                 {u"tight"_qs, u"normal"_qs, u"airy"_qs}, [] { return std::optional<qsizetype>(1); },
                 [](qsizetype) {}, &w);
         },
         90, u"cuts \"airy\": it is drawn where its widget shows nothing"_qs},
        {"a picker at its least width",
         [](QWidget& w) {
             auto* picker = new SegmentedPicker(
                 {u"tight"_qs, u"normal"_qs, u"airy"_qs}, [] { return std::optional<qsizetype>(1); },
                 [](qsizetype) {}, &w);
             picker->resize(picker->minimumSizeHint());
             return picker;
         },
         0, QString()},
        {"an elided label with its tooltip",
         [](QWidget& w) {
             return new ElidedLabel(sentence, Theme::font(Theme::Font::body),
                                    Theme::colour(Theme::Colour::ink, &w), &w);
         },
         60, QString()},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(400, 60);
        QWidget* widget = c.make(window);
        if (c.width > 0) widget->setGeometry(0, 0, c.width, 30);
        window.show();
        QApplication::processEvents();
        const QStringList faults = test::WidgetFit().faults(window);
        if (c.fault.isEmpty()) {
            EXPECT_EQ(faults.join(u'\n').toStdString(), "") << c.name;
        } else {
            EXPECT_TRUE(faults.join(u'\n').contains(c.fault))
                << c.name << ": " << faults.join(u'\n').toStdString();
        }
    }
}

} // namespace
