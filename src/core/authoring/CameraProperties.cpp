/*
 * Supplies the camera's property rows and the explanatory note that goes with them. The detectors
 * are five separate toggles over one list on the camera, while most other rows edit a single
 * member through a shared helper. Certainty and model have writes of their own, the first limiting
 * the value and the second refusing a new name. The table is built on the first call and shared
 * afterwards.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KCamera.h"

namespace kv::prow {

namespace {

// A toggle of one detector: on adds it once, off takes out every occurrence.
ObjectProperty cameraDetectorRow(KCamera::Detector detector, QString label, QString help)
{
    // The detector's raw text goes into the key, so each toggle can be told apart although all of
    // them edit the same list.
    ObjectProperty row{u"looksFor."_qs + rawText(detector), std::move(label), PropertyField::flag,
                       rawText(detector)};
    row.help = std::move(help);
    // The detector is captured by value: the row lives on in a static table, long after this
    // function's parameters are gone.
    row.read = [detector](const KelvasterObject& o) -> PropertyValue {
        return propertyObject<KCamera>(o).looksFor.contains(detector);
    };
    row.write = [detector](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
        const auto flag = propertyFlag(value);
        if (!flag) return std::unexpected(flag.error());
        auto& looksFor = propertyObject<KCamera>(o).looksFor;
        // Switching on a detector that is already there leaves it in its place, and a new one goes
        // to the end. The list therefore follows the order of switching on, not the order of the
        // rows.
        if (!*flag)
            looksFor.removeAll(detector);
        else if (!looksFor.contains(detector))
            looksFor.append(detector);
        return {};
    };
    return row;
}

} // namespace

const QList<ObjectProperty>& cameraProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // The helper gives the row its key, label and read; its write is replaced below, which is
        // where the range is kept.
        ObjectProperty certainty =
            numberRow<KCamera>(u"minimumConfidence"_qs, u"Certainty"_qs, &KCamera::minimumConfidence,
                               NumberRule::any);
        // A share: below 0 is 0, above 1 is 1.
        certainty.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            // The number is taken as a share and never converted from per cent, so 85 ends as 1.0
            // and not as 0.85.
            const auto number = propertyNumber(value);
            if (!number) return std::unexpected(number.error());
            propertyObject<KCamera>(o).minimumConfidence = std::clamp(*number, 0.0, 1.0);
            return {};
        };
        // The recognition model the camera uses beside Apple's classifier: brought in by its import,
        // taken out by writing none. The inspector shows it on the model line under the detectors.
        ObjectProperty model{u"modelFile"_qs, u"Model"_qs, PropertyField::text};
        model.read = [](const KelvasterObject& o) -> PropertyValue { return propertyObject<KCamera>(o).modelFile; };
        model.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto name = rowkit::propertyText(value);
            if (!name) return std::unexpected(name.error());
            QString& held = propertyObject<KCamera>(o).modelFile;
            // Two values pass: the empty text, which takes the model out, and the name already
            // held, which changes nothing. With "parts" held, writing "parts" succeeds and writing
            // "bottles" is refused, so a name cannot be set here for a model that was not brought
            // in by an import.
            if (!name->isEmpty() && *name != held)
                return std::unexpected(u"A model comes into the project through “Import…”."_qs);
            held = *name;
            return {};
        };
        // False for every camera, so the row is never offered by itself; it stays in the table for
        // its read and write.
        model.offeredAlone = [](const KelvasterObject&) { return false; };
        using D = KCamera::Detector;
        // The list takes copies of certainty and model, so both have to be complete by this point.
        // Of the five detector rows only the first has a label. The others are left blank and read
        // as its continuation, so they need to stay directly behind it.
        return QList<ObjectProperty>{
            boundTableRow<KCamera>(&KCamera::boundTable, QString(), PropertyExtra::cameraTable),
            checkedOnItsScreen(textRow<KCamera>(u"caption"_qs, u"Header"_qs, &KCamera::caption)),
            cameraDetectorRow(D::barcodes, u"Looks for"_qs,
                              u"EAN, Code 128, QR — the value, and a Link when a QR code holds a web address."_qs),
            cameraDetectorRow(D::text, QString(),
                              u"Lines of text; phone numbers, e-mail addresses and dates become their own kinds."_qs),
            cameraDetectorRow(D::objects, QString(),
                              u"What a thing is — Apple's classifier, or your own model when one is imported."_qs),
            cameraDetectorRow(D::documents, QString(),
                              u"A sheet of paper, as its four corners; the photo is straightened."_qs),
            withExtra(cameraDetectorRow(D::faces, QString(),
                                        u"Where a face is — only the frame and the count, never who."_qs),
                      PropertyExtra::cameraFaces),
            certainty,
            flagRow<KCamera>(u"oncePerValue"_qs, u"Rows"_qs, u"Once per value — seeing it again counts up"_qs,
                             &KCamera::oncePerValue),
            flagRow<KCamera>(u"keepsFrames"_qs, u"Stills"_qs, u"Keep a picture of every find"_qs,
                             &KCamera::keepsFrames),
            choiceRow<KCamera>(u"highlight"_qs, u"Highlight"_qs, &KCamera::highlight,
                               enumChoices<KCamera::Highlight>()),
            flagRow<KCamera>(u"usesFrontCamera"_qs, u"Lens"_qs, u"Front camera"_qs, &KCamera::usesFrontCamera),
            flagRow<KCamera>(u"torch"_qs, u"Torch"_qs, u"Light on while scanning"_qs, &KCamera::torch),
            fillRow<KCamera>(u"Take the rest of the screen"_qs),
            heightRow<KCamera>(&KCamera::height),
            model,
        };
    }();
    return rows;
}

QString cameraFooter()
{
    return u"Every find is a row: Kind (Barcode, QR, Link, Text, Phone, Email, Date, Object, Document, Face, "
           u"Photo), Value, Confidence, the frame as X Y W H shares of the picture, Time, Image and Count. "
           u"Recognized fires once per new value; tapping a frame or a chip fires Row Selected; the shutter and "
           u"Take Photo write a Photo row. The Mac has no camera: the preview stages a parcel, a bottle, a poster "
           u"and a business card, and says so."_qs;
}

} // namespace kv::prow
