// The memory of the project window of the trading-business example while a person edits it for a
// long time: thousands of edits of many kinds (keys typed into the inspector, controls moved on the
// form, steps added and removed, undo and redo, other screens opened, controls added and deleted),
// each followed by a pause of half a second on a clock the benchmark moves, so that every wait of
// the window (the toolbar's checks, the folding of keys into one undo step) runs as it would. The
// undo history fills after its first sixty steps; from then on the memory should stay flat.
// Prints, at every thousandth edit, the resident memory, the heap in use and the live Qt objects,
// then the growth from edit 1,000 to the last edit against the goal.
//
//   b_EditingMemoryBench [edits] [--objects]
//
// With --objects, the classes whose live objects grew are listed at the end.

#include "core/models/objects/KButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "designer/shell/DesignerWindow.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"
#include "ToolRace.h"
#include "designer/ManualTimer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <unordered_set>

// Qt's hooks for tools that follow every QObject made and destroyed.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

using namespace kv;

namespace {

std::unordered_set<QObject*>& liveObjects()
{
    static std::unordered_set<QObject*> objects;
    return objects;
}

void objectMade(QObject* object)
{
    liveObjects().insert(object);
}

void objectGone(QObject* object)
{
    liveObjects().erase(object);
}

void followObjects()
{
    // The hook table: [3] is called with every object made, [4] with every object destroyed.
    qtHookData[3] = reinterpret_cast<quintptr>(&objectMade);
    qtHookData[4] = reinterpret_cast<quintptr>(&objectGone);
}

std::map<std::string, long> objectsByClass()
{
    std::map<std::string, long> counts;
    for (QObject* object : liveObjects())
        ++counts[object->metaObject()->className()];
    return counts;
}

double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMiB()
{
    return double(bench::statusKiB("VmRSS:")) / 1024.0;
}

void typeKey(QWidget& widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

struct EditedWindow
{
    QTemporaryDir dir;
    KelvasterProjectPtr project = VidozoExample::build(true);
    std::shared_ptr<FixedClock> time = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    std::unique_ptr<ProjectStore> store;
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    // The window's waits; a wait the window lets go leaves this list as it goes.
    std::shared_ptr<std::vector<test::ManualTimer*>> timers = std::make_shared<std::vector<test::ManualTimer*>>();
    std::unique_ptr<DesignerWindow> window;

    // A wait of the window that takes itself off the list when the window lets it go.
    class ListedTimer final : public SingleShotTimer
    {
    public:
        ListedTimer(std::shared_ptr<test::ManualClock> clock, std::shared_ptr<std::vector<test::ManualTimer*>> list)
            : m_timer(std::move(clock)), m_list(std::move(list))
        {
            m_list->push_back(&m_timer);
        }
        ~ListedTimer() override { std::erase(*m_list, &m_timer); }
        void start(int milliseconds, std::function<void()> fire) override { m_timer.start(milliseconds, std::move(fire)); }
        void stop() override { m_timer.stop(); }

    private:
        test::ManualTimer m_timer;
        std::shared_ptr<std::vector<test::ManualTimer*>> m_list;
    };

    EditedWindow()
    {
        ProjectStore::Services services;
        services.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
        services.samplesFolder = dir.filePath(u"Samples"_qs);
        services.clock = time;
        store = std::make_unique<ProjectStore>(project, std::nullopt, services);
        DesignerWindow::Context context;
        context.settings = std::make_shared<QSettings>(dir.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        context.makeTimer = [this]() -> std::unique_ptr<SingleShotTimer> {
            return std::make_unique<ListedTimer>(clock, timers);
        };
        window = std::make_unique<DesignerWindow>(*store, context);
        window->resize(1600, 1000);
        window->show();
        settle();
        pause(10'000);
    }

    // What the event loop does next, objects let go included.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void pause(int milliseconds)
    {
        clock->now += milliseconds;
        time->advance(milliseconds);
        // A wait that fires may start or end others: a copy of the list, each looked for again.
        const std::vector<test::ManualTimer*> now = *timers;
        for (test::ManualTimer* timer : now)
            if (std::find(timers->begin(), timers->end(), timer) != timers->end()) timer->advanceTo(clock->now);
        settle();
    }

    QLineEdit* textFieldOf(const KelvasterObjectPtr& object)
    {
        store->select(object);
        store->setSidebarTab(ProjectStore::SidebarTab::inspector);
        settle();
        auto* inspector = window->findChild<InspectorView*>();
        PropertyRow* row = inspector ? inspector->row(u"text"_qs) : nullptr;
        if (!row) row = inspector ? inspector->row(u"caption"_qs) : nullptr;
        return row && row->textField() ? row->textField()->edit() : nullptr;
    }
};

// The edit numbered `n`: the kinds take turns.
void edit(EditedWindow& w, long n)
{
    ProjectStore& store = *w.store;
    const auto& screens = w.project->screens;
    KScreenPtr screen = store.project()->screen(store.currentScreenID());
    if (!screen) screen = screens.first();
    const auto& fields = screen->scrollForm->fields;
    switch (n % 8) {
    case 0:
    case 1: {
        // Keys into the inspector's text field of a control of this screen.
        for (const auto& object : fields) {
            if (object->kind() != ObjectKind::label && object->kind() != ObjectKind::button) continue;
            if (QLineEdit* field = w.textFieldOf(object)) {
                field->setFocus();
                for (int k = 0; k < 4; ++k) {
                    typeKey(*field, Qt::Key_A, u"a"_qs);
                    EditedWindow::settle();
                }
                for (int k = 0; k < 4; ++k) {
                    typeKey(*field, Qt::Key_Backspace, QString());
                    EditedWindow::settle();
                }
            }
            break;
        }
        break;
    }
    case 2:
        // A control moved down the form, and back.
        if (fields.size() > 1) {
            const QUuid id = fields.first()->id;
            store.moveObject(id, 1 + n % std::max<qsizetype>(1, fields.size() - 1));
            EditedWindow::settle();
            store.moveObject(id, 0);
        }
        break;
    case 3: {
        // A step added to a button's taps, then removed.
        for (const auto& object : fields) {
            if (object->kind() != ObjectKind::button) continue;
            const StepOwner owner = StepOwner::handler(object->id, ActionTrigger::tapped);
            if (ActionRulePtr step = store.addStep(ActionVerb::showAlert, owner)) {
                EditedWindow::settle();
                store.deleteStep(step, owner);
            }
            break;
        }
        break;
    }
    case 4:
        store.undo();
        EditedWindow::settle();
        store.undo();
        EditedWindow::settle();
        store.redo();
        break;
    case 5:
        // Another screen.
        store.setCurrentScreenID(screens[(n / 8) % screens.size()]->id);
        break;
    case 6:
        // A control added to the form, then deleted.
        if (store.addObject(n % 16 < 8 ? ObjectKind::label : ObjectKind::button)) {
            EditedWindow::settle();
            store.deleteSelection();
        }
        break;
    case 7:
        // The label's text, as a whole, through the store.
        for (const auto& object : fields)
            if (object->kind() == ObjectKind::label) {
                store.setObjectProperty(object, u"text", PropertyValue(u"Total %1"_qs.arg(n)));
                break;
            }
        break;
    }
    EditedWindow::settle();
}

struct Sample
{
    long edits = 0;
    double resident = 0;
    double heap = 0;
    long objects = 0;
    double anonymous = 0; // of the resident memory: the process's own, not mapped from files
    double files = 0;     // mapped from files (libraries, fonts)
    double kept = 0;      // freed memory the allocator keeps and has not handed back
};

Sample sample(long edits)
{
    const struct mallinfo2 info = mallinfo2();
    return {edits,
            residentMiB(),
            heapMiB(),
            long(liveObjects().size()),
            double(bench::statusKiB("RssAnon:")) / 1024.0,
            double(bench::statusKiB("RssFile:")) / 1024.0,
            double(info.fordblks) / (1024.0 * 1024.0)};
}

} // namespace

int main(int argc, char** argv)
{
    followObjects();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const long edits = argc > 1 && argv[1][0] != '-' ? std::max(2000L, std::atol(argv[1])) : 10000;
    bool byClass = false;
    for (int i = 1; i < argc; ++i)
        byClass = byClass || std::string_view(argv[i]) == "--objects";

    EditedWindow window;
    std::printf("%8s %12s %10s %10s %10s %10s %9s\n", "edits", "resident MiB", "anonymous", "files", "heap MiB",
                "kept free", "objects");
    const auto print = [](const Sample& s) {
        std::printf("%8ld %12.1f %10.1f %10.1f %10.1f %10.1f %9ld\n", s.edits, s.resident, s.anonymous, s.files,
                    s.heap, s.kept, s.objects);
        std::fflush(stdout);
    };
    print(sample(0));
    Sample first;
    std::map<std::string, long> firstClasses;
    for (long n = 1; n <= edits; ++n) {
        edit(window, n);
        window.pause(500);
        if (n % 1000 == 0) {
            const Sample now = sample(n);
            print(now);
            if (n == 1000) {
                first = now;
                if (byClass) firstClasses = objectsByClass();
            }
        }
    }
    const Sample last = sample(edits);
    const double residentGrowth = last.resident - first.resident;
    const double heapGrowth = last.heap - first.heap;
    std::printf("\ngrowth from edit 1000 to edit %ld: resident %+.1f MiB, heap %+.1f MiB, objects %+ld "
                "(goal: < 5 MiB) %s\n",
                edits, residentGrowth, heapGrowth, last.objects - first.objects,
                residentGrowth < 5 && heapGrowth < 5 ? "met" : "NOT MET");
    if (byClass) {
        for (const auto& [name, count] : objectsByClass()) {
            const long before = firstClasses.contains(name) ? firstClasses[name] : 0;
            if (count > before) std::printf("  %-48s %+ld (%ld)\n", name.c_str(), count - before, count);
        }
        // Threads by name and owner.
        std::map<std::string, long> threads;
        for (QObject* object : liveObjects())
            if (auto* thread = qobject_cast<QThread*>(object))
                ++threads[(thread->objectName() + u" in "_qs +
                           (thread->parent() ? QString::fromLatin1(thread->parent()->metaObject()->className()) : u"-"_qs) +
                           (thread->isRunning() ? u" running"_qs : u""_qs))
                              .toStdString()];
        for (const auto& [name, count] : threads)
            std::printf("  thread %-60s %ld\n", name.c_str(), count);
    }
    return 0;
}
