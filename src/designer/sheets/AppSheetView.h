#pragma once

// The App Settings sheet: the designed app as a whole in six tabs (App, Events, Areas, Settings,
// Access, Cloud). The chosen tab lives in the store, so the sheet reopens where it was left.

#include <QStringList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class ProjectStore;
class SegmentedPicker;

class AppSheetView final : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { app, events, areas, settings, access, cloud };
    static constexpr QSize sheetSize{620, 760};
    // The least height it gives up to on a low screen: the header, the tab strip and some rows.
    static constexpr int leastHeight = 360;

    explicit AppSheetView(ProjectStore& store, QWidget* parent = nullptr);

    // The tabs' names in order: also their labels and the values kept in the store.
    static const QStringList& tabNames();
    // The tab the store's text names exactly; the App tab for any other text.
    static Tab tabNamed(const QString& name);

    Tab shownTab() const { return m_shown; }
    SegmentedPicker* tabStrip() const { return m_strip; }
    ChromeButton* doneButton() const { return m_done; }
    // The shown tab's body.
    QWidget* body() const { return m_body; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keepTyping(QWidget* within);
    void showTab();
    void fitBody();

    ProjectStore& m_store;
    SegmentedPicker* m_strip = nullptr;
    ChromeButton* m_done = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_holder = nullptr;
    QWidget* m_body = nullptr;
    Tab m_shown = Tab::app;
};

} // namespace kv
