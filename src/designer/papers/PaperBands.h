#pragma once

// The head and foot bands of a sheet: a header that opens and closes the band's fields, and the
// fields themselves: the band switched on or off, the head's name and line, the foot's page number.

#include "core/models/papers/KelvasterPaper.h"

#include <QSet>
#include <QWidget>

class QLabel;

namespace kv {

class InspectorTextField;
class InspectorToggle;
class ProjectStore;

class PaperBand final : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { head, foot };
    PaperBand(ProjectStore& store, Kind kind, QSet<QString>& openBands, QWidget* parent = nullptr);

    QString title() const;
    bool isOpen() const;
    void toggle();
    void setPaper(KelvasterPaperPtr paper);

    QWidget* header() const { return m_header; }
    QWidget* fields() const { return m_fields; }
    InspectorToggle* onToggle() const { return m_on; }
    InspectorTextField* nameField() const { return m_name; }
    InspectorTextField* lineField() const { return m_line; }
    InspectorToggle* pageNumberToggle() const { return m_pageNumber; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectStore& m_store;
    Kind m_kind;
    QSet<QString>& m_openBands;
    KelvasterPaperPtr m_paper;
    QWidget* m_header = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_fields = nullptr;
    InspectorToggle* m_on = nullptr;
    InspectorTextField* m_name = nullptr;
    InspectorTextField* m_line = nullptr;
    InspectorToggle* m_pageNumber = nullptr;
};

} // namespace kv
