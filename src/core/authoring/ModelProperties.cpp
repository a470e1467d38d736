/*
 * Builds the table of editable rows for a KModel object, and the footer text that explains how a
 * model's parts are described. Each row joins a key and a caption to a reader and a writer. Most
 * rows come from shared builders that are given a member pointer; the startView row is put
 * together by hand because it turns an enum into text and back.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KModel.h"

namespace kv::prow {

const QList<ObjectProperty>& modelProperties()
{
    // The lambda runs on the first call only, and C++ guards that against several threads; callers
    // may keep the returned reference.
    static const QList<ObjectProperty> rows = [] {
        QList<PropertyChoice> views;
        // The first part of each choice is the same raw text that read returns and write parses,
        // so the three have to stay in step.
        for (const ModelView view : allCases<ModelView>())
            views.append({rawText(view), phrase(view), QString()});
        ObjectProperty opensAt{u"startView"_qs, u"Opens at"_qs, PropertyField::choice};
        opensAt.choices = views;
        opensAt.read = [](const KelvasterObject& o) -> PropertyValue {
            return rawText(propertyObject<KModel>(o).startView);
        };
        // A text that is no view opens at the iso view.
        opensAt.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            // Only a value that cannot be taken as text is refused, and the object is then left
            // unchanged.
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            propertyObject<KModel>(o).startView = enumFromRaw<ModelView>(*text).value_or(ModelView::iso);
            return {};
        };
        // Only the first of the two scale rows carries a caption, so scaleHigh has to stay
        // directly after scaleLow.
        return QList<ObjectProperty>{
            boundTableRow<KModel>(&KModel::boundTable, u"One file"_qs, PropertyExtra::modelTable),
            withExtra(textRow<KModel>(u"file"_qs, u"File"_qs, &KModel::file), PropertyExtra::modelFile),
            checkedOnItsScreen(textRow<KModel>(u"caption"_qs, u"Header"_qs, &KModel::caption)),
            opensAt,
            flagRow<KModel>(u"isTurnable"_qs, u"Turning"_qs, u"A finger turns and zooms it"_qs, &KModel::isTurnable),
            flagRow<KModel>(u"showsInSpaceButton"_qs, u"In the room"_qs, u"Show the button on the model"_qs,
                            &KModel::showsInSpaceButton),
            textRow<KModel>(u"background"_qs, u"Background"_qs, &KModel::background),
            textRow<KModel>(u"scaleLow"_qs, u"Scale"_qs, &KModel::scaleLow),
            textRow<KModel>(u"scaleHigh"_qs, QString(), &KModel::scaleHigh),
            checkedOnItsScreen(numberRow<KModel>(u"height"_qs, u"Height"_qs, &KModel::height, NumberRule::any)),
        };
    }();
    return rows;
}

QString modelFooter()
{
    return u"Every row is a part. File names an imported .stl or .usdz, or Shape is box, cylinder, sphere or cone; "
           u"X Y Z are shares of a 1000³ box and W H D the size in the same shares; Color is hex, Visible hides a "
           u"row, Tag is its name, Size scales it. Tapping a part fires Row Selected. Scale colours a part's Value "
           u"from low to high. Dragging turns the camera — a model never writes a row back, which is why a step "
           u"may filter it."_qs;
}

} // namespace kv::prow
