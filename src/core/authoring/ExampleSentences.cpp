/*
 * Puts together the sample sentences for empty input fields, choosing the example by subject and
 * by the language of the locale. The lead-in stays English in both cases; the locale decides the
 * example and the shape of its quotation marks.
 */
#include "core/authoring/ExampleSentences.h"

namespace kv::ExampleSentences {

namespace {

// Compares the language alone, so German as used in Austria or Switzerland counts too.
bool isGerman(const QLocale& locale)
{
    return locale.language() == QLocale::German;
}

// German quotes open low and close high; English ones open and close high.
QString quoted(const QString& text, bool german)
{
    // The German closing mark is the same character as the English opening one, U+201C, so the two
    // pairs cannot share a constant for opening or closing.
    return german ? u"\u201E"_qs + text + u"\u201C"_qs : u"\u201C"_qs + text + u"\u201D"_qs;
}

} // namespace

QString sayWhatShouldHappen(Subject subject, const QLocale& locale)
{
    const bool german = isGerman(locale);
    QString example;
    switch (subject) {
    case Subject::map:
        example = quoted(german ? u"zeige meinen Standort, markiere Ottobrunn mit einer Nadel"_qs
                                : u"show my location, mark Ottobrunn with a pin"_qs,
                         german);
        break;
    case Subject::listBox:
        // Two separate sentences, each in its own quotes, where the map example is one quoted
        // sentence with a comma inside.
        example = german ? quoted(u"Detail \u00F6ffnen"_qs, true) + u", "_qs + quoted(u"die Liste laden"_qs, true)
                         : quoted(u"open the detail"_qs, false) + u", "_qs + quoted(u"load the list"_qs, false);
        break;
    case Subject::screen:
        example = german ? quoted(u"die Liste laden"_qs, true) + u", "_qs + quoted(u"Z\u00E4hler setzen"_qs, true)
                         : quoted(u"load the list"_qs, false) + u", "_qs + quoted(u"set the counter"_qs, false);
        break;
    case Subject::other:
        example = quoted(german ? u"speichern, vibrieren, Blatt schlie\u00DFen"_qs : u"save, buzz, close the sheet"_qs,
                         german);
        break;
    }
    return u"Say what should happen \u2014 "_qs + example;
}

QString askTheRunningApp(const QLocale& locale)
{
    const bool german = isGerman(locale);
    // Only the first question follows the locale; the one about the button is fixed text.
    return u"Ask the running app \u2014 "_qs +
           quoted(german ? u"Warum ist die Liste leer?"_qs : u"Why is the list empty?"_qs, german) +
           u" or \"what happens when I tap Save Contact?\""_qs;
}

} // namespace kv::ExampleSentences
