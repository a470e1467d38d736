#pragma once

// What the paper editor says about a sheet: the placeholder groups its texts offer, the one-line
// summary of a block, the second line of a sheet row and the line about the steps that print it.

#include "designer/papers/PaperRunsField.h"

#include "core/models/papers/KelvasterPaper.h"

namespace kv {

class KelvasterProject;
class ProjectStore;

namespace PaperEditorTexts {

QList<PaperChipGroup> chipGroups(const KelvasterProject& project, const KelvasterPaper& paper);
// Words as they are, placeholders in brackets: "[Amount] EUR".
QString plainText(const QList<PaperRun>& runs);
QString summary(const PaperBlock& block);
QString symbolOf(PaperBlockKind kind);
// "Total", "How many", "Average", "Smallest", "Largest".
QString tallyTitle(PaperTally tally);
QString lookTitle(PaperLook look);
QString lookExplanation(PaperLook look);
QString sheetSecondLine(const KelvasterPaper& paper);
QString printedBy(const ProjectStore& store, const KelvasterPaper& paper);
// The word a picture's name row is captioned with: "File", "Symbol", "Column", "Content".
QString pictureNameWord(PaperImageSource source);
// A share of the width as whole per cent, the fraction dropped: 0.333 reads "33 %".
QString widthReadout(double share);
// A height in whole points, the fraction dropped: 12.7 reads "12 pt".
QString heightReadout(double points);

} // namespace PaperEditorTexts

} // namespace kv
