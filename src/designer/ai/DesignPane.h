#pragma once

// The right pane of the "Design with AI" window: while a round runs, a banner that says what the
// AI is doing, how far it has got and for how long; below it, scrolling, the design being
// written, the plan, or the empty state with its suggestions.

#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace kv {

class AIDesignSession;
class DesignerSettings;
class EmptyState;
class PlanView;
class ProgressBar;
class WritingPreview;

class DesignPane final : public QWidget
{
    Q_OBJECT
public:
    enum class Content { writing, plan, empty };

    DesignPane(AIDesignSession& session, DesignerSettings& settings, QWidget* parent = nullptr);

    Content content() const { return m_content; }
    // Whether the banner is there, as the session has it: while it is still arriving or already
    // leaving, the picture lags behind by the pane's motion.
    bool showsBanner() const { return m_showsBanner; }
    // The banner as drawn now: it opens to its natural height when it comes and closes when it goes.
    QWidget* bannerFrame() const { return m_bannerFrame; }
    int bannerNaturalHeight() const;
    QVariantAnimation* bannerMotion() const { return m_bannerMotion; }
    QString bannerPhrase() const;
    QString bannerDetail() const;
    ProgressBar* progressBar() const { return m_bar; }

    // Reads the session again: called on every change of it.
    void refresh();
    // Whether an AI key is stored, as the window last read it: the suggestions need one.
    void setHasKey(bool hasKey) { m_hasKey = hasKey; }

private:
    void showBanner(bool shown);

    AIDesignSession& m_session;
    bool m_hasKey = false;
    QWidget* m_banner = nullptr;
    QWidget* m_bannerFrame = nullptr;
    QVariantAnimation* m_bannerMotion = nullptr;
    bool m_showsBanner = false;
    QLabel* m_phrase = nullptr;
    QLabel* m_detail = nullptr;
    ProgressBar* m_bar = nullptr;
    QScrollArea* m_scroll = nullptr;
    WritingPreview* m_writing = nullptr;
    PlanView* m_planView = nullptr;
    EmptyState* m_empty = nullptr;
    Content m_content = Content::empty;
    bool m_planStale = true;
};

} // namespace kv
