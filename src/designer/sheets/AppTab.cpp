#include "designer/sheets/AppTab.h"

#include "core/models/project/AppSettings.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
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
    const QString code = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    return code.isEmpty() ? u"EUR"_qs : code;
}

AppTab::AppTab(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"appTab"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    // A text field of the project or its settings, written as typed on every keystroke.
    const auto textField = [this](const QString& placeholder, bool mono,
                                  std::function<void(KelvasterProject&, const QString&)> write) {
        auto* field = new InspectorTextField(placeholder, mono, this);
        connect(field, &InspectorTextField::textEdited, this, [this, write](const QString& text) {
            m_store.editSettings([&](KelvasterProject& project) { write(project, text); });
        });
        return field;
    };
    // An edit of the app settings, one undo step.
    const auto settings = [this](std::function<void(AppSettings&)> edit) {
        m_store.editSettings([&](KelvasterProject& project) { edit(project.appSettings); });
    };

    auto* identity = sheets::addSection(column, u"Identity"_qs, this);
    m_project = textField(QString(), false, [](KelvasterProject& p, const QString& t) { p.name = t; });
    identity->addWidget(new InspectorRow(u"Project"_qs, m_project, this));
    m_displayName = textField(QString(), false,
                              [](KelvasterProject& p, const QString& t) { p.appSettings.displayName = t; });
    identity->addWidget(new InspectorRow(u"Display name"_qs, m_displayName, this));
    m_bundle = textField(u"com.yourcompany.app"_qs, true,
                         [](KelvasterProject& p, const QString& t) { p.bundleIdentifier = t; });
    identity->addWidget(new InspectorRow(u"Bundle ID"_qs, m_bundle, this));
    auto* iconGroup = new QWidget(this);
    auto* iconLine = new QHBoxLayout(iconGroup);
    iconLine->setContentsMargins(0, 0, 0, 0);
    iconLine->setSpacing(8);
    m_tile = new QLabel(iconGroup);
    m_tile->setObjectName(u"iconTile"_qs);
    m_tile->setFixedSize(34, 34);
    m_tile->setAlignment(Qt::AlignCenter);
    iconLine->addWidget(m_tile);
    m_import = new ChromeButton(u"Import…"_qs, u"photo.badge.plus"_qs, false, [this] { m_store.chooseAppIcon(); },
                                iconGroup);
    iconLine->addWidget(m_import);
    m_remove = new ChromeButton(u"Remove"_qs, u"xmark"_qs, false, [this, settings] {
        settings([](AppSettings& app) { app.iconAsset.clear(); });
    }, iconGroup);
    iconLine->addWidget(m_remove);
    iconLine->addStretch(1);
    identity->addWidget(new InspectorRow(u"App Icon"_qs, iconGroup, this));
    identity->addWidget(sheets::footnote(u"The name under the icon, and the identifier the App Store knows the app by. "
                                         u"A square image around 1024×1024 makes the best icon."_qs,
                                         this));

    auto* release = sheets::addSection(column, u"Release"_qs, this);
    m_version = textField(u"1.0"_qs, false, [](KelvasterProject& p, const QString& t) { p.appSettings.version = t; });
    release->addWidget(new InspectorRow(u"Version"_qs, m_version, this));
    m_build = textField(u"1"_qs, false, [](KelvasterProject& p, const QString& t) { p.appSettings.build = t; });
    release->addWidget(new InspectorRow(u"Build"_qs, m_build, this));
    m_ios = textField(u"17.0"_qs, false, [](KelvasterProject& p, const QString& t) { p.appSettings.deploymentTarget = t; });
    release->addWidget(new InspectorRow(u"iOS"_qs, m_ios, this));
    m_currency = textField(currencyPlaceholder(), false, [](KelvasterProject& p, const QString& t) { p.appSettings.currency = t; });
    release->addWidget(new InspectorRow(u"Currency"_qs, m_currency, this));
    release->addWidget(sheets::footnote(
        u"Every Amount column is drawn in that currency. Left empty it follows the phone — which is right on your "
        u"own desk and wrong in somebody's hands: the business has a currency, the reader does not get a vote."_qs,
        this));
    release->addWidget(sheets::footnote(
        u"Signing is left to whoever opens the exported project — no team travels with it."_qs, this));

    auto* feel = sheets::addSection(column, u"Feel"_qs, this);
    QList<InspectorMenu::Item> animations;
    for (const auto animation : allCases<ScreenAnimation>())
        animations << InspectorMenu::Item{rawText(animation), rawText(animation), {}, {}};
    m_animation = new InspectorMenu(animations, u"—"_qs, [this, settings](const QString& key) {
        if (const auto animation = enumFromRaw<ScreenAnimation>(key)) {
            settings([&](AppSettings& app) { app.animation = *animation; });
        }
    }, this);
    feel->addWidget(new InspectorRow(u"Animation"_qs, m_animation, this));
    feel->addWidget(sheets::footnote(
        u"Applies to controls that appear and to the screen changing. Pushing a screen and opening a sheet are "
        u"already animated by iOS — overriding those would look wrong on a phone."_qs,
        this));
    column->addSpacing(18);

    auto* device = sheets::addSection(column, u"Device"_qs, this);
    m_portrait = new InspectorToggle(QString(), [this, settings](bool on) {
        settings([on](AppSettings& app) { app.supportsPortrait = on; });
    }, this);
    device->addWidget(new InspectorRow(u"Portrait"_qs, m_portrait, this));
    m_landscape = new InspectorToggle(QString(), [this, settings](bool on) {
        settings([on](AppSettings& app) { app.supportsLandscape = on; });
    }, this);
    device->addWidget(new InspectorRow(u"Landscape"_qs, m_landscape, this));
    column->addStretch(1);

    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged,
                        &ProjectStore::documentURLChanged})
        connect(&m_store, signal, this, &AppTab::refresh);
    refresh();
}

void AppTab::refresh()
{
    const auto& project = *m_store.project();
    const auto& settings = project.appSettings;
    m_project->setText(project.name);
    m_displayName->setText(settings.displayName);
    m_displayName->edit()->setPlaceholderText(project.name);
    m_bundle->setText(project.bundleIdentifier);
    m_version->setText(settings.version);
    m_build->setText(settings.build);
    m_ios->setText(settings.deploymentTarget);
    m_currency->setText(settings.currency);
    m_animation->setSelection(rawText(settings.animation));
    m_portrait->setOn(settings.supportsPortrait);
    m_landscape->setOn(settings.supportsLandscape);
    m_remove->setVisible(!settings.iconAsset.isEmpty());

    QImage image;
    if (!settings.iconAsset.isEmpty())
        if (const auto file = m_store.assetURL(settings.iconAsset)) image = QImageReader(*file).read();
    m_showsImage = !image.isNull();
    QPixmap tile(34, 34);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, 34, 34), 8, 8);
        painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
        painter.setClipPath(shape);
        if (m_showsImage) {
            const QImage filled = image.scaled(34, 34, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawImage(QPointF((34 - filled.width()) / 2.0, (34 - filled.height()) / 2.0), filled);
        } else {
            painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
            painter.setFont(Theme::font(Theme::Font::title));
            painter.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter, Symbol::glyph(settings.iconSymbol));
        }
    }
    m_tile->setPixmap(tile);
    m_tile->setProperty("systemImage", m_showsImage ? QString() : settings.iconSymbol);
}

} // namespace kv
