#pragma once

// The sheet that asks for a phone access when steps that need it are inserted and the project has
// not declared it: which steps reach for the phone, the sentence iOS will show, and the two answers.

#include "store/ProjectStore.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace kv {

class ChromeButton;

class PermissionAskView final : public QWidget
{
    Q_OBJECT
public:
    PermissionAskView(ProjectStore& store, ProjectStore::PermissionAsk ask, QWidget* parent = nullptr);

    // "The app needs your photos".
    static QString headline(AppCapability::Kind kind);
    // The waiting steps that need the asked kind.
    static QList<ActionRulePtr> reachingSteps(const ProjectStore::PermissionAsk& ask);
    // "The step “Pick Photo” reaches for the phone." or "3 of these steps reach for the phone.".
    static QString stepsLine(const ProjectStore::PermissionAsk& ask);

    const ProjectStore::PermissionAsk& ask() const { return m_ask; }
    QString usage() const;
    QLabel* headlineLabel() const { return m_headline; }
    QLabel* stepsLabel() const { return m_steps; }
    QPlainTextEdit* usageField() const { return m_usage; }
    ChromeButton* withoutButton() const { return m_without; }
    ChromeButton* allowButton() const { return m_allow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectStore& m_store;
    ProjectStore::PermissionAsk m_ask;
    QLabel* m_headline = nullptr;
    QLabel* m_steps = nullptr;
    QPlainTextEdit* m_usage = nullptr;
    ChromeButton* m_without = nullptr;
    ChromeButton* m_allow = nullptr;
};

} // namespace kv
