#pragma once

// The middle column of the designer window: a bar of canvas controls over the well in which the
// current screen is drawn inside a phone of the chosen size, at the chosen zoom. It works on a
// store alone, so a window or a test can show it by itself.

#include "designer/kit/ElidedLabel.h"
#include "designer/kit/SingleShotTimer.h"
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace kv {

class BarMenuButton;
class DevicePicker;
class PhoneStage;
class PreviewBanners;
class ProjectStore;
class SegmentedPicker;

class PhoneCanvasView final : public QWidget
{
    Q_OBJECT
public:
    // The waits of the bar (the phone menu's fit check) come from makeTimer; none: the event loop's.
    explicit PhoneCanvasView(ProjectStore& store, QWidget* parent = nullptr,
                             const std::function<std::unique_ptr<SingleShotTimer>()>& makeTimer = {});

    // The zoom steps of the picker: none is "Fit".
    static const QList<std::optional<double>>& zoomSteps();
    static QString zoomLabel(const std::optional<double>& scale);

    PhoneStage* stage() const { return m_stage; }
    QWidget* well() const { return m_well; }
    QScrollArea* scrollArea() const { return m_scroll; }
    DevicePicker* devicePicker() const { return m_devicePicker; }
    BarMenuButton* situationMenu() const { return m_situation; }
    BarMenuButton* appMenu() const { return m_appEvents; }
    SegmentedPicker* zoomPicker() const { return m_zoom; }
    // The zoom as a menu, in the zoom strip's place where the bar has no room for the strip.
    BarMenuButton* zoomMenu() const { return m_zoomMenu; }
    SegmentedPicker* modePicker() const { return m_mode; }
    // The least width of the bar above the phone: its parts in their most compact forms, the
    // preview's menus among them. The bar never asks for more, whatever it shows.
    int leastBarWidth() const;
    QLabel* screenLabel() const { return m_screenName; }
    PreviewBanners* banners() const { return m_banners; }

    // Lays the phone out in the well again: its scale, the scroll box and the banners.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncBar();
    void fitBar();
    void rebuildMenus();

    ProjectStore& m_store;
    QWidget* m_bar = nullptr;
    ElidedLabel* m_screenName = nullptr;
    DevicePicker* m_devicePicker = nullptr;
    BarMenuButton* m_situation = nullptr;
    BarMenuButton* m_appEvents = nullptr;
    SegmentedPicker* m_zoom = nullptr;
    BarMenuButton* m_zoomMenu = nullptr;
    SegmentedPicker* m_mode = nullptr;
    QWidget* m_well = nullptr;
    QScrollArea* m_scroll = nullptr;
    PhoneStage* m_stage = nullptr;
    PreviewBanners* m_banners = nullptr;
};

} // namespace kv
