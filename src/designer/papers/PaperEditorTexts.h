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

} // namespace PaperEditorTexts

} // namespace kv
