/*
 * Classifies camera finds through a fixed table that gives each kind its detector and highlight
 * colour. Codes that hold a web address are shown as links, a kind with its own row. The staged
 * finds are built once and shared by reference.
 */
#include "core/models/rich/CameraDetection.h"

#include <QUrl>

namespace kv {

QString CameraDetection::shownKind() const
{
    if (kind == u"QR" || kind == u"Barcode") {
        const QUrl url(value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Strict parsing and the scheme test leave other codes alone: a QR code with a "mailto:"
        // address stays "QR".
        if (url.isValid() && (scheme == u"http" || scheme == u"https")) return u"Link"_qs;
    }
    return kind;
}

namespace {

using D = KCamera::Detector;
// The row with the empty kind must stay last, because kindRow falls back to the final row.
constexpr std::array<CameraDetection::KindRow, 12> kinds = {{
    {u"Barcode", D::barcodes, u"FFD60A"},
    {u"QR", D::barcodes, u"FFD60A"},
    {u"Link", D::barcodes, u"BF5AF2"},
    {u"Text", D::text, u"30D158"},
    {u"Phone", D::text, u"30D158"},
    {u"Email", D::text, u"30D158"},
    {u"Date", D::text, u"30D158"},
    {u"Object", D::objects, u"FF9F0A"},
    {u"Document", D::documents, u"64D2FF"},
    {u"Face", D::faces, u"AEAEB2"},
    {u"Photo", D::objects, u"FFFFFF"},
    {u"", D::objects, u"FF9F0A"}, // any other kind
}};

} // namespace

const CameraDetection::KindRow& CameraDetection::kindRow(QStringView kind)
{
    // Stops before the fallback row; names are compared with letter case counting, so "qr" takes
    // the fallback.
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i)
        if (toView(kinds[i].kind) == kind) return kinds[i];
    return kinds.back();
}

KCamera::Detector CameraDetection::detector(const QString& kind)
{
    return kindRow(kind).detector;
}

const QList<CameraDetection>& CameraDetection::samples()
{
    static const QList<CameraDetection> finds = {
        {u"Barcode"_qs, u"4006381333931"_qs, 1.0, 0.09, 0.62, 0.36, 0.14},
        {u"Object"_qs, u"bottle"_qs, 0.62, 0.62, 0.28, 0.22, 0.46},
        {u"QR"_qs, u"https://zoruri.com/menu/17"_qs, 1.0, 0.1, 0.1, 0.24, 0.19},
        {u"Text"_qs, u"Dr. Lena Hartwig"_qs, 0.97, 0.5, 0.8, 0.36, 0.05},
        {u"Phone"_qs, u"+49 89 1234 560"_qs, 0.95, 0.5, 0.86, 0.3, 0.045},
        {u"Email"_qs, u"lena.hartwig@zoruri.com"_qs, 0.94, 0.5, 0.915, 0.38, 0.045},
        {u"Object"_qs, u"cardboard box"_qs, 0.71, 0.05, 0.42, 0.46, 0.4},
    };
    return finds;
}

} // namespace kv
