#pragma once

// The banners that float at the bottom of the canvas well while the design plays: the progress
// of long work and a short notice with its close button. They follow the runtime's fields.

#include <QPointer>
#include <QWidget>

#include <functional>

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
    // Places the banners at the bottom of a well of the given size; where they would cover the
    // phone's tab bar, they rest just above it.
    void place(const QSize& well);
    void sync();
    // The phone under the banners: a press on a banner, away from its close button, is the
    // phone's; `bars` gives where the phone's tab bar lies in the well, empty when it shows none.
    void liftOver(QWidget* phone, std::function<QRect()> bars);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectStore& m_store;
    QWidget* m_progress = nullptr;
    QLabel* m_progressCaption = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressCount = nullptr;
    QWidget* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    ChromeButton* m_close = nullptr;
    QPointer<QWidget> m_phone;
    std::function<QRect()> m_bars;
};

} // namespace kv
