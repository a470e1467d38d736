#pragma once

// The preview's step performer: carries out one step of every verb the runner hands on, against
// the runtime's state. What only a phone could do is staged: a sample value stands in, or the
// notice says what a phone would have done. One group of verbs lives in each
// PreviewStepPerformer*.cpp file.

#include "core/models/objects/KelvasterObject.h"
#include "core/models/records/Record.h"
#include "core/values/ColumnType.h"
#include "preview/PreviewRuntime.h"
#include "preview/StepPerformer.h"
#include "preview/papers/PaperSource.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kv {

class CredentialStore;
class KDatePicker;
class KelvasterPaper;
class KListBox;
class KTextField;
struct DatabaseTable;

// The change a record step hands to write-back.
enum class RowChange { insert, update, remove };

// Paints a paper over its rows for the preview; none when there is nothing to print. The paper
// painter by default; tests hand in their own.
using PaperPainting = std::function<std::optional<QByteArray>(
    const KelvasterPaper& paper, const QList<PaperSource::Row>& rows, const PaperSource& source)>;
// Makes the simple PDF of a screen: a title, a subtitle and what the screen shows. The simple PDF
// maker by default.
using ScreenPainting = std::function<std::optional<QByteArray>(const QString& title, const QString& subtitle,
                                                               const QList<PaperMakerPart>& parts)>;

class PreviewStepPerformer final : public StepPerformer
{
public:
    struct Services
    {
        // Where write-back tokens are read; the user's keychain when empty.
        std::shared_ptr<CredentialStore> credentials;
        // The network of web write-back and fetched texts; one of the application's own when null.
        QNetworkAccessManager* network = nullptr;
        PaperPainting paintPaper;
        ScreenPainting paintScreen;
        // Where exported CSV files go; a private temporary folder when empty.
        std::optional<QString> exportFolder;
    };

    PreviewStepPerformer();
    explicit PreviewStepPerformer(Services services);
    ~PreviewStepPerformer() override;
    static std::shared_ptr<PreviewStepPerformer> make() { return std::make_shared<PreviewStepPerformer>(); }
    static std::shared_ptr<PreviewStepPerformer> make(Services services)
    {
        return std::make_shared<PreviewStepPerformer>(std::move(services));
    }

    QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime> runtime, StepRequest request) override;
    QCoro::Task<> readTable(std::shared_ptr<PreviewRuntime> runtime, QString table) override;

    // ---- Step values ---------------------------------------------------------------------------
    // The step's number: its default without a value reference, else the resolved text read
    // leniently (the default for an empty text).
    static double stepNumber(const PreviewRuntime& runtime, const ActionRule& step,
                             const KelvasterProject& project, const EventFacts& facts, double fallback);
    // Puts a text into a control the way its kind takes a value; the running step's result too.
    static void putValue(PreviewRuntime& runtime, const QString& text, const KelvasterObject& control);
    // False (with the fields marked and the alert up) when a required text field of the form is empty.
    static bool checkRequiredFields(PreviewRuntime& runtime, const KScreen& screen);

    // ---- Records -------------------------------------------------------------------------------
    // The record a screen's form makes for the columns (keyed by the controls' names without any).
    // For a calendar's appointment the form gives no sliders and no pictures, as the exported app's.
    enum class FormUse { record, appointment };
    static Record formRecord(const PreviewRuntime& runtime, const KScreen& screen,
                             const std::optional<QStringList>& columns, FormUse use = FormUse::record);
    // Puts the row's cells into the form of the screen (each control the cell its caption or name
    // stands for among the table's columns, else among the headings) and makes the row the record
    // the screen edits when it belongs to a table.
    static void fillFormWithRow(PreviewRuntime& runtime, const KScreen& form, const QStringList& row,
                                const QStringList& headings, const std::optional<DatabaseTable>& table);
    // Hands a row change to the table's write-back; answers arrive later on the main thread.
    void writeBack(const std::shared_ptr<PreviewRuntime>& runtime, RowChange change, const Record& row,
                   const DatabaseTable& table, const QList<Record>& rowsBefore);
    // The keychain account a write-back token is kept under: tokens live in a namespace of their
    // own, so a project cannot name any other secret of the designer.
    static QString writeBackTokenAccount(const QString& tokenName);

    // ---- Sharing -------------------------------------------------------------------------------
    struct Shareable
    {
        enum class Kind { file, link, nothing };
        Kind kind = Kind::nothing;
        QString payload; // the file's path, the link, or the sentence why nothing
    };
    Shareable shareable(const PreviewRuntime& runtime, const KelvasterObject& object) const;
    Shareable exportCSV(const PreviewRuntime& runtime, const KListBox& list, const QString& table) const;

    // The PDF's file name for a title: lower-case letters and digits joined by "-", then a short id.
    static QString paperFileName(const QString& name);

private:
    using Runtime = std::shared_ptr<PreviewRuntime>;

    QCoro::Task<bool> perform(Runtime runtime, StepRequest request, KelvasterObjectPtr target);

    // One function per group of verbs; each answers whether the flow may go on.
    QCoro::Task<bool> navigation(Runtime runtime, StepRequest request, KelvasterObjectPtr target);
    bool controls(PreviewRuntime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);
    bool records(const Runtime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);
    QCoro::Task<bool> lists(Runtime runtime, StepRequest request, KelvasterObjectPtr target);
    bool fillFormFromRow(PreviewRuntime& runtime, const StepRequest& request,
                         const KelvasterObjectPtr& target);
    bool devices(PreviewRuntime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);
    bool models(PreviewRuntime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);
    QCoro::Task<bool> places(Runtime runtime, StepRequest request, KelvasterObjectPtr target);
    QCoro::Task<bool> documents(Runtime runtime, StepRequest request, KelvasterObjectPtr target);
    bool language(PreviewRuntime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);
    void fetchURL(const Runtime& runtime, const StepRequest& request, const KelvasterObjectPtr& target);

    // Reads the table's rows from its source into the play, and into what the target lists (none:
    // the table alone).
    static QCoro::Task<> fetch(Runtime runtime, DatabaseTable table, KelvasterObjectPtr target, bool waited);

    QNetworkAccessManager* network() const;
    std::optional<QString> readToken(const QString& tokenName) const;

    Services m_services;
    mutable std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
};

} // namespace kv
