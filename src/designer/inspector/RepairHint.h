#pragma once

// A sentence saying what a control still lacks, over the one button that adds it (the sidebar is
// too narrow for both side by side).

#include <QString>

#include <functional>

class QWidget;

namespace kv {

// The object names the hint's parts carry, for tests and the remote control to find them.
struct RepairHintNames
{
    QString box;
    QString text;
    QString button;
};

QWidget* repairHint(const QString& text, const QString& buttonTitle, std::function<void()> repair,
                    const RepairHintNames& names, QWidget* parent);

} // namespace kv
