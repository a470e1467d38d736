#pragma once

// The example sentences shown in empty sentence fields. The readers take English and German alike;
// the example is given in the person's own language, so that an English desk is not shown German
// and a German one keeps its German examples.

#include <QLocale>
#include <QString>

namespace kv::ExampleSentences {

// What the sentence field of a flow is about: the example names what such an object typically does.
enum class Subject { map, listBox, screen, other };

// "Say what should happen — …" with an example for the subject, in the locale's language.
QString sayWhatShouldHappen(Subject subject, const QLocale& locale = QLocale());

// The console's question prompt while the app runs, with an example question in the locale's
// language beside the sample question about a button.
QString askTheRunningApp(const QLocale& locale = QLocale());

} // namespace kv::ExampleSentences
