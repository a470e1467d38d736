#pragma once

// The head and foot bands of a sheet, printed on every page. Each is a card whose header row opens
// and closes it and carries the switch that prints the band or not; an open card of a band that is
// on shows the band's fields: the head's name, line, logo and five contact lines; the foot's three
// columns of three lines, the page number, the stamp and the fold marks. Which cards are open
// belongs to the editor, so an open band stays open from sheet to sheet.

#include "core/authoring/PropertyTable.h"
#include "core/models/papers/KelvasterPaper.h"

#include <QAbstractButton>
#include <QSet>
#include <QWidget>

class QLabel;

namespace kv {

enum class PaperBandKind : quint8;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;

// A small on/off switch: a rounded track with a knob, filled in the accent colour while on.
class PaperBandSwitch final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PaperBandSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PaperBand final : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { head, foot };
    PaperBand(ProjectStore& store, Kind kind, QSet<QString>& openBands, QWidget* parent = nullptr);

    // "Head band" or "Foot band": the card's title and its key among the open bands.
    QString title() const;
    bool isOpen() const;
    // Opens a closed card and closes an open one; the sheet is not touched.
    void toggle();
    void setPaper(KelvasterPaperPtr paper);

    QWidget* header() const { return m_header; }
    QLabel* chevron() const { return m_chevron; }
    PaperBandSwitch* onToggle() const { return m_on; }
    QWidget* fields() const { return m_fields; }
    // The head's fields; none on a foot band.
    InspectorTextField* nameField() const { return m_name; }
    InspectorTextField* lineField() const { return m_line; }
    InspectorTextField* logoField() const { return m_logo; }
    static constexpr qsizetype contactLinesShown = 5;
    InspectorTextField* contactField(qsizetype index) const { return m_contact.value(index); }
    // The foot's fields; none on a head band.
    static constexpr qsizetype footColumnsShown = 3;
    static constexpr qsizetype footLinesShown = 3;
    InspectorTextField* footField(qsizetype column, qsizetype line) const;
    InspectorToggle* pageNumberToggle() const { return m_pageNumber; }
    InspectorTextField* stampField() const { return m_stamp; }
    InspectorToggle* marksToggle() const { return m_marks; }

    // Line `index` of the lines set to `text`, the list grown with empty lines to reach it, then
    // trimmed of the empty lines at its end (a line of blanks is not empty).
    static QStringList withLine(QStringList lines, qsizetype index, const QString& text);
    // Line `line` of column `column` set to `text`, the columns grown to reach it, every column then
    // trimmed as above; the number of columns never shrinks, so the others keep their places.
    static QList<QStringList> withFootLine(QList<QStringList> columns, qsizetype column, qsizetype line,
                                           const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeadFields(QWidget* fields);
    void buildFootFields(QWidget* fields);
    PaperBandKind band() const;
    // Writes a property of this band through the store: one command, one undo step.
    void write(const QString& key, const PropertyValue& value);
    // A property of this band as its table reads it, and a list property's lines.
    PropertyValue read(const QString& key) const;
    QStringList lines(const QString& key) const;
    // A text field that writes the property `key`, the value made from its text by `value`, or
    // the text itself.
    InspectorTextField* bandField(const QString& placeholder, std::function<PropertyValue(const QString&)> value,
                                  const QString& key);
    InspectorTextField* bandField(const QString& placeholder, const QString& key);
    void showOpenness();

    ProjectStore& m_store;
    Kind m_kind;
    QSet<QString>& m_openBands;
    KelvasterPaperPtr m_paper;
    QWidget* m_header = nullptr;
    QLabel* m_chevron = nullptr;
    PaperBandSwitch* m_on = nullptr;
    QWidget* m_fields = nullptr;
    InspectorTextField* m_name = nullptr;
    InspectorTextField* m_line = nullptr;
    InspectorTextField* m_logo = nullptr;
    QList<InspectorTextField*> m_contact;
    QList<InspectorTextField*> m_footLines; // column by column
    InspectorToggle* m_pageNumber = nullptr;
    InspectorTextField* m_stamp = nullptr;
    InspectorToggle* m_marks = nullptr;
};

} // namespace kv
