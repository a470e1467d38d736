/*
 * Builds the form for the app's settings and fills it again from the project whenever the
 * settings, the project or its location change. SettingsFields makes the rows from their keys;
 * this code adds the icon tile with its two buttons, the placeholders and the notes. The tab holds
 * no copy of a setting: a button or a field changes the store, and the store's signals bring
 * refresh, which shows the result. The constructor makes all widgets before its own first call of
 * refresh, which uses them without checking.
 */
#include "designer/sheets/AppTab.h"

#include "core/models/project/AppSettings.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "designer/sheets/SettingsFields.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kv {

QString AppTab::currencyPlaceholder()
{
    // The code comes back empty for a locale without a country, such as the C locale; a German one
    // gives "EUR", an American one "USD". The result is only a hint in the empty field and is not
    // written to the settings.
    const QString code = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    return code.isEmpty() ? u"EUR"_qs : code;
}

AppTab::AppTab(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store), m_fields(store, this)
{
    setObjectName(u"appTab"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* identity = sheets::addSection(column, u"Identity"_qs, this);
    m_project = m_fields.text(u"name"_qs, false);
    m_fields.addLabelled(identity, u"name"_qs, m_project);
    m_displayName = m_fields.text(u"displayName"_qs, false);
    m_fields.addLabelled(identity, u"displayName"_qs, m_displayName);
    // The name under the icon defaults to the project's name as it is being typed, before it is kept.
    connect(m_project, &InspectorTextField::textEdited, this,
            [this](const QString& typed) { m_displayName->edit()->setPlaceholderText(typed); });
    m_bundle = m_fields.text(u"bundleIdentifier"_qs, true);
    m_fields.addLabelled(identity, u"bundleIdentifier"_qs, m_bundle);
    auto* iconGroup = new QWidget(this);
    auto* iconLine = new QHBoxLayout(iconGroup);
    iconLine->setContentsMargins(0, 0, 0, 0);
    iconLine->setSpacing(8);
    m_tile = new QLabel(iconGroup);
    m_tile->setObjectName(u"iconTile"_qs);
    // The same 34 by 34 as the pixmap refresh draws, so the two sizes have to change together.
    m_tile->setFixedSize(34, 34);
    m_tile->setAlignment(Qt::AlignCenter);
    iconLine->addWidget(m_tile);
    m_import = new ChromeButton(u"Import…"_qs, u"photo.badge.plus"_qs, false, [this] { importIcon(); }, iconGroup);
    iconLine->addWidget(m_import);
    // Only empties the setting. The tile goes back to the symbol and this button hides when the
    // store's signal brings refresh.
    m_remove = new ChromeButton(u"Remove"_qs, u"xmark"_qs, false,
                                [this] { m_store.setSettingsProperty(u"iconAsset", QString()); }, iconGroup);
    iconLine->addWidget(m_remove);
    iconLine->addStretch(1);
    m_fields.addLabelled(identity, u"iconAsset"_qs, iconGroup);
    identity->addWidget(sheets::footnote(u"The name under the icon, and the identifier the App Store knows the app by. "
                                         u"A square image around 1024×1024 makes the best icon."_qs,
                                         this));

    auto* release = sheets::addSection(column, u"Release"_qs, this);
    // Each key is paired with the address of the member that keeps its field, so one pass makes
    // the field, stores it and adds its row: "version" fills m_version, "build" fills m_build.
    for (auto [key, field] : {std::pair{u"version"_qs, &m_version}, std::pair{u"build"_qs, &m_build},
                              std::pair{u"deploymentTarget"_qs, &m_ios}, std::pair{u"currency"_qs, &m_currency}}) {
        *field = m_fields.text(key, false);
        m_fields.addLabelled(release, key, *field);
    }
    // Has to follow the loop, which is what gives m_currency its field.
    m_currency->edit()->setPlaceholderText(currencyPlaceholder());
    release->addWidget(sheets::footnote(
        u"Every Amount column is drawn in that currency. Left empty it follows the phone — which is right on your "
        u"own desk and wrong in somebody's hands: the business has a currency, the reader does not get a vote."_qs,
        this));
    release->addWidget(sheets::footnote(
        u"Signing is left to whoever opens the exported project — no team travels with it."_qs, this));

    auto* feel = sheets::addSection(column, u"Feel"_qs, this);
    m_animation = m_fields.menu(u"animation"_qs);
    feel->addWidget(m_fields.labelled(u"animation"_qs, m_animation));
    feel->addWidget(sheets::footnote(
        u"Applies to controls that appear and to the screen changing. Pushing a screen and opening a sheet are "
        u"already animated by iOS — overriding those would look wrong on a phone."_qs,
        this));
    column->addSpacing(18);

    auto* device = sheets::addSection(column, u"Device"_qs, this);
    m_portrait = m_fields.toggle(u"supportsPortrait"_qs);
    device->addWidget(m_fields.labelled(u"supportsPortrait"_qs, m_portrait));
    m_landscape = m_fields.toggle(u"supportsLandscape"_qs);
    device->addWidget(m_fields.labelled(u"supportsLandscape"_qs, m_landscape));
    column->addStretch(1);

    // A setting written shows in place; the icon's picture follows the project's folder too.
    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (SettingsFields::touches(edit)) refresh();
    });
    for (auto signal : {&ProjectStore::projectChanged, &ProjectStore::documentURLChanged})
        connect(&m_store, signal, this, &AppTab::refresh);
    refresh();
}

// Listens to the store's status only while chooseAppIcon runs, so a warning is caught only if it
// is raised before that call returns. With several warnings the last one is kept; with none,
// refused goes on to the row empty.
void AppTab::importIcon()
{
    // The import says in the status line why it took nothing (a project never saved, a file that
    // would not copy); the sheet says it under the icon too, where the person clicked.
    std::optional<QString> refused;
    const auto listening = connect(&m_store, &ProjectStore::statusMessageChanged, this, [this, &refused] {
        if (m_store.statusKind() == ProjectStore::StatusKind::warning) refused = m_store.statusMessage();
    });
    m_store.chooseAppIcon();
    // The listener writes to the local refused by reference, so it must be cut off before this
    // method returns; a later warning would otherwise write to a variable that is gone.
    disconnect(listening);
    m_fields.sayRefusal(u"iconAsset"_qs, refused);
}

// Needs an open project, as the pointer is followed unchecked. The image is read from its file
// again on each call.
void AppTab::refresh()
{
    const auto& project = *m_store.project();
    const auto& settings = project.appSettings;
    m_fields.show();
    m_displayName->edit()->setPlaceholderText(project.name);
    m_remove->setVisible(!settings.iconAsset.isEmpty());

    QImage image;
    if (!settings.iconAsset.isEmpty())
        if (const auto file = m_store.assetURL(settings.iconAsset)) image = QImageReader(*file).read();
    // Null covers three cases alike: no icon set, no file found for it, or a file that does not
    // read as an image. The tile then shows the symbol.
    m_showsImage = !image.isNull();
    QPixmap tile(34, 34);
    tile.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, 34, 34), 8, 8);
        painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
        // Set after the background is filled, so that the picture's corners are cut to the same
        // rounded shape.
        painter.setClipPath(shape);
        if (m_showsImage) {
            // Scaled to cover the tile, not to fit in it, then centred. A 1024×512 picture becomes
            // 68×34 and is drawn from x = (34 - 68) / 2 = -17, so its middle shows and both sides
            // are cut.
            const QImage filled = image.scaled(34, 34, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawImage(QPointF((34 - filled.width()) / 2.0, (34 - filled.height()) / 2.0), filled);
        } else {
            painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
            painter.setFont(Theme::font(Theme::Font::title));
            painter.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter, Symbol::glyph(settings.iconSymbol));
        }
    }
    m_tile->setPixmap(tile);
    // Names the symbol only while it is what the tile shows; empty when the picture is drawn.
    m_tile->setProperty("systemImage", m_showsImage ? QString() : settings.iconSymbol);
}

} // namespace kv
