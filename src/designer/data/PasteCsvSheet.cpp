#include "designer/data/PasteCsvSheet.h"

#include "designer/data/DataSheetView.h"
#include "designer/data/PastedTextBox.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Theme.h"
#include "import/PastedText.h"
#include "platform/LongWork.h"
#include "store/ProjectStore.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

PasteCsvSheet::PasteCsvSheet(DataSheetView& sheet, DatabaseTable table)
    : QDialog(&sheet), m_sheet(sheet), m_table(std::move(table))
{
    setWindowTitle(u"Paste CSV"_qs);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);
    Theme::paintAsWindow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_title = Theme::label(u"Paste CSV into "_qs + m_table.name, Theme::Font::title, Theme::Colour::ink, this);
    column->addWidget(m_title);
    auto* hint = Theme::label(u"One row per line, comma or semicolon separated. A header line matching the column names "
                              "is skipped."_qs,
                              Theme::Font::note, Theme::Colour::inkSecondary, this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* box = new PastedTextBox(this);
    m_editor = box;
    QFont mono = Theme::font(Theme::Font::code);
    m_editor->setFont(mono);
    m_editor->setFixedHeight(200);
    m_editor->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Theme::colour(Theme::Colour::field, this));
    m_editor->setPalette(palette);
    m_editor->setPlainText(m_sheet.csvText());
    // Tab goes on to Cancel and Import rather than into the text; the box is ringed while it has
    // the keyboard.
    m_editor->setTabChangesFocus(true);
    FocusRing::ringWhileFocused(*m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_sheet.setCsvText(m_editor->toPlainText());
        m_refusal->hide();
    });
    column->addWidget(m_editor);
    // Why the text was refused; it stays in the box for the person to mend.
    m_refusal = Theme::label(QString(), Theme::font(Theme::Font::note), QColor(0xE5, 0x48, 0x4D), this);
    m_refusal->setWordWrap(true);
    m_refusal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_refusal->hide();
    column->addWidget(m_refusal);
    auto* progressRow = new QHBoxLayout;
    progressRow->setSpacing(8);
    m_progress = new QProgressBar(this);
    m_progress->setFixedWidth(180);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 0); // the reading has no measure: the bar moves without one
    m_progress->hide();
    progressRow->addWidget(m_progress);
    m_progressLabel = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, this);
    m_progressLabel->hide();
    progressRow->addWidget(m_progressLabel, 1);
    column->addLayout(progressRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new ChromeButton(u"Cancel"_qs, std::nullopt, false, [this] { reject(); });
    m_import = new ChromeButton(u"Import"_qs, u"arrow.down.doc"_qs, true, [this] { importText(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    column->addLayout(buttons);
    // Ctrl+Return imports from the box, where Return starts a new line; Escape cancels.
    auto* importKey = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Return), this);
    connect(importKey, &QShortcut::activated, this, [this] {
        if (m_import->isEnabled()) importText();
    });
    auto* enterKey = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Enter), this);
    connect(enterKey, &QShortcut::activated, importKey, &QShortcut::activated);
    m_import->setToolTip(u"Import the rows (Ctrl+Return)"_qs);
    m_editor->setFocus(Qt::OtherFocusReason);
    // Nothing is imported of a long paste before it all stands in the box.
    connect(box, &PastedTextBox::takingPasteChanged, this, [this](bool taking) { m_import->setEnabled(!taking); });
}

void PasteCsvSheet::importText()
{
    if (const auto refused = PastedText::refusal(m_table, m_sheet.csvText())) return tell(*refused);
    const QString text = m_sheet.csvText();
    if (const auto leftOut = PastedText::cellsLeftOut(m_table, text); leftOut && m_toldLeftOut != text) {
        m_toldLeftOut = text;
        return tell(*leftOut);
    }
    if (text.size() < workerFrom) {
        DatabaseTable copy = m_table;
        copy.pasteRows(text);
        m_sheet.store().updateTable(copy);
        return accept();
    }
    if (m_pasting) return;
    // A long text is read into rows on a worker, so the window goes on meanwhile.
    m_pasting = true;
    m_import->setEnabled(false);
    m_editor->setReadOnly(true);
    m_progressLabel->setText(u"Reading "_qs + QLocale().toString(text.count(u'\n') + 1) + u" lines into "_qs +
                             m_table.name + u"…"_qs);
    m_progress->show();
    m_progressLabel->show();
    auto* watcher = new QFutureWatcher<DatabaseTable>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!m_pasting) return; // the sheet was closed meanwhile
        m_pasting = false;
        m_sheet.store().updateTable(watcher->result());
        accept();
    });
    watcher->setFuture(QtConcurrent::run(longWork(), [table = m_table, text]() mutable {
        table.pasteRows(text);
        return table;
    }));
}

void PasteCsvSheet::tell(const QString& sentence)
{
    // The sentence takes the lines it wraps into below the box, and the sheet grows by them: a
    // label squeezed to one line would draw its other lines over the text box.
    m_refusal->setText(sentence);
    const QMargins margins = layout()->contentsMargins();
    m_refusal->setFixedHeight(m_refusal->heightForWidth(width() - margins.left() - margins.right()));
    m_refusal->show();
    layout()->activate();
    resize(width(), std::max(height(), sizeHint().height()));
}

void PasteCsvSheet::done(int result)
{
    static_cast<PastedTextBox*>(m_editor)->stopPaste();
    m_pasting = false;
    m_import->setEnabled(true);
    m_editor->setReadOnly(false);
    m_progress->hide();
    m_progressLabel->hide();
    QDialog::done(result);
    if (m_sheet.isPastingCSV()) m_sheet.setPastingCSV(false);
}

} // namespace kv
