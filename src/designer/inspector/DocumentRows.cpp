/*
 * Builds the inspector row through which a document object gets its imported file, and a text that
 * tells when that row would look different. The row is made once from the document's present state
 * and does not update itself; signature() covers the same two fields that fileRow() reads.
 */
#include "designer/inspector/DocumentRows.h"

#include "core/models/objects/KDocument.h"
#include "designer/inspector/FittedLabel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::DocumentRows {

QWidget* fileRow(ProjectStore& store, const KelvasterObjectPtr& document, QWidget* parent)
{
    // Unchecked cast: the caller must pass an object that is a KDocument.
    const auto& shown = static_cast<const KDocument&>(*document);
    if (shown.source != KDocument::Source::file) return nullptr;
    // The button holds the document weakly, so the row does not keep a removed object alive; a
    // click after it is gone does nothing.
    const std::weak_ptr<KelvasterObject> held = document;
    auto* holder = new QWidget;
    holder->setObjectName(u"documentFile"_qs);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    const QString file = shown.file.isEmpty() ? u"None yet"_qs : shown.file;
    // One line, shortened in the middle when it is too long for the row.
    auto* name = FittedLabel::fileName(file, holder);
    name->setObjectName(u"documentFileName"_qs);
    line->addWidget(name, 1);
    auto* import = new ChromeButton(shown.file.isEmpty() ? u"Import…"_qs : u"Change…"_qs, u"doc.badge.plus"_qs,
                                    false,
                                    [&store, held] {
                                        if (const auto object = held.lock())
                                            store.importDocument(std::static_pointer_cast<KDocument>(object));
                                    },
                                    holder);
    import->setObjectName(u"importDocument"_qs);
    line->addWidget(import);
    return new InspectorRow(u"File"_qs, holder, parent);
}

QString signature(const KDocument& document)
{
    // Changes with the source, which decides whether there is a row, and with the file, which
    // decides its name and button title.
    return rawText(document.source) + u'|' + document.file;
}

} // namespace kv::DocumentRows
