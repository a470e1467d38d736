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
    void importDocument(KDocument& document);
    void importMLModel(KCamera& camera);
    void choosePartsFolder(const std::shared_ptr<KModel>& model);

private:
    // Copies a picked file into a folder of the project; gives the stored name or the failure.
    std::expected<QString, QString> copyIntoAssets(const QString& source);
    // Copies the files a page (HTML or Markdown) links to that lie in its own folder, and those
    // their pages link to, into `assets` under their own names; a name already there stays as it
    // is. Gives the names copied.
    static QStringList copyPagesBeside(const QString& page, const QString& assets);
};

} // namespace kv
