#pragma once

// The one system text of every design request: what the model designs for, the plan it must
// answer with, and the exact vocabulary of field kinds, steps and capabilities that the plan
// builder understands. The same text goes with every request, so the service can cache it.

#include <QList>
#include <QString>

#include <utility>

namespace kv::AIDesigner {

// One line of a catalogue: the name the plan uses and a note on what it takes.
using NamedNote = std::pair<QString, QString>;

// The field kinds offered to the model, by the kind's persisted name; built once.
const QList<NamedNote>& fieldKindNotes();
// The steps offered to the model, by the verb's persisted name; built once.
const QList<NamedNote>& verbNotes();

// The catalogue sorted by name (code-point order), one line each: six blanks, the name padded to
// the longest name plus two, the note. Lines joined by line feeds, none after the last.
QString alignedList(QList<NamedNote> notes);

// The reference part of the text: field kinds, steps, variables and capabilities.
const QString& promptReference();
// The whole system text; built on first use and kept for the life of the process.
const QString& systemPrompt();

} // namespace kv::AIDesigner
