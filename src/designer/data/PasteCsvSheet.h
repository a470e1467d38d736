#pragma once

// The sheet that takes a block of delimited text, typed or pasted, and makes it the sample rows of
// the table the data sheet shows.

#include "core/values/DatabaseTable.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace kv {

class ChromeButton;
class DataSheetView;

class PasteCsvSheet final : public QDialog
{
    Q_OBJECT
public:
    PasteCsvSheet(DataSheetView& sheet, DatabaseTable table);

    QLabel* titleLabel() const { return m_title; }
    QPlainTextEdit* editor() const { return m_editor; }
    ChromeButton* cancelButton() const { return m_cancel; }
    ChromeButton* importButton() const { return m_import; }
    // The sentence of a text that cannot become rows, or of the cells a first Import would leave
    // out; hidden while there is none.
    QLabel* refusalLabel() const { return m_refusal; }
    // How far a long text has come while its rows go in; hidden otherwise.
    QLabel* progressLabel() const { return m_progressLabel; }
    QProgressBar* progressBar() const { return m_progress; }
    // Replaces the table's sample rows with the rows of the text, unless the text cannot become
    // rows: then the sheet says why and stays open with the text. Where the table would leave cells
    // of each line out, the first Import says so and a second one pastes. A long text is read into rows on a
    // worker while the window goes on and the sheet shows how far it has come.
    void importText();
    // From this many characters on, the rows are read on a worker.
    static constexpr qsizetype workerFrom = 256 * 1024;

protected:
    void done(int result) override;

private:
    // Shows why the text is not pasted yet, below the box.
    void tell(const QString& sentence);

    DataSheetView& m_sheet;
    DatabaseTable m_table;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_refusal = nullptr;
    ChromeButton* m_cancel = nullptr;
    ChromeButton* m_import = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressLabel = nullptr;
    // A text being read into rows on a worker; the sheet closing drops what it brings.
    bool m_pasting = false;
    // The text whose left-out cells the sheet has told of.
    QString m_toldLeftOut;
};

} // namespace kv
