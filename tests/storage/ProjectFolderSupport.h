#pragma once

// Two versions of one small project and a byte-exact picture of a project folder, for the tests of
// saves that are stopped, killed or refused, and of folders that hold links.

#include "core/models/project/KelvasterProject.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace kv::test {

// "Shop" as first saved: screens Home and Details, the module Greet, the paper Invoice, one test.
KelvasterProjectPtr shopVersionA();
// "Shop" as saved next: Home changed, Details gone, Orders and Extra new, no modules, two papers, no
// tests, one table more.
KelvasterProjectPtr shopVersionB();

// Every entry under a folder, hidden ones included, by relative path: a file's bytes, "<folder>" for
// a folder, "<link to TARGET>" for a link (never followed).
using FolderState = QMap<QString, QByteArray>;
FolderState folderState(const QString& folder);

// Copies a folder of files and folders (no links) with everything in it.
bool copyFolder(const QString& from, const QString& to);

// What a person's project folder holds besides the saved items: a module and the steps of an object
// that were set aside as damaged, a screen whose screen.json is missing, an imported file, a data file.
void addKeptEntries(const QString& folder);

} // namespace kv::test
