// The symbols a person picks or the built-in samples use are drawn on the phone as glyphs of our
// own: each must have one, and each glyph must be one that an installed font can draw.

#include "core/models/behaviour/ActionVerb.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/flow/WireLook.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/SymbolLibrary.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "support/QStringPrinting.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage phoneSymbolsDrawn(const QString& text)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = QApplication::font();
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The characters of a glyph that no installed font has: they would show as an empty box.
QStringList phoneSymbolsUndrawable(const QString& glyph)
{
    // A private-use character no font has, drawn as the missing-glyph box.
    static const QImage box = phoneSymbolsDrawn(QString(QChar(0xE000)));
    QStringList undrawable;
    for (const uint code : glyph.toUcs4()) {
        if (code < 0x80) continue;
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        if (phoneSymbolsDrawn(character) == box) undrawable << character;
    }
    return undrawable;
}

QStringList sampleSymbols()
{
    QStringList names;
    for (const auto& project : {kv::VidozoExample::build(true), kv::AddressBookExample::build(),
                                kv::SampleProject::build()})
        for (const auto& area : project->areas) {
            names << area->symbol;
            for (const auto& tab : area->tabs) names << tab.icon;
        }
    names.removeDuplicates();
    names.removeAll(QString());
    return names;
}

} // namespace

TEST(PhoneSymbols, EveryOfferedAndSampleSymbolHasADrawableGlyph)
{
    QStringList names = kv::SymbolLibrary::allSymbols();
    names << sampleSymbols();
    names.removeDuplicates();
    QStringList faults;
    for (const auto& name : names) {
        const QString glyph = kv::Symbol::phoneGlyph(name);
        if (glyph == u"•"_qs) faults << name + u": no glyph"_qs;
        else if (const auto undrawable = phoneSymbolsUndrawable(glyph); !undrawable.isEmpty())
            faults << name + u": "_qs + undrawable.join(u' ') + u" has no font"_qs;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(PhoneSymbols, TheWiringBoardsVerbAndFamilySymbolsAreDrawable)
{
    QStringList names;
    for (const auto& row : kv::EnumTable<kv::ActionVerb>::rows) names << kv::symbol(row.value);
    for (const auto& row : kv::EnumTable<kv::ActionVerbGroup>::rows)
        names << QString::fromUtf16(row.symbol.data(), qsizetype(row.symbol.size()));
    names.removeDuplicates();
    QStringList faults;
    for (const auto& name : names)
        if (const auto undrawable = phoneSymbolsUndrawable(kv::WireLook::glyph(name)); !undrawable.isEmpty())
            faults << name + u": "_qs + undrawable.join(u' ');
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
