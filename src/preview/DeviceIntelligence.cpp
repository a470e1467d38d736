/*
 * Carries out an app's language tasks, from translation and summaries to language detection and
 * speech. Tasks for the model build an instruction, go through respond and turn a missing answer
 * into an unavailable result. Translation asks the broker before the model, and field extraction
 * falls back on plain rules when the reply holds no JSON object. The language detector and the
 * speech module are each opened at first need, once per process, and a failure to open is
 * remembered as well. Spoken texts wait in a queue that both ready-made services share.
 */
#include "preview/DeviceIntelligence.h"

#include "preview/LanguageRules.h"
#include "preview/TranslationBroker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <functional>

#include "platform/ProgramModule.h"
#include "platform/SharedLibrary.h"

// Only the declarations: the detector's library is opened with the first text whose language is
// asked for, so a program that asks for none does not load it.
#include <cld2/public/compact_lang_det.h>

namespace kv {

namespace {

// The phrase completes “Summarize the user's text as …”, so it has to fit that sentence. The
// return after the switch serves a value outside the enum.
QString instructionWords(SummaryLength length)
{
    switch (length) {
    case SummaryLength::oneSentence:
        return u"one sentence"_qs;
    case SummaryLength::threePoints:
        return u"three short bullet points"_qs;
    case SummaryLength::paragraph:
        return u"one short paragraph"_qs;
    }
    return u"one sentence"_qs;
}

// Completes “Rewrite the user's text so it is …”, which is why each phrase is a description and
// not a command.
QString instructionWords(RewriteTone tone)
{
    switch (tone) {
    case RewriteTone::friendly:
        return u"friendly and warm"_qs;
    case RewriteTone::formal:
        return u"formal and businesslike"_qs;
    case RewriteTone::brief:
        return u"as short as possible without losing facts"_qs;
    case RewriteTone::corrected:
        return u"corrected for spelling and grammar only, otherwise unchanged"_qs;
    }
    return u"friendly and warm"_qs;
}

// Completes “Answer with …” in ask.
QString instructionWords(AnswerShape shape)
{
    switch (shape) {
    case AnswerShape::oneSentence:
        return u"one sentence"_qs;
    case AnswerShape::number:
        return u"a number only"_qs;
    case AnswerShape::yesOrNo:
        return u"yes or no, then one short reason"_qs;
    }
    return u"one sentence"_qs;
}

// The language's name in the system's words, or the code itself when it names no language.
QString languageName(const QString& code)
{
    // QLocale falls back to the C locale for a code it does not know, which is how such a code is
    // noticed. The region is lost: “pt-BR” gives “Portuguese”.
    const QLocale language(code);
    if (language.language() == QLocale::C || language.language() == QLocale::AnyLanguage) return code;
    return QLocale::languageToString(language.language());
}

// Flattens a value to the text of one field; arrays and objects stay as compact JSON. An undefined
// value would come out as “{}”, so extract first checks that the key is there.
QString jsonValueText(const QJsonValue& value)
{
    if (value.isNull()) return QString();
    if (value.isString()) return value.toString();
    if (value.isBool()) return value.toBool() ? u"true"_qs : u"false"_qs;
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads “0.3”, and 3.0 reads “3”.
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Takes the place of a null voice in the constructor, so speak can use m_voice without a check.
class QuietVoice final : public DeviceIntelligence::Voice
{
public:
    void say(const QString&, const QString&) override {}
};

} // namespace

DeviceIntelligence::DeviceIntelligence(std::shared_ptr<OnDeviceModel> model, TranslationBroker& broker,
                                       std::shared_ptr<Voice> voice)
    : m_model(std::move(model)), m_broker(broker),
      m_voice(voice ? std::move(voice) : std::make_shared<QuietVoice>())
{
}

DeviceIntelligence::~DeviceIntelligence() = default;

namespace {

// One queue of spoken texts for the whole process, whichever service speaks.
const std::shared_ptr<SystemVoice>& systemVoice()
{
    static const auto voice = std::make_shared<SystemVoice>();
    return voice;
}

} // namespace

const std::shared_ptr<DeviceIntelligence>& DeviceIntelligence::shared()
{
    static const auto service = std::make_shared<DeviceIntelligence>(
        std::make_shared<NoOnDeviceModel>(), TranslationBroker::shared(), systemVoice());
    return service;
}

// A service of its own, because dictation is switched on for it and the shared one must not change
// with it. Both use the same broker and the same voice, so their texts queue behind each other.
const std::shared_ptr<DeviceIntelligence>& DeviceIntelligence::forDesigner()
{
    static const auto service = [] {
        auto made = std::make_shared<DeviceIntelligence>(std::make_shared<NoOnDeviceModel>(),
                                                         TranslationBroker::shared(), systemVoice());
        made->allowsDictation = true;
        return made;
    }();
    return service;
}

// None means that the model can be asked; any other state gives the sentence that ends up in an
// unavailable result.
std::optional<QString> DeviceIntelligence::modelUnavailableReason() const
{
    switch (m_model->availability()) {
    case OnDeviceModel::Availability::available:
        return std::nullopt;
    case OnDeviceModel::Availability::notEligible:
        return u"This device does not have Apple Intelligence."_qs;
    case OnDeviceModel::Availability::turnedOff:
        return u"Apple Intelligence is turned off in Settings."_qs;
    case OnDeviceModel::Availability::notReady:
        return u"The model is still downloading."_qs;
    case OnDeviceModel::Availability::otherReason:
        return u"Apple Intelligence is not available right now."_qs;
    }
    return u"Apple Intelligence is not available right now."_qs;
}

// Empty while the model is available, so when an available model gives no answer the result
// carries no reason.
QString DeviceIntelligence::unavailableMessage() const
{
    return modelUnavailableReason().value_or(QString());
}

// The one way to the model for every task here. None covers both a model that cannot be asked and
// one that gave no answer; an answer that is empty after trimming still counts as an answer.
QCoro::Task<std::optional<QString>> DeviceIntelligence::respond(QString prompt, QString instructions)
{
    if (modelUnavailableReason()) co_return std::nullopt;
    auto asking = m_model->respond(prompt, instructions);
    std::optional<QString> answer = co_await asking;
    if (!answer) co_return std::nullopt;
    QString trimmed = answer->trimmed();
    co_return trimmed;
}

QCoro::Task<IntelligenceResult> DeviceIntelligence::translate(QString text, QString language)
{
    auto checking = m_broker.canTranslate(text, language);
    const bool translatable = co_await checking;
    if (translatable) {
        auto translating = m_broker.translate(text, language);
        std::optional<QString> translated = co_await translating;
        // The broker's yes is no promise: if it then returns nothing, the text goes on to the
        // model as if the broker had declined.
        if (translated) co_return IntelligenceResult::answer(*translated);
    }
    auto answering = respond(text, u"Translate the user's text into "_qs + languageName(language) +
                                       u". Answer with the translation only, keeping the tone and "
                                       u"the formatting."_qs);
    std::optional<QString> answer = co_await answering;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    co_return IntelligenceResult::answer(*answer);
}

QCoro::Task<IntelligenceResult> DeviceIntelligence::summarize(QString text, SummaryLength length)
{
    auto answering = respond(text, u"Summarize the user's text as "_qs + instructionWords(length) +
                                       u", in the language of the text. Answer with the summary only."_qs);
    std::optional<QString> answer = co_await answering;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    co_return IntelligenceResult::answer(*answer);
}

QCoro::Task<IntelligenceResult> DeviceIntelligence::rewrite(QString text, RewriteTone tone)
{
    auto answering = respond(text, u"Rewrite the user's text so it is "_qs + instructionWords(tone) +
                                       u", in the same language. Answer with the rewritten text only."_qs);
    std::optional<QString> answer = co_await answering;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    co_return IntelligenceResult::answer(*answer);
}

QCoro::Task<IntelligenceResult> DeviceIntelligence::ask(QString question, QString context, AnswerShape shape)
{
    // Built in pieces so that the context sentence appears only with a context. Without one, a
    // number is asked for as “Answer the question. Answer with a number only.”
    QString instructions = u"Answer the question"_qs;
    if (!context.isEmpty()) instructions += u" from the context only. If the context does not say, say so"_qs;
    instructions += u". Answer with "_qs + instructionWords(shape) + u"."_qs;
    const QString prompt =
        context.isEmpty() ? question : u"Question: "_qs + question + u"\n\nContext:\n"_qs + context;
    auto answering = respond(prompt, instructions);
    std::optional<QString> answer = co_await answering;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    co_return IntelligenceResult::answer(*answer);
}

// The kind of the result tells where the fields came from: fields from the model's JSON,
// simpleFields from the rules. The rules step in only for a reply that cannot be read; a missing
// reply gives an unavailable result.
QCoro::Task<IntelligenceResult> DeviceIntelligence::extract(QString text, QStringList keys)
{
    QStringList quoted;
    for (const QString& key : keys)
        quoted.append(u"\""_qs + key + u"\""_qs);
    auto asking =
        respond(text, u"Read the user's text and fill a JSON object with exactly these keys: "_qs +
                          quoted.join(u", "_qs) +
                          u". Use an empty string for a field the text does not say. Answer with the JSON "
                          u"object only, no words around it."_qs);
    const auto answer = co_await asking;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    // The reply may have words around the object, so it is cut from the first opening brace to the
    // last closing one. In “Here: {"a":"1"} ok” these stand at 6 and 14, so nine characters from 6
    // on are parsed.
    const qsizetype open = answer->indexOf(u'{');
    const qsizetype close = answer->lastIndexOf(u'}');
    const qsizetype from = open < 0 ? 0 : open;
    const qsizetype to = close < 0 ? answer->size() : close + 1;
    // When the only closing brace comes before the opening one, the length would be negative, and
    // mid takes -1 as “all the rest”; the lower bound of 0 makes the piece empty instead.
    const QJsonDocument document =
        QJsonDocument::fromJson(answer->mid(from, std::max<qsizetype>(0, to - from)).toUtf8());
    IntelligenceResult result;
    if (!document.isObject()) {
        result.kind = IntelligenceResult::Kind::simpleFields;
        result.fields = LanguageRules::extractByRules(text, keys);
        co_return result;
    }
    result.kind = IntelligenceResult::Kind::fields;
    const QJsonObject object = document.object();
    // Only the keys asked for are taken over. A key the model left out stays absent from the
    // fields and is not filled with empty text.
    for (const QString& key : keys)
        if (object.contains(key)) result.fields.insert(key, jsonValueText(object.value(key)));
    co_return result;
}

QCoro::Task<IntelligenceResult> DeviceIntelligence::classify(QString text, QStringList options)
{
    auto asking =
        respond(text, u"Classify the user's text as exactly one of: "_qs + options.join(u", "_qs) +
                          u". Answer with that option word for word, or with NONE when none fits."_qs);
    const auto answer = co_await asking;
    if (!answer) co_return IntelligenceResult::unavailable(unavailableMessage());
    // Case and surrounding words in the reply do not matter, and the option is returned in its own
    // spelling: “work.” gives “Work”.
    for (const QString& option : options)
        if (answer->contains(option, Qt::CaseInsensitive)) co_return IntelligenceResult::answer(option);
    // No fitting option is an answer with empty text, which keeps it apart from a model that could
    // not be asked.
    co_return IntelligenceResult::answer(QString());
}

QString DeviceIntelligence::sentimentScoreText(const QString&) const
{
    // No sentiment scorer on this system: every text scores 0.
    return u"0.00"_qs;
}

namespace {

// The language detector's two functions. Its interface is C++, so they are found by the names the
// compiler gives them; their types are checked against its header.
struct LanguageDetectorFunctions
{
    decltype(&CLD2::DetectLanguage) detectLanguage = nullptr;
    decltype(&CLD2::LanguageCode) languageCode = nullptr;
};

// The functions, or why the library could not be opened.
const std::expected<LanguageDetectorFunctions, QString>& languageDetectorOpened()
{
    // Runs once per process and keeps the outcome, error included, so a library that appears later
    // is not noticed until the program starts again.
    static const std::expected<LanguageDetectorFunctions, QString> functions =
        []() -> std::expected<LanguageDetectorFunctions, QString> {
        // Static so that the library object outlives this lambda, as the function pointers taken
        // from it do.
        static SharedLibrary library(DeviceIntelligence::languageDetectorFile().constData(),
                                     u"Language detection"_qs);
        LanguageDetectorFunctions f;
        // The mangled names spell out the parameter types, while the casts hide any mismatch. If
        // the header's signatures change, these strings have to change with them.
        const auto bound = library.bind({
            SharedLibrary::Entry{reinterpret_cast<void**>(&f.detectLanguage), "_ZN4CLD214DetectLanguageEPKcibPb"},
            SharedLibrary::Entry{reinterpret_cast<void**>(&f.languageCode), "_ZN4CLD212LanguageCodeENS_8LanguageE"},
        });
        if (!bound) {
            qWarning("%s", qPrintable(bound.error()));
            return std::unexpected(bound.error());
        }
        return f;
    }();
    return functions;
}

// The pointer leads into the static result above, so it stays valid for the whole process; null
// when the library did not open.
const LanguageDetectorFunctions* languageDetector()
{
    const auto& functions = languageDetectorOpened();
    return functions ? &*functions : nullptr;
}

} // namespace

// Handed out by reference so that the path can be replaced. That works only before the first
// detection, because the opening reads it once.
QByteArray& DeviceIntelligence::languageDetectorFile()
{
    static QByteArray file = KV_CLD2_FILE;
    return file;
}

// Asking this opens the library if nothing has opened it yet.
std::optional<QString> DeviceIntelligence::languageDetectionUnavailableReason() const
{
    const auto& functions = languageDetectorOpened();
    if (functions) return std::nullopt;
    return functions.error();
}

std::optional<QString> DeviceIntelligence::dominantLanguage(const QString& text) const
{
    // Blank text returns before the detector is touched, so it does not cause the library to load.
    if (text.trimmed().isEmpty()) return std::nullopt;
    const LanguageDetectorFunctions* detector = languageDetector();
    if (!detector) return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    bool reliable = false;
    // The length is in UTF-8 bytes, not characters, and true marks the text as plain rather than
    // HTML. The function needs somewhere to write its reliability, but the flag is not consulted:
    // an uncertain guess is returned like a certain one.
    const CLD2::Language language = detector->detectLanguage(bytes.constData(), int(bytes.size()), true, &reliable);
    if (language == CLD2::UNKNOWN_LANGUAGE) return std::nullopt;
    return QString::fromLatin1(detector->languageCode(language));
}

QList<qsizetype> DeviceIntelligence::rank(const QString& query, const QStringList& candidates) const
{
    // No sentence embeddings on this system.
    return LanguageRules::orderBySharedWords(query, candidates);
}

// Completes with an unavailable result in either case, and does so before it returns; the caller
// must be ready for completion to run inside the call. The flag only decides which reason is
// given.
void DeviceIntelligence::dictate(QString, std::function<void(IntelligenceResult)> completion)
{
    if (!allowsDictation) {
        completion(IntelligenceResult::unavailable(
            u"Dictate listens on the phone \u2014 this computer stages nothing here."_qs));
        return;
    }
    completion(IntelligenceResult::unavailable(u"Speech recognition is not available right now."_qs));
}

void DeviceIntelligence::speak(const QString& text, const QString& language)
{
    if (text.isEmpty()) return;
    QString voiceLanguage = language;
    // A language that QLocale does not recognise is replaced by the one detected in the text. If
    // detection finds none either, the voice gets an empty language.
    if (QLocale(language).language() == QLocale::C)
        voiceLanguage = dominantLanguage(text).value_or(QString());
    m_voice->say(text, voiceLanguage);
}

// ---- The system's voice ---------------------------------------------------------------------------

SystemVoice::SystemVoice() = default;
SystemVoice::~SystemVoice() = default;

// Texts are spoken in the order they arrive. While one is being spoken a new one only joins the
// queue, and the callback handed to the speech object fetches it later.
void SystemVoice::say(const QString& text, const QString& language)
{
    m_waiting.append({text, language});
    if (!m_speaking) sayNext();
}

// Starts the next text, or marks the voice as idle when none is waiting. It is entered from say
// and again through the speech object's callback, which keeps the queue moving.
void SystemVoice::sayNext()
{
    if (m_waiting.isEmpty()) {
        m_speaking = false;
        return;
    }
    using Make = QObject*(const std::function<void()>&);
    using Say = void(QObject*, const QString&, const QString&);
    // Filled in by the lambda below and static like make, since the functions belong to the
    // process while m_speech belongs to one voice.
    static Say* speak = nullptr;
    if (!m_speech) {
        // The module is looked for only once; a failure stays as null, so the message is printed a
        // single time.
        static Make* make = [] {
            const auto path = ProgramModule::locate(u"speech"_qs);
            // Not deleted anywhere here, because make and speak go on pointing into the library.
            auto* library = path ? new SharedLibrary(*path, u"Speaking"_qs) : nullptr;
            QString why = path ? QString() : path.error();
            if (library) {
                if (auto opened = library->open(); !opened) why = opened.error();
                speak = library->function<Say>("kelvaster_speech_say");
            }
            Make* found = library ? library->function<Make>("kelvaster_speech_make") : nullptr;
            // Both functions are needed. If the library opened but lacks one, why is still empty
            // and the message says that the module does not fit.
            if (!found || !speak) {
                std::fprintf(
                    stderr, "Texts are not spoken: %s\n",
                    qPrintable(why.isEmpty() ? u"the speech module does not fit the program."_qs : why));
                return static_cast<Make*>(nullptr);
            }
            return found;
        }();
        if (!make) {
            // Without a voice every text waiting is dropped, as a voice that fails drops it.
            m_waiting.clear();
            m_speaking = false;
            return;
        }
        // The callback holds a bare this, so the speech object must not call it after this voice
        // is gone.
        m_speech.reset(make([this] { sayNext(); }));
    }
    const auto [text, language] = m_waiting.takeFirst();
    // Set before speaking, and after the text has left the queue, because the callback might run
    // inside speak. Set afterwards, it could overwrite the idle mark from sayNext, and later texts
    // would wait for ever.
    m_speaking = true;
    speak(m_speech.get(), text, language);
}

} // namespace kv
