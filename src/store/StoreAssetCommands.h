#pragma once

// Files brought into the project: images, models and their parts, documents, ML models.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreAssetCommands : public StoreCommandFamily<StoreAssetCommands>
{
public:
    std::optional<QString> assetsFolder() const;
    std::optional<QString> importImage();
    // A picked picture copied into assets/ and shown by the image view, one undo step; its name,
    // none when nothing was picked or copied. A file that is no picture this computer can open is
    // refused with a status line, and a copy this import made is taken back (a file the folder
    // already held stays).
    std::optional<QString> importPictureInto(const KelvasterObjectPtr& imageView);
    // Reads the parts' files under the folder and copies them into assets/ with a row each, on a
    // worker; gives how many files it takes (those that can be copied), none when it takes none.
    std::optional<qint64> importParts(const std::shared_ptr<KModel>& model, const QString& folder);
    static QStringList partFiles(const QString& folder);
    static QList<ModelImport::Piece> readParts(const QStringList& files);
    // `leftOut`: why each file that could not be copied was left out, for the status line.
    void applyImportedParts(QList<ModelImport::Piece> pieces, const QStringList& files,
                            const std::shared_ptr<KModel>& model, const QString& assets,
                            const QStringList& leftOut = {});

    void importModelFile(KModel& model);
    // Picks a document and copies it, with the files its page links to (each of at most
    // DocumentLinks::largestFile), into assets/ on a worker; the document shows it once copied.
    void importDocument(const std::shared_ptr<KDocument>& document);
    void finishDocumentImport(const std::shared_ptr<KDocument>& document,
                              const std::expected<QString, QString>& stored, const QString& sentence);
    void importMLModel(KCamera& camera);
    void choosePartsFolder(const std::shared_ptr<KModel>& model);

private:
    // Copies a picked file into a folder of the project; gives the stored name or the failure.
    std::expected<QString, QString> copyIntoAssets(const QString& source);
};

} // namespace kv
