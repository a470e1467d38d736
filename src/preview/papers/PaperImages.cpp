// Pictures of image blocks: QR codes through libqrencode, Code 128 barcodes through our own
// encoder, and PNG or JPEG files from the project's assets folder.

#include "preview/papers/PaperPainter.h"

#include "platform/PathSafety.h"
#include "platform/SharedLibrary.h"
#include "preview/papers/Code128.h"

#include <QImageReader>

#include <qrencode.h>

#include <cmath>

namespace kv {

namespace PaperPainter {

namespace {

// The white border around a QR code, and around a barcode with the height of its bars, in modules.
constexpr int kQrQuietZone = 1;
constexpr int kBarQuietZone = 7;
constexpr int kBarHeight = 32;

// libqrencode, opened with the first QR code drawn: a program that draws none does not load it.
struct QrEncodeFunctions
{
    decltype(&::QRcode_encodeData) QRcode_encodeData = nullptr;
    decltype(&::QRcode_free) QRcode_free = nullptr;
};

// The functions, or why the library could not be opened.
const std::expected<QrEncodeFunctions, QString>& qrEncodeOpened()
{
    static const std::expected<QrEncodeFunctions, QString> functions =
        []() -> std::expected<QrEncodeFunctions, QString> {
        static SharedLibrary library(qrEncodeLibraryFile().constData(), u"Drawing QR codes"_qs);
        QrEncodeFunctions f;
        const auto bound = library.bind({KV_LIBRARY_MEMBER(f, QRcode_encodeData), KV_LIBRARY_MEMBER(f, QRcode_free)});
        if (!bound) {
            qWarning("%s", qPrintable(bound.error()));
            return std::unexpected(bound.error());
        }
        return f;
    }();
    return functions;
}

const QrEncodeFunctions* qrEncode()
{
    const auto& functions = qrEncodeOpened();
    return functions ? &*functions : nullptr;
}

std::optional<QImage> qrModules(const QByteArray& data)
{
    const QrEncodeFunctions* qr = qrEncode();
    if (!qr) return std::nullopt;
    QRcode* code = qr->QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M);
    if (!code) return std::nullopt;
    const int size = code->width + 2 * kQrQuietZone;
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + kQrQuietZone, y + kQrQuietZone, qRgb(0, 0, 0));
    qr->QRcode_free(code);
    return image;
}

std::optional<QImage> barModules(const QByteArray& data)
{
    const std::optional<QList<int>> symbols = Code128::symbols(data);
    if (!symbols) return std::nullopt;
    const QString bars = Code128::modules(*symbols);
    QImage image(int(bars.size()) + 2 * kBarQuietZone, kBarHeight + 2 * kBarQuietZone,
                 QImage::Format_Grayscale8);
    image.fill(255);
    for (int x = 0; x < int(bars.size()); ++x)
        if (bars[x] == u'1')
            for (int y = 0; y < kBarHeight; ++y)
                image.setPixel(x + kBarQuietZone, y + kBarQuietZone, qRgb(0, 0, 0));
    return image;
}

} // namespace

QByteArray& qrEncodeLibraryFile()
{
    static QByteArray file = KV_QRENCODE_FILE;
    return file;
}

std::optional<QString> qrCodesUnavailableReason()
{
    const auto& functions = qrEncodeOpened();
    if (functions) return std::nullopt;
    return functions.error();
}

std::optional<QImage> codeImage(const QString& filter, const QString& text, double width)
{
    if (text.isEmpty()) return std::nullopt;
    const QByteArray data = text.toUtf8();
    std::optional<QImage> output;
    if (filter == u"CIQRCodeGenerator")
        output = qrModules(data);
    else if (filter == u"CICode128BarcodeGenerator")
        output = barModules(data);
    else
        return std::nullopt;
    if (!output || output->isNull()) return std::nullopt;

    const double extent = output->width();
    double scale = extent <= 1 ? width : width / extent;
    // Whole pixels per module: at a fractional scale equal bars would come out one or two pixels
    // wide, which no reader can decode.
    scale = std::floor(scale);
    if (!(scale >= 1)) scale = 1;
    const QSize size(std::max(1, int(output->width() * scale)), std::max(1, int(output->height() * scale)));
    return output->scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::optional<QImage> assetImage(const QString& fileName, const PaperSource& source, double width)
{
    if (fileName.isEmpty() || !source.assets) return std::nullopt;
    const auto path =
        PathSafety::resolveInside(*source.assets, fileName, u"The picture “%1”"_qs.arg(fileName));
    if (!path) return std::nullopt;
    const char* format = fileName.toLower().endsWith(u".png") ? "PNG" : "JPEG";
    QImageReader reader(*path, format);
    // A photograph is read at no more than the page can show at print resolution: a 48-megapixel
    // picture decoded whole is above what Qt agrees to allocate, and would vanish from the print.
    // The JPEG reader scales while decoding; the PNG reader decodes whole and then scales, so it is
    // allowed what the largest picture a phone takes needs.
    const QSize full = reader.size();
    const int most = std::max(1, int(std::ceil(width * kPrintDotsPerPoint)));
    if (full.isValid() && (full.width() > most || full.height() > most))
        reader.setScaledSize(full.scaled(most, most, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    reader.setAllocationLimit(kPictureAllocationMegabytes);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

} // namespace PaperPainter

} // namespace kv
