#include "designer/settings/SettingsSheet.h"

#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/PaneLayout.h"
#include "designer/kit/SheetFrame.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "platform/AppDataFolders.h"
#include "storage/ProjectIO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// The rounded card of a section, on the panel colour with a border.
class Card final : public QWidget
{
public:
    explicit Card(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
        painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
        painter.drawPath(shape);
    }
};

} // namespace

SettingsSheet::KeyStatus SettingsSheet::keyStatus(const QString& key)
{
    const QStringView trimmed = trimBlanks(key);
    if (trimmed.isEmpty()) return {u"circle.dashed"_qs, u"No key yet"_qs, KeyStatus::Look::none};
    if (trimmed.startsWith(keyPrefix) && trimmed.size() > 20)
        return {u"checkmark.circle.fill"_qs, u"Looks right"_qs, KeyStatus::Look::good};
    return {u"exclamationmark.triangle.fill"_qs, u"Not an Anthropic key"_qs, KeyStatus::Look::bad};
}

QString SettingsSheet::modelTitle(DesignerSettings::Model model)
{
    switch (model) {
    case DesignerSettings::Model::opus:
        return u"Opus 5"_qs;
    case DesignerSettings::Model::sonnet:
        return u"Sonnet 5"_qs;
    case DesignerSettings::Model::haiku:
        return u"Haiku 4.5"_qs;
    }
    return {};
}

QString SettingsSheet::modelDescription(DesignerSettings::Model model)
{
    switch (model) {
    case DesignerSettings::Model::opus:
        return u"The most capable, and the default. Designing a whole app is exactly the kind of work it is "
               u"better at."_qs;
    case DesignerSettings::Model::sonnet:
        return u"Quicker and cheaper. Good for changes to a design that already works."_qs;
    case DesignerSettings::Model::haiku:
        return u"Quickest and cheapest. Small changes only — it plans a whole app less well."_qs;
    }
    return {};
}

SettingsSheet::SettingsSheet(DesignerSettings& settings, PaneLayout* layout, Actions actions, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_layout(layout), m_actions(std::move(actions))
{
    setFixedSize(560, 520);
    Theme::paintAsWindow(this);

    SheetFrame frame(this, u"gearshape"_qs, u"Settings"_qs,
                     u"This computer only — never part of a project"_qs,
                     new ChromeButton(
                         u"Done"_qs, u"checkmark"_qs, true, [this] { done(); }, nullptr),
                     20);
    QWidget* body = frame.body();

    // Designing with AI.
    auto* aiCard = new Card(body);
    auto* ai = new QVBoxLayout(aiCard);
    ai->setContentsMargins(12, 12, 12, 12);
    ai->setSpacing(8);
    auto* keyRow = new QWidget(aiCard);
    auto* keyLine = new QHBoxLayout(keyRow);
    keyLine->setContentsMargins(0, 0, 0, 0);
    keyLine->setSpacing(6);
    m_keyFields = new QStackedWidget(keyRow);
    const QString placeholder = keyPrefix.toString() + u"…"_qs;
    m_maskedField = new QLineEdit(m_keyFields);
    m_maskedField->setObjectName(u"maskedKey"_qs);
    m_maskedField->setEchoMode(QLineEdit::Password);
    m_maskedField->setPlaceholderText(placeholder);
    m_maskedField->setFont(Theme::font(Theme::Font::code));
    m_clearField = new InspectorTextField(placeholder, true, m_keyFields);
    m_clearField->setObjectName(u"clearKey"_qs);
    m_keyFields->addWidget(m_maskedField);
    m_keyFields->addWidget(m_clearField);
    keyLine->addWidget(m_keyFields, 1);
    auto* eye = new QPushButton(keyRow);
    eye->setObjectName(u"eye"_qs);
    eye->setFlat(true);
    connect(eye, &QPushButton::clicked, this, [this] { toggleRevealed(); });
    keyLine->addWidget(eye);
    ai->addWidget(new InspectorRow(u"API key"_qs, keyRow, aiCard));
    connect(m_maskedField, &QLineEdit::textEdited, this, &SettingsSheet::setKey);
    connect(m_clearField, &InspectorTextField::textEdited, this, &SettingsSheet::setKey);

    auto* keyButtons = new QHBoxLayout;
    keyButtons->setSpacing(8);
    m_savedButton = new ChromeButton(
        u"Not saved yet"_qs, u"key"_qs, false, [this] { storeKey(); }, aiCard);
    keyButtons->addWidget(m_savedButton);
    keyButtons->addWidget(new ChromeButton(
        u"Remove"_qs, u"trash"_qs, false, [this] { removeKey(); }, aiCard));
    auto* link = new QPushButton(u"Get a key ↗"_qs, aiCard);
    link->setObjectName(u"getKey"_qs);
    link->setFlat(true);
    link->setFont(Theme::font(Theme::Font::note));
    connect(link, &QPushButton::clicked, this, [this] {
        if (m_actions.openLink) m_actions.openLink(keysPage.toString());
    });
    keyButtons->addWidget(link);
    keyButtons->addStretch(1);
    ai->addLayout(keyButtons);
    // The verdict on the typed key stands on a line of its own and wraps: beside the buttons it
    // widened the sheet and was cut ("Not an Anthropic k…").
    auto* statusLine = new QHBoxLayout;
    statusLine->setSpacing(4);
    m_statusSymbol = new QLabel(aiCard);
    m_statusText = new QLabel(aiCard);
    m_statusText->setObjectName(u"keyStatus"_qs);
    m_statusText->setWordWrap(true);
    m_statusSymbol->setFont(Theme::font(Theme::Font::note));
    m_statusText->setFont(Theme::font(Theme::Font::note));
    statusLine->addWidget(m_statusSymbol, 0, Qt::AlignTop);
    statusLine->addWidget(m_statusText, 1);
    ai->addLayout(statusLine);
    // A key the keyring would not keep is said where it was typed, not only in the log.
    m_notKept = new QLabel(aiCard);
    m_notKept->setObjectName(u"keyNotKept"_qs);
    m_notKept->setWordWrap(true);
    m_notKept->setFont(Theme::font(Theme::Font::note));
    Theme::setInk(m_notKept, QColor(0xC2, 0x6A, 0x00));
    m_notKept->hide();
    ai->addWidget(m_notKept);

    auto* workspace = new InspectorTextField(u"only for an organisation-wide key"_qs, true, aiCard);
    workspace->setObjectName(u"workspace"_qs);
    workspace->setText(m_settings.workspaceID());
    connect(workspace, &InspectorTextField::textEdited, this,
            [this](const QString& typed) { m_settings.setWorkspaceID(typed); });
    ai->addWidget(new InspectorRow(u"Workspace"_qs, workspace, aiCard));
    auto* workspaceNote = Theme::label(
        u"A key made inside a workspace needs nothing here. An organisation-wide one does — Console ▸ "
        u"Settings ▸ Workspaces, the id starts with wrkspc_."_qs,
        Theme::Font::note, Theme::Colour::inkTertiary, aiCard);
    workspaceNote->setWordWrap(true);
    ai->addWidget(workspaceNote);

    m_modelPicker = new QComboBox(aiCard);
    m_modelPicker->setObjectName(u"model"_qs);
    // It reads in the size of the fields above it.
    m_modelPicker->setFont(Theme::font(Theme::Font::body));
    for (const auto model : allCases<DesignerSettings::Model>())
        m_modelPicker->addItem(modelTitle(model));
    m_modelPicker->setCurrentIndex(int(m_settings.model()));
    connect(m_modelPicker, &QComboBox::activated, this, [this](int index) {
        m_settings.setModel(DesignerSettings::Model(index));
        refresh();
    });
    ai->addWidget(new InspectorRow(u"Model"_qs, m_modelPicker, aiCard));
    m_modelDescription = Theme::label({}, Theme::Font::note, Theme::Colour::inkTertiary, aiCard);
    m_modelDescription->setObjectName(u"modelDescription"_qs);
    m_modelDescription->setWordWrap(true);
    ai->addWidget(m_modelDescription);
    frame.addSection(u"Designing with AI"_qs,
                     u"Your own Anthropic key, kept in the desktop's keyring — not in the project and "
                     u"not in a preferences file. What it costs is billed to you, which is why "
                     u"designing stays free."_qs,
                     {aiCard});

    // Running on a phone.
    auto* phoneCard = new Card(body);
    auto* phone = new QVBoxLayout(phoneCard);
    phone->setContentsMargins(12, 12, 12, 12);
    auto* brands = new QCheckBox(u"Install under the project's own identity"_qs, phoneCard);
    brands->setObjectName(u"brandsThePlayer"_qs);
    brands->setFont(Theme::font(Theme::Font::body));
    brands->setChecked(m_settings.brandsThePlayer());
    connect(brands, &QCheckBox::toggled, this, [this](bool on) { m_settings.setBrandsThePlayer(on); });
    phone->addWidget(brands);
    frame.addSection(u"Running on a phone"_qs,
                     u"A run can hand the phone the project's own name, icon and bundle identifier, "
                     u"so several designs sit side by side instead of replacing one another."_qs,
                     {phoneCard});

    // Files.
    auto* filesCard = new Card(body);
    auto* files = new QHBoxLayout(filesCard);
    files->setContentsMargins(12, 12, 12, 12);
    files->setSpacing(8);
    files->addWidget(new ChromeButton(
        u"Reports"_qs, u"folder"_qs, false,
        [this] {
            if (m_actions.reveal) m_actions.reveal(AppDataFolders::path(AppDataFolders::Folder::reports));
        },
        filesCard));
    files->addWidget(new ChromeButton(
        u"Example project"_qs, u"folder"_qs, false,
        [this] {
            if (m_actions.reveal)
                m_actions.reveal(QDir(ProjectIO::samplesFolder()).filePath(u"Contacts.kelvaster"_qs));
        },
        filesCard));
    if (m_layout)
        files->addWidget(new ChromeButton(
            u"Reset window layout"_qs, u"arrow.counterclockwise"_qs, false, [this] { resetWindowLayout(); },
            filesCard));
    files->addStretch(1);
    frame.addSection(u"Files"_qs, u"Where the designer keeps what does not belong in a project."_qs,
                     {filesCard});
    frame.finish();

    // The key on file is shown (and so stored again); a refused read leaves the field empty.
    const auto stored = m_settings.keychain().read(KeychainAccount::aiKey());
    if (stored && *stored && !(*stored)->isEmpty()) setKey(**stored);
    refresh();
}

void SettingsSheet::setKey(const QString& key)
{
    if (key == m_key) return;
    m_key = key;
    storeAndShow();
}

void SettingsSheet::storeKey()
{
    storeAndShow();
}

void SettingsSheet::storeAndShow()
{
    const auto stored = m_settings.saveAPIKey(m_key);
    // A keychain that refuses keeps nothing: the button says so, and the line under the key why.
    m_saved = stored.has_value() && !trimBlanks(m_key).isEmpty();
    m_refusal = stored ? std::nullopt : std::optional(notKeptText(stored.error().kind));
    refresh();
}

QString SettingsSheet::notKeptText(KeychainFailure::Kind kind)
{
    QString why;
    switch (kind) {
    case KeychainFailure::Kind::unavailable:
        why = u"no keyring answers on this computer (the desktop's Secret Service)"_qs;
        break;
    case KeychainFailure::Kind::denied:
        why = u"the keyring refused it"_qs;
        break;
    case KeychainFailure::Kind::failed:
        // Where no Secret Service runs, the keyring module reports an error rather than its absence.
        why = u"the keyring did not take it (is the desktop's Secret Service running?)"_qs;
        break;
    }
    return u"This key is not kept: "_qs + why +
           u", and the designer keeps no key in a plain file. Design with AI will ask for it again."_qs;
}

void SettingsSheet::removeKey()
{
    m_key.clear();
    (void)m_settings.saveAPIKey(QString());
    m_saved = false;
    m_refusal.reset();
    refresh();
}

void SettingsSheet::toggleRevealed()
{
    m_isRevealed = !m_isRevealed;
    refresh();
}

void SettingsSheet::resetWindowLayout()
{
    if (!m_layout) return;
    m_layout->setNavigatorWidth(PaneLayout::navigatorRange.standard);
    m_layout->setSidebarWidth(PaneLayout::sidebarRange.standard);
    m_layout->setBottomHeight(PaneLayout::bottomRange.standard);
}

void SettingsSheet::done()
{
    if (m_actions.close) m_actions.close();
}

QString SettingsSheet::savedButtonTitle() const
{
    return m_savedButton->title();
}

ChromeButton* SettingsSheet::button(const QString& title) const
{
    for (auto* candidate : findChildren<ChromeButton*>())
        if (candidate->title() == title) return candidate;
    return nullptr;
}

void SettingsSheet::refresh()
{
    if (m_maskedField->text() != m_key) m_maskedField->setText(m_key);
    m_clearField->setText(m_key);
    m_keyFields->setCurrentIndex(m_isRevealed ? 1 : 0);
    if (auto* eye = findChild<QPushButton*>(u"eye"_qs))
        eye->setText(Symbol::glyph(m_isRevealed ? u"eye.slash"_qs : u"eye"_qs));
    m_savedButton->setTitle(m_saved ? u"Saved in the keyring"_qs : u"Not saved yet"_qs);
    m_savedButton->setSystemImage(m_saved ? u"checkmark.circle"_qs : u"key"_qs);

    const KeyStatus status = keyStatus(m_key);
    m_statusSymbol->setText(Symbol::glyph(status.systemImage));
    m_statusText->setText(status.text);
    QColor colour = Theme::colour(Theme::Colour::inkTertiary, this);
    if (status.look == KeyStatus::Look::good) colour = Theme::accent();
    if (status.look == KeyStatus::Look::bad) colour = QColor(0xFF, 0x95, 0x00);
    for (auto* label : {m_statusSymbol, m_statusText}) {
        Theme::setInk(label, colour);
    }
    m_notKept->setText(m_refusal.value_or(QString()));
    m_notKept->setVisible(m_refusal.has_value() && !trimBlanks(m_key).isEmpty());
    m_modelPicker->setCurrentIndex(int(m_settings.model()));
    m_modelDescription->setText(modelDescription(m_settings.model()));
}

} // namespace kv
