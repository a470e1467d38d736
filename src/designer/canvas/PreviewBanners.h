#pragma once

// The banners that float at the bottom of the canvas well while the design plays: the progress
// of long work and a short notice with its close button. They follow the runtime's fields.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kv {

class ChromeButton;
class ProjectStore;
struct WorkProgress;

class PreviewBanners final : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewBanners(ProjectStore& store, QWidget* parent = nullptr);

    // The count line of a progress: empty without counts, the done count alone once done.
    static QString countText(const WorkProgress& progress);
    // How full the bar is, 0 to 1.
    static double fraction(const WorkProgress& progress);

    QWidget* progressBanner() const { return m_progress; }
    QWidget* noticeBanner() const { return m_notice; }
    ChromeButton* noticeClose() const { return m_close; }
    // Places the banners at the bottom of a well of the given size.
    void place(const QSize& well);
    void sync();

private:
    ProjectStore& m_store;
    QWidget* m_progress = nullptr;
    QLabel* m_progressCaption = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressCount = nullptr;
    QWidget* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    ChromeButton* m_close = nullptr;
};

} // namespace kv
