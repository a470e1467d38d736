#pragma once

// What the "Design with AI" window writes, worked out from the session's values: shortened asks
// and summaries, counts with their words, the symbols of capabilities and field kinds, and the
// three example businesses. Kept apart from the window so the remote control can say the same.

#include "ai/AIDesignSession.h"
#include "storage/DesignerSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace kv::DesignWindowTexts {

// One example app of the empty state.
struct Suggestion
{
    QUuid id;
    QString title;
    QString detail;
    QString icon;
    QString prompt;
};

// The three examples, made once.
const QList<Suggestion>& suggestions();

// The header's short name of a model.
QString modelName(DesignerSettings::Model model);

// The symbol and title of a round's bubble.
QString roundSymbol(AIDesignSession::Round::Kind kind);
QString roundTitle(AIDesignSession::Round::Kind kind);

// An ask as its bubble shows it: at most 320 characters, then "…".
QString shortAsk(const QString& ask);
// A summary's first two sentences, at most 220 characters.
QString shortSummary(const QString& summary);

// "Apply 2 answers", "It still wonders about 1 thing — optional".
QString applyTitle(qsizetype answers);
QString wondersLabel(qsizetype questions);

// The footer's readiness line and its symbol.
QString readinessText(bool hasProblems);
QString readinessSymbol(bool hasProblems);
// "150 in · 800 out · 30 cached".
QString usageLine(const AIDesigner::Usage& usage);

// The banner's detail: the counts and the seconds.
QString bannerDetail(const QStringList& counts, qint64 elapsed);

// The plan view's export-check line for a number of problems.
QString exportCheckText(qsizetype problems);
QString exportCheckSymbol(qsizetype problems);
QString exportCheckHelp();

// The detail of a table chip and of an area chip.
QString tableDetail(qsizetype columns, qsizetype rows);
QString areaDetail(qsizetype tabs);

// The symbol of a capability ("photos", "contacts", "calendar"; any case) and of a field kind.
QString capabilitySymbol(const QString& capability);
QString kindSymbol(const QString& kind);
// The line under the first six field rows of a screen card: "+ 2 more".
QString moreFieldsLine(qsizetype fields);

// The service console's pages for keys and for workspaces.
QString keysPage();
QString workspacesPage();

} // namespace kv::DesignWindowTexts
